#include "field/GameManager.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/SceneManager.h"
#include "puzzle/JewelMachine.h"

ENGINE_REGISTER_COMPONENT(GameManager);

GameManager::GameManager() {
    bindMethods();
}

GameManager::GameManager(const GameManager& other) : ComponentT(other) {
    bindMethods();
}

GameManager::~GameManager() {
    if (Manager == this) {
        Manager = nullptr;
    }
}

GameManager* GameManager::GetManager() {
    if (!Manager) {
        auto& scenes = engine::SceneManager::Get();
        Manager = scenes.FindObjectOfType<GameManager>();
        if (!Manager) {
            Manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        }
    }
    if (!Manager->m_bStarted) {
        Manager->Startup();
    }
    return Manager;
}

void GameManager::OnDestroy() {
    if (Manager == this) {
        Manager = nullptr;
    }
}

void GameManager::bindMethods() {}

void GameManager::Startup() {
    m_bStarted = true;
}

void GameManager::Update() {}
