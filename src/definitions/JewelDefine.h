#pragma once
// Constants of the 4 x 4 jewel puzzle.

class JewelDefine {
public:
    JewelDefine() = delete;

    // Jewel kinds; each cell is drawn uniformly from 0 to DEF_JEWEL_MAX - 1.
    static constexpr int DEF_JEWEL_MAX = 9;
    static constexpr int DEF_JEWEL_SLOTX = 4;
    static constexpr int DEF_JEWEL_SLOTY = 4;
    static constexpr int DEF_JEWEL_SLOTCOUNT = 16;
    // Seconds a jewel takes to drop into its cell (and to leave).
    static constexpr float droptime = 1.0f;
    // Seconds the settled board is shown before it is evaluated.
    static constexpr float viewtime = 0.8f;
    // Seconds of the hit animation of matched jewels.
    static constexpr float hittime = 0.8f;

    static_assert(DEF_JEWEL_SLOTCOUNT == DEF_JEWEL_SLOTX * DEF_JEWEL_SLOTY);
};
