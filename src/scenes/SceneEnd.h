#pragma once
// The controller of "SceneEnd": a few frames after the player confirmed leaving, it asks the
// platform to quit (every frame, until the application ends). Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class SceneEnd : public engine::ComponentT<SceneEnd, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SceneEnd";
    // The quit request starts once the counter passes this.
    static constexpr int kQuitAfterFrames = 10;

    int m_frameindex = 0;

    void Awake() override;
    void Update() override;
};
