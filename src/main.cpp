#include "platform/app/Application.h"

int main(int argc, char** argv) {
    // The start-up scene brings up the global data and leads to the title.
    return engine::RunApplication(argc, argv, {"pusher", "SceneInit"});
}
