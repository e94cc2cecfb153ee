// The tutorial's OK window and the title's quit window.
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "ui/OkWindow.h"
#include "ui/QuitWindow.h"
#include "ui/WindowTestSupport.h"

using namespace engine;

namespace {

using OkQuitWindowTest = WindowFixture;

// Opens the two modal windows on hand-built objects and checks their texts, their positions and
// who holds the back key. An opened window moves to the centre and takes the back key from the
// object that had it; on closing it returns to its parked place and hands the key back. The OK
// window reports to its caller by method name, while the quit window acts by itself and requests
// the end scene.
TEST_F(OkQuitWindowTest, OkWindowAnswersOkToTheBackKeyAndWaitsWithoutIt) {
    GameObject* base = Caller();
    m_Global->SetQuitObject(base, true);
    GameObject* obj = WindowObject("OkPanel", {{"msg_ok", "OnButtonOK"}});
    obj->GetTransform().SetLocalPosition({5.0f, -120.0f, 2.0f});
    auto* window = obj->AddComponent<OkWindow>();
    Frames(1);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(Button(obj, "msg_ok")->Text(), Str(eStrIndex::ButtonOK));

    GameObject* caller = Caller();
    window->MsgOK(caller, "fnP_OK", std::string("ready text"));
    EXPECT_EQ(window->Text(), "ready text");
    // Only x and y are centred; the depth of 2 is kept. Closing puts back the parked y of -120.
    EXPECT_EQ(obj->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(QuitObject(), obj);
    m_Global->CallQuitObject();
    // The back key takes the same path as the button: the caller gets the method named in MsgOK,
    // exactly once.
    EXPECT_EQ(Answers(caller), std::vector<std::string>{"fnP_OK"});
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_FLOAT_EQ(obj->GetTransform().LocalPosition().y, -120.0f);
    EXPECT_EQ(QuitObject(), base);

    window->MsgOK(caller, "fnQ_OK", eStrIndex::MsgExitTutorial);
    EXPECT_EQ(window->Text(), Str(eStrIndex::MsgExitTutorial));
    Button(obj, "msg_ok")->Click();
    EXPECT_EQ(Answers(caller).back(), "fnQ_OK");

    // There is no caller and nothing to press: button and backdrop are hidden, and the back key
    // stays with `base`.
    window->MsgWait();
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(QuitObject(), base);  // waiting does not take the back key
    EXPECT_FALSE(obj->FindInHierarchy("msg_ok", true)->ActiveSelf());
    EXPECT_FALSE(obj->FindInHierarchy("msgback", true)->ActiveSelf());
    EXPECT_EQ(window->Text(), Str(eStrIndex::MsgWait));
}

// Back and Cancel mean the same here, so the back key must leave no scene load pending; only OK
// requests one.
TEST_F(OkQuitWindowTest, QuitWindowLeavesForTheEndSceneOnOkOnly) {
    GameObject* base = Caller();
    m_Global->SetQuitObject(base, true);
    GameObject* obj =
        WindowObject("QuitPanel", {{"msg_c_1", "OnButtonOK"}, {"msg_c_2", "OnButtonCancel"}});
    auto* window = obj->AddComponent<QuitWindow>();
    Frames(1);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(obj->FindInHierarchy("msg_text", true)->GetComponent<UILabel>()->Text(),
              Str(eStrIndex::MsgExitGame));
    EXPECT_EQ(Button(obj, "msg_c_2")->Text(), Str(eStrIndex::ButtonCancel));

    window->MsgOnOff(true);
    EXPECT_EQ(QuitObject(), obj);
    m_Global->CallQuitObject();  // back: cancel
    EXPECT_FALSE(obj->ActiveSelf());
    // The parked height, which shows that cancelling also moved the window away.
    EXPECT_FLOAT_EQ(obj->GetTransform().LocalPosition().y, -240.0f);
    EXPECT_EQ(QuitObject(), base);
    EXPECT_TRUE(SceneManager::Get().PendingLoad().empty());

    window->MsgOnOff(true);
    Button(obj, "msg_c_1")->Click();
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(SceneManager::Get().PendingLoad(), "SceneEnd");
    EXPECT_TRUE(Answers(base).empty());
}

}  // namespace
