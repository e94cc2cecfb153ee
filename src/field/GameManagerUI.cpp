// The play panel's widgets as the game manager uses them: counters, gauges and panels.
#include <cstdio>

#include "field/GameManager.h"
#include "platform/core/SceneManager.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIProgressBar.h"

namespace {

// Looks up the object at path below root and returns its component of type T. A null root gives
// null without a message; a missing object and an object without the component share one log line
// and also give null. T cannot be deduced from the arguments, so each caller names it.
template <class T>
T* FindWidget(engine::GameObject* root, std::string_view path, const char* what) {
    if (!root) {
        return nullptr;
    }
    engine::GameObject* obj = root->FindChild(path);
    T* widget = obj ? obj->GetComponent<T>() : nullptr;
    if (!widget) {
        // A string_view need not end in a zero byte, so the path is printed by its length.
        std::fprintf(stderr, "field: %s has no %s at %.*s\n", root->Path().c_str(), what,
                     static_cast<int>(path.size()), path.data());
    }
    return widget;
}

}  // namespace

engine::UILabel* GameManager::FindLabel(engine::GameObject* root, std::string_view path) {
    return FindWidget<engine::UILabel>(root, path, "label");
}

engine::UIProgressBar* GameManager::FindBar(engine::GameObject* root, std::string_view path) {
    return FindWidget<engine::UIProgressBar>(root, path, "progress bar");
}

engine::UIPanel* GameManager::FindPanel(engine::GameObject* root, std::string_view path) {
    return FindWidget<engine::UIPanel>(root, path, "panel");
}

// Starts at the object at path and climbs its parents until one has a panel, stopping before root,
// whose own panel does not count. For the path "a/b" it tries b, then a, then gives up.
engine::UIPanel* GameManager::FindOwnPanel(engine::GameObject* root, std::string_view path) {
    engine::GameObject* obj = root ? root->FindChild(path) : nullptr;
    for (engine::GameObject* g = obj; g && g != root; g = g->Parent()) {
        if (auto* panel = g->GetComponent<engine::UIPanel>()) {
            return panel;
        }
    }
    if (root) {
        std::fprintf(stderr, "field: %s has no panel at or above %.*s\n", root->Path().c_str(),
                     static_cast<int>(path.size()), path.data());
    }
    return nullptr;
}

// Takes a path in the active scene instead of a root object, and looks at that one object without
// climbing to its parents.
engine::UIPanel* GameManager::FindPanelAt(const std::string& scenePath) {
    engine::GameObject* obj = engine::SceneManager::Get().ActiveScene().FindByPath(scenePath, true);
    engine::UIPanel* panel = obj ? obj->GetComponent<engine::UIPanel>() : nullptr;
    if (!panel) {
        std::fprintf(stderr, "field: the scene has no panel %s\n", scenePath.c_str());
    }
    return panel;
}

// The Find functions return null for a missing widget, so this and the helpers below do nothing on
// null: a missing widget costs a log line, not a crash.
void GameManager::SetLabel(engine::UILabel* label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void GameManager::SetBar(engine::UIProgressBar* bar, float value) {
    if (bar) {
        bar->SetValue(value);
    }
}

void GameManager::ShowPanel(engine::UIPanel* panel) {
    if (panel) {
        panel->Show();
    }
}

void GameManager::DismissPanel(engine::UIPanel* panel) {
    if (panel) {
        panel->Dismiss();
    }
}

engine::GameObject* GameManager::PanelObject(engine::UIPanel* panel) {
    return panel ? panel->GetGameObject() : nullptr;
}

engine::GameObject* GameManager::BarObject(engine::UIProgressBar* bar) {
    return bar ? bar->GetGameObject() : nullptr;
}
