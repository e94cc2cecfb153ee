#pragma once
// Stand-in until the shop is built. It is no component yet, so the game scene finds none on
// "ShopPanel" and its shop buttons do nothing; only the calls the game scene makes exist.
class ShopScript {
public:
    virtual ~ShopScript() = default;
    void OpenShop(int /*tabindex*/) {}
    void CloseShop() {}
    void DCTimeUpdate() {}
};
