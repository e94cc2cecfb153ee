#include "platform/app/Application.h"

int main(int argc, char** argv) {
    // The game scene starts itself (it brings up the global data); the start-up and title
    // scenes put themselves in front of it once they exist.
    return engine::RunApplication(argc, argv, {"pusher", "SceneGame"});
}
