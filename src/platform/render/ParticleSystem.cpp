/*
 * Holds no particles: each system is a clock plus started and stopped flags, and questions about
 * emission and life are answered by comparing that clock with times worked out from the fields.
 * Awake lists the system and brings field values into range, then OnEnable may start it. The
 * registered engine system walks the shared list in the animation step and moves the clocks
 * forward. Play, Stop and Clear only change flags and times, on one system or on a whole tree.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/EngineSystem.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {

// NaN and infinity fail the finite test and become 0 like negatives, so fields where 0 means not
// given read nonsense as not given.
float NonNegative(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

// Runs the particle clocks in the animation step, after the animation players.
class ParticleClock : public EngineSystem {
public:
    void Animate(float gameDt, float realDt) override {
        ParticleSystem::All().ForEach([&](ParticleSystem* p) {
            if (p->GetGameObject()->ActiveInHierarchy()) {
                p->Advance(p->UsesUnscaledTime() ? realDt : gameDt);
            }
        });
    }
};

}  // namespace

ENGINE_REGISTER_SYSTEM(ParticleClock, 210);

// The list is built on the first call, so it exists whenever an Awake or the clock first asks for
// it.
ComponentList<ParticleSystem>& ParticleSystem::All() {
    static ComponentList<ParticleSystem> all;
    return all;
}

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("duration", m_Duration);
    v.Field("looping", m_Looping);
    v.Field("startDelay", m_StartDelay);
    v.Field("startLifetime", m_StartLifetime);
    v.Field("startLifetimeMax", m_StartLifetimeMax);
    v.Field("startSpeed", m_StartSpeed);
    v.Field("startSize", m_StartSize);
    v.Field("startColor", m_StartColor);
    v.Field("gravityModifier", m_GravityModifier);
    v.Field("emissionRate", m_EmissionRate);
    v.Field("bursts", m_Bursts);
    v.Field("maxParticles", m_MaxParticles);
    v.Field("playOnAwake", m_PlayOnAwake);
    v.Field("useUnscaledTime", m_UseUnscaledTime);
    v.Field("material", m_Material);
    v.Field("endColor", m_EndColor);
    v.Field("endSize", m_EndSize);
    v.Field("fadeIn", m_FadeIn);
    v.Field("coneAngle", m_ConeAngle);
    v.Field("shapeRadius", m_ShapeRadius);
    v.Field("startSpeedMax", m_StartSpeedMax);
    v.Field("drag", m_Drag);
    v.Field("startSizeMax", m_StartSizeMax);
    v.Field("rotationSpeed", m_RotationSpeed);
    v.Field("textureSheet", m_TextureSheet);
}

void ParticleSystem::Awake() {
    All().Add(this);
    m_Duration = NonNegative(m_Duration);
    m_StartDelay = NonNegative(m_StartDelay);
    m_StartLifetime = NonNegative(m_StartLifetime);
    m_StartLifetimeMax = NonNegative(m_StartLifetimeMax);
    m_EmissionRate = NonNegative(m_EmissionRate);
    m_MaxParticles = std::max(0, m_MaxParticles);
    // Not given (or nonsense): the particle keeps its start colour and size.
    if (m_EndColor.r < 0.0f ||
        !std::isfinite(m_EndColor.r + m_EndColor.g + m_EndColor.b + m_EndColor.a)) {
        m_EndColor = m_StartColor;
    }
    // The default of -1 and NaN both fail the >= test; infinity passes it and needs the second.
    if (!(m_EndSize >= 0.0f) || !std::isfinite(m_EndSize)) {
        m_EndSize = m_StartSize;
    }
    m_FadeIn = std::clamp(std::isfinite(m_FadeIn) ? m_FadeIn : 0.0f, 0.0f, 1.0f);
    m_ConeAngle = std::clamp(std::isfinite(m_ConeAngle) ? m_ConeAngle : 25.0f, 0.0f, 180.0f);
    m_ShapeRadius = NonNegative(m_ShapeRadius);
    m_StartSpeedMax = NonNegative(m_StartSpeedMax);
    m_Drag = NonNegative(m_Drag);
    m_StartSizeMax = NonNegative(m_StartSizeMax);
    if (!std::isfinite(m_RotationSpeed)) {
        m_RotationSpeed = 0.0f;
    }
    // A short list is filled with 1s: [4] becomes [4, 1, 1, 1]. The first tile is capped before
    // the count, which may only use what is left: [4, 2, 6, 5] has 8 tiles, so the count drops to
    // 2.
    if (!m_TextureSheet.empty()) {
        m_TextureSheet.resize(4, 1);
        m_TextureSheet[0] = std::max(1, m_TextureSheet[0]);
        m_TextureSheet[1] = std::max(1, m_TextureSheet[1]);
        const int tiles = m_TextureSheet[0] * m_TextureSheet[1];
        m_TextureSheet[2] = std::clamp(m_TextureSheet[2], 0, tiles - 1);
        m_TextureSheet[3] = std::clamp(m_TextureSheet[3], 1, tiles - m_TextureSheet[2]);
    }
    if (m_Bursts.size() % 2 != 0) {
        std::fprintf(stderr,
                     "render: particles on %s: bursts come as time, count pairs; "
                     "the last value is dropped\n",
                     GetGameObject()->Path().c_str());
        m_Bursts.pop_back();
    }
}

void ParticleSystem::OnEnable() {
    if (m_PlayOnAwake) {
        // Only this system: a child has its own playOnAwake, and one with it off must not be
        // started from here.
        Play(false);
    }
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(this);
        return;
    }
    std::vector<ParticleSystem*> all;
    GetGameObject()->GetComponentsInChildren(all, true);
    for (ParticleSystem* p : all) {
        f(p);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* p) {
        p->m_Started = true;
        p->m_Stopped = false;
        p->m_Time = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* p) {
        // A second Stop must not move the stop time: stopped at 3 and again at 4, emission still
        // ended at 3.
        if (p->m_Started && !p->m_Stopped) {
            p->m_Stopped = true;
            p->m_StopTime = p->m_Time;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // Dropping this one flag is enough, since the emitting, alive and clock checks all test it
    // first.
    ForTree(withChildren, [](ParticleSystem* p) { p->m_Started = false; });
}

// An upper end of 0 means none, so it must not enter the minimum. The two may come in either
// order: 5 and 2 give 2 to 5.
float ParticleSystem::MinLifetime() const {
    return m_StartLifetimeMax > 0.0f ? std::min(m_StartLifetime, m_StartLifetimeMax)
                                     : m_StartLifetime;
}

float ParticleSystem::MaxLifetime() const {
    return std::max(m_StartLifetime, m_StartLifetimeMax);
}

float ParticleSystem::EmissionEnd() const {
    const float end = m_Looping ? INFINITY : m_StartDelay + m_Duration;
    return m_Stopped ? std::min(end, m_StopTime) : end;
}

bool ParticleSystem::IsEmitting() const {
    if (!m_Started || m_Stopped) {
        return false;
    }
    return m_Looping || m_Time < m_StartDelay + m_Duration;
}

bool ParticleSystem::SelfAlive() const {
    if (!m_Started) {
        return false;
    }
    const bool emits = m_EmissionRate > 0.0f || !m_Bursts.empty();
    // With delay 1, duration 5 and lifetimes up to 3 this holds until 9; stopped at 2, until 5.
    // Looping makes the end infinite, so it holds until Stop.
    return m_Time < EmissionEnd() + (emits ? MaxLifetime() : 0.0f);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (SelfAlive()) {
        return true;
    }
    if (!withChildren) {
        return false;
    }
    std::vector<ParticleSystem*> all;
    GetGameObject()->GetComponentsInChildren(all, true);
    // An inactive child shows nothing and its clock stands still: it does not keep us alive.
    return std::any_of(all.begin(), all.end(), [](const ParticleSystem* p) {
        return p->GetGameObject()->ActiveInHierarchy() && p->SelfAlive();
    });
}

void ParticleSystem::Advance(float dt) {
    if (m_Started && dt > 0.0f) {
        m_Time += dt;
    }
}

}  // namespace engine
