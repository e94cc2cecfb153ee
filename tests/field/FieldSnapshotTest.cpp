// The field snapshot on the game scene: the bytes a field writes, what each record rebuilds,
// more than 255 objects of a kind, and the recovery from a damaged "ct".
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "definitions/GameUtility.h"
#include "field/SnapshotFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "profile/FieldSnapshotFormat.h"

namespace {

// Each section of a snapshot is a one-byte count followed by its records: coins, then figures,
// then items. A coin or item record takes 25 bytes, one for its type or index and 24 for six
// floats of position and angles; a figure takes 26. Counts above 255 continue in an extension
// after the items.
class FieldSnapshot : public SnapshotFixture {
protected:
    static const engine::Material* ModelMaterial(engine::GameObject* obj) {
        auto* r = obj->GetComponentInChildren<engine::MeshRenderer>(true);
        // Returns the bare pointer, so tests compare materials by identity: equal means the very
        // same shared material, not one that looks alike.
        return r ? r->SharedMaterial().get() : nullptr;
    }
    static int Lines(const std::string& text) {
        // Counts line breaks, so a report that ends in a newline counts as one line.
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    // Coins, figures and items of every kind, some of them turned.
    void LayVariedField() {
        int n = 0;
        // One coin of each type, all at different places and angles, so records that were swapped
        // or misread would not compare equal. Coin 2, for example, lies at x = -1.1 and is turned
        // by 14, 66 and 90 degrees.
        for (int type = 0; type < ToInt(eCoinType::eCoinType_CoinMax); ++type, ++n) {
            DropCoinScript* coin = m_Gm->GetEmptyMedal();
            coin->DropStart({-2.0f + 0.45f * n, 0.4f, 0.5f}, static_cast<eCoinType>(type));
            coin->GetTransform().SetLocalEulerAngles({7.0f * n, 33.0f * n, 90.0f});
        }
        m_Gm->figureDrop(3, true);
        m_Gm->figureDrop(6, false);
        FiguresOnField().back()->GetTransform().SetLocalEulerAngles({0.0f, 123.4f, 5.0f});
        for (int i = 0; i < 8; ++i) {
            // Start + i runs through the eight game items, one of each. The crystal added below is
            // the ninth item on the field.
            m_Gm->dropGameItem({-2.5f + 0.7f * i, 1.0f, 3.0f},
                               static_cast<eCoinType>(ToInt(eCoinType::Start) + i));
        }
        m_Gm->DropCrystal();
        ItemsOnField().back()->GetTransform().SetLocalEulerAngles({45.0f, 0.0f, 300.0f});
    }
};

TEST_F(FieldSnapshot, ThreeCoinsAndAnItemAre103BytesOfRecords) {
    // Removes the coins of the initial table, which would otherwise be saved along with the three
    // placed here.
    ClearField();
    m_Gm->GetEmptyMedal()->DropStart({1.0f, 0.5f, 2.0f}, eCoinType::eCoinType_def);
    m_Gm->GetEmptyMedal()->DropStart({-2.0f, 0.25f, 3.5f}, eCoinType::eCoinType_big);
    m_Gm->GetEmptyMedal()->DropStart({0.0f, 1.0f, -1.5f}, eCoinType::eCoinType_Q);
    m_Gm->dropGameItem({0.5f, 1.25f, 2.0f}, eCoinType::Wall);
    // Sets the item to no rotation, because the expected ItemRecord is built without angles. In
    // glm the first value of the quaternion is w.
    ItemsOnField()[0]->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    std::vector<Bytes> coins;
    // The expected records follow the order in which the field lists its coins, so the test does
    // not depend on which coin was handed out first.
    for (DropCoinScript* c : CoinsOnField()) {
        coins.push_back(CoinRecord(ToInt(c->CoinType()), c->GetTransform().LocalPosition()));
    }
    ASSERT_EQ(coins.size(), 3u);
    const Bytes saved = SavedBytes();
    // One count byte and 3 * 25 bytes of coins make 76, the figure count makes 77, and the item
    // count with its 25 bytes makes 103.
    ASSERT_EQ(saved.size(), 103u);
    EXPECT_EQ(saved, Snapshot(coins, {}, {ItemRecord(1, {0.5f, 1.25f, 2.0f})}));
    EXPECT_EQ(saved[76], 0);  // F = 0, and the item count follows at once
    EXPECT_EQ(saved[77], 1);
    // The text is Base64 of exactly those bytes.
    EXPECT_EQ(Prefs().GetString("ct"), engine::Base64::Encode(saved));
}

TEST_F(FieldSnapshot, SavingAgainAndSavingARebuiltFieldGiveTheSameRecords) {
    LayVariedField();
    const Bytes first = SavedBytes();
    EXPECT_EQ(SavedBytes(), first);
    // The field was not cleared, so the 26 coins are the 16 of the initial table plus one of each
    // of the ten types. With 2 figures and 9 items the sum is 930 bytes.
    EXPECT_EQ(first.size(), 1 + 26 * 25 + 1 + 2 * 26 + 1 + 9 * 25u);

    RestartField();
    EXPECT_EQ(CoinsOnField().size(), 26u);
    EXPECT_EQ(FiguresOnField().size(), 2u);
    EXPECT_EQ(ItemsOnField().size(), 9u);
    // Comparing bytes is stricter than comparing counts: type, position, angles and order must all
    // come through the rebuild unchanged.
    EXPECT_EQ(SavedBytes(), first);
    // Loading never clears the key: a second start rebuilds the same field.
    RestartField();
    EXPECT_EQ(SavedBytes(), first);
}

TEST_F(FieldSnapshot, RecordsRebuildWhatTheyDescribe) {
    const glm::vec3 turned{10.0f, 90.0f, 0.0f};
    StoreSnapshot(Snapshot(
        {CoinRecord(ToInt(eCoinType::eCoinType_big), {1.5f, 0.2f, 2.5f}, turned),
         CoinRecord(ToInt(eCoinType::eCoinType_5coin), {-1.0f, 0.6f, 4.0f})},
        {FigureRecord(3, true, {0.0f, 0.5f, 3.0f}), FigureRecord(5, false, {1.0f, 0.5f, 1.0f})},
        {ItemRecord(104, {2.0f, 0.4f, 2.0f}), ItemRecord(0, {-2.0f, 0.4f, 2.0f}),
         ItemRecord(7, {-1.0f, 0.4f, 5.0f}, turned), ItemRecord(200, {0.0f, 0.4f, 5.0f})}));
    RestartField();

    const auto coins = CoinsOnField();
    ASSERT_EQ(coins.size(), 2u);
    // Coins are told apart by type, not by place in the list, so the order of rebuilding does not
    // matter here.
    for (DropCoinScript* c : coins) {
        EXPECT_TRUE(c->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(c->m_bInitCollision);  // restored coins land silently
        EXPECT_EQ(c->GetGameObject()->Name(), "neo");
        const glm::vec3 scale = c->GetTransform().LocalScale();
        if (c->CoinType() == eCoinType::eCoinType_big) {
            EXPECT_EQ(c->GetTransform().LocalPosition(), glm::vec3(1.5f, 0.2f, 2.5f));
            EXPECT_EQ(scale, glm::vec3(1.5f));
            const glm::quat want = engine::Transform::QuatFromEuler(turned);
            // A quaternion and its negative describe the same rotation, so the absolute dot
            // product is compared. A value of 1 means the same turn.
            EXPECT_NEAR(std::abs(glm::dot(c->GetTransform().LocalRotation(), want)), 1.0f, 1e-6f);
            EXPECT_EQ(ModelMaterial(c->GetGameObject()), m_Gm->GetCommonMaterial(8).get());
        } else {
            EXPECT_EQ(c->CoinType(), eCoinType::eCoinType_5coin);
            // A five-coin is five times as tall as a plain one, while the big coin is 1.5 times
            // larger in all directions.
            EXPECT_EQ(scale, glm::vec3(1.0f, 5.0f, 1.0f));
            EXPECT_EQ(ModelMaterial(c->GetGameObject()), m_Gm->GetCommonMaterial(7).get());
        }
    }

    const auto figures = FiguresOnField();
    ASSERT_EQ(figures.size(), 2u);
    for (FigureMonster* f : figures) {
        engine::GameObject* obj = f->GetGameObject();
        EXPECT_EQ(obj->Name(), "figure");
        EXPECT_FALSE(f->m_bInitCollision);  // no landing blast
        EXPECT_FALSE(f->IsEnabled());
        EXPECT_EQ(ModelMaterial(obj), ModelMaterial(m_Gm->GetFigure(f->Index())));
        engine::GameObject* hat = GameUtility::FindChildObject(obj, "hat", true);
        engine::GameObject* crown = obj->FindChild("crown");
        ASSERT_TRUE(hat && crown);
        // Figure 3 was stored with the boss flag and wears the crown; figure 5 was stored without
        // it and wears the hat. The loop goes by index, so either may come first.
        if (f->Index() == 3) {
            EXPECT_TRUE(f->Boss());
            EXPECT_FALSE(hat->ActiveSelf());
            EXPECT_TRUE(crown->ActiveSelf());
        } else {
            EXPECT_EQ(f->Index(), 5);
            EXPECT_FALSE(f->Boss());
            EXPECT_TRUE(hat->ActiveSelf());
            EXPECT_FALSE(crown->ActiveSelf());
        }
    }

    const auto items = ItemsOnField();
    ASSERT_EQ(items.size(), 4u);
    for (DropGameItem* item : items) {
        engine::GameObject* obj = item->GetGameObject();
        EXPECT_EQ(obj->Name(), "gitm");
        EXPECT_FALSE(item->m_bInitCollision);
        EXPECT_FALSE(item->IsEnabled());
        // 104 and above rebuild a crystal; 0 to 7 the item of that eGameItem value.
        engine::GameObject* source = item->Index >= GameManager::jewelindex
                                         ? m_Gm->m_jewelobject
                                         : m_Gm->m_itembox[static_cast<size_t>(item->Index)];
        EXPECT_EQ(ModelMaterial(obj), ModelMaterial(source)) << "index " << item->Index;
    }
    std::vector<int> indices;
    for (DropGameItem* item : items) {
        indices.push_back(item->Index);
    }
    // Sorted because the order of the items is not being tested. Index 200 must come back as 200,
    // although it is built from the same crystal as 104.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int>{0, 7, 104, 200}));
}

TEST_F(FieldSnapshot, ZeroBytesAfterTheLastRecordReadTheSame) {
    const Bytes plain =
        Snapshot({CoinRecord(0, {1.0f, 0.2f, 2.0f})}, {}, {ItemRecord(104, {0.0f, 0.5f, 3.0f})});
    Bytes padded = plain;
    // The real records take 53 bytes, so 203 zeros follow. Zeros at the end are accepted without a
    // report, unlike the nonzero stray byte in a later test.
    padded.resize(256, 0);  // as a stream's whole buffer carries them
    StoreSnapshot(padded);
    const std::string err = Stderr([&] { RestartField(); });
    EXPECT_EQ(err, "");
    EXPECT_EQ(CoinsOnField().size(), 1u);
    EXPECT_EQ(ItemsOnField().size(), 1u);
    // Saving again writes only the 53 real bytes; the padding is not carried along.
    EXPECT_EQ(SavedBytes(), plain);
}

TEST_F(FieldSnapshot, NoSnapshotOrAnEmptyOneBuildsNothing) {
    EXPECT_EQ(CoinsOnField().size(), 16u);  // no "ct": the initial coin table
    ClearField();
    EXPECT_FALSE(m_Gm->loadCoinTable());
    Prefs().SetString("ct", "");
    // A missing key and an empty text both return false, and neither adds anything to the cleared
    // field.
    EXPECT_FALSE(m_Gm->loadCoinTable());
    EXPECT_TRUE(CoinsOnField().empty());
    EXPECT_TRUE(ItemsOnField().empty());
}

TEST_F(FieldSnapshot, ADamagedSnapshotBuildsNothingAndIsReportedOnce) {
    const Bytes good =
        Snapshot({CoinRecord(0, {1.0f, 0.2f, 2.0f}), CoinRecord(6, {0, 0.2f, 3})},
                 {FigureRecord(2, false, {0.0f, 0.5f, 1.0f})}, {ItemRecord(3, {0.0f, 0.5f, 3.0f})});
    // These fail as Base64 text, before any record is read: characters outside the alphabet,
    // padding in the middle, or a length that does not fit groups of four.
    std::vector<std::string> texts = {"not base64!", "QUJD=A==", "QUJ", "@@@@"};
    // The full snapshot has 104 bytes, so this adds its beginnings of 1 to 103 bytes. It starts at
    // 1 because an empty text means no snapshot and is not damage.
    for (size_t n = 1; n < good.size(); ++n) {  // every way of ending early
        texts.push_back(engine::Base64::Encode(std::span(good).first(n)));
    }
    Bytes endless = good;  // an extension whose count promises four billion coins
    // No records follow the count, so the loader has to notice that the bytes are missing instead
    // of making room for that many coins.
    endless.insert(endless.end(), {'C', 'T', 'X', '1', 0xFF, 0xFF, 0xFF, 0xFF});
    texts.push_back(engine::Base64::Encode(endless));

    ClearField();
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Prefs().SetString("ct", text);
        // Starts as true, so the check below passes only if the call really returned false.
        bool loaded = true;
        const std::string err = Stderr([&] { loaded = m_Gm->loadCoinTable(); });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find("initial coin table"), std::string::npos) << err;
        // Nothing may be left from the readable part. A text cut off among the items still holds
        // complete coins, and those must not appear either.
        EXPECT_TRUE(CoinsOnField().empty());
        EXPECT_TRUE(FiguresOnField().empty());
        EXPECT_TRUE(ItemsOnField().empty());
    }
    // The game then starts from the initial table.
    Prefs().SetString("ct", texts.front());
    // The restart reports the damage again; the text is captured here only to keep it out of the
    // test output.
    Stderr([&] { RestartField(); });
    EXPECT_EQ(CoinsOnField().size(), 16u);
}

TEST_F(FieldSnapshot, RecordsThatDescribeNoObjectAreLeftOutAndReported) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Seven of these ten records have to go: four coins (type 10, a position that is not a number,
    // an infinite angle, a height of two million), figure 10, and items 8 and 103. Coin types and
    // figures run from 0 to 9, and items are 0 to 7 or from 104 up.
    Bytes bytes = Snapshot(
        {CoinRecord(0, {1.0f, 0.2f, 2.0f}), CoinRecord(10, {0.0f, 0.2f, 2.0f}),
         CoinRecord(1, {nan, 0.2f, 2.0f}), CoinRecord(2, {0.0f, 0.2f, 2.0f}, {0.0f, inf, 0.0f}),
         CoinRecord(3, {0.0f, 2e6f, 2.0f})},
        {FigureRecord(10, false, {0.0f, 0.5f, 1.0f}), FigureRecord(9, true, {0.0f, 0.5f, 1.0f})},
        {ItemRecord(8, {0.0f, 0.5f, 3.0f}), ItemRecord(103, {0.0f, 0.5f, 3.0f}),
         ItemRecord(5, {0.0f, 0.5f, 3.0f})});
    bytes.push_back(0x7A);  // and a stray byte after the last record
    StoreSnapshot(bytes);
    const std::string err = Stderr([&] { RestartField(); });
    // The left-out records and the stray byte share a single line, so one load gives one report.
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("7 records"), std::string::npos) << err;
    EXPECT_NE(err.find("unknown bytes"), std::string::npos) << err;
    ASSERT_EQ(CoinsOnField().size(), 1u);
    EXPECT_EQ(CoinsOnField()[0]->GetTransform().LocalPosition(), glm::vec3(1.0f, 0.2f, 2.0f));
    ASSERT_EQ(FiguresOnField().size(), 1u);
    EXPECT_EQ(FiguresOnField()[0]->Index(), 9);
    ASSERT_EQ(ItemsOnField().size(), 1u);
    EXPECT_EQ(ItemsOnField()[0]->Index, 5);
}

TEST_F(FieldSnapshot, MoreThan255OfAKindAreAllKept) {
    ClearField();
    // Rows of 20 coins from x = -3 to 2.7, stacked in 15 layers 0.25 apart. Coin 25, for example,
    // is the sixth in the second layer.
    for (int i = 0; i < 300; ++i) {
        m_Gm->GetEmptyMedal()->SetTable({-3.0f + 0.3f * (i % 20), 0.117f + 0.25f * (i / 20), 3});
    }
    // 256 is one more than a count byte can hold, so exactly one item has to go into the
    // extension.
    for (int i = 0; i < 256; ++i) {
        m_Gm->dropGameItem({-3.0f + 0.4f * (i % 16), 2.0f + 0.7f * (i / 16), 5.0f},
                           static_cast<eCoinType>(ToInt(eCoinType::Start) + i % 8));
    }
    m_Gm->figureDrop(1, false);
    const Bytes saved = SavedBytes();
    // The plain sections hold 255 of each kind and stay readable on their own.
    EXPECT_EQ(saved[0], 255);
    // The offsets follow from the sizes: figures begin at 6376, items at 6403 and the extension at
    // 12779.
    const size_t figures = 1 + 255 * 25;
    EXPECT_EQ(saved[figures], 1);
    const size_t items = figures + 1 + 26;
    EXPECT_EQ(saved[items], 255);
    const size_t extension = items + 1 + 255 * 25;
    EXPECT_EQ(Bytes(saved.begin() + extension, saved.begin() + extension + 4),
              (Bytes{'C', 'T', 'X', '1'}));
    // The extension is the four-byte tag and then a four-byte count for each kind with its
    // remaining records: 45 coins, no figures, 1 item. That brings the whole to 13945 bytes.
    EXPECT_EQ(saved.size(), extension + 4 + (4 + 45 * 25) + 4 + (4 + 25));

    RestartField();
    EXPECT_EQ(CoinsOnField().size(), 300u);
    EXPECT_EQ(ItemsOnField().size(), 256u);
    EXPECT_EQ(FiguresOnField().size(), 1u);
    // Equal bytes show that the objects from the extension come back in the same order behind the
    // first 255.
    EXPECT_EQ(SavedBytes(), saved);
}

// A snapshot far larger than any field is read in bounded memory: the first kMaxRecords of a
// kind are kept, the rest only counted; a coin outside the cabinet is left out.
TEST(FieldSnapshotCaps, AHugeSnapshotKeepsWhatTheFieldHolds) {
    using Format = FieldSnapshotFormat;
    using Bytes = std::vector<uint8_t>;
    // Far more coins than the cap. Only Scan is run on them, so no scene is needed and no object
    // is built.
    const size_t total = 300000;
    Bytes coin(25, 0);
    const float pose[6] = {1.0f, 0.2f, 2.0f, 0.0f, 0.0f, 0.0f};
    // Byte 0 stays 0 as the coin type, and the six floats of position and angles fill the other
    // 24.
    std::memcpy(coin.data() + 1, pose, sizeof pose);
    Bytes far = coin;
    const float outside = Format::kCabinetReach + 10.0f;
    // Overwrites just the first float, x, which puts this coin 10 beyond the reach while its other
    // values stay valid.
    std::memcpy(far.data() + 1, &outside, sizeof outside);
    Bytes bytes;
    bytes.reserve(total * 25 + 64);
    bytes.push_back(255);
    bytes.insert(bytes.end(), far.begin(), far.end());
    // Starts at 1 because the outside coin already fills the first of the 255 places.
    for (size_t i = 1; i < 255; ++i) {
        bytes.insert(bytes.end(), coin.begin(), coin.end());
    }
    // The two zeros are the figure and item counts of the plain sections; the extension tag
    // follows directly.
    bytes.insert(bytes.end(), {0, 0, 'C', 'T', 'X', '1'});
    const uint32_t more = total - 255;
    for (int b = 0; b < 4; ++b) {
        // Writes the count with its lowest byte first. The 299745 remaining coins become E1, 92,
        // 04, 00.
        bytes.push_back(static_cast<uint8_t>(more >> (8 * b)));
    }
    for (size_t i = 0; i < more; ++i) {
        bytes.insert(bytes.end(), coin.begin(), coin.end());
    }
    // Two four-byte counts of zero, for figures and items. Without them the extension would end
    // early.
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    std::string why;
    const auto layout = Format::Scan(bytes, why);
    ASSERT_TRUE(layout) << why;
    EXPECT_EQ(layout->records[Format::Coin].size(), Format::kMaxRecords[Format::Coin]);
    EXPECT_EQ(layout->dropped, 1u);
    // The outside coin is counted as dropped and takes no place under the cap. So 299999 good
    // coins remain, and those beyond the cap are only counted.
    EXPECT_EQ(layout->overCap, total - 1 - Format::kMaxRecords[Format::Coin]);
    EXPECT_FALSE(layout->strayBytes);
}

}  // namespace
