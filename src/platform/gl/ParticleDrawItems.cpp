#include "platform/gl/ParticleDrawItems.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneRenderSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

namespace engine {
namespace {

constexpr float kConeDegrees = 25.0f;
constexpr float kGravity = -9.81f;

uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Three numbers in [0, 1) that belong to one particle for its whole life.
glm::vec3 Random3(uint64_t seed) {
    const uint64_t a = Mix(seed), b = Mix(a), c = Mix(b);
    const auto unit = [](uint64_t v) { return static_cast<float>(v >> 40) / 16777216.0f; };
    return {unit(a), unit(b), unit(c)};
}

struct Emitter {
    const ParticleSystem& ps;
    glm::vec3 origin;
    glm::quat rotation;
    uint64_t seed;
    float now;
    float shortest;
    float longest;

    void Emit(uint64_t id, float born, std::vector<ParticleSpawn>& out) const {
        const glm::vec3 r = Random3(seed ^ Mix(id));
        const float lifetime = shortest + (longest - shortest) * r.z;
        const float age = now - born;
        if (age < 0.0f || age >= lifetime) {
            return;
        }
        // Uniform over the cone's cap.
        const float cone = std::acos(1.0f - r.x * (1.0f - std::cos(glm::radians(kConeDegrees))));
        const float around = r.y * 2.0f * std::numbers::pi_v<float>;
        const glm::vec3 local(std::sin(cone) * std::cos(around), std::sin(cone) * std::sin(around),
                              std::cos(cone));
        const glm::vec3 velocity = rotation * local * ps.StartSpeed();
        const glm::vec3 fall(0.0f, 0.5f * kGravity * ps.GravityModifier() * age * age, 0.0f);
        out.push_back({origin + velocity * age + fall, age, lifetime});
    }
};

}  // namespace

void LiveParticles(const ParticleSystem& ps, std::vector<ParticleSpawn>& out) {
    out.clear();
    const GameObject* obj = ps.GetGameObject();
    if (!obj || !obj->ActiveInHierarchy() || !ps.IsAlive(false) || ps.MaxLifetime() <= 0.0f) {
        return;
    }
    const Transform& t = obj->GetTransform();
    const float now = ps.PlaybackTime();
    const float delay = ps.StartDelay();
    const float life = ps.MaxLifetime();
    const float duration = std::max(1e-3f, ps.Duration());
    const float emitEnd = ps.EmissionEnd();
    const Emitter e{ps,           t.Position(),
                    t.Rotation(), Mix(ps.InstanceId()),
                    now,          std::max(0.0f, ps.MinLifetime()),
                    life};

    // Steady emission: particle k is born at delay + k / rate, before the emission ends.
    if (const double rate = ps.EmissionRate(); rate > 0.0 && now >= delay) {
        const long long last =
            now < emitEnd ? static_cast<long long>(std::floor((now - delay) * rate))
                          : static_cast<long long>(std::ceil((emitEnd - delay) * rate)) - 1;
        const long long oldest =
            std::max(0LL, static_cast<long long>(std::floor((now - life - delay) * rate)));
        const long long first = std::max(oldest, last - ps.MaxParticles() + 1);
        for (long long k = first; k <= last; ++k) {
            e.Emit(static_cast<uint64_t>(k) * 2, delay + static_cast<float>(k / rate), out);
        }
    }
    // Bursts: (time, count) pairs, once per cycle.
    const std::vector<float>& bursts = ps.Bursts();
    for (size_t b = 0; b + 1 < bursts.size(); b += 2) {
        const int count = std::max(0, static_cast<int>(bursts[b + 1]));
        const float firstCycle = std::max(0.0f, std::floor((now - life - delay) / duration));
        for (float cycle = firstCycle;; cycle += 1.0f) {
            const float born = delay + cycle * duration + bursts[b];
            if (born > now || born >= emitEnd || (!ps.Looping() && cycle > 0.0f)) {
                break;
            }
            for (int j = 0; j < count; ++j) {
                const uint64_t id = (Mix(b * 1000003u + static_cast<uint64_t>(cycle)) + j) * 2 + 1;
                e.Emit(id, born, out);
            }
        }
    }
    if (out.size() > static_cast<size_t>(std::max(0, ps.MaxParticles()))) {
        std::sort(out.begin(), out.end(),
                  [](const ParticleSpawn& a, const ParticleSpawn& b) { return a.age < b.age; });
        out.resize(static_cast<size_t>(std::max(0, ps.MaxParticles())));
    }
}

void AddParticleItems(const ParticleSystem& ps, const Camera& camera, GlRenderer& renderer,
                      DrawList& out) {
    static thread_local std::vector<ParticleSpawn> live;
    LiveParticles(ps, live);
    if (live.empty()) {
        return;
    }
    DrawItem item;
    item.mesh = PrimitiveShape::Quad;
    item.shading = Shading::Unlit;
    item.transparent = true;
    item.colour = ps.StartColor();
    if (!ps.MaterialPath().empty()) {
        if (auto m = Material::Load(ps.MaterialPath())) {
            item.colour *= m->Color();
            item.additive = SceneRenderSource::IsAdditive(m->Shader());
            if (auto tex = m->GetTexture(); tex && tex->IsValid()) {
                item.texture = &renderer.Textures().Get(tex->Path());
            }
        }
    }
    // Facing the camera: the quad's front looks back along the camera's view.
    const glm::mat4 facing = glm::mat4_cast(camera.GetTransform().Rotation());
    const glm::vec3 size(ps.StartSize());
    for (const ParticleSpawn& p : live) {
        item.model = glm::scale(glm::translate(glm::mat4(1.0f), p.position) * facing, size);
        out.Add(item);
    }
}

}  // namespace engine
