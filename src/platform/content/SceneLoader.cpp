/*
 * Turns scene JSON into a tree of GameObjects in two phases. First a Builder makes each root
 * outside the scene: a node is expanded from its prefab as plain JSON, then its keys, components
 * and children are read from the merged result. Only when all roots exist are they attached and
 * the object references queued by JsonFieldReader looked up, since a path may lead to any root.
 * The Builder shares its queue of references, its cache of parsed files and its current position
 * across the roots. Errors travel as a thrown BuildError up to BuildFromText, which turns them
 * into a message and false.
 */
#include "platform/content/SceneLoader.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/content/JsonFieldReader.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Resources.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr int kMaxPrefabDepth = 8;

// Not derived from std::exception, so it passes through the catch clauses of the nested BuildNode
// calls unchanged and keeps the message made at the deepest node.
struct BuildError {
    std::string message;
};

// Returns the first child with that name, as a pointer into node that lasts until its "children"
// array changes. A child without a "name" key cannot be reached this way, although it would be
// built under the default name.
json* FindChildNode(json& node, std::string_view name) {
    auto it = node.find("children");
    if (it == node.end() || !it->is_array()) {
        return nullptr;
    }
    for (auto& c : *it) {
        // contains has to come before c["name"], because operator[] on a mutable object would
        // insert the missing key.
        if (c.is_object() && c.contains("name") && c["name"].is_string() &&
            c["name"].get<std::string>() == name) {
            return &c;
        }
    }
    return nullptr;
}

// The node of that name in a list of nodes.
const json* FindNamed(const json& list, std::string_view name) {
    // Takes the list itself, not the node that owns it, so that a scene's "objects" and a node's
    // "children" can be searched alike. Null means no match or not an array.
    if (!list.is_array()) {
        return nullptr;
    }
    for (const auto& c : list) {
        if (c.is_object() && c.contains("name") && c["name"].is_string() &&
            c["name"].get<std::string>() == name) {
            return &c;
        }
    }
    return nullptr;
}

class Builder {
public:
    explicit Builder(std::string file) : m_File(std::move(file)) {}

    // Wraps BuildNodeChecked for one node and, through the recursion, for each child. Errors
    // caught here carry the parent's path, as the node's own name may not have been read yet;
    // m_Pointer is not put back on a throw, so it still tells which component was being read.
    std::unique_ptr<GameObject> BuildNode(const json& input, const std::string& parentPath,
                                          int depth) {
        // Any type surprise in the file becomes this loader's own error, with where it is.
        try {
            return BuildNodeChecked(input, parentPath, depth);
        } catch (const json::exception& e) {
            Fail(parentPath, std::string("malformed node: ") + e.what());
        } catch (const std::out_of_range& e) {
            Fail(parentPath, std::string("a value out of range: ") + e.what());
        } catch (const std::invalid_argument& e) {
            Fail(parentPath, std::string("a value that does not read: ") + e.what());
        }
    }

    // Where in the file the node being built sits, as a JSON pointer ("/objects/2/children/0").
    std::string m_Pointer;

    // Builds the node and its whole subtree, detached from any scene, and hands ownership to the
    // caller. The path grows by one name per level: a root "House" has "/House" and its child
    // "Door" has "/House/Door".
    std::unique_ptr<GameObject> BuildNodeChecked(const json& input, const std::string& parentPath,
                                                 int depth) {
        // A merged copy, so the parsed file stays unchanged. Expansion drops "prefab" and
        // "overrides"; on a node without "prefab" an "overrides" key survives and ReadNodeKeys
        // refuses it as unknown.
        json node = ExpandPrefab(input, parentPath, depth);
        const auto nameIt = node.find("name");
        if (nameIt != node.end() && !nameIt->is_string()) {
            Fail(parentPath, "\"name\" must be a string");
        }
        const std::string name =
            nameIt != node.end() ? nameIt->get<std::string>() : std::string("GameObject");
        const std::string path = parentPath + "/" + name;
        auto obj = std::make_unique<GameObject>(name);
        ReadNodeKeys(*obj, node, path);
        // Kept because the loops below and the nested BuildNode calls overwrite m_Pointer. Each
        // suffix is added to this saved value, so the second child gets "/objects/2/children/1"
        // and not a path that grows from its sibling's.
        const std::string pointer = m_Pointer;
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) {
                Fail(path, "\"components\" must be an array");
            }
            for (size_t i = 0; i < it->size(); ++i) {
                m_Pointer = pointer + "/components/" + std::to_string(i);
                AddComponent(*obj, (*it)[i], path);
            }
            m_Pointer = pointer;
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                Fail(path, "\"children\" must be an array");
            }
            for (size_t i = 0; i < it->size(); ++i) {
                m_Pointer = pointer + "/children/" + std::to_string(i);
                obj->AdoptChild(BuildNode((*it)[i], path, depth));
            }
            m_Pointer = pointer;
        }
        return obj;
    }

    // Needs all roots attached first: a path with a leading '/' is looked up in the whole scene,
    // any other from the object that owns the field. With the owner at "/House", "Door" is
    // searched below that house while "/Door" is searched from the scene's top. An empty path is
    // passed over and gets no target here.
    void ResolveRefs(Scene& scene) {
        for (const auto& p : m_Pending) {
            const std::string& path = p.ref->path;
            if (path.empty()) {
                continue;
            }
            GameObject* target =
                path.front() == '/' ? scene.FindByPath(path, true) : p.owner->FindChild(path);
            if (!target) {
                Fail(p.owner->Path(), "field '" + p.field + "': no object at '" + path + "'");
            }
            p.ref->target = target;
        }
    }

    // Never returns, which lets BuildNode end on its catch clauses without a return value. The
    // pointer part is left out while m_Pointer is empty, and an empty nodePath, as a root's parent
    // has, is shown as "/".
    [[noreturn]] void Fail(const std::string& nodePath, const std::string& what) {
        throw BuildError{m_File + ": " + (m_Pointer.empty() ? "" : "JSON " + m_Pointer + ", ") +
                         "object " + (nodePath.empty() ? "/" : nodePath) + ": " + what};
    }

private:
    // Layers three sources, later ones winning: the prefab, the keys beside "prefab", then
    // "overrides". As overrides come last, they can also reach children that this same instance
    // has just appended.
    json ExpandPrefab(const json& input, const std::string& parentPath, int depth) {
        if (!input.is_object()) {
            Fail(parentPath, "a node must be an object");
        }
        auto p = input.find("prefab");
        if (p == input.end()) {
            return input;
        }
        if (!p->is_string()) {
            Fail(parentPath, "\"prefab\" must be a name");
        }
        if (depth >= kMaxPrefabDepth) {
            Fail(parentPath, "prefabs nest too deep (a prefab that contains itself?)");
        }
        const std::string prefabName = p->get<std::string>();
        json base = LoadPrefab(prefabName, parentPath);
        // The prefab's root may itself be an instance of another prefab, so it is expanded first
        // and the keys below land on a fully merged node.
        base = ExpandPrefab(base, parentPath, depth + 1);
        for (auto it = input.begin(); it != input.end(); ++it) {
            const std::string& key = it.key();
            if (key == "prefab" || key == "overrides") {
                continue;
            }
            if (key == "components") {
                MergeComponents(base, *it, parentPath);
            } else if (key == "children") {
                if (!it->is_array()) {
                    Fail(parentPath, "\"children\" must be an array");
                }
                json& children = base["children"];
                if (!children.is_null() && !children.is_array()) {
                    Fail(parentPath, "the prefab's \"children\" must be an array");
                }
                for (const auto& c : *it) {
                    children.push_back(c);
                }
            } else {
                // Other keys replace the prefab's value whole: a "position" given here is not
                // added to the prefab's position.
                base[key] = *it;
            }
        }
        if (auto o = input.find("overrides"); o != input.end()) {
            if (!o->is_object()) {
                Fail(parentPath, "\"overrides\" must map child paths to node keys");
            }
            for (auto it = o->begin(); it != o->end(); ++it) {
                json* target = &base;
                std::string_view rest = it.key();
                // Walks one name per round: "house/door" finds "house" and leaves "door", then
                // finds "door" and leaves nothing. An empty key skips the loop and so edits the
                // prefab's root. Children are not expanded yet, so the walk sees only nodes
                // written out in the JSON, not those inside a child's own prefab.
                while (!rest.empty() && target) {
                    const size_t slash = rest.find('/');
                    target = FindChildNode(*target, rest.substr(0, slash));
                    rest = slash == std::string_view::npos ? std::string_view()
                                                           : rest.substr(slash + 1);
                }
                if (!target || !it->is_object()) {
                    Fail(parentPath, "override '" + it.key() + "' names no node of prefab '" +
                                         prefabName + "'");
                }
                // Here "children" replaces the target's list, unlike the instance's own
                // "children", which are appended. Components still merge by type.
                for (auto kv = it->begin(); kv != it->end(); ++kv) {
                    if (kv.key() == "components") {
                        MergeComponents(*target, *kv, parentPath);
                    } else {
                        (*target)[kv.key()] = *kv;
                    }
                }
            }
        }
        return base;
    }

    // "monster" is assets/prefabs/monster.json; "scene:SceneGame/house/pusher" is that node of
    // another scene's file, so two scenes can share content without a copy.
    json LoadPrefab(const std::string& prefabName, const std::string& parentPath) {
        constexpr std::string_view kScenePrefix = "scene:";
        // rfind with position 0 can match only at the start, so this is a prefix test that does
        // not search the rest of the name.
        const bool fromScene = prefabName.rfind(kScenePrefix, 0) == 0;
        std::string file = "prefabs/" + prefabName + ".json";
        std::string nodePath;
        if (fromScene) {
            const std::string rest = prefabName.substr(kScenePrefix.size());
            const size_t slash = rest.find('/');
            // Both halves must be there: "scene:SceneGame", "scene:/house" and "scene:SceneGame/"
            // are all refused. For "scene:SceneGame/house/pusher" the slash is at 9, which gives
            // scenes/SceneGame.json and the node path "house/pusher".
            if (slash == std::string::npos || slash == 0 || slash + 1 == rest.size()) {
                Fail(parentPath, "prefab '" + prefabName + "' must be scene:<Scene>/<node path>");
            }
            file = "scenes/" + rest.substr(0, slash) + ".json";
            nodePath = rest.substr(slash + 1);
        }
        // A scene shared by many nodes is read once per build.
        auto cached = m_Files.find(file);
        if (cached == m_Files.end()) {
            const auto text = Resources::LoadBytes(file);
            if (!text) {
                Fail(parentPath, "prefab '" + prefabName + "' not found");
            }
            // With exceptions turned off, bad syntax yields a discarded value, which the check
            // below reports under the prefab's name.
            cached = m_Files.emplace(file, json::parse(*text, nullptr, false)).first;
        }
        const json& doc = cached->second;
        if (doc.is_discarded() || !doc.is_object()) {
            Fail(parentPath, "prefab '" + prefabName + "' is not a JSON object");
        }
        if (!fromScene) {
            return doc;
        }
        // The scene's roots are searched as the children of one node, so the path walks as an
        // override's does.
        const auto objects = doc.find("objects");
        const json* target = objects != doc.end() ? &*objects : nullptr;
        std::string_view walk = nodePath;
        // target switches between a list and a node: FindNamed picks a node from a list, and if
        // names remain the step goes on to that node's children. nodePath is not empty here, so
        // the loop runs at least once and a non-null result is a node, never the "objects" list.
        while (!walk.empty() && target) {
            const size_t slash = walk.find('/');
            target = FindNamed(*target, walk.substr(0, slash));
            walk = slash == std::string_view::npos ? std::string_view() : walk.substr(slash + 1);
            if (target && !walk.empty()) {
                const auto children = target->find("children");
                target = children != target->end() ? &*children : nullptr;
            }
        }
        if (!target) {
            Fail(parentPath, "prefab '" + prefabName + "' names no node of " + file);
        }
        // Returned as a copy, which ExpandPrefab may edit without touching the cached file that
        // other instances read.
        return *target;
    }

    // A listed component overrides the fields of the base's component of its type, or is added;
    // {"type": T, "remove": true} takes the base's component of that type away.
    void MergeComponents(json& base, const json& list, const std::string& path) {
        if (!list.is_array()) {
            Fail(path, "\"components\" must be an array");
        }
        // operator[] creates a missing key as null, which is then made an empty array so that
        // components can be added to a base that had none.
        json& comps = base["components"];
        if (comps.is_null()) {
            comps = json::array();
        }
        for (const auto& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Fail(path, "a component needs a \"type\"");
            }
            json* match = nullptr;
            size_t matchIndex = 0;
            // Stops at the first component of that type, so a second one in the base stays as it
            // is. comps grows as the list is read: if a new type is listed twice, the second entry
            // merges into the one just added.
            for (auto& existing : comps) {
                if (existing.is_object() && existing.contains("type") &&
                    existing["type"] == c["type"]) {
                    match = &existing;
                    break;
                }
                // Stays equal to the index of the element being looked at, because the break comes
                // before it; erase needs the index, not the pointer.
                ++matchIndex;
            }
            const auto remove = c.find("remove");
            if (remove != c.end() && !remove->is_boolean()) {
                Fail(path, "\"remove\" must be true or false");
            }
            if (remove != c.end() && remove->get<bool>()) {
                if (!match) {
                    Fail(path, "no component '" + c["type"].get<std::string>() + "' to remove");
                }
                comps.erase(matchIndex);
            } else if (match) {
                // Merges key by key: {"type": "T", "a": 1, "b": 2} with {"type": "T", "b": 5}
                // becomes a 1, b 5. An array value is replaced whole, not joined.
                for (auto kv = c.begin(); kv != c.end(); ++kv) {
                    (*match)[kv.key()] = *kv;
                }
            } else {
                comps.push_back(c);
            }
        }
    }

    // A lone number fills all three axes, so 2 reads as (2, 2, 2). On false, out may already hold
    // the leading elements, so the caller must not use it.
    static bool ReadVec3(const json& j, glm::vec3& out) {
        if (j.is_number()) {
            out = glm::vec3(j.get<float>());
            return true;
        }
        if (!j.is_array() || j.size() != 3) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            if (!j[i].is_number()) {
                return false;
            }
            out[i] = j[i].get<float>();
        }
        return true;
    }

    void ReadNodeKeys(GameObject& obj, const json& node, const std::string& path) {
        static const char* const kKeys[] = {"name",   "tag",        "layer",
                                            "active", "position",   "rotation",
                                            "scale",  "components", "children"};
        // Unknown keys are refused before anything is applied, so a misspelt key cannot pass
        // unnoticed. "components" and "children" are accepted here but read by BuildNodeChecked.
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) {
                known = known || it.key() == k;
            }
            if (!known) {
                Fail(path, "unknown node key '" + it.key() + "'");
            }
        }
        if (auto it = node.find("name"); it != node.end() && !it->is_string()) {
            Fail(path, "\"name\" must be a string");
        }
        if (auto it = node.find("tag"); it != node.end()) {
            if (!it->is_string()) {
                Fail(path, "\"tag\" must be a string");
            }
            obj.SetTag(it->get<std::string>());
        }
        if (auto it = node.find("layer"); it != node.end()) {
            if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) {
                Fail(path, "\"layer\" must be an integer from 0 to 31");
            }
            obj.SetLayer(it->get<int>());
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) {
                Fail(path, "\"active\" must be true or false");
            }
            obj.SetActive(it->get<bool>());
        }
        // Shared by the three reads below; a successful ReadVec3 sets all three axes and a failed
        // one ends in Fail, so no value carries over.
        glm::vec3 v;
        if (auto it = node.find("position"); it != node.end()) {
            if (!ReadVec3(*it, v)) {
                Fail(path, "\"position\" must be 3 numbers");
            }
            obj.GetTransform().SetLocalPosition(v);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            if (!ReadVec3(*it, v)) {
                Fail(path, "\"rotation\" must be 3 Euler angles in degrees");
            }
            obj.GetTransform().SetLocalEulerAngles(v);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            if (!ReadVec3(*it, v)) {
                Fail(path, "\"scale\" must be 3 numbers or one");
            }
            obj.GetTransform().SetLocalScale(v);
        }
    }

    void AddComponent(GameObject& obj, const json& c, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Fail(path, "a component needs a \"type\"");
        }
        const std::string type = c["type"].get<std::string>();
        std::unique_ptr<Component> comp = ComponentFactory::Get().Create(type);
        if (!comp) {
            Fail(path, "unknown component type '" + type + "'");
        }
        // The reader queues pointers to fields inside the component. They stay valid when comp is
        // moved into the object below, as moving a unique_ptr does not move what it owns.
        JsonFieldReader reader(c, &obj, m_Pending);
        comp->Fields(reader);
        const std::string err = reader.Finish();
        if (!err.empty()) {
            Fail(path, "component '" + type + "': " + err);
        }
        // The object is detached (not in a scene), so no Awake runs yet.
        obj.AddComponent(std::move(comp));
    }

    std::string m_File;
    // References from all roots, in the order read. The entries point into components owned by
    // those roots, so the roots must outlive the ResolveRefs call.
    std::vector<JsonFieldReader::PendingRef> m_Pending;
    std::map<std::string, json> m_Files;
};

}  // namespace

bool SceneLoader::BuildFromText(Scene& scene, std::string_view text, const std::string& fileLabel,
                                std::string& error) {
    json doc;
    try {
        // Parsed with exceptions on, unlike prefab files, so the parser's own description of the
        // error can go into the message.
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range).
        error = fileLabel + ": not valid JSON: " + e.what();
        return false;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = fileLabel + ": expected {\"objects\": [...]}";
        return false;
    }
    Builder builder(fileLabel);
    // Holds the finished roots outside the scene. If a later one fails, the return destroys them
    // and the scene has not been touched.
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
        const json& objects = doc["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            builder.m_Pointer = "/objects/" + std::to_string(i);
            roots.push_back(builder.BuildNode(objects[i], "", 0));
        }
    } catch (const BuildError& e) {
        error = e.message;
        return false;
    }
    // Ownership moves to the scene below, so these plain pointers are what is left to identify the
    // new roots if a reference fails.
    std::vector<GameObject*> attached;
    for (auto& root : roots) {
        attached.push_back(root.get());
        scene.AttachRoot(std::move(root));
    }
    try {
        builder.ResolveRefs(scene);
    } catch (const BuildError& e) {
        error = e.message;
        // Takes out only the roots added by this call; objects that were in the scene before stay.
        for (GameObject* g : attached) {
            scene.DetachRoot(g).reset();
        }
        return false;
    }
    return true;
}

// Resources gets the path without "assets/"; the prefix is added just for the messages, so they
// show where the file lies.
bool SceneLoader::Build(Scene& scene, const std::string& name, std::string& error) {
    const std::string file = "scenes/" + name + ".json";
    const auto text = Resources::LoadBytes(file);
    if (!text) {
        error = "assets/" + file + ": scene not found";
        return false;
    }
    return BuildFromText(scene, *text, "assets/" + file, error);
}

void SceneLoader::InstallAsSceneBuilder() {
    // The callback can return only success or failure, so the text is printed here before it would
    // be lost.
    SceneManager::Get().SetSceneBuilder([](Scene& scene, const std::string& name) {
        std::string error;
        if (!Build(scene, name, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        return true;
    });
}

}  // namespace engine
