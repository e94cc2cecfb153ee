// What drawing costs under Mesa's software rasterizer at 720x1280: frame time (mean, p99),
// draw calls and triangles per frame for a cabinet with N coins drawn instanced, and the time
// from main() to the first frame on screen. Needs a display: without one it runs itself again
// under xvfb-run, or says it skipped. `bench_render FILE` also saves the last picture.
#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "platform/gl/GlRenderer.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kWarmupFrames = 20, kFrames = 200;

class BenchWindow : public GlSurface {
public:
    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "bench_render: no display (%s)\n", SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_Window = SDL_CreateWindow("bench_render", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        m_Context = m_Window ? SDL_GL_CreateContext(m_Window) : nullptr;
        if (!m_Context) {
            std::fprintf(stderr, "bench_render: no GL 3.3 context (%s)\n", SDL_GetError());
            return false;
        }
        SDL_GL_SetSwapInterval(0);  // measure drawing, not the display's rate
        return true;
    }
    ~BenchWindow() override {
        if (m_Context) {
            SDL_GL_DeleteContext(m_Context);
        }
        if (m_Window) {
            SDL_DestroyWindow(m_Window);
        }
        SDL_Quit();
    }
    glm::ivec2 DrawableSize() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_Window, &w, &h);
        return {w, h};
    }
    void Present() override { SDL_GL_SwapWindow(m_Window); }

private:
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
};

// The cabinet as the game frames it: a field camera looking down at the pusher shelf, coins
// in piles on it, then a UI camera with a few counters on top.
class CoinFieldSource : public RenderSource {
public:
    explicit CoinFieldSource(int coins) : m_Coins(coins) {}

    void Collect(GlRenderer& renderer, std::vector<CameraDraw>& cameras) override {
        m_Field.Clear();
        m_Ui.Clear();
        const auto box = [&](glm::vec3 at, glm::vec3 size, glm::vec4 colour) {
            DrawItem d;
            d.mesh = PrimitiveShape::Box;
            d.colour = colour;
            d.model = glm::scale(glm::translate(glm::mat4(1.0f), at), size);
            m_Field.Add(d);
        };
        box({0, -0.5f, 4}, {8, 1, 16}, {0.3f, 0.25f, 0.4f, 1});    // floor
        box({0, 0.6f, 0}, {7, 1.2f, 5}, {0.7f, 0.7f, 0.75f, 1});   // pusher
        box({-4.2f, 1, 4}, {0.4f, 3, 16}, {0.5f, 0.2f, 0.3f, 1});  // side walls
        box({4.2f, 1, 4}, {0.4f, 3, 16}, {0.5f, 0.2f, 0.3f, 1});
        const glm::vec4 tints[3] = {{1, 0.8f, 0.2f, 1}, {0.8f, 0.8f, 0.85f, 1}, {1, 0.5f, 0.3f, 1}};
        for (int i = 0; i < m_Coins; ++i) {
            // Rows of piles across the shelf, a few coins high.
            const int pile = i / 4, level = i % 4;
            const float x = -3.2f + 0.55f * static_cast<float>(pile % 12);
            const float z = 1.0f + 0.55f * static_cast<float>((pile / 12) % 22);
            DrawItem coin;
            coin.mesh = PrimitiveShape::Cylinder;
            coin.colour = tints[i % 3];
            coin.model = glm::rotate(
                glm::scale(glm::translate(glm::mat4(1.0f),
                                          {x, 0.1f + 0.2f * static_cast<float>(level), z}),
                           {0.5f, 0.1f, 0.5f}),
                0.05f * static_cast<float>(level), glm::vec3(1, 0, 0));
            m_Field.Add(coin);
        }
        CameraDraw field;
        const glm::mat4 pose = glm::inverse(
            glm::lookAtLH(glm::vec3(0, 9, 17), glm::vec3(0, 0, 4), glm::vec3(0, 1, 0)));
        field.camera.viewProjection =
            glm::perspective(glm::radians(45.0f), float(kWidth) / float(kHeight), 0.3f, 100.0f) *
            CameraViewMatrix(pose);
        field.camera.eye = glm::vec3(pose[3]);
        field.background = {0.1f, 0.12f, 0.2f, 1};
        field.list = &m_Field;
        cameras.push_back(field);

        for (int i = 0; i < 4; ++i) {
            const std::string text =
                "[#ffcc00]" + std::to_string(1000 + i * 37) + "[#ffffff] coins";
            if (const GlTexture* t = renderer.Text().Get(text, 36, glm::vec3(1.0f))) {
                DrawItem label;
                label.mesh = PrimitiveShape::Quad;
                label.shading = Shading::Unlit;
                label.texture = t;
                label.transparent = true;
                label.model = glm::scale(
                    glm::translate(glm::mat4(1.0f),
                                   {180.0f + 360.0f * (i % 2), 1220.0f - 60.0f * (i / 2), 0.0f}),
                    {float(t->Width()), float(t->Height()), 1.0f});
                m_Ui.Add(label);
            }
        }
        CameraDraw ui;
        ui.camera.viewProjection =
            glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight), -1.0f, 1.0f);
        ui.camera.mirrored = false;
        ui.camera.sortTransparentByDistance = false;
        ui.clear = CameraClear::DepthOnly;
        ui.list = &m_Ui;
        cameras.push_back(ui);
    }

private:
    int m_Coins;
    DrawList m_Field;
    DrawList m_Ui;
};

bool HasDisplayOrRelaunches(char** argv) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        return true;
    }
    if (std::getenv("PUSHER_BENCH_UNDER_XVFB")) {
        std::printf("bench_render: no display even under xvfb-run; skipped\n");
        return false;
    }
    setenv("PUSHER_BENCH_UNDER_XVFB", "1", 1);
    static char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return false;
    }
    self[n] = '\0';
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"), const_cast<char*>("-screen 0 720x1280x24"),
                               self};
    for (int i = 1; argv[i]; ++i) {
        args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::printf("bench_render: no display and no xvfb-run; skipped\n");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    if (!HasDisplayOrRelaunches(argv)) {
        return 0;
    }
    BenchWindow window;
    if (!window.Open()) {
        return 1;
    }
    GlRenderer renderer(window, kWidth, kHeight);
    renderer.SetSource(std::make_unique<CoinFieldSource>(300));
    renderer.RenderFrame();
    glFinish();
    const double firstFrameMs =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("GL: %s, %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
    std::printf("main() to first frame (window, context, shaders, fonts, 300 coins): %.1f ms\n",
                firstFrameMs);
    std::printf("%8s %10s %10s %11s %12s\n", "coins", "mean ms", "p99 ms", "draw calls",
                "triangles");
    for (int coins : {0, 300, 1000, 3000}) {
        renderer.SetSource(std::make_unique<CoinFieldSource>(coins));
        std::vector<double> ms;
        for (int f = 0; f < kWarmupFrames + kFrames; ++f) {
            const auto t0 = Clock::now();
            renderer.RenderFrame();
            glFinish();
            if (f >= kWarmupFrames) {
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        }
        std::sort(ms.begin(), ms.end());
        const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
        const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        const DrawStats& s = renderer.LastFrameStats();
        std::printf("%8d %10.2f %10.2f %11d %12lld\n", coins, mean, p99, s.drawCalls, s.triangles);
    }
    // bench_render FILE: the last picture, to look at.
    if (argc > 1 && !renderer.SaveScreenshot(argv[1])) {
        return 1;
    }
    return 0;
}
