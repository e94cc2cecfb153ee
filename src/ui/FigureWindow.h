#pragma once
// The collection's viewer ("FigureViewer" of the menu): one figure as a model turning on the
// turntable "pos" (45 degrees per second of real time, so it turns while game time stands
// still), with its name ("f_name"), ability ("f_exp"), count line ("f_num": normal + boss in
// pink = total) and the bonus the figures give ("f_value").
//
// Shown: active at local y 0; closed: inactive at y 90. The viewer owns the model copy it
// makes and destroys it on close. Main thread only.
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class FigureWindow : public engine::ComponentT<FigureWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "FigureWindow";
    static constexpr float kShownY = 0.0f;
    static constexpr float kClosedY = 90.0f;
    static constexpr float kTurnDegreesPerSecond = 45.0f;

    engine::Handle<engine::GameObject> m_figure;
    engine::Handle<engine::GameObject> m_pos;
    glm::quat m_initRot{1.0f, 0.0f, 0.0f, 0.0f};
    float m_fNowTime = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OpenWindow(int monindex);
    void CloseWindow();

    // The count line for a normal and b boss figures.
    static std::string CountLine(int a, int b);

private:
    void SetText(std::string_view child, const std::string& text);
};
