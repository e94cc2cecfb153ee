#pragma once
// The logical screen size the game sees (the renderer's; --screen on the command line). Without
// a running engine, the engine's default size. Main thread only.
class ScreenInfo {
public:
    ScreenInfo() = delete;
    static int Width();
    static int Height();
};
