/*
 * Shows one cell of a sheet by scaling the texture to a cell and moving its offset. Start derives
 * the cell size from the counts, so it must run before frames are shown. AnimationStart shows
 * frame 0 and sets a deadline; Update steps m_nFrame whenever game time reaches it, and after the
 * last frame either wraps or stops and deactivates the object.
 */
#include "effects/SprAnimation.h"

#include <algorithm>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(SprAnimation);

namespace {

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

}  // namespace

SprAnimation::SprAnimation() {
    // The cast picks the overload without arguments.
    BindMethod("AnimationStart",
               static_cast<void (SprAnimation::*)()>(&SprAnimation::AnimationStart));
    BindMethod("SetPostion", &SprAnimation::SetPostion);
}

void SprAnimation::Fields(engine::FieldVisitor& v) {
    v.Field("widthCount", widthCount);
    v.Field("heightCount", heightCount);
    v.Field("updateTime", updateTime);
    v.Field("FrameMax", FrameMax);
    v.Field("LoopAni", LoopAni);
    v.Field("PlayAtStart", PlayAtStart);
}

// Fetched on first use and then kept; while there is no renderer it returns null, which callers
// must allow for.
engine::Material* SprAnimation::material() {
    if (!m_material) {
        if (auto* r = GetGameObject()->GetComponent<engine::MeshRenderer>()) {
            m_material = r->GetMaterial();
        }
    }
    return m_material.get();
}

void SprAnimation::Start() {
    // A sheet of no columns or rows is one frame, not a division by zero.
    widthCount = std::max(1, widthCount);
    heightCount = std::max(1, heightCount);
    m_widthunit = 1.0f / static_cast<float>(widthCount);
    m_heightunit = 1.0f / static_cast<float>(heightCount);
    if (engine::Material* m = material()) {
        m->SetTextureScale(engine::Material::kMainTex, glm::vec2(m_widthunit, m_heightunit));
    }
    if (PlayAtStart) {
        AnimationStart();
    }
}

void SprAnimation::setSpriteFrame(int frame) {
    m_nFrame = frame;
    // The count is clamped here as well, since a frame can be set before Start has corrected it.
    const int column = frame % std::max(1, widthCount);
    const int row = frame / std::max(1, widthCount);
    if (engine::Material* m = material()) {
        // Rows count from the top while the offset counts from the bottom. On a sheet 4 wide and 2
        // high, frame 5 is column 1, row 1, giving the offset (0.25, 0).
        m->SetTextureOffset(
            engine::Material::kMainTex,
            glm::vec2(m_widthunit * static_cast<float>(column),
                      1.0f - m_heightunit - m_heightunit * static_cast<float>(row)));
    }
}

void SprAnimation::AnimationStart() {
    GetGameObject()->SetActive(true);
    setSpriteFrame(0);
    m_bPlay = true;
    m_fUpdateTime = Now() + updateTime;
}

void SprAnimation::AnimationStart(const glm::vec3& pos) {
    AnimationStart();
    GetTransform().SetLocalPosition(pos);
}

void SprAnimation::SetPostion(float x) {
    glm::vec3 p = GetTransform().LocalPosition();
    p.x = x;
    GetTransform().SetLocalPosition(p);
}

void SprAnimation::Update() {
    if (!m_bPlay) {
        return;
    }
    const float now = Now();
    if (now < m_fUpdateTime) {
        return;
    }
    // Counted from now, so an Update advances at most one frame and a slow game stretches the
    // animation instead of skipping cells.
    m_fUpdateTime = now + updateTime;
    // With FrameMax 8 the frames are 0 to 7, and frame 7 also gets its full time before the wrap
    // or the end.
    if (m_nFrame + 1 < FrameMax) {
        setSpriteFrame(m_nFrame + 1);
    } else if (LoopAni) {
        setSpriteFrame(0);
    } else {
        m_bPlay = false;
        GetGameObject()->SetActive(false);
    }
}
