#pragma once
// The live particles of a particle system as camera-facing quads, worked out from its
// parameters and clock alone: particle k leaves the system's origin at its emission time (a
// steady rate from the start delay, plus the bursts, repeated each cycle while looping) in a
// cone around the object's forward axis (from a ball of the shape radius), flies at its speed,
// slowed by drag, under its share of gravity and lives a lifetime of its own between the
// system's shortest and longest; its colour and size go from the start to the end values over
// that life, and it may turn and show one tile of a sheet. Emission
// ends with the duration or at Stop (a stopped looping system emits no more; what is out lives
// on). Nothing is stored per particle, so the same
// clock always shows the same particles and drawing changes nothing. At most maxParticles, the
// newest. The system's material gives texture and tint; particles always blend, after the
// scene's other transparent things: alpha-blended ones first, then additive ones, so every
// system of one material and blend is one instanced draw.
//
// Main thread; GL context current (the material's texture loads on first use).
#include "platform/gl/DrawList.h"

namespace engine {

class Camera;
class GlRenderer;
class ParticleSystem;

struct ParticleSpawn {
    glm::vec3 position;  // world
    float age;           // seconds
    float lifetime;
    glm::vec4 colour{1.0f};
    float size = 1.0f;      // world units
    float rotation = 0.0f;  // radians about the view axis
    int tile = 0;           // of the texture sheet
};

// The particles alive at the system's current time (for drawing and tests).
void LiveParticles(const ParticleSystem& system, std::vector<ParticleSpawn>& out);

void AddParticleItems(const ParticleSystem& system, const Camera& camera, GlRenderer& renderer,
                      DrawList& out);

}  // namespace engine
