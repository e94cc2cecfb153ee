#pragma once
// The 4 x 4 jewel slot beside the field. Every paying coin pulls its lever; a pull deals a
// board of random jewels, groups of three or more equal jewels touching side by side are
// shown and paid through GameManager::JewelHit, and pulls that arrive meanwhile wait (at most
// seven) and are played one after the other.
//
// A plain object owned by the game manager, which steps it with the game time from its frame
// update while the field is in play (never during the jackpot), so the board stands still when
// time does. Startup binds it to scene objects of the same scene, which outlive it; without
// them it still deals and pays, it only shows nothing. Main thread only.
#include <array>
#include <glm/vec3.hpp>
#include <map>
#include <string>

#include "definitions/JewelDefine.h"
#include "definitions/StateEnums.h"

namespace engine {
class GameObject;
class UIPanel;
}  // namespace engine

class JewelUnit;
class PuzzleHitScript;

class JewelMachine {
public:
    static constexpr int DEF_JEWEL_SET = 3;
    static constexpr int DEF_JEWEL_PICKUPMAX = 6;
    // Pulls that may wait while a deal runs; more are lost.
    static constexpr int maxlever = 7;

    static constexpr int SX = JewelDefine::DEF_JEWEL_SLOTX;
    static constexpr int SY = JewelDefine::DEF_JEWEL_SLOTY;
    using Board = std::array<std::array<int, SY>, SX>;  // [x][y]

    // What the machine has done since it was made, for the state dump.
    struct Record {
        int deals = 0;
        int groups = 0;
        int lostpulls = 0;
        // What the groups paid (GameManager::JewelHit).
        int coinsqueued = 0;
        int coinschanged = 0;
        int itemsqueued = 0;
        int showercoins = 0;
        // By eCoinType: how many of each kind the groups put into the special coin queue.
        std::map<int, int> specialqueue;
    };

    eJewelMachineState m_machinestate = eJewelMachineState::eJewelMachine_none;
    int m_dolever = 0;
    engine::GameObject* m_root = nullptr;
    std::array<JewelUnit*, JewelDefine::DEF_JEWEL_SLOTCOUNT> m_jewellist{};
    Board m_jewelarray{};
    Board m_jewelinfos{};
    Board m_jewelcheck{};
    std::array<glm::vec3, SX> m_droppos{};
    std::array<glm::vec3, SX> m_endpos{};
    int m_PickupCount = 0;
    std::array<int, DEF_JEWEL_PICKUPMAX> m_setlist{};
    std::array<int, DEF_JEWEL_PICKUPMAX> m_setcount{};
    float m_nexttime = 0.0f;
    engine::UIPanel* m_door = nullptr;
    PuzzleHitScript* m_puzzlehit = nullptr;
    bool m_bTutorial = false;
    Record m_record;

    void Startup(const std::string& rootname);
    void DoLever();
    void Update(float nowtime);
    void DoLeverTutorial();

    // Evaluates m_jewelarray: fills the group lists and marks; true when a group was found.
    // Public so a board can be judged on its own.
    bool checkPuzzle();

private:
    void startPuzzle(float nowtime);
    int checkAroundRec(int x, int y, int nowq);
    void writeJewelInfo(int jewelinfo);
    void endPuzzle(float nowtime);
    // Every unit drops in to its cell showing the kind now in m_jewelarray.
    void dropBoard();
    void openDoor();
};
