/*
 * The trial build goes into a local scene destroyed on return, so a passed check leaves nothing to
 * reuse.
 */
#include "scenes/SceneLoadCheck.h"

#include <cstdio>

#include "platform/content/SceneLoader.h"
#include "platform/core/Scene.h"

bool SceneLoadCheck::CanLoad(const std::string& name) {
    engine::Scene scratch(name);
    std::string error;
    if (!engine::SceneLoader::Build(scratch, name, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}
