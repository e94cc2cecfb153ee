#pragma once
// Animation clips by content path ("clips/monster/hit.json"; the ".json" may be left off).
// Each file is read once per assets root and shared afterwards (see AssetCache). A missing or
// malformed file is reported on stderr (once per path) and yields nullptr. Main thread only.
//
// A clip may take its curves from a glTF model's node animation and keep its name, wrap mode
// and events in the file, as every other clip does:
//   {"name": "hit", "wrap": "once", "model": "models/animals", "animation": "hit",
//    "root": "Panda", "events": [{"time": 0.4, "function": "CallbackAniEnd"}]}
// "root" is the model node that stands for the player's object (its curves have path "",
// nodes below it their path from it). Curves written in the file are kept after the model's.
// A model or animation that cannot be had makes the clip malformed.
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
