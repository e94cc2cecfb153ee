#pragma once
// Stand-in until the game menu is built. It is no component yet, so the game scene finds none
// on "MenuPanel" and the menu button does nothing; only the call the game scene makes exists.
class MenuScript {
public:
    virtual ~MenuScript() = default;
    void OpenMenu(int /*tabindex*/) {}
};
