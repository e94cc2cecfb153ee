/*
 * Copies a hierarchy in three steps: CloneHierarchy builds a detached tree and records which copy
 * belongs to which original, RemapVisitor redirects object references through that record, and
 * PlaceCopy attaches the result. The order matters: a field may refer to an object cloned later,
 * so remapping needs the complete map, and Awake must not see references still pointing into the
 * template.
 */
#include <unordered_map>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace engine {

struct CloneMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
};

std::unique_ptr<GameObject> CloneHierarchy(const GameObject& src, CloneMap& map) {
    auto copy = std::make_unique<GameObject>(src.Name());
    map.objects[&src] = copy.get();
    copy->m_Tag = src.m_Tag;
    copy->m_Layer = src.m_Layer;
    // Only the object's own flag is copied. m_ActiveInHierarchy stays false, so attaching under an
    // active parent registers as a change and wakes the components.
    copy->m_ActiveSelf = src.m_ActiveSelf;
    const Transform& t = src.GetTransform();
    copy->m_Transform.SetLocalPosition(t.LocalPosition());
    copy->m_Transform.SetLocalRotation(t.LocalRotation());
    copy->m_Transform.SetLocalScale(t.LocalScale());
    for (const auto& c : src.m_Components) {
        // Components awaiting deletion are left out, as are destroyed children below.
        if (c->IsDestroyed()) {
            continue;
        }
        std::unique_ptr<Component> clone = c->Clone();
        clone->m_GameObject = copy.get();
        if (auto* b = dynamic_cast<Behaviour*>(clone.get())) {
            SceneManager::Get().Register(b);
        }
        copy->m_Components.push_back(std::move(clone));
    }
    for (const auto& child : src.m_Children) {
        if (child->IsDestroyed()) {
            continue;
        }
        std::unique_ptr<GameObject> childCopy = CloneHierarchy(*child, map);
        childCopy->m_Parent = copy.get();
        copy->m_Children.push_back(std::move(childCopy));
    }
    return copy;
}

namespace {

class RemapVisitor : public ReferenceVisitor {
public:
    explicit RemapVisitor(const CloneMap& map) : m_Map(map) {}
    using ReferenceVisitor::Field;
    // If A has a child B, a field naming B is changed to B's copy, while one naming an object
    // outside A is not in the map and stays as it is. Lists arrive here too, element by element,
    // through ReferenceVisitor.
    void Field(std::string_view, ObjectRef& ref) override {
        auto it = m_Map.objects.find(ref.Get());
        if (it != m_Map.objects.end()) {
            ref.target = it->second;
        }
    }

private:
    const CloneMap& m_Map;
};

}  // namespace

static std::unique_ptr<GameObject> CopyDetached(const GameObject& original) {
    CloneMap map;
    std::unique_ptr<GameObject> copy = CloneHierarchy(original, map);
    RemapVisitor remap(map);
    copy->ForEachInHierarchy([&](GameObject* g) {
        for (size_t i = 0; i < g->ComponentCount(); ++i) {
            g->ComponentAt(i)->Fields(remap);
        }
    });
    return copy;
}

GameObject* PlaceCopy(std::unique_ptr<GameObject> copy, GameObject* parent) {
    GameObject* raw = copy.get();
    if (parent) {
        parent->AttachChild(std::move(copy), parent->ChildCount());
    } else {
        SceneManager::Get().ActiveScene().AttachRoot(std::move(copy));
    }
    return raw;
}

GameObject* Instantiate(GameObject* original, GameObject* parent) {
    if (!original) {
        return nullptr;
    }
    std::unique_ptr<GameObject> copy = CopyDetached(*original);
    if (!parent) {
        // At the root, with the original's world pose.
        Transform& t = copy->GetTransform();
        // The cloned local values were relative to the original's parent, so world values replace
        // them: local x 1 under an unrotated, unscaled parent at x 5 becomes 6.
        t.SetLocalPosition(original->GetTransform().Position());
        t.SetLocalRotation(original->GetTransform().Rotation());
        t.SetLocalScale(original->GetTransform().LossyScale());
    }
    return PlaceCopy(std::move(copy), parent);
}

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
    if (!original) {
        return nullptr;
    }
    std::unique_ptr<GameObject> copy = CopyDetached(*original);
    // Placed before it goes live, so Awake already sees the requested pose.
    Transform& t = copy->GetTransform();
    if (parent) {
        const Transform& p = parent->GetTransform();
        // Converts the requested world pose to the parent's space: with an unrotated, unscaled
        // parent at x 10, a request for x 12 gives local x 2. The local scale remains the
        // template's.
        t.SetLocalPosition(p.InverseTransformPoint(position));
        t.SetLocalRotation(glm::inverse(p.Rotation()) * rotation);
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    return PlaceCopy(std::move(copy), parent);
}

}  // namespace engine
