// TEMPORARY, until the field core's own definitions are merged: weak no-op bodies for the core
// methods the monsters and items call, so this branch links and its tests run. The core's
// real definitions replace them at link time; this file goes once they are in.
#include <algorithm>

#include "effects/EffectMoveAutoDelete.h"
#include "field/FigureMonster.h"
#include "field/GameManager.h"
#include "profile/UserInfo.h"

#define PENDING_CORE __attribute__((weak))

PENDING_CORE void GameManager::PlaySound(std::string_view) {}
PENDING_CORE engine::GameObject* GameManager::CreateEffect(int) {
    return nullptr;
}
PENDING_CORE EffectMoveAutoDelete* GameManager::PopEffect(int) {
    return nullptr;
}
PENDING_CORE void GameManager::pushNormalCoin(float x) {
    x = std::clamp(x, -dropend_x, dropend_x);
    const int next = (m_nc_e_idx + 1) % normalcoin_max;
    if (next == m_nc_s_idx || !m_nc_overflow.empty()) {
        m_nc_overflow.push_back(x);
        return;
    }
    m_nc_list[static_cast<size_t>(m_nc_e_idx)] = x;
    m_nc_e_idx = next;
}
PENDING_CORE int GameManager::NormalQueueCount() const {
    return (m_nc_e_idx - m_nc_s_idx + normalcoin_max) % normalcoin_max +
           static_cast<int>(m_nc_overflow.size());
}
PENDING_CORE void GameManager::figureDrop(int monindex, bool bBoss) {
    engine::GameObject* copy = engine::Instantiate(m_figarray[static_cast<size_t>(monindex)]);
    if (FigureMonster* fig = copy ? copy->GetComponent<FigureMonster>() : nullptr) {
        fig->Birth(bBoss, monindex, {figuredrop_x, figuredrop_y, figuredrop_z});
    }
}
PENDING_CORE void GameManager::addJackPotPoint(bool bFull) {
    if (m_spUserInfo && m_spUserInfo->AddJackPot(bFull) &&
        m_status == eGameManagerStatus::GamePlay && !m_bLevelUpIng) {
        m_bJackPotStart = true;
    }
    SetUIIndicator(kUIJackPot);
}
