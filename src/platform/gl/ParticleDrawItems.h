#pragma once
// The live particles of a particle system as camera-facing quads, worked out from its
// parameters and clock alone: particle k leaves the system's origin at its emission time (a
// steady rate from the start delay, plus the bursts, repeated each cycle while looping) in a
// 25-degree cone around the object's forward axis, flies at the start speed under its share of
// gravity and lives a lifetime of its own between the system's shortest and longest. Emission
// ends with the duration or at Stop (a stopped looping system emits no more; what is out lives
// on). Nothing is stored per particle, so the same
// clock always shows the same particles and drawing changes nothing. At most maxParticles, the
// newest. The system's material gives texture and tint; particles always blend.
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
};

// The particles alive at the system's current time (for drawing and tests).
void LiveParticles(const ParticleSystem& system, std::vector<ParticleSpawn>& out);

void AddParticleItems(const ParticleSystem& system, const Camera& camera, GlRenderer& renderer,
                      DrawList& out);

}  // namespace engine
