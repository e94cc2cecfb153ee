#include "platform/app/Application.h"

int main(int argc, char** argv) {
    return engine::RunApplication(argc, argv, {"pusher", "SceneInit"});
}
