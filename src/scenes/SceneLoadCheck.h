#pragma once
// Whether a scene can be built before the current one is given up for it: a load that fails
// leaves an empty scene, with no way on for the player. Main thread only.
#include <string>

class SceneLoadCheck {
public:
    SceneLoadCheck() = delete;

    // Builds the scene into a scratch scene that never goes live (no script runs); false, with
    // the reason on stderr, when that fails.
    static bool CanLoad(const std::string& name);
};
