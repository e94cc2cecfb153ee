/*
 * Searches and changes object hierarchies, compares floats, measures angles and packs four-byte
 * ids, all without state of its own. The lookups by root name first ask the scene for the root and
 * then pass it to the overloads that take an object. Those accept a null root, so a failed scene
 * lookup ends as a null result instead of a crash. The functions that change a hierarchy likewise
 * do nothing for a null root.
 */
#include "definitions/GameUtility.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/RigidBody.h"

using engine::GameObject;
using engine::SceneManager;
using engine::Transform;

GameObject* GameUtility::FindChildObject(GameObject* root, std::string_view pFindName,
                                         bool includeInactive) {
    return root ? root->FindInHierarchy(pFindName, includeInactive) : nullptr;
}

Transform* GameUtility::FindChildNode(GameObject* root, std::string_view pFindName,
                                      bool includeInactive) {
    GameObject* found = FindChildObject(root, pFindName, includeInactive);
    return found ? &found->GetTransform() : nullptr;
}

GameObject* GameUtility::FindChildObject(std::string_view pRoot, std::string_view pFindName,
                                         bool includeInactive) {
    return FindChildObject(SceneManager::Get().Find(pRoot), pFindName, includeInactive);
}

Transform* GameUtility::FindChildNode(std::string_view pRoot, std::string_view pFindName,
                                      bool includeInactive) {
    return FindChildNode(SceneManager::Get().Find(pRoot), pFindName, includeInactive);
}

GameObject* GameUtility::FindChildObject(GameObject* root, std::string_view pFindName) {
    // Without the includeInactive argument the name is taken as a path below root, so adding or
    // dropping that argument at a call changes the kind of search.
    return root ? root->FindChild(pFindName) : nullptr;
}

void GameUtility::SetChildObjectActive(GameObject* root, std::string_view pFindName, bool b) {
    // Inactive objects must be searched too, or an object switched off here could not be switched
    // on again.
    if (GameObject* found = FindChildObject(root, pFindName, true)) {
        found->SetActive(b);
    }
}

void GameUtility::SetOnlyChildActive(GameObject* root, bool b) {
    if (!root) {
        return;
    }
    // The visit below includes root, so its flag is kept here and put back afterwards.
    const bool own = root->ActiveSelf();
    root->ForEachInHierarchy([b](GameObject* g) { g->SetActive(b); });
    root->SetActive(own);
}

void GameUtility::SetLayerRecursively(GameObject* root, int layerNumber) {
    if (root) {
        root->ForEachInHierarchy([layerNumber](GameObject* g) { g->SetLayer(layerNumber); });
    }
}

bool GameUtility::IsHasRigidBody(GameObject* root) {
    bool found = false;
    if (root) {
        root->ForEachInHierarchy([&found](GameObject* g) {
            // The visit goes on after a hit, but the short circuit then skips the component
            // lookup.
            found = found || (g->ActiveInHierarchy() && g->GetComponent<engine::RigidBody>());
        });
    }
    return found;
}

void GameUtility::RigidBodyDisable(GameObject* root) {
    if (!root) {
        return;
    }
    root->ForEachInHierarchy([](GameObject* g) {
        // Bodies under an inactive parent are left as they are, even when their own object's flag
        // is on.
        if (!g->ActiveInHierarchy()) {
            return;
        }
        if (auto* body = g->GetComponent<engine::RigidBody>()) {
            body->Sleep();
            body->SetDetectCollisions(false);
            body->SetUseGravity(false);
        }
    });
}

bool GameUtility::fEQUAL(float a, float b, float roundingerror) {
    // Both bounds are strict, so an error of 0 does not match even equal values, and 1.0 against
    // 1.5 with an error of 0.5 is false.
    return a - roundingerror < b && b < a + roundingerror;
}

bool GameUtility::fEQUAL(const glm::vec2& a, const glm::vec2& b, float roundingerror) {
    return fEQUAL(a.x, b.x, roundingerror) && fEQUAL(a.y, b.y, roundingerror);
}

bool GameUtility::fEQUAL_NOZ(const glm::vec3& a, const glm::vec3& b, float roundingerror) {
    return fEQUAL(a.x, b.x, roundingerror) && fEQUAL(a.y, b.y, roundingerror);
}

float GameUtility::GetAngle2D(float v1x, float v1y, float v2x, float v2y) {
    // The first argument is the negated cross product, which makes clockwise positive. From (0, 1)
    // to (1, 0) it is atan2(1, 0), 90 degrees; the other way round gives -90, which becomes 270.
    float angle = std::atan2(v1y * v2x - v1x * v2y, v1x * v2x + v1y * v2y) * 57.2958f;
    if (angle < 0.f) {
        angle += 360.f;
    }
    // A tiny negative angle plus 360 rounds to 360 in single precision.
    return angle >= 360.f ? 0.f : angle;
}

float GameUtility::GetAngle3D(const glm::vec3& a, const glm::vec3& b) {
    const float lengths = glm::length(a) * glm::length(b);
    // A zero vector has no direction; returning 0 also avoids dividing by zero.
    if (lengths <= 0.f) {
        return 0.f;
    }
    // Rounding can push the quotient just past 1 or -1, where acos would give NaN.
    const float cosine = glm::clamp(glm::dot(a, b) / lengths, -1.f, 1.f);
    const float angle = std::acos(cosine) * 57.2958f;
    // acos covers only 0 to 180, so the side decides the rest: from +z to +x is 90, from +x to +z
    // is 270. Opposite vectors have a zero cross product, count as 1 and stay at 180.
    if (AngleDir(a, b, glm::vec3(0.f, 1.f, 0.f)) == -1) {
        const float turned = 360.f - angle;
        return turned >= 360.f ? 0.f : turned;
    }
    return angle;
}

int GameUtility::AngleDir(const glm::vec3& a, const glm::vec3& b, const glm::vec3& up) {
    return glm::dot(glm::cross(a, b), up) < 0.f ? -1 : 1;
}

uint32_t GameUtility::MAKE_ID(uint32_t id1, uint32_t id2, uint32_t id3, uint32_t id4) {
    // The ids 65, 66, 67, 68 give 0x41424344, which GetStringFromID turns back into "ABCD".
    return (id1 << 24) | (id2 << 16) | (id3 << 8) | id4;
}

std::string GameUtility::GetStringFromID(uint32_t id) {
    std::string text;
    for (int shift : {24, 16, 8, 0}) {
        // A zero byte is appended like any other, so the text has four characters whatever the id.
        text.push_back(static_cast<char>((id >> shift) & 255u));
    }
    return text;
}
