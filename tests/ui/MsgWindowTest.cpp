// Questions and notices: which answer reaches the caller by name, the buttons each shows, the
// back-key chain while a window is up, and the one-line message of the play panel.
#include "ui/MsgWindow.h"

#include <gtest/gtest.h>

#include <functional>

#include "definitions/GameDefine.h"
#include "platform/time/Time.h"
#include "ui/MsgScript.h"
#include "ui/WindowTestSupport.h"

using namespace engine;

namespace {

// One window above a base object that holds the back key. After every answer the key has to be
// back with the base, which shows that the window gave up its place in the chain.
class MsgWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        m_Base = Caller();
        // The base takes the key before the window exists, so it lies underneath whatever the
        // window adds later.
        m_Global->SetQuitObject(m_Base, true);
        m_WindowObject =
            WindowObject("MsgPanel", {{"msg_c_1", "OnButtonOK"}, {"msg_c_2", "OnButtonCancel"}});
        m_Window = m_WindowObject->AddComponent<MsgWindow>();
        Frames(1);  // its first frame: captions, then hidden
    }
    GameObject* Cancel() const { return m_Window->m_cancel.Get(); }
    GameObject* Ok() const { return m_Window->m_ok.Get(); }
    // Does what the back key does: calls whoever holds the key at the moment.
    void Back() { m_Global->CallQuitObject(); }

    GameObject* m_Base = nullptr;
    GameObject* m_WindowObject = nullptr;
    MsgWindow* m_Window = nullptr;
};

TEST_F(MsgWindowTest, StartsHiddenWithCaptions) {
    EXPECT_FALSE(m_WindowObject->ActiveSelf());
    EXPECT_EQ(Button(m_WindowObject, "msg_c_1")->Text(), Str(eStrIndex::ButtonOK));
    EXPECT_EQ(Button(m_WindowObject, "msg_c_2")->Text(), Str(eStrIndex::ButtonCancel));
    EXPECT_FLOAT_EQ(Button(m_WindowObject, "msg_c_1")->Label()->CharacterSize(), 30.0f);
    EXPECT_EQ(QuitObject(), m_Base);
}

TEST_F(MsgWindowTest, RussianCaptionsAreDrawnSmaller) {
    GameDefine::NationCode = eNATIONCODE::RU;
    // A new window is needed because captions are set in a window's first frame, and the one from
    // SetUp() has already had it. Both captions shrink from 30 to about 20.
    GameObject* other = WindowObject("ru", {{"msg_c_1", "OnButtonOK"}, {"msg_c_2", "x"}});
    other->AddComponent<MsgWindow>();
    Frames(1);
    EXPECT_FLOAT_EQ(Button(other, "msg_c_1")->Label()->CharacterSize(), 30.0f * 0.666f);
    EXPECT_FLOAT_EQ(Button(other, "msg_c_2")->Label()->CharacterSize(), 30.0f * 0.666f);
}

TEST_F(MsgWindowTest, EachQuestionShowsItsButtonsAndAnswersByName) {
    // The three lists are the method names the caller should receive for each way of answering. An
    // empty list means that the window closes and tells nobody.
    struct Case {
        const char* name;
        std::function<void(MsgWindow&, GameObject*)> ask;
        eStrIndex text;
        bool cancelShown;
        std::vector<std::string> onOk, onCancel, onBack;
    };
    using V = std::vector<std::string>;
    // The rows show the routing. With two names the cancel button and the back key send the
    // second; with one button all three ways send the same name. The buying questions report only
    // a yes, and the notices after a purchase have no caller to report to.
    const Case cases[] = {
        {"MsgOKCancel",
         [](MsgWindow& w, GameObject* c) {
             w.MsgOKCancel(c, "fnQ_OK", "fnQ_CX", eStrIndex::MsgGotoMenu);
         },
         eStrIndex::MsgGotoMenu, true, V{"fnQ_OK"}, V{"fnQ_CX"}, V{"fnQ_CX"}},
        {"MsgOK", [](MsgWindow& w, GameObject* c) { w.MsgOK(c, "fnP_OK", eStrIndex::MsgWait); },
         eStrIndex::MsgWait, false, V{"fnP_OK"}, V{"fnP_OK"}, V{"fnP_OK"}},
        {"MsgGamePaused", [](MsgWindow& w, GameObject* c) { w.MsgGamePaused(c, "fnP_OK"); },
         eStrIndex::MsgGamePaused, false, V{"fnP_OK"}, V{"fnP_OK"}, V{"fnP_OK"}},
        {"MsgWouldYouLikeToBuy",
         [](MsgWindow& w, GameObject* c) { w.MsgWouldYouLikeToBuy(c, "OK_WYLTB"); },
         eStrIndex::MsgBuy, true, V{"OK_WYLTB"}, V{}, V{}},
        {"MsgNotEnoughCoinAndBuy",
         [](MsgWindow& w, GameObject* c) { w.MsgNotEnoughCoinAndBuy(c, "OK_NECoinB"); },
         eStrIndex::MsgNotEnoughCoinAndBuy, true, V{"OK_NECoinB"}, V{}, V{}},
        {"AfterBuyOnlyClick coin", [](MsgWindow& w, GameObject*) { w.AfterBuyOnlyClick(1); },
         eStrIndex::MsgPurchasedCoin, false, V{}, V{}, V{}},
        {"AfterBuyOnlyClick item", [](MsgWindow& w, GameObject*) { w.AfterBuyOnlyClick(2); },
         eStrIndex::MsgPurchasedItem, false, V{}, V{}, V{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::pair<const char*, const V*> answers[] = {
            {"ok", &c.onOk}, {"cancel", &c.onCancel}, {"back", &c.onBack}};
        for (const auto& [how, expected] : answers) {
            SCOPED_TRACE(how);
            // A fresh caller for each answer, so its record holds this answer alone.
            GameObject* caller = Caller();
            c.ask(*m_Window, caller);
            ASSERT_TRUE(m_WindowObject->ActiveSelf());
            EXPECT_FLOAT_EQ(m_WindowObject->GetTransform().LocalPosition().y, 0.0f);
            EXPECT_EQ(m_Window->Text(), Str(c.text));
            EXPECT_EQ(Cancel()->ActiveSelf(), c.cancelShown);
            // The OK button makes room for its neighbour at -10 and stands in the middle at 0 when
            // it is alone.
            EXPECT_FLOAT_EQ(Ok()->GetTransform().LocalPosition().x, c.cancelShown ? -10.0f : 0.0f);
            EXPECT_EQ(QuitObject(), m_WindowObject);
            if (std::string(how) == "ok") {
                EXPECT_TRUE(Button(m_WindowObject, "msg_c_1")->Click());
            } else if (std::string(how) == "cancel") {
                if (!c.cancelShown) {
                    m_Window->OnButtonCancel();  // nothing to click: the same path as back
                } else {
                    EXPECT_TRUE(Button(m_WindowObject, "msg_c_2")->Click());
                }
            } else {
                Back();
            }
            EXPECT_FALSE(m_WindowObject->ActiveSelf());
            // Closing both deactivates the window and moves it away to -120; asking brings it back
            // to 0, as checked above.
            EXPECT_FLOAT_EQ(m_WindowObject->GetTransform().LocalPosition().y, -120.0f);
            EXPECT_EQ(QuitObject(), m_Base);
            EXPECT_EQ(Answers(caller), *expected);
            // The window uses up the key press; the base underneath must not hear it as well.
            EXPECT_TRUE(Answers(m_Base).empty());
        }
    }
}

// The second question replaces the first, whose caller never gets an answer. The window must not
// take the back key twice, or one press would leave it holding the key while hidden.
TEST_F(MsgWindowTest, TwoQuestionsInARowLeaveOneLevelOfBackKey) {
    GameObject* first = Caller();
    GameObject* second = Caller();
    m_Window->MsgOKCancel(first, "fnQ_OK", "fnQ_CX", eStrIndex::MsgGotoMenu);
    m_Window->MsgOK(second, "fnP_OK", eStrIndex::MsgGamePaused);
    EXPECT_EQ(m_Window->Text(), Str(eStrIndex::MsgGamePaused));
    EXPECT_FALSE(Cancel()->ActiveSelf());
    Back();
    EXPECT_TRUE(Answers(first).empty());
    EXPECT_EQ(Answers(second), std::vector<std::string>{"fnP_OK"});
    EXPECT_EQ(QuitObject(), m_Base);
    Back();  // the base holder has the key again
    EXPECT_EQ(Answers(m_Base), std::vector<std::string>{"OnEscFunc"});
}

TEST_F(MsgWindowTest, AnAnswerMayAskAgainAndTheBackKeyReachesTheNewQuestion) {
    GameObject* caller = Caller();
    // Without this flag the second answer would ask once more and the window would never close.
    bool askedAgain = false;
    caller->GetComponent<AnswerProbe>()->onAnswer = [&] {
        if (!askedAgain) {
            askedAgain = true;
            m_Window->MsgOKCancel(caller, "fnQ_OK", "fnQ_CX", eStrIndex::MsgGotoMenu);
        }
    };
    m_Window->MsgOK(caller, "fnP_OK", eStrIndex::MsgGamePaused);
    // The caller asks again from inside its answer, while the first question is still being
    // closed. The new question has to survive that: hiding the window or giving the key away after
    // the call would take it down again.
    Back();
    ASSERT_TRUE(m_WindowObject->ActiveSelf());
    EXPECT_EQ(QuitObject(), m_WindowObject);
    EXPECT_TRUE(Cancel()->ActiveSelf());
    Back();
    EXPECT_EQ(Answers(caller), (std::vector<std::string>{"fnP_OK", "fnQ_CX"}));
    EXPECT_EQ(QuitObject(), m_Base);
}

TEST_F(MsgWindowTest, AGoneCallerHearsNothingAndTheWindowStillCloses) {
    GameObject* caller = Caller();
    m_Window->MsgOKCancel(caller, "fnQ_OK", "fnQ_CX", eStrIndex::MsgGotoMenu);
    Destroy(caller);
    // A frame passes so that the caller is really gone before the key is pressed.
    Frames(1);
    Back();
    EXPECT_FALSE(m_WindowObject->ActiveSelf());
    EXPECT_EQ(QuitObject(), m_Base);
    // A method the caller lacks: nobody runs it, the window closes.
    GameObject* other = Caller();
    m_Window->MsgOK(other, "noSuchMethod", eStrIndex::MsgWait);
    Button(m_WindowObject, "msg_c_1")->Click();
    EXPECT_FALSE(m_WindowObject->ActiveSelf());
    EXPECT_TRUE(Answers(other).empty());
}

// A wait has no answer, so there are no buttons and no callers, and with input disabled the back
// key has no effect on the window or on the base underneath.
TEST_F(MsgWindowTest, WaitingShowsNoButtonsAndIgnoresTheBackKey) {
    m_Window->MsgWait();
    EXPECT_TRUE(m_WindowObject->ActiveSelf());
    EXPECT_EQ(m_Window->Text(), Str(eStrIndex::MsgWait));
    EXPECT_FALSE(Ok()->ActiveSelf());
    EXPECT_FALSE(Cancel()->ActiveSelf());
    EXPECT_FALSE(m_WindowObject->FindInHierarchy("msgback", true)->ActiveSelf());
    EXPECT_TRUE(m_Window->m_OkCaller.IsNull() && m_Window->m_CancelCaller.IsNull());
    m_Global->bInputDisable = true;  // as while the game saves before leaving
    Back();
    EXPECT_TRUE(m_WindowObject->ActiveSelf());
    EXPECT_TRUE(Answers(m_Base).empty());
}

TEST_F(MsgWindowTest, AQuestionBeforeTheWindowsFirstFrameStaysUp) {
    GameObject* early = WindowObject("early", {{"msg_c_1", "OnButtonOK"}, {"msg_c_2", "x"}});
    // No frame has run for this window yet. Its first one sets the captions and normally hides it,
    // as in SetUp(); with a question already up it must do only the former.
    auto* window = early->AddComponent<MsgWindow>();
    GameObject* caller = Caller();
    window->MsgOKCancel(caller, "fnQ_OK", "fnQ_CX", eStrIndex::MsgGotoMenu);
    EXPECT_EQ(QuitObject(), early);
    Frames(2);
    EXPECT_TRUE(early->ActiveSelf());
    EXPECT_EQ(Button(early, "msg_c_1")->Text(), Str(eStrIndex::ButtonOK));
    Back();
    EXPECT_EQ(Answers(caller), std::vector<std::string>{"fnQ_CX"});
    EXPECT_EQ(QuitObject(), m_Base);
}

// The message line alone, with one frame run so that it has reached its hidden starting state.
class MsgScriptTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        m_Object = GameObject::Create("t_msg");
        m_Object->AddComponent<UILabel>();
        m_Msg = m_Object->AddComponent<MsgScript>();
        Frames(1);
    }
    GameObject* m_Object = nullptr;
    MsgScript* m_Msg = nullptr;
};

TEST_F(MsgScriptTest, ALineStaysItsFullTimeFromTheLastCall) {
    EXPECT_FALSE(m_Object->ActiveSelf());
    m_Msg->SetText("first");
    EXPECT_TRUE(m_Object->ActiveSelf());
    Frames(60);  // 1.0 s
    m_Msg->SetText("second");
    // By now 126 frames, or 2.1 s, have passed since the first line. Eight more make 74 since the
    // second, about 1.23 s, so the time on screen lies between 1.1 s and 1.23 s and starts anew
    // with each text.
    Frames(66);  // 1.1 s after the second line: the first one's time is long over
    EXPECT_TRUE(m_Object->ActiveSelf());
    EXPECT_EQ(m_Msg->Text(), "second");
    Frames(8);
    EXPECT_FALSE(m_Object->ActiveSelf());
    EXPECT_FALSE(m_Msg->m_bShow);
}

TEST_F(MsgScriptTest, StoppedTimeKeepsTheLineAndChangeStatusLeavesAShownLine) {
    m_Msg->SetText("wait");
    Time::SetTimeScale(0.0f);
    // More than three seconds of real time, well past the life of a line, but none of game time,
    // which is what the line counts.
    Frames(200);
    EXPECT_TRUE(m_Object->ActiveSelf());
    m_Msg->ChangeStatus();
    EXPECT_TRUE(m_Object->ActiveSelf());
    Time::SetTimeScale(1.0f);
    // With time running again, 80 frames are about 1.33 s, enough for the line to run out.
    Frames(80);
    EXPECT_FALSE(m_Object->ActiveSelf());
    m_Object->SetActive(true);
    m_Msg->ChangeStatus();  // nothing to show: hidden again
    EXPECT_FALSE(m_Object->ActiveSelf());
}

}  // namespace
