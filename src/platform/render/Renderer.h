#pragma once
// Draws the scenes at the end of a frame. The GL backend draws; the null backend does
// nothing, so the game runs headless.
namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void RenderFrame() = 0;
    // Logical screen size the game sees (pixels).
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
};

class NullRenderer : public Renderer {
public:
    NullRenderer(int width, int height) : m_Width(width), m_Height(height) {}
    void RenderFrame() override {}
    int ScreenWidth() const override { return m_Width; }
    int ScreenHeight() const override { return m_Height; }

private:
    int m_Width;
    int m_Height;
};

}  // namespace engine
