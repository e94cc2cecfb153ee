#pragma once
// Stand-in until the payout pop-ups are built: the game manager's pointer stays null, so no
// pop-up shows. Only the calls the field makes are declared.
class EffectCoinDrop {
public:
    void CoinDropEffectStart(float /*nowtime*/, int /*coinnum*/, float /*x*/, bool /*doublecoin*/) {
    }
    void CrystalDropEffectStart(float /*nowtime*/) {}
    void ObjDropEffectStart(float /*nowtime*/, int /*itmindex*/) {}
    void FigureDropEffectStart(float /*nowtime*/, int /*monindex*/) {}
    void ChangeStatus() {}
};
