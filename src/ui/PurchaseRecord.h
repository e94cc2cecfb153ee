#pragma once
// The balances a purchase touches (coins, crystals, owned items), taken before it, so a
// purchase the store refused to write can be taken back in the profile and in the store's
// memory. Main thread only.
#include <array>

#include "definitions/Enums.h"

class UserInfo;

class PurchaseRecord {
public:
    explicit PurchaseRecord(const UserInfo& user);
    // The profile and its stored values as they were when the record was taken.
    void Restore(UserInfo& user) const;

private:
    int m_coins = 0;
    int m_cash = 0;
    std::array<int, ToInt(eGameItem::Max)> m_items{};
};
