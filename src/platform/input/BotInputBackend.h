#pragma once
// Input from a program instead of hands: each frame, after the inner backend (the window's, or
// none), a brain decides where the pointer is, whether it is held, and whether the back key
// goes down, and the backend writes that into Input exactly as a player's touch would arrive.
// The game then sees it through the same path as real input.
//
// The brain thinks at the start of the frame, before any script runs, so it sees the scene as
// the previous frame left it. It may read the scene but must not change it.
//
// --autoplay: the game registers one brain factory (from a static initialiser); the
// application asks MakeAutoplay for a backend. Main thread only.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/input/InputBackend.h"

namespace engine {

struct BotHands {
    bool held = false;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
    bool back = false;         // the back key goes down this frame
};

class BotBrain {
public:
    virtual ~BotBrain() = default;
    // hands holds what the brain did last frame; it changes what it wants changed.
    virtual void Think(BotHands& hands, AppEvents& events) = 0;
};

class BotInputBackend : public InputBackend {
public:
    BotInputBackend(std::unique_ptr<BotBrain> brain, std::unique_ptr<InputBackend> inner);
    void Poll(AppEvents& events) override;
    const BotHands& Hands() const { return m_Hands; }

    using BrainFactory = std::function<std::unique_ptr<BotBrain>(uint64_t seed)>;
    // The game's autoplay brain; a second registration replaces the first.
    static void RegisterAutoplayBrain(BrainFactory factory);
    static bool HasAutoplay();
    // A backend with the registered brain over inner; inner itself (possibly null) when the
    // game registered no brain.
    static std::unique_ptr<InputBackend> MakeAutoplay(uint64_t seed,
                                                      std::unique_ptr<InputBackend> inner);

private:
    std::unique_ptr<BotBrain> m_Brain;
    std::unique_ptr<InputBackend> m_Inner;
    BotHands m_Hands;
};

}  // namespace engine
