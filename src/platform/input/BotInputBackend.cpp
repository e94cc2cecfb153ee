/*
 * Lets a brain drive the pointer and back key on top of another input source. Its hands persist
 * between polls, and one process-wide factory supplies the brain for autoplay.
 */
#include "platform/input/BotInputBackend.h"

#include "platform/input/Input.h"

namespace engine {

namespace {

// Built on first call, so a static initialiser in another file can register before main.
BotInputBackend::BrainFactory& AutoplayFactory() {
    static BotInputBackend::BrainFactory factory;
    return factory;
}

}  // namespace

BotInputBackend::BotInputBackend(std::unique_ptr<BotBrain> brain,
                                 std::unique_ptr<InputBackend> inner)
    : m_Brain(std::move(brain)), m_Inner(std::move(inner)) {}

void BotInputBackend::Poll(AppEvents& events) {
    if (m_Inner) {
        m_Inner->Poll(events);
    }
    // A press lasts one frame, while held and position carry over.
    m_Hands.back = false;
    if (m_Brain) {
        m_Brain->Think(m_Hands, events);
    }
    // Replaces the pointer the inner backend set; its back key press stays.
    Input::SetPointer(m_Hands.held, m_Hands.position);
    if (m_Hands.back) {
        Input::PressBackKey();
    }
}

void BotInputBackend::RegisterAutoplayBrain(BrainFactory factory) {
    AutoplayFactory() = std::move(factory);
}

bool BotInputBackend::HasAutoplay() {
    return static_cast<bool>(AutoplayFactory());
}

std::unique_ptr<InputBackend> BotInputBackend::MakeAutoplay(uint64_t seed,
                                                            std::unique_ptr<InputBackend> inner) {
    if (!AutoplayFactory()) {
        return inner;
    }
    return std::make_unique<BotInputBackend>(AutoplayFactory()(seed), std::move(inner));
}

}  // namespace engine
