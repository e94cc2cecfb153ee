#pragma once
// An edge detector of the cabinet. The one named "hit_ok", under the front edge, pays out what
// falls onto it; the others (the sides) take what is lost. Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class CheckHitScript : public engine::ComponentT<CheckHitScript, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "CheckHitScript";

    bool m_bHitOkObject = false;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
