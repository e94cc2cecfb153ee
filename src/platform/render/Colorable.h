#pragma once
// A component whose colour (RGBA, 0..1) can be read and set: renderers (their instance
// material), sprites and labels. Colour tweens and colour keys of clips drive every Colorable of
// their object. Main thread only.
#include <glm/glm.hpp>

namespace engine {

class Colorable {
public:
    virtual ~Colorable() = default;
    virtual glm::vec4 GetColor() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;
};

}  // namespace engine
