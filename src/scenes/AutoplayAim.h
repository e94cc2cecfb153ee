#pragma once
// How the autoplay bot aims: where a finger on the screen sends a shot, which screen point
// sends one to a given x on the rail, and where a walking target will be when a shot fired
// now arrives, the shot flying at the field's shot speed. Pure geometry over the game scene's
// touch and target areas and its camera; it reads the scene and never changes it.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

class SceneGameWithPuzzle;

class AutoplayAim {
public:
    // A target on the rail: where it is and how it walks along x. A boss turns at turnX
    // (when set) and walks back at the same speed.
    struct Target {
        float x = 0.0f;
        float velocityX = 0.0f;
        std::optional<float> turnX;
    };

    class Memory;

    // Reads the scene's camera and areas as they stand; make a new one when they may have
    // moved (the bot makes one per frame).
    explicit AutoplayAim(const SceneGameWithPuzzle& scene);
    // The same aim, reusing memory's row when the scene has not changed what it was read from
    // (sampling the row is most of the bot's work in a frame), and leaving this one's there.
    AutoplayAim(const SceneGameWithPuzzle& scene, Memory& memory);

    // x after t seconds.
    static float PredictX(const Target& target, float t);
    // Seconds a shot takes from the touch area's start at startX to the rail at railX.
    static float FlightSeconds(float startX, float railX);

    // The shot a finger at this screen point fires: its start x and its rail x; nullopt
    // when the point is off the touch area.
    struct Shot {
        float startX = 0.0f;
        float railX = 0.0f;
    };
    std::optional<Shot> ShotFrom(glm::vec2 screen) const;
    // A screen point on the touch area's middle row whose shot meets the rail at railX,
    // or nullopt when no finger on the touch area reaches it.
    std::optional<glm::vec2> ScreenPointFor(float railX) const;
    // The point that hits the target if it keeps walking as it does: the rail x where the
    // target and a shot fired now (plus `delay` seconds) meet.
    std::optional<glm::vec2> LeadPoint(const Target& target, float delay) const;
    // The rail x a LeadPoint aims at, for the same target and delay.
    std::optional<float> LeadX(const Target& target, float delay) const;

private:
    // The finger's row across the touch area, sampled: screen point and the shot it fires.
    struct Sample {
        glm::vec2 screen{0.0f};
        Shot shot;
    };
    static constexpr int kSamples = 17;

public:
    // The finger's sampled row, kept from one aim to the next while nothing it was read from
    // (the main camera and the two areas: which they are, their poses and boxes, the camera's
    // lens, the screen) has changed.
    class Memory {
    private:
        friend class AutoplayAim;
        struct Key {
            uint64_t camera = 0, touchArea = 0, targetArea = 0;      // instance ids
            uint64_t cameraPose = 0, touchPose = 0, targetPose = 0;  // transform versions
            bool orthographic = false;
            float fieldOfView = 0.0f, orthographicSize = 0.0f, nearPlane = 0.0f;
            glm::vec4 viewport{0.0f};
            glm::vec2 screen{0.0f};
            glm::vec3 touchCenter{0.0f}, touchSize{0.0f}, targetCenter{0.0f}, targetSize{0.0f};
            bool operator==(const Key&) const = default;
        };
        std::optional<Key> m_key;
        std::vector<Sample> m_row;
    };

private:
    // What the row is read from, or nullopt when the scene lacks the camera or an area.
    static std::optional<Memory::Key> KeyOf(const SceneGameWithPuzzle& scene);

    std::optional<glm::vec3> hitBox(bool touchArea, glm::vec2 screen) const;
    void sampleRow();
    // The start x of the shot that meets the rail at railX, from the samples.
    float startXFor(float railX) const;
    // The two samples around railX: the index of the first, or -1 when none are.
    int segmentFor(float railX) const;

    const SceneGameWithPuzzle& m_scene;
    std::vector<Sample> m_row;  // empty when the row is off screen
};
