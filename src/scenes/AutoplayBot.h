#pragma once
// The --autoplay player: plays the game scene as a person would, through the real input path.
// It holds a finger on the cabinet's touch area for a few seconds at a time, sliding along x,
// lifts it now and then, rests while the coins are out, now and then opens the owned-item list
// and taps an item it owns, presses back once in a while and declines the question, sends the
// game to the background now and then, and answers every window by tapping its buttons.
//
// Everything it touches it finds on screen: scene points are projected with the camera that
// draws them, so a layout change moves its fingers with it. It reads the scene and never
// changes it. Random choices come from its own generator, seeded from --seed, so a run is
// repeatable and the game's own random streams are left alone. Main thread only.
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <random>
#include <string_view>

#include "platform/input/BotInputBackend.h"

namespace engine {
class GameObject;
class UIControl;
}  // namespace engine

class SceneGameWithPuzzle;

class AutoplayBot : public engine::BotBrain {
public:
    // How often the occasional actions come, as [least, most] seconds of real time between
    // two of them (the first comes after one such wait).
    struct Pace {
        double itemMin = 20.0, itemMax = 60.0;
        double backMin = 120.0, backMax = 300.0;
        double awayMin = 180.0, awayMax = 420.0;
    };

    explicit AutoplayBot(uint64_t seed);
    AutoplayBot(uint64_t seed, Pace pace);
    void Think(engine::BotHands& hands, engine::AppEvents& events) override;

    // Where an object is on the screen, by the camera that draws its layer (or the given
    // one); nullopt when it is off screen or behind the camera.
    static std::optional<glm::vec2> ScreenPointOf(const engine::GameObject* obj);
    // A control that can be clicked now and runs `method`, or nullptr.
    static engine::UIControl* FindControl(std::string_view method);
    static engine::UIControl* FindControlNamed(std::string_view objectName);
    // A screen point on the game scene's touch area: u runs from -1 (left) to 1 (right)
    // across the part of its width a finger reaches; nullopt when it is not on screen.
    static std::optional<glm::vec2> TouchAreaPoint(const SceneGameWithPuzzle& scene, float u);

private:
    enum class ItemStep { None, ListOpening, ItemTapped };

    bool continueTap(engine::BotHands& hands);
    void startTap(engine::BotHands& hands, glm::vec2 at);
    bool tapControl(engine::BotHands& hands, engine::UIControl* control);
    bool answerWindow(engine::BotHands& hands);
    // On the start-up and title screens: confirm the language, start the game.
    bool throughFrontEnd(engine::BotHands& hands);
    bool backgroundTrip(engine::AppEvents& events);
    bool useItem(engine::BotHands& hands, SceneGameWithPuzzle& scene);
    void play(engine::BotHands& hands, SceneGameWithPuzzle& scene);
    double Uniform(double lo, double hi);

    Pace m_pace;
    std::mt19937_64 m_rng;
    double m_now = 0.0;

    // A tap: down for a few frames at one place, then up there.
    int m_tapFrames = 0;
    glm::vec2 m_tapAt{0.0f};

    // Playing: hold for a while, rest for a while; the finger slides towards a new x now and
    // then (u runs -1..1 across the touch area).
    bool m_holding = false;
    double m_phaseEnd = 0.0;
    float m_u = 0.0f;
    float m_targetU = 0.0f;
    double m_nextAim = 0.0;

    double m_answerAt = -1.0;
    double m_frontEndAt = -1.0;
    double m_nextItem = 0.0;
    ItemStep m_itemStep = ItemStep::None;
    int m_item = 0;
    double m_itemStepAt = 0.0;
    double m_nextBack = 0.0;
    double m_nextBackground = 0.0;
    double m_resumeAt = -1.0;
};
