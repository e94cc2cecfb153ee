#pragma once
// The server bonus: when its scene starts and the internet can be reached, the window
// registers the player with the game server (no player number yet) or checks in with the
// stored number. A new number is stored under "uidx" at once; a positive check-in answer, or
// a registration of a player above level 1, gives one crystal and brings the window in.
//
// Nothing else does anything: no internet or no server address (the window is switched off
// and asks nothing), a failed request, a time-out or an answer that is not a plain number in
// range give nothing, store nothing and show nothing; the next start asks again. The request
// never holds up a frame (the engine's HTTP client answers in a later frame).
//
// Children: "title" (pulsing), "msg1", "msg_ok" (closes the notice). Scene fields:
// "StartColor", "EndColor". Main thread only.
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace engine {
class UILabel;
}

class BonusWindow : public engine::ComponentT<BonusWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "BonusWindow";
    static constexpr float kAskDelay = 0.5f;
    static constexpr const char* kCheckInPath = "/zorbavel/login.php?uid=";
    static constexpr const char* kRegisterPath = "/zorbavel/create.php";

    engine::Handle<engine::UILabel> m_title;
    glm::vec4 StartColor{0.4f, 0.9f, 1.0f, 1.0f};
    glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bDir = true;
    float m_fDeltaTime = 0.0f;
    bool m_bCrystal = false;

    BonusWindow();
    BonusWindow(const BonusWindow& other);

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void CheckFirst();
    engine::Coroutine GetConnect();
    void OnButtonOK();

    // The server's base address in force; empty when the check-in is off.
    static std::string ServerBase();

private:
    void bindMethods();
    static bool CanAsk();
};
