#pragma once
// An edge detector of the tutorial's cabinet. The one named "hit_ok", under the front edge,
// pays what falls onto it into the tutorial's own coins; the others take what is lost.
// Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class CheckHitScriptTutorial
    : public engine::ComponentT<CheckHitScriptTutorial, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "CheckHitScriptTutorial";

    bool m_bHitOkObject = false;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
