#pragma once
// The picture on a figure button of the collection ("pic"): the figure's own region of the
// atlas, or the common locked picture at (px, py) for a kind the player cannot view yet.
// Main thread only; does nothing per frame.
#include <glm/vec2.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace engine {
class UISprite;
}

class FigureIcon : public engine::ComponentT<FigureIcon, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "FigureIcon";
    static constexpr float px = 1534.0f;
    static constexpr float py = 127.0f;

    engine::Handle<engine::UISprite> m_spr;
    glm::vec2 lowerLeftPixel{0.0f};

    void Awake() override;
    void Start() override;

    // true: the figure's own picture; false: the locked one.
    void ChangePixel(bool bSrc);
    bool ShowsOwnPicture() const;

private:
    void TakeSprite();
    bool m_bTaken = false;
};
