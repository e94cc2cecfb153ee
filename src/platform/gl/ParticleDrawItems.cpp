/*
 * Works out a system's live particles from its clock and turns them into quads for the draw list.
 * LiveParticles finds which emission numbers could be alive now, for the steady stream and for the
 * bursts, and passes each to Emitter::Emit, which derives the whole particle from the system's
 * seed and the particle's id or drops it if it is not alive. AddParticleItems then makes one draw
 * item per particle. Since nothing is remembered between frames, a particle must get the same id
 * and the same sequence of random draws each time, or it would jump about.
 */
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

constexpr float kGravity = -9.81f;

// Scrambles 64 bits so that neighbouring inputs, such as consecutive ids, give unrelated results.
// The overflow is intended: unsigned arithmetic wraps. Adding the constant first keeps zero from
// mapping to zero.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Numbers in [0, 1) that belong to one particle for its whole life, drawn in a fixed order.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed) : m_State(seed) {}
    float Next() {
        m_State = Mix(m_State);
        // Keeps the top 24 bits and divides by 2^24. A float holds 24 bits exactly, so the largest
        // result is 16777215/16777216 and does not round up to 1.
        return static_cast<float>(m_State >> 40) / 16777216.0f;
    }

private:
    uint64_t m_State;
};

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// What all particles of one system share during one LiveParticles call. It refers to the system
// rather than copying it, so it must not outlive it.
struct Emitter {
    const ParticleSystem& ps;
    glm::vec3 origin;
    glm::quat rotation;
    float scale;
    uint64_t seed;
    float now;
    float shortest;
    float longest;

    void Emit(uint64_t id, float born, std::vector<ParticleSpawn>& out) const {
        // Each Next() below belongs to one property by its position. A draw inserted or removed
        // midway changes all the later properties; one added after the last leaves them as they
        // are.
        ParticleRandom r(seed ^ Mix(id));
        const float rCone = r.Next(), rAround = r.Next(), rLife = r.Next();
        const float lifetime = shortest + (longest - shortest) * rLife;
        const float age = now - born;
        // Callers pick candidates by the longest lifetime, so particles with a shorter one of
        // their own are dropped here. A lifetime of zero never passes.
        if (age < 0.0f || age >= lifetime) {
            return;
        }
        // Uniform over the cone's cap.
        const float capCos = std::cos(glm::radians(ps.ConeAngle()));
        // Equal steps in cosine cover equal areas of a sphere, hence an even draw in cosine and
        // not in angle: for a 90 degree cone, rCone = 0.5 gives acos(0.5) = 60 degrees, not 45.
        const float cone = std::acos(1.0f - rCone * (1.0f - capCos));
        const float around = rAround * 2.0f * std::numbers::pi_v<float>;
        const glm::vec3 dir(std::sin(cone) * std::cos(around), std::sin(cone) * std::sin(around),
                            std::cos(cone));
        // A maximum of zero or below counts as unset, leaving every particle at StartSpeed.
        const float speedMax = ps.StartSpeedMax() > 0.0f ? ps.StartSpeedMax() : ps.StartSpeed();
        const float speed = Lerp(ps.StartSpeed(), speedMax, r.Next()) * scale;
        const glm::vec3 velocity = rotation * dir * speed;
        // Born inside the ball, a little way along its own direction.
        const glm::vec3 start = rotation * dir * (ps.ShapeRadius() * scale * std::cbrt(r.Next()));
        const float k = ps.Drag();
        // Integral of the decaying speed factor exp(-k * t). With k = 2 and age 1 it is about
        // 0.43, so the particle has gone as far as 0.43 seconds at full speed; it levels off at 1
        // / k. Zero drag takes the other branch, which avoids dividing by zero.
        const float travel = k > 0.0f ? (1.0f - std::exp(-k * age)) / k : age;
        // Falls along world y whatever the object's rotation, and drag does not slow it.
        const glm::vec3 fall(0.0f, 0.5f * kGravity * ps.GravityModifier() * age * age * scale,
                             0.0f);
        const float f = lifetime > 0.0f ? age / lifetime : 1.0f;
        const float sizeMax = ps.StartSizeMax() > 0.0f ? ps.StartSizeMax() : ps.StartSize();
        const float born0 = Lerp(ps.StartSize(), sizeMax, r.Next());
        // EndSize acts as a ratio to StartSize, so a particle keeps its own random size: with
        // start 2 and end 1, one born at 3 ends at 1.5.
        float size =
            born0 * Lerp(1.0f, ps.StartSize() > 0.0f ? ps.EndSize() / ps.StartSize() : 1.0f, f);
        // Fading in grows the size, not the alpha: with FadeIn 0.2, a particle at f = 0.1 has half
        // its size.
        if (ps.FadeIn() > 0.0f && f < ps.FadeIn()) {
            size *= f / ps.FadeIn();
        }
        // Drawn even when nothing spins, so the tile draw after it keeps its place in the
        // sequence.
        const float spinStart = r.Next() * 2.0f * std::numbers::pi_v<float>;
        const float spin =
            ps.RotationSpeed() != 0.0f ? spinStart + glm::radians(ps.RotationSpeed()) * age : 0.0f;
        const std::vector<int>& sheet = ps.TextureSheet();
        const float rTile = r.Next();
        // The sheet holds columns, rows, first tile and tile count, so it needs four entries and a
        // count above zero. With first 8, count 4 and rTile 0.6 the tile is 8 + 2 = 10.
        const int tile =
            sheet.empty() ? 0 : sheet[2] + static_cast<int>(rTile * sheet[3]) % sheet[3];
        ParticleSpawn p;
        p.position = origin + start + velocity * travel + fall;
        p.age = age;
        p.lifetime = lifetime;
        p.colour = glm::mix(ps.StartColor(), ps.EndColor(), f);
        p.size = size * scale;
        p.rotation = spin;
        p.tile = tile;
        out.push_back(p);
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
    // The floor keeps the division by duration valid and lets the burst loop move forward.
    const float duration = std::max(1e-3f, ps.Duration());
    const float emitEnd = ps.EmissionEnd();
    // Absolute values keep a mirrored object from cancelling out in the average; a scale of (1,
    // -2, 3) gives 2.
    const glm::vec3 lossy = glm::abs(t.LossyScale());
    const Emitter e{ps,
                    t.Position(),
                    t.Rotation(),
                    (lossy.x + lossy.y + lossy.z) / 3.0f,
                    Mix(ps.InstanceId()),
                    now,
                    std::max(0.0f, ps.MinLifetime()),
                    life};

    // Steady emission: particle k is born at delay + k / rate, before the emission ends.
    if (const double rate = ps.EmissionRate(); rate > 0.0 && now >= delay) {
        // A particle due exactly at the end is not born: at rate 10 with no delay and an end of 1,
        // the last k is 9. While still emitting, now = 0.55 gives 5.
        const long long last =
            now < emitEnd ? static_cast<long long>(std::floor((now - delay) * rate))
                          : static_cast<long long>(std::ceil((emitEnd - delay) * rate)) - 1;
        // May include one particle that has just died, which Emit drops.
        const long long oldest =
            std::max(0LL, static_cast<long long>(std::floor((now - life - delay) * rate)));
        // Skips all but the newest MaxParticles candidates: with a cap of 5 and last = 9, it
        // starts at 5.
        const long long first = std::max(oldest, last - ps.MaxParticles() + 1);
        for (long long k = first; k <= last; ++k) {
            // Steady particles get even ids and bursts odd ones, so the two never share random
            // numbers.
            e.Emit(static_cast<uint64_t>(k) * 2, delay + static_cast<float>(k / rate), out);
        }
    }
    // Bursts: (time, count) pairs, once per cycle.
    const std::vector<float>& bursts = ps.Bursts();
    for (size_t b = 0; b + 1 < bursts.size(); b += 2) {
        const int count = std::max(0, static_cast<int>(bursts[b + 1]));
        // Skips cycles whose bursts have died out: with now 10, life 2, no delay and duration 3 it
        // starts at cycle 2, born from 6 on.
        const float firstCycle = std::max(0.0f, std::floor((now - life - delay) / duration));
        for (float cycle = firstCycle;; cycle += 1.0f) {
            const float born = delay + cycle * duration + bursts[b];
            // This is the loop's only way out; born grows by a duration each pass until it passes
            // now.
            if (born > now || born >= emitEnd || (!ps.Looping() && cycle > 0.0f)) {
                break;
            }
            for (int j = 0; j < count; ++j) {
                // Mixing in the burst's index and cycle gives each repeat of a burst its own set
                // of particles.
                const uint64_t id = (Mix(b * 1000003u + static_cast<uint64_t>(cycle)) + j) * 2 + 1;
                e.Emit(id, born, out);
            }
        }
    }
    if (out.size() > static_cast<size_t>(std::max(0, ps.MaxParticles()))) {
        // The steady stream and the bursts can exceed the cap together, so the youngest are sorted
        // to the front before the cut.
        std::sort(out.begin(), out.end(),
                  [](const ParticleSpawn& a, const ParticleSpawn& b) { return a.age < b.age; });
        out.resize(static_cast<size_t>(std::max(0, ps.MaxParticles())));
    }
}

void AddParticleItems(const ParticleSystem& ps, const Camera& camera, GlRenderer& renderer,
                      DrawList& out) {
    // Kept between calls to reuse its memory; LiveParticles clears it first.
    static thread_local std::vector<ParticleSpawn> live;
    LiveParticles(ps, live);
    if (live.empty()) {
        return;
    }
    DrawItem item;
    item.mesh = PrimitiveShape::Quad;
    item.shading = Shading::Unlit;
    item.transparent = true;
    glm::vec4 tint(1.0f);
    if (!ps.MaterialPath().empty()) {
        if (auto m = Material::Load(ps.MaterialPath())) {
            tint = m->Color();
            item.additive = SceneRenderSource::IsAdditive(m->Shader());
            if (auto tex = m->GetTexture(); tex && tex->IsValid()) {
                // Points into the texture cache, so the item has to be drawn before the cache's
                // next EndFrame.
                item.texture = &renderer.Textures().Get(tex->Path());
            }
        }
    }
    // After the scene's other transparent things, additive last: additive sparks need no
    // depth order among themselves, so all of one texture are one draw.
    item.queue = item.additive ? kAdditiveParticleQueue : kParticleQueue;
    const std::vector<int>& sheet = ps.TextureSheet();
    const int columns = sheet.empty() ? 1 : sheet[0];
    const int rows = sheet.empty() ? 1 : sheet[1];
    const glm::vec2 tileSize(1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows));
    // Facing the camera: the quad's front looks back along the camera's view.
    const glm::mat4 facing = glm::mat4_cast(camera.GetTransform().Rotation());
    for (const ParticleSpawn& p : live) {
        glm::mat4 model = glm::translate(glm::mat4(1.0f), p.position) * facing;
        if (p.rotation != 0.0f) {
            // Applied right to left, the quad is scaled, turned in its own plane, faced to the
            // camera and then moved into place.
            model = glm::rotate(model, p.rotation, glm::vec3(0.0f, 0.0f, 1.0f));
        }
        item.model = glm::scale(model, glm::vec3(p.size));
        item.colour = p.colour * tint;
        // Tiles count from the sheet's top-left; UVs from its bottom-left.
        const int column = p.tile % columns;
        const int row = p.tile / columns;
        // On a 4 by 4 sheet, tile 5 is column 1, row 1, with its lower-left corner at u = 0.25, v
        // = 1 - 0.25 * 2 = 0.5.
        item.uvRect = {tileSize.x, tileSize.y, tileSize.x * static_cast<float>(column),
                       1.0f - tileSize.y * static_cast<float>(row + 1)};
        out.Add(item);
    }
}

}  // namespace engine
