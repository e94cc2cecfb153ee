#pragma once
// Builds scenes from the JSON files in assets/scenes/ ("SceneGame" -> scenes/SceneGame.json):
//   {"objects": [node, ...]}
//   node: {"name", "tag", "layer", "active", "position": [x,y,z], "rotation": [euler degrees],
//          "scale": [x,y,z] or n, "components": [{"type": "T", field: value...}],
//          "children": [node...]}
//   or {"prefab": "monster", ...} which instances assets/prefabs/monster.json: node keys given
//   here replace the prefab root's, listed components override the fields of the prefab's
//   component of that type (or are added), children are appended, and
//   "overrides": {"child/path": {node keys}} edits a node inside the prefab. A component
//   {"type": "T", "remove": true} removes the prefab's T. {"prefab": "scene:SceneGame/house"}
//   instances the node at that path of another scene's file the same way.
// A malformed file, an unknown component type or field, or a reference to a missing object is
// an error naming the file and the node; nothing is added to the scene then.
#include <string>
#include <string_view>

namespace engine {

class Scene;

class SceneLoader {
public:
    // Reads scenes/<name>.json through Resources. On failure, error says why.
    static bool Build(Scene& scene, const std::string& name, std::string& error);
    static bool BuildFromText(Scene& scene, std::string_view json, const std::string& fileLabel,
                              std::string& error);
    // Installs Build as the SceneManager's builder (errors go to stderr).
    static void InstallAsSceneBuilder();
};

}  // namespace engine
