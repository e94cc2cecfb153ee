#pragma once
// A serialized reference to a GameObject: in content it is a path, resolved once the scene is
// built ("/a/b" from the scene root, "a/b" below the owning object, ".." steps up, "." is the
// owner). At run time it is a generational handle, so a destroyed target reads as nullptr.
#include <string>

#include "platform/core/Handle.h"

namespace engine {

class GameObject;

struct ObjectRef {
    Handle<GameObject> target;
    std::string path;  // as written in content; kept for error messages and dumps

    // Out of line: GameObject is incomplete here.
    GameObject* Get() const;
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace engine
