#pragma once
// One jewel of the puzzle board: drops into its cell showing one kind, spins and shrinks when
// its group is matched, drops out, hides. Its sprite shows one tile of a sheet of jewel
// pictures, four per row. Its sprite is clipped to the machine's frame (the "clipTo" of the
// scene content), so the slides in and out show only inside the board.
//
// The jewel machine adds one to each "j<i>" child of its root and drives it; the unit's own
// per-frame step is enabled only while an animation runs. Animations run on game time (they
// stand still at time scale 0). Main thread only.
#include <glm/vec3.hpp>
#include <string_view>

#include "definitions/StateEnums.h"
#include "platform/core/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
class UISprite;
}  // namespace engine

class JewelUnit : public engine::ComponentT<JewelUnit, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "JewelUnit";
    using eTweenStatus = ::eTweenStatus;

    static constexpr float jewelsize = 2.0f;
    static constexpr int tilesperrow = 4;
    // Share of the remaining way a moving jewel covers each frame.
    static constexpr float movestep = 0.17f;

    engine::GameObject* m_gameobject = nullptr;
    engine::Transform* m_tm = nullptr;
    engine::UISprite* m_sprite = nullptr;
    glm::vec3 Position{0.0f};
    int JewelIdx = -1;
    engine::GameObject* m_effect_hit = nullptr;
    eTweenStatus m_tweenstatus = eTweenStatus::none;
    float m_tweenstattime = 0.0f;
    float m_tweenendtime = 0.0f;
    float m_tweentimeunit = 0.0f;
    glm::vec3 m_tweenpos_t{0.0f};

    void Start() override;
    void Update() override;

    void Start(const glm::vec3& startpos, int jewelindex);
    void DropStart(const glm::vec3& endpos);
    void Hit();
    void Hide();

    static float easeOutQuart(float start, float end, float value);

private:
    // Binds the unit once: before its first frame, or at its first use if that comes sooner
    // (a deal in the frame the machine was started), so the home place is never a drop place.
    void bind();
    void startMove(const glm::vec3& target, float now);
    void setSize(float size);
    bool m_bBound = false;
};
