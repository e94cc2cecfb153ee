#pragma once
// Animation clips by content path ("clips/monster/hit.json"; the ".json" may be left off).
// Each file is read once per assets root and shared afterwards (see AssetCache). A missing or
// malformed file is reported on stderr (once per path) and yields nullptr. Main thread only.
#include <memory>
#include <string_view>

#include "platform/anim/AnimationClip.h"

namespace engine {

class ClipLibrary {
public:
    static std::shared_ptr<const AnimationClip> Load(std::string_view path);
    // Forgets every loaded clip (tests that rewrite content).
    static void ClearCache();
};

}  // namespace engine
