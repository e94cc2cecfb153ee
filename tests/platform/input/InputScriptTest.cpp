/*
 * Covers input scripts from text to effect: parsing into timed commands, error messages, and
 * replay through an engine. Parse turns waits into start times on the commands that follow, and
 * ScriptInputBackend plays those commands frame by frame into Input and the app events. Replay is
 * tested once with no inner backend and once over a mouse that reports its own position.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptInputBackend.h"
#include "support/EngineFixture.h"

using namespace engine;

TEST(InputScript, ParsesCommandsOnARunningClock) {
    std::string error;
    const auto script = InputScript::Parse(R"(# a comment
        hold 540 300
        wait 1.5
        release   # trailing comment
        tap 10 20
        wait 0.5
        tap /UICamera/PanelManager/buttonlist/B_1
        back
        pause
        resume
        quit
    )",
                                           error);
    ASSERT_TRUE(script) << error;
    using K = InputCommand::Kind;
    // A wait leaves no command of its own but moves the clock: 1.5 puts release and the first tap
    // at 1.5, and the further 0.5 puts the rest at 2.0. Commands with no wait between them share a
    // time and keep their order.
    const std::vector<std::pair<K, double>> expected = {
        {K::Hold, 0.0}, {K::Release, 1.5}, {K::Tap, 1.5},    {K::Tap, 2.0},
        {K::Back, 2.0}, {K::Pause, 2.0},   {K::Resume, 2.0}, {K::Quit, 2.0}};
    ASSERT_EQ(script->commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script->commands[i].kind, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(script->commands[i].at, expected[i].second) << i;
    }
    EXPECT_FLOAT_EQ(script->commands[0].x, 540.f);
    EXPECT_FLOAT_EQ(script->commands[2].y, 20.f);
    // A tap by coordinates leaves the target empty; one by widget name fills it.
    EXPECT_EQ(script->commands[2].target, "");
    EXPECT_EQ(script->commands[3].target, "/UICamera/PanelManager/buttonlist/B_1");
    EXPECT_EQ(script->commands[3].line, 7);
}

TEST(InputScript, MalformedLinesNameTheirLine) {
    // The blank lines before "tap 1 y" show that errors count lines of the text, not commands.
    // "nan" is rejected although number parsers commonly accept it.
    const std::pair<const char*, const char*> cases[] = {
        {"hold 1 2 3", "line 1: 'hold' needs two numbers X Y or a widget name"},
        {"\n\ntap 1 y", "line 3: 'tap' needs two numbers"},
        {"wait -1", "line 1: 'wait' needs a number of seconds"},
        {"wait nan", "line 1: 'wait' needs a number of seconds"},
        {"jump", "line 1: unknown command 'jump'"},
        {"back now", "line 1: unexpected 'now'"},
        {"tap", "line 1: 'tap' needs two numbers X Y or a widget name"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        // A substring search, so a case may give only the start of the message.
        EXPECT_NE(error.find(message), std::string::npos) << text << " gave: " << error;
    }
}

namespace {

class PauseProbe : public ComponentT<PauseProbe, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestPauseProbe";
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class ScriptReplay : public EngineFixture {};

}  // namespace

TEST_F(ScriptReplay, DrivesThePointerBackKeyAndPause) {
    std::string error;
    auto script = InputScript::Parse(
        "tap 5 6\nwait 0.1\nhold 100 200\nwait 0.1\nrelease\n"
        "back\npause\nwait 0.1\nresume\n",
        error);
    ASSERT_TRUE(script) << error;
    GetEngine().SetInput(std::make_unique<ScriptInputBackend>(std::move(*script), nullptr));
    auto* probe = GameObject::Create("probe")->AddComponent<PauseProbe>();

    std::vector<bool> held, down, back;
    // 30 frames of 1/60 s make 0.5 s, enough for the script's 0.3 s of waits with frames to spare.
    for (int i = 0; i < 30; ++i) {
        Frames(1, 1.0f / 60.0f);
        held.push_back(Input::PointerHeld());
        down.push_back(Input::PointerDown());
        back.push_back(Input::BackKeyPressed());
    }
    EXPECT_TRUE(held[0] && down[0]) << "the tap is down in the first frame";
    EXPECT_FALSE(held[1]) << "and up in the next";
    EXPECT_EQ(std::count(down.begin(), down.end(), true), 2) << "tap, then hold";
    // With no inner backend nothing moves the pointer after the release, so it stays where the
    // hold was.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 200));
    EXPECT_EQ(std::count(back.begin(), back.end(), true), 1);
    EXPECT_FALSE(held.back());
    // The resume comes 0.1 s after the pause, so the script's clock has to keep running while the
    // application is paused.
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

namespace {

// A window whose mouse rests somewhere else, never pressed.
class RestingMouse : public InputBackend {
public:
    // Writes the pointer on every poll, so without the script's own position a release would be
    // seen at (900, 900).
    void Poll(AppEvents&) override { Input::SetPointer(false, {900, 900}); }
};

}  // namespace

// Over a window, the script's taps go up where they went down: a tap on a button clicks it.
TEST_F(ScriptReplay, ReleasesWhereTheScriptHeldOverAnInnerBackend) {
    std::string error;
    auto script = InputScript::Parse("tap 5 6\nwait 0.1\nhold 100 200\nwait 0.1\nrelease\n", error);
    ASSERT_TRUE(script) << error;
    GetEngine().SetInput(
        std::make_unique<ScriptInputBackend>(std::move(*script), std::make_unique<RestingMouse>()));
    std::vector<glm::vec2> ups;
    glm::vec2 afterwards{0.0f};
    for (int i = 0; i < 30; ++i) {
        Frames(1, 1.0f / 60.0f);
        if (Input::PointerUp()) {
            ups.push_back(Input::PointerPosition());
        }
        // Overwritten every frame, so after the loop it holds the position from the last one, well
        // after the script has ended.
        afterwards = Input::PointerPosition();
    }
    // The down and the up must share a position for a click, so the script's point has to last
    // through the release frame, when nothing is held any more.
    EXPECT_EQ(ups, (std::vector<glm::vec2>{{5, 6}, {100, 200}}));
    EXPECT_EQ(afterwards, glm::vec2(900, 900)) << "then the window's mouse again";
}
