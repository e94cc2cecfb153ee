#pragma once
// The --autoplay player: plays the game scene as a person would, through the real input path.
//
// Two kinds of player (--bot):
// - good: picks the monster (or the boss) it means to hit and keeps its finger on the point
//   that sends a shot to where the target will be when the shot arrives; lifts the finger
//   while no heart is left; uses items when they help (the shot items against a boss, walls,
//   ice and double coin on a full field, the figure and jackpot items at once); buys coins in
//   the shop when it runs out and can pay for them.
// - casual: taps in bursts of a few shots, roughly towards a monster, with pauses between
//   the bursts, and now and then uses an item it owns.
// Both now and then press back and decline the question, send the game to the background,
// and answer every window by tapping its buttons.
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
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/input/BotInputBackend.h"
#include "scenes/AutoplayAim.h"

namespace engine {
class GameObject;
class UIControl;
}  // namespace engine

class SceneGameWithPuzzle;

class AutoplayBot : public engine::BotBrain {
public:
    enum class Profile { Good, Casual };

    // How often the occasional actions come, as [least, most] seconds of real time between
    // two of them (the first comes after one such wait).
    struct Pace {
        double itemMin = 20.0, itemMax = 60.0;
        double backMin = 120.0, backMax = 300.0;
        double awayMin = 180.0, awayMax = 420.0;
    };

    explicit AutoplayBot(uint64_t seed, Profile profile = Profile::Good);
    AutoplayBot(uint64_t seed, Pace pace, Profile profile = Profile::Good);
    void Think(engine::BotHands& hands, engine::AppEvents& events) override;

    static Profile ProfileNamed(std::string_view name);

    // What the good player aims at now (for tests): its target on the rail, if any.
    std::optional<AutoplayAim::Target> CurrentTarget() const { return m_target; }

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
    enum class ShopStep { None, Opening, PackTapped, Confirmed, Closing };

    bool continueTap(engine::BotHands& hands);
    void startTap(engine::BotHands& hands, glm::vec2 at);
    bool tapControl(engine::BotHands& hands, engine::UIControl* control);
    bool answerWindow(engine::BotHands& hands);
    // On the start-up and title screens: confirm the language, start the game.
    bool throughFrontEnd(engine::BotHands& hands);
    bool backgroundTrip(engine::AppEvents& events);
    bool useItem(engine::BotHands& hands);
    int chooseItem();
    bool buyCoins(engine::BotHands& hands);
    void playGood(engine::BotHands& hands, SceneGameWithPuzzle& scene);
    void playCasual(engine::BotHands& hands, SceneGameWithPuzzle& scene);
    std::optional<AutoplayAim::Target> pickTarget(const AutoplayAim& aim, bool& boss);
    double Uniform(double lo, double hi);

    Profile m_profile;
    Pace m_pace;
    std::mt19937_64 m_rng;
    double m_now = 0.0;

    // A tap: down for a few frames at one place, then up there.
    int m_tapFrames = 0;
    glm::vec2 m_tapAt{0.0f};

    // Good play: the target it follows (a rail slot, or the boss) and what it saw of it.
    std::optional<AutoplayAim::Target> m_target;
    AutoplayAim::Memory m_aimMemory;  // the aim's row while camera and areas stand still
    int m_targetSlot = -1;
    engine::Handle<engine::GameObject> m_boss;
    double m_nextBossLook = 0.0;
    double m_waitCoinsUntil = 0.0;
    double m_wallUntil = 0.0;
    double m_iceUntil = 0.0;

    // Casual play: taps left in this burst, and when the next tap or burst comes.
    int m_burstLeft = 0;
    double m_nextTap = 0.0;
    float m_burstX = 0.0f;

    double m_answerAt = -1.0;
    double m_frontEndAt = -1.0;
    double m_nextButtonLook = 0.0;
    std::vector<std::pair<int, engine::Handle<engine::UIControl>>> m_buttons;  // by rank
    double m_nextItem = 0.0;
    ItemStep m_itemStep = ItemStep::None;
    int m_item = 0;
    double m_itemStepAt = 0.0;
    ShopStep m_shopStep = ShopStep::None;
    double m_shopStepAt = 0.0;
    double m_nextShop = 0.0;
    double m_nextBack = 0.0;
    double m_nextBackground = 0.0;
    double m_resumeAt = -1.0;
};
