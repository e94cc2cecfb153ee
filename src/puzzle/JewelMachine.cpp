/*
 * Runs the jewel puzzle as a state machine: a pull opens the door, a board is dealt and dropped,
 * touching jewels of one kind are grouped and paid through GameManager, and the board falls away.
 * DoLever only counts pulls and wakes an idle machine; Update does the rest, one state at a time,
 * with m_nexttime as the deadline of the current step. The rules work on the number arrays alone,
 * while the JewelUnit objects just show them, so a missing object does not stop a round.
 */
#include "puzzle/JewelMachine.h"

#include <cstdio>

#include "definitions/WellRandom.h"
#include "field/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/UIPanel.h"
#include "puzzle/JewelUnit.h"
#include "puzzle/PuzzleDump.h"
#include "puzzle/PuzzleHitScript.h"

namespace {

constexpr const char* kDoor = "/door";
constexpr const char* kResultLine = "/UICamera/PanelManager/PlayPanel/puzzlehit";

// The tutorial's board, by column, in the order the jewels drop: the first lands at the
// bottom. Only kind 3 occurs three times, touching, in column 3.
constexpr int kTutorialBoard[JewelMachine::SX][JewelMachine::SY] = {
    {0, 4, 0, 1}, {6, 5, 2, 5}, {2, 6, 1, 4}, {3, 3, 3, 7}};

// Sounds go through the field and are skipped when there is none.
void Play(const char* sound) {
    if (GameManager* field = GameManager::Manager) {
        field->PlaySound(sound);
    }
}

void Clear(JewelMachine::Board& b) {
    for (auto& column : b) {
        column.fill(0);
    }
}

}  // namespace

// Finds the scene objects by name and resets the machine. A missing object leaves a null pointer,
// which the other methods check for before use.
void JewelMachine::Startup(const std::string& rootname) {
    m_machinestate = eJewelMachineState::eJewelMachine_none;
    m_dolever = 0;
    m_jewellist.fill(nullptr);
    m_root = engine::SceneManager::Get().Find(rootname);
    if (!m_root) {
        std::fprintf(stderr, "puzzle: no %s; the board is not shown\n", rootname.c_str());
    }
    for (int k = 0; k < SX; ++k) {
        engine::GameObject* d = m_root ? m_root->FindChild("d" + std::to_string(k)) : nullptr;
        if (!d) {
            continue;
        }
        m_droppos[k] = d->GetTransform().LocalPosition();
        // The end point mirrors the drop point about the root's own height: a marker at y = 2.5
        // lets its column fall out at y = -2.5. The marker only supplies the position and is
        // hidden afterwards.
        m_endpos[k] = glm::vec3(m_droppos[k].x, -m_droppos[k].y, m_droppos[k].z);
        d->SetActive(false);
    }
    for (int k = 0; k < JewelDefine::DEF_JEWEL_SLOTCOUNT; ++k) {
        engine::GameObject* j = m_root ? m_root->FindChild("j" + std::to_string(k)) : nullptr;
        if (j) {
            // Jewel k belongs to column k % SX and row k / SX, the mapping used wherever a slot
            // number meets the arrays.
            m_jewellist[k] = j->AddComponent<JewelUnit>();
        } else if (m_root) {
            std::fprintf(stderr, "puzzle: %s has no jewel j%d\n", rootname.c_str(), k);
        }
    }
    engine::GameObject* door = engine::SceneManager::Get().Find(kDoor);
    m_door = door ? door->GetComponent<engine::UIPanel>() : nullptr;
    engine::GameObject* line = engine::SceneManager::Get().Find(kResultLine);
    m_puzzlehit = line ? line->GetComponent<PuzzleHitScript>() : nullptr;
    if (!m_door || !m_puzzlehit) {
        std::fprintf(stderr, "puzzle: missing %s%s%s\n", m_door ? "" : "the door panel /door ",
                     m_puzzlehit ? "" : "the result line ", m_puzzlehit ? "" : kResultLine);
    }
    PuzzleDump::Install();
}

void JewelMachine::openDoor() {
    if (m_door) {
        m_door->Show();
    }
}

// From idle, the pull is counted and the next Update takes it for a deal. While a round runs,
// pulls pile up to maxlever, and each one beyond that is dropped and counted in lostpulls.
void JewelMachine::DoLever() {
    ++m_dolever;
    if (m_machinestate == eJewelMachineState::eJewelMachine_none) {
        m_machinestate = eJewelMachineState::eJewelMachine_puzzling_start;
        openDoor();
        Play("puzzlestart");
    } else if (m_dolever > maxlever) {
        m_dolever = maxlever;
        ++m_record.lostpulls;
    }
}

// Deals the fixed board, once per machine. It enters the puzzling state directly, because
// puzzling_start would use up a pull and deal at random.
void JewelMachine::DoLeverTutorial() {
    if (m_bTutorial) {
        return;
    }
    m_bTutorial = true;
    openDoor();
    m_machinestate = eJewelMachineState::eJewelMachine_puzzling;
    for (int x = 0; x < SX; ++x) {
        for (int order = 0; order < SY; ++order) {
            // Turns drop order into rows, the first jewel going to the last row. With four rows,
            // column 3 {3, 3, 3, 7} puts kind 3 in rows 3, 2 and 1 and kind 7 in row 0.
            m_jewelarray[x][SY - 1 - order] = kTutorialBoard[x][order];
        }
    }
    const float now = static_cast<float>(engine::Time::GameTime());
    dropBoard();
    ++m_record.deals;
    // Update compares this with its nowtime, so both have to come from the same clock.
    m_nexttime = now + JewelDefine::droptime + JewelDefine::viewtime;
    Play("puzzlestart");
}

// Makes at most one state change per call. All timed states wait until nowtime is past m_nexttime,
// which the step before has set; puzzling_start does not wait.
void JewelMachine::Update(float nowtime) {
    switch (m_machinestate) {
        case eJewelMachineState::eJewelMachine_none:
            break;
        case eJewelMachineState::eJewelMachine_puzzling_start:
            if (m_dolever > 0) {
                m_machinestate = eJewelMachineState::eJewelMachine_puzzling;
                --m_dolever;
                startPuzzle(nowtime);
            }
            break;
        case eJewelMachineState::eJewelMachine_puzzling:
            if (nowtime > m_nexttime) {
                // A board without a group skips the hit state and pays nothing.
                if (!checkPuzzle()) {
                    m_machinestate = eJewelMachineState::eJewelMachine_puzzling_end;
                    endPuzzle(nowtime);
                    break;
                }
                for (int i = 0; i < JewelDefine::DEF_JEWEL_SLOTCOUNT; ++i) {
                    if (m_jewelinfos[i % SX][i / SX] > 0 && m_jewellist[i]) {
                        m_jewellist[i]->Hit();
                    }
                }
                m_machinestate = eJewelMachineState::eJewelMachine_puzzling_hit;
                m_nexttime = nowtime + JewelDefine::hittime + JewelDefine::viewtime + 0.2f;
                Play("puzzlehit");
            }
            break;
        case eJewelMachineState::eJewelMachine_puzzling_hit:
            if (nowtime > m_nexttime) {
                // Paid only after the hit effect has had its time. The lists are still those of
                // the last checkPuzzle, as no new board is dealt in between. Only the jewels
                // beyond the needed set are passed on, so a bare set pays with 0.
                for (int k = 0; k < m_PickupCount; ++k) {
                    if (GameManager* field = GameManager::Manager) {
                        field->JewelHit(m_setlist[k], m_setcount[k] - DEF_JEWEL_SET);
                    }
                    ++m_record.groups;
                }
                m_machinestate = eJewelMachineState::eJewelMachine_puzzling_end;
                endPuzzle(nowtime);
            }
            break;
        case eJewelMachineState::eJewelMachine_puzzling_end:
            if (nowtime > m_nexttime) {
                for (JewelUnit* unit : m_jewellist) {
                    if (unit) {
                        unit->Hide();
                    }
                }
                // With pulls waiting the door stays open and the next Update deals again; only an
                // empty queue returns the machine to idle.
                if (m_dolever <= 0) {
                    m_machinestate = eJewelMachineState::eJewelMachine_none;
                    if (m_door) {
                        m_door->Dismiss();
                    }
                } else {
                    m_machinestate = eJewelMachineState::eJewelMachine_puzzling_start;
                }
            }
            break;
    }
}

// Draws each slot on its own, so a board may hold no group or several.
void JewelMachine::startPuzzle(float nowtime) {
    for (int i = 0; i < JewelDefine::DEF_JEWEL_SLOTCOUNT; ++i) {
        m_jewelarray[i % SX][i / SX] = WellRandom::Range(JewelDefine::DEF_JEWEL_MAX);
    }
    dropBoard();
    ++m_record.deals;
    m_nexttime = nowtime + JewelDefine::droptime + JewelDefine::viewtime;
}

// Shows what m_jewelarray holds, so the array must be filled first.
void JewelMachine::dropBoard() {
    for (int i = 0; i < JewelDefine::DEF_JEWEL_SLOTCOUNT; ++i) {
        const int x = i % SX;
        if (m_jewellist[i]) {
            m_jewellist[i]->Start(m_droppos[x], m_jewelarray[x][i / SX]);
        }
    }
}

// Tries each cell as the start of a group and records those that are big enough. The kinds and
// sizes stay in m_setlist and m_setcount for the payout, and m_jewelinfos marks the cells that
// Update lets flash.
bool JewelMachine::checkPuzzle() {
    m_PickupCount = 0;
    Clear(m_jewelinfos);
    for (int y = 0; y < SY; ++y) {
        for (int x = 0; x < SX; ++x) {
            // Must be empty for each start, since writeJewelInfo claims all cells marked here;
            // leftovers of a smaller group would be claimed too.
            Clear(m_jewelcheck);
            // A cell of a recorded group is not skipped, but its like neighbours are all claimed
            // already, so it counts 1 and falls short of the set.
            const int n = checkAroundRec(x, y, 1);
            // Groups beyond DEF_JEWEL_PICKUPMAX are neither marked nor paid, which also keeps the
            // index inside the lists.
            if (n < DEF_JEWEL_SET || m_PickupCount >= DEF_JEWEL_PICKUPMAX) {
                continue;
            }
            m_setcount[m_PickupCount] = n;
            m_setlist[m_PickupCount] = m_jewelarray[x][y];
            if (m_puzzlehit) {
                m_puzzlehit->AddHit(m_jewelarray[x][y], n - DEF_JEWEL_SET);
            }
            ++m_PickupCount;
            writeJewelInfo(1);
        }
    }
    return m_PickupCount > 0;
}

// Counts a group by flood fill. nowq is the running count including this cell, handed down and
// back so that later neighbours go on from it. On the tutorial board the count starts with 1 in
// column 3, row 1, passes 2 to row 2 and 3 to row 3, and returns 3. Diagonal neighbours do not
// count.
int JewelMachine::checkAroundRec(int x, int y, int nowq) {
    // Marked before looking around; otherwise two like neighbours would call each other without
    // end.
    m_jewelcheck[x][y] = 1;
    const int kind = m_jewelarray[x][y];
    const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : around) {
        if (nx < 0 || nx >= SX || ny < 0 || ny >= SY) {
            continue;
        }
        if (m_jewelarray[nx][ny] == kind && m_jewelcheck[nx][ny] == 0 &&
            m_jewelinfos[nx][ny] == 0) {
            nowq = checkAroundRec(nx, ny, nowq + 1);
        }
    }
    return nowq;
}

// Turns the marks of the latest flood into claimed cells, so it has to run before m_jewelcheck is
// cleared for the next start.
void JewelMachine::writeJewelInfo(int jewelinfo) {
    for (int x = 0; x < SX; ++x) {
        for (int y = 0; y < SY; ++y) {
            if (m_jewelcheck[x][y] > 0) {
                m_jewelinfos[x][y] = jewelinfo;
            }
        }
    }
}

// Lets the jewels fall out of the board and sets the wait after which Update hides them. The
// caller sets the puzzling_end state.
void JewelMachine::endPuzzle(float nowtime) {
    for (int i = 0; i < JewelDefine::DEF_JEWEL_SLOTCOUNT; ++i) {
        if (m_jewellist[i]) {
            m_jewellist[i]->DropStart(m_endpos[i % SX]);
        }
    }
    m_nexttime = nowtime + JewelDefine::droptime + 0.2f;
}
