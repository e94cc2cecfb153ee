#pragma once
// A sprite-sheet flipbook on the main texture of its object's renderer: frames left to right,
// then top to bottom, one every updateTime seconds of game time (so it stands still at time
// scale 0). A non-looping one deactivates its object after the last frame's time.
// Main thread only.
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace engine {
class Material;
}

class SprAnimation : public engine::ComponentT<SprAnimation, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SprAnimation";

    int widthCount = 1;
    int heightCount = 1;
    float updateTime = 1.0f / 30.0f;
    int FrameMax = 1;
    bool LoopAni = true;
    bool PlayAtStart = true;

    bool m_bPlay = false;
    int m_nFrame = 0;
    float m_fUpdateTime = 0.0f;
    float m_widthunit = 1.0f;
    float m_heightunit = 1.0f;

    SprAnimation();
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void AnimationStart();
    void AnimationStart(const glm::vec3& pos);
    void SetPostion(float x);
    void setSpriteFrame(int frame);

private:
    engine::Material* material();
    std::shared_ptr<engine::Material> m_material;
};
