#pragma once
// Pieces the render benchmarks share: a plain 720x1280 GL 3.3 window without vsync, a relaunch
// under xvfb-run when there is no display, the process's age, and frame-time figures.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gl/GlSurface.h"

namespace bench {

constexpr int kWidth = 720, kHeight = 1280;

class BenchWindow : public engine::GlSurface {
public:
    bool Open(const char* name, int width = kWidth, int height = kHeight) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "%s: no display (%s)\n", name, SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_Window = SDL_CreateWindow(name, 0, 0, width, height, SDL_WINDOW_OPENGL);
        m_Context = m_Window ? SDL_GL_CreateContext(m_Window) : nullptr;
        if (!m_Context) {
            std::fprintf(stderr, "%s: no GL 3.3 context (%s)\n", name, SDL_GetError());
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

// Seconds from the kernel starting this process to now (10 ms steps): what a player waits
// before main() even runs (loading the shared libraries).
inline double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');  // the command name may hold spaces
    std::istringstream fields(close == std::string::npos ? "" : text.substr(close + 2));
    // Field 22 (the pid is field 1, the name field 2): the start, in clock ticks since boot.
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        fields >> field;
    }
    double uptime = 0.0;
    std::ifstream("/proc/uptime") >> uptime;
    const double started = std::atof(field.c_str()) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return uptime - started;
}

// True with a display; without one, runs this program again under xvfb-run (not returning),
// or says it skipped and returns false.
inline bool HasDisplayOrRelaunches(const char* name, char** argv) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        return true;
    }
    if (std::getenv("PUSHER_BENCH_UNDER_XVFB")) {
        std::printf("%s: no display even under xvfb-run; skipped\n", name);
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
    std::printf("%s: no display and no xvfb-run; skipped\n", name);
    return false;
}

// The picture size of a shot tool: argv[at] and argv[at + 1] when both are given, else
// 720x1600; false (with a message) for a size no window could have.
inline bool ShotSize(int argc, char** argv, int at, const char* name, int& w, int& h) {
    w = argc > at + 1 ? std::atoi(argv[at]) : 720;
    h = argc > at + 1 ? std::atoi(argv[at + 1]) : 1600;
    if (w < 64 || h < 64 || w > 4096 || h > 4096) {
        std::fprintf(stderr, "%s: bad size %dx%d\n", name, w, h);
        return false;
    }
    return true;
}

struct FrameTimes {
    double mean = 0.0;
    double p99 = 0.0;
};

// Mean and 99th percentile of frame times in milliseconds.
inline FrameTimes Summarize(std::vector<double> ms) {
    FrameTimes t;
    if (ms.empty()) {
        return t;
    }
    std::sort(ms.begin(), ms.end());
    t.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    t.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    return t;
}

}  // namespace bench
