#pragma once
// A particle effect as data and lifetime; the renderer draws it later from these values.
//
// Scene fields: "duration" (seconds of emission, 5), "looping" (bool, true), "startDelay" (0),
// "startLifetime" (seconds a particle lives, 5), "startLifetimeMax" (upper end of a random
// lifetime; 0: always startLifetime), "startSpeed" (5), "startSize" (1), "startColor" (RGBA),
// "gravityModifier" (0), "emissionRate" (particles per second, 10), "bursts" ([time, count,
// time, count, ...]), "maxParticles" (1000), "playOnAwake" (bool, true: plays each time its
// object becomes active), "useUnscaledTime" (bool, false: game time), "material" (path).
// Over a particle's life: "endColor" (RGBA it fades to; startColor when not given), "endSize"
// (size it grows or shrinks to; startSize when not given), "fadeIn" (share of the life in which
// it grows from nothing, 0). Emission: "coneAngle" (degrees around the forward axis, 25; 180
// sprays every way), "shapeRadius" (born anywhere in a ball this big, 0), "startSpeedMax"
// (upper end of a random speed; 0: always startSpeed), "drag" (per second, 0: speed slows as
// e^-drag*t), "startSizeMax" (upper end of a random size; 0: always startSize),
// "rotationSpeed" (degrees per second a particle turns, each from a random angle; 0),
// "textureSheet" ([columns, rows, first tile, tile count]: each particle shows one tile of
// the material's texture, picked at random; empty: the whole texture). Sizes and speeds
// follow the object's scale.
//
// What callers may rely on:
// - Play(withChildren) starts this system (and every one below it) from the beginning.
// - IsAlive(withChildren) holds while it emits or a particle it emitted may still live: a
//   non-looping system dies startDelay + duration + the longest lifetime after Play, a
//   stopped one the longest lifetime after Stop; a looping one lives until stopped. Children
//   on inactive objects do not count.
// - Time runs only while the object is active (on game time unless useUnscaledTime).
// Main thread only.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/ComponentList.h"

namespace engine {

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

    void Play(bool withChildren = true);
    // Stops emitting; particles already out live their time.
    void Stop(bool withChildren = true);
    // Stops at once, particles gone.
    void Clear(bool withChildren = true);
    bool IsAlive(bool withChildren = true) const;
    bool IsEmitting() const;
    bool IsPlaying() const { return IsAlive(false); }
    // Seconds since Play, on this system's clock.
    float PlaybackTime() const { return m_Time; }

    float Duration() const { return m_Duration; }
    bool Looping() const { return m_Looping; }
    float StartDelay() const { return m_StartDelay; }
    // Each particle's lifetime lies in [MinLifetime, MaxLifetime] (equal without a random
    // upper end).
    float MinLifetime() const;
    float MaxLifetime() const;
    // Clock time at which emission ends: the end of the duration (never while looping) or the
    // Stop, whichever came first; infinity for a looping system not stopped.
    float EmissionEnd() const;
    float EmissionRate() const { return m_EmissionRate; }
    float StartSpeed() const { return m_StartSpeed; }
    float StartSize() const { return m_StartSize; }
    const glm::vec4& StartColor() const { return m_StartColor; }
    float GravityModifier() const { return m_GravityModifier; }
    int MaxParticles() const { return m_MaxParticles; }
    const std::vector<float>& Bursts() const { return m_Bursts; }
    const std::string& MaterialPath() const { return m_Material; }
    const glm::vec4& EndColor() const { return m_EndColor; }
    float EndSize() const { return m_EndSize; }
    float FadeIn() const { return m_FadeIn; }
    float ConeAngle() const { return m_ConeAngle; }
    float ShapeRadius() const { return m_ShapeRadius; }
    float StartSpeedMax() const { return m_StartSpeedMax; }
    float Drag() const { return m_Drag; }
    float StartSizeMax() const { return m_StartSizeMax; }
    float RotationSpeed() const { return m_RotationSpeed; }
    // Columns, rows, first tile, tile count; all at least 1 when a sheet is set.
    const std::vector<int>& TextureSheet() const { return m_TextureSheet; }
    bool UsesUnscaledTime() const { return m_UseUnscaledTime; }

    // Engine side: advances the clock.
    void Advance(float dt);
    static ComponentList<ParticleSystem>& All();

private:
    bool SelfAlive() const;
    template <class F>
    void ForTree(bool withChildren, F&& f);

    float m_Duration = 5.0f;
    bool m_Looping = true;
    float m_StartDelay = 0.0f;
    float m_StartLifetime = 5.0f;
    float m_StartLifetimeMax = 0.0f;
    float m_StartSpeed = 5.0f;
    float m_StartSize = 1.0f;
    glm::vec4 m_StartColor{1.0f};
    float m_GravityModifier = 0.0f;
    float m_EmissionRate = 10.0f;
    std::vector<float> m_Bursts;
    int m_MaxParticles = 1000;
    bool m_PlayOnAwake = true;
    bool m_UseUnscaledTime = false;
    std::string m_Material;
    glm::vec4 m_EndColor{-1.0f};
    float m_EndSize = -1.0f;
    float m_FadeIn = 0.0f;
    float m_ConeAngle = 25.0f;
    float m_ShapeRadius = 0.0f;
    float m_StartSpeedMax = 0.0f;
    float m_Drag = 0.0f;
    float m_StartSizeMax = 0.0f;
    float m_RotationSpeed = 0.0f;
    std::vector<int> m_TextureSheet;

    bool m_Started = false;  // played and not cleared
    bool m_Stopped = false;  // Stop called since Play
    float m_StopTime = 0.0f;
    float m_Time = 0.0f;
};

}  // namespace engine
