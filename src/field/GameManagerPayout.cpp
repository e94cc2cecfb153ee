// Payout: what falls over an edge of the field, the jackpot gauge, and the items, crystals and
// figures put onto the field.
#include <cstdio>

#include "definitions/GameDefine.h"
#include "definitions/PlayStats.h"
#include "definitions/WellRandom.h"
#include "effects/EffectCoinDrop.h"
#include "field/DropCoinScript.h"
#include "field/DropGameItem.h"
#include "field/FigureMonster.h"
#include "field/GameManager.h"
#include "field/PayFlier.h"
#include "platform/time/Time.h"
#include "profile/ProfileKeys.h"
#include "profile/UserInfo.h"
#include "puzzle/JewelMachine.h"

namespace {

// Settles what falls off the field and puts new items, crystals and figures onto it. FallObject
// tells coins from other objects by name hash, credits the profile when bScore is set, and then
// returns the coin to its pool or destroys the object. A scoring coin goes on through payCoin,
// which also drives special effects, level-ups, the slot machine and the jackpot gauge. The drop
// methods copy a template and give it an index at Birth, and FallObject later reads that index to
// decide the reward. Display changes are only marked in m_nUIIndicator.
struct CoinValue {
    int coins;
    int exp;
};

// The numbers in the xp names are not the amounts: the 10xp coin gives 2 experience and the 30xp
// coin 4. Types without a case, such as wall and ice, pay 1 and 1. The Q coin is drawn anew on
// each call, so a caller must keep the result instead of asking twice.
CoinValue BaseValue(eCoinType type) {
    switch (type) {
        case eCoinType::eCoinType_2coin:
            return {2, 1};
        case eCoinType::eCoinType_5coin:
            return {5, 1};
        case eCoinType::eCoinType_10xp:
            return {1, 2};
        case eCoinType::eCoinType_30xp:
            return {1, 4};
        case eCoinType::eCoinType_big:
            return {10, 1};
        case eCoinType::eCoinType_Q:
            return {WellRandom::Range(GameDefine::coinq_fromcoin) + 2, 1};
        default:
            return {1, 1};
    }
}

// A copy of a template on the field, beside the template.
engine::GameObject* CopyOf(engine::GameObject* source, const char* what) {
    if (!source) {
        std::fprintf(stderr, "field: no %s template to drop\n", what);
        return nullptr;
    }
    return engine::Instantiate(source, source->Parent());
}

}  // namespace

void GameManager::FallObject(engine::GameObject* obj, bool bScore) {
    // One object can touch two detectors in the same step: only the first counts.
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy()) {
        return;
    }
    const float now = static_cast<float>(engine::Time::GameTime());
    const uint32_t hash = obj->NameHashValue();
    // Entry 0 is the coin's name hash and entry 1 the item's; whatever matches neither must carry
    // a FigureMonster to be handled. With fewer than three entries in the list nothing is taken
    // for a coin.
    if (m_hashcodelist.size() < 3 || hash != m_hashcodelist[0]) {
        const bool isItem = m_hashcodelist.size() >= 2 && hash == m_hashcodelist[1];
        DropGameItem* item = isItem ? obj->GetComponent<DropGameItem>() : nullptr;
        FigureMonster* figure = isItem ? nullptr : obj->GetComponent<FigureMonster>();
        if (!item && !figure) {
            // Not something the field put there (a stray scene object): leave it alone.
            return;
        }
        // Without bScore the item or figure is still destroyed below, but nothing is credited.
        if (bScore && m_spUserInfo) {
            if (item) {
                // jewelindex is 104, so index 104 and above is a crystal worth 1 cash, while 103
                // and below goes to the player's items.
                if (item->Index > jewelindex - 1) {
                    m_spUserInfo->AddCash(1);
                    if (m_eff_coindrop) {
                        m_eff_coindrop->CrystalDropEffectStart(now);
                    }
                    m_nUIIndicator |= kUICash;
                } else {
                    m_spUserInfo->AddGameItem(item->Index, 1);
                    if (m_eff_coindrop) {
                        m_eff_coindrop->ObjDropEffectStart(now, item->Index);
                    }
                    m_nUIIndicator |= kUIItemList;
                }
                PlaySound("getitem");
            } else {
                const int index = figure->Index();
                m_spUserInfo->AddFigure(index, figure->Boss());
                // These two abilities are cached in the manager, so a new figure of that index
                // must refresh the copy. It has to follow AddFigure to take the new figure into
                // account.
                if (index == ToInt(eMonsterAbility::CoinRegenerationTime)) {
                    m_userCoinChargeTimeSec = static_cast<int>(
                        m_spUserInfo->GetAbility(eMonsterAbility::CoinRegenerationTime));
                } else if (index == ToInt(eMonsterAbility::ShotCoinWaitTime)) {
                    m_userShotCoinWaitTime =
                        m_spUserInfo->GetAbility(eMonsterAbility::ShotCoinWaitTime);
                }
                if (m_eff_coindrop) {
                    m_eff_coindrop->FigureDropEffectStart(now, index);
                }
            }
        }
        engine::Destroy(obj);
        return;
    }

    DropCoinScript* coin = obj->GetComponent<DropCoinScript>();
    if (!coin) {
        return;
    }
    if (bScore) {
        payCoin(coin, now);
    }
    // Coins are pooled, so they are ended and handed back instead of destroyed, whether or not
    // they scored.
    coin->DropEnd();
    ReturnMedal(coin);
}

void GameManager::payCoin(DropCoinScript* coin, float now) {
    if (!m_spUserInfo) {
        return;
    }
    const eCoinType type = coin->CoinType();
    // The special coins trigger their effect here and are then paid like any other coin below.
    switch (type) {
        case eCoinType::eCoinType_wall:
            UseGameItem(eGameItem::Wall, false);
            break;
        case eCoinType::eCoinType_coinshower:
            StartShowerCoin(
                static_cast<int>(m_spUserInfo->GetAbility(eMonsterAbility::CoinShower)));
            break;
        case eCoinType::eCoinType_ice:
            UseGameItem(eGameItem::Ice, false);
            break;
        default:
            break;
    }
    const CoinValue value = BaseValue(type);
    // Double coin doubles the coins but not the experience: a 5 coin pays 10 coins and still 1
    // experience.
    const int coins = m_bDoubleCoin ? value.coins * 2 : value.coins;
    // The balance stops at kMaxCurrency, while the statistics and the effects below use the full
    // amount of this coin.
    m_spUserInfo->CoinNum =
        ProfileKeys::AddClamped(m_spUserInfo->CoinNum, coins, INT32_MIN, ProfileKeys::kMaxCurrency);
    PlayStats::Get().CoinPaid(ToInt(type), coins);
    // Must come before addJackPotPoint. If one coin fills both the experience and the gauge, the
    // level-up goes first and its flag holds the jackpot back; in the other order m_bJackPotStart
    // would make LevelUp refuse.
    if (m_spUserInfo->AddExp(static_cast<float>(value.exp))) {
        LevelUp();
    }
    m_nUIIndicator |= kUICoin | kUIExp;
    if (m_SlotMachine) {
        m_SlotMachine->DoLever();
    }
    restartCoinCountdown(now);
    addJackPotPoint(false);
    const float x = coin->GetTransform().LocalPosition().x;
    if (m_eff_coindrop) {
        m_eff_coindrop->CoinDropEffectStart(now, coins, x, m_bDoubleCoin);
    }
    if (GameDefine::rtProgramQuality == GameQuality::High && coins > 0) {
        startPayFliers(now, x, coins);
    }
}

// Purely visual, since the coins are already credited. Three coins get delays of 0, speed and 2 *
// speed; a coin that finds no free flier is skipped, but its delay still counts for the next.
void GameManager::startPayFliers(float now, float x, int coins) {
    float delay = 0.0f;
    for (int i = 0; i < coins; ++i) {
        for (PayFlier* flier : m_payflierlist) {
            if (!flier->bUsed) {
                flier->StartFly(now, x, delay);
                break;
            }
        }
        delay += PayFlier::speed;
    }
}

void GameManager::addJackPotPoint(bool bFull) {
    // AddJackPot stands first in the condition, so the gauge is fed even when the field's state
    // forbids a start.
    if (m_spUserInfo && m_spUserInfo->AddJackPot(bFull) &&
        m_status == eGameManagerStatus::GamePlay && !m_bLevelUpIng) {
        m_bJackPotStart = true;
    }
    m_nUIIndicator |= kUIJackPot;
}

void GameManager::evtJackPot() {
    // Must be set before SceneEventJackPot, which puts the status straight back to GamePlay when
    // there is no game scene. Set afterwards, it would leave the field stuck in the transition.
    m_status = eGameManagerStatus::GamePlayToJackPot;
    if (engine::GameObject* bar = BarObject(m_uiJackPotBar)) {
        bar->SetActive(false);
    }
    SceneEventJackPot();
    PlaySound("jackpotmode");
}

void GameManager::dropGameItem(const glm::vec3& pos, eCoinType cointype) {
    // Item types count from eCoinType::Start, which makes i the place in m_itembox as well as the
    // index the player is credited with later. Types outside the box are ignored.
    const int i = ToInt(cointype) - ToInt(eCoinType::Start);
    if (i < 0 || i >= static_cast<int>(m_itembox.size())) {
        return;
    }
    engine::GameObject* obj = CopyOf(m_itembox[static_cast<size_t>(i)], "item");
    DropGameItem* item = obj ? obj->GetComponent<DropGameItem>() : nullptr;
    if (!item) {
        return;
    }
    item->Birth(i, pos);
    PlaySound("dropitem");
}

void GameManager::DropCrystal() {
    engine::GameObject* obj = CopyOf(m_jewelobject, "crystal");
    DropGameItem* item = obj ? obj->GetComponent<DropGameItem>() : nullptr;
    if (!item) {
        return;
    }
    // The crystal uses the same script as the items; only jewelindex makes FallObject pay it as
    // cash.
    item->Birth(jewelindex, glm::vec3(0.0f, 5.0f, 2.0f));
    PlaySound("dropitem");
}

void GameManager::figureDrop(int monindex, bool bBoss) {
    engine::GameObject* obj = CopyOf(GetFigure(monindex), "figure");
    FigureMonster* figure = obj ? obj->GetComponent<FigureMonster>() : nullptr;
    if (!figure) {
        return;
    }
    figure->Birth(bBoss, monindex, glm::vec3(figuredrop_x, figuredrop_y, figuredrop_z));
    PlaySound("dropfigure");
}

// Credits the cash directly, with no object falling on the field, unlike DropCrystal.
void GameManager::GiftCrystal(int addcount) {
    if (m_spUserInfo) {
        m_spUserInfo->AddCash(addcount);
    }
    m_nUIIndicator |= kUICash;
}
