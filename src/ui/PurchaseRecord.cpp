/*
 * Copies the coins, cash and item counts out of the profile on construction; Restore writes that
 * copy back to the profile and sets the same values in the preference store, without committing.
 */
#include "ui/PurchaseRecord.h"

#include <string>

#include "platform/storage/PrefStore.h"
#include "profile/UserInfo.h"

PurchaseRecord::PurchaseRecord(const UserInfo& user)
    : m_coins(user.CoinNum), m_cash(user.Cash), m_items(user.m_item_itm) {}

void PurchaseRecord::Restore(UserInfo& user) const {
    engine::PrefStore& prefs = engine::PrefStore::Get();
    user.CoinNum = m_coins;
    user.Cash = m_cash;
    user.m_item_itm = m_items;
    // The same keys the buy operations write; unchanged ones leave nothing pending.
    prefs.SetInt("c", m_coins);
    prefs.SetInt("g", m_cash);
    // Item 3, for example, is stored under "i3".
    for (size_t i = 0; i < m_items.size(); ++i) {
        prefs.SetInt("i" + std::to_string(i), m_items[i]);
    }
}
