// The effect pool, the pay-out pop-ups and the combo counter on the real game scene.
#include <gtest/gtest.h>

#include "definitions/GameDefine.h"
#include "effects/EffectCoinDrop.h"
#include "effects/EffectCoinDropText.h"
#include "effects/EffectItemDropText.h"
#include "effects/EffectManager.h"
#include "effects/EffectMonsterHitText.h"
#include "effects/EffectMoveAutoDelete.h"
#include "effects/SoundManager.h"
#include "field/DropGameItem.h"
#include "field/FieldFixture.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "puzzle/JewelUnit.h"

namespace {

class Effects : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        Frames(1);  // every script past its first frame, as in play
    }
    EffectManager& Pool() { return *m_Gm->m_effectmanager; }
    EffectCoinDrop& Popups() { return *m_Gm->m_eff_coindrop; }
    EffectMonsterHitText& Combo() { return *m_Gm->m_eff_monhittext; }
    static std::string Str(eStrIndex i, int offset = 0) {
        return GlobalData::Manager->GetString(ToInt(i) + offset);
    }
    static std::string Text(engine::Component* c) {
        return c->GetGameObject()->GetComponent<engine::UILabel>()->Text();
    }
    uint64_t Heard(const std::string& name) {
        return SoundManager::GetManager()->PlayRequests(name);
    }
    void Hits(int n) {
        for (int i = 0; i < n; ++i) {
            Combo().HitMonster(true);
        }
    }
};

TEST_F(Effects, TheFieldReachesRealEffects) {
    ASSERT_NE(m_Gm->m_effectmanager, nullptr);
    ASSERT_NE(m_Gm->m_eff_coindrop, nullptr);
    ASSERT_NE(m_Gm->m_eff_monhittext, nullptr);
    // The templates stay hidden.
    EXPECT_FALSE(Pool().GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(Pool().PopEffect(4), nullptr);
    EXPECT_EQ(Pool().CreateEffect(99), nullptr);
}

TEST_F(Effects, ThePoolReusesInListOrderOnceParticlesDieAndNeverGrowsPastItsSize) {
    EffectMoveAutoDelete* a = Pool().PopEffect(1);
    EffectMoveAutoDelete* b = Pool().PopEffect(1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    a->SetStart(true, 2.0f);
    b->SetStart(false, -2.0f);
    EXPECT_EQ(Pool().PoolCount(1), 2);
    RunFor(0.2f);
    // A rail mark travels with its monster; a boss mark stays.
    EXPECT_LT(a->GetTransform().LocalPosition().x, 2.0f - 0.3f);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().x, -2.0f);
    RunFor(1.5f);
    EXPECT_FALSE(a->m_bUsed);
    EXPECT_FALSE(b->m_bUsed);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Pool().PopEffect(1), a);
    a->SetStart(true, 0.0f);
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(a->ParticlesAlive());
    EXPECT_EQ(Pool().PopEffect(1), b);
    EXPECT_EQ(Pool().PopEffect(0)->ID, 0);

    // A burst far past the pool's size reuses the oldest marks.
    for (int i = 0; i < 40; ++i) {
        if (EffectMoveAutoDelete* e = Pool().PopEffect(1)) {
            e->SetStart(true, 0.0f);
        }
        Frames(1);
    }
    EXPECT_EQ(Pool().PoolCount(1), EffectManager::poolmax);
}

TEST_F(Effects, OneShotCopiesEndThemselvesAndTheJewelHitWaitsInactive) {
    engine::Handle<engine::GameObject> figure = Pool().CreateEffect(100);
    engine::Handle<engine::GameObject> item = Pool().CreateEffect(101);
    engine::GameObject* jewel = Pool().CreateEffect(103);
    ASSERT_TRUE(figure && item && jewel);
    EXPECT_TRUE(figure->ActiveInHierarchy());
    EXPECT_FALSE(jewel->ActiveSelf());
    RunFor(0.3f);
    EXPECT_TRUE(figure);
    RunFor(3.0f);
    EXPECT_FALSE(figure);
    EXPECT_FALSE(item);
    engine::Handle<engine::GameObject> kept = jewel;
    EXPECT_TRUE(kept);
    EXPECT_EQ(Pool().CreateEffect(102), nullptr);
}

TEST_F(Effects, EachPayoutShowsItsOwnPopup) {
    auto coin = [&](bool doubleCoin) {
        m_Gm->m_bDoubleCoin = doubleCoin;
        DropCoinScript* c = m_Gm->GetEmptyMedal();
        c->DropStart({3.0f, 0.117f, 7.5f}, eCoinType::eCoinType_def);
        m_Gm->FallObject(c->GetGameObject(), true);
    };
    coin(false);
    EffectCoinDropText* first = Popups().m_coindroptext[0];
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Text(first), Str(eStrIndex::AddCoin) + "1");
    EXPECT_EQ(first->m_text->GetColor(), first->initColor);
    // Field x 3 is panel x -31.5, kept inside -21.
    EXPECT_FLOAT_EQ(first->GetTransform().LocalPosition().x, -21.0f);
    EXPECT_TRUE(Popups().m_EffectBottom->ActiveSelf());
    coin(true);
    EffectCoinDropText* second = Popups().m_coindroptext[1];
    EXPECT_EQ(Text(second), Str(eStrIndex::AddCoin) + "2");
    EXPECT_EQ(second->m_text->GetColor(), EffectCoinDropText::doublecoincolor);
    coin(false);
    coin(false);  // the fourth within a second reuses the first
    EXPECT_EQ(Popups().m_coindroptextidx, 1);

    struct Case {
        const char* what;
        std::function<void()> drop;
        std::string text;
        glm::vec2 pixel;
    };
    const Case cases[] = {
        {"crystal", [&] { m_Gm->DropCrystal(); }, Str(eStrIndex::ButtonCrystal), {1405, 127}},
        {"item",
         [&] {
             m_Gm->dropGameItem({1.0f, 7.0f, 2.0f}, eCoinType::MultiShot);
         },
         Str(eStrIndex::ItemIce, ToInt(eGameItem::MultiShot)),
         {128.0f * ToInt(eGameItem::MultiShot), 255}},
        {"figure", [&] { m_Gm->figureDrop(8, false); }, Str(eStrIndex::FigureName1, 8), {0, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = Popups().m_itemdroptextidx;
        c.drop();
        const char* tag = std::string(c.what) == "figure" ? "t_fig" : "t_itm";
        engine::GameObject* obj = engine::SceneManager::Get().FindGameObjectsWithTag(tag).back();
        m_Gm->FallObject(obj, true);
        EffectItemDropText* text = Popups().m_objdroptext[static_cast<size_t>(slot)];
        EXPECT_TRUE(text->GetGameObject()->ActiveSelf());
        EXPECT_EQ(Text(text), c.text);
        EXPECT_EQ(text->m_pic->LowerLeftPixel(), c.pixel);
        EXPECT_EQ(text->m_bPic, std::string(c.what) == "figure");
        EXPECT_NE(Popups().m_itemdroptextidx, slot);
    }
    // The figure's picture rises with its text, then flies off and shrinks.
    EffectItemDropText* figure = Popups().m_objdroptext[0];
    RunFor(2.2f);
    EXPECT_EQ(figure->m_doframe, 1);
    EXPECT_LT(figure->childtm->LocalScale().x, 1.0f);
    RunFor(0.5f);
    EXPECT_FALSE(figure->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Popups().m_coindroptext[0]->GetGameObject()->ActiveSelf());
}

TEST_F(Effects, TheComboCountsShowsAndSoundsByItsLengthAndEndsWithAMiss) {
    Hits(2);
    EXPECT_FALSE(Combo().GetGameObject()->ActiveSelf());
    Hits(1);
    EXPECT_TRUE(Combo().GetGameObject()->ActiveSelf());
    EXPECT_EQ(Text(&Combo()), Str(eStrIndex::HitMon1));
    EXPECT_EQ(Heard("combo0"), 1u);
    Hits(6);
    EXPECT_EQ(Text(&Combo()), Str(eStrIndex::HitMonCount) + "9");
    EXPECT_EQ(Heard("combo6"), 1u);
    Hits(11);  // 20 hits: the sound stays at its last
    EXPECT_EQ(Heard("combo11"), 7u);
    EXPECT_EQ(Combo().m_maxcount, 20);
    Combo().HitMonster(false);
    EXPECT_EQ(Combo().m_hitcount, 0);
    EXPECT_EQ(engine::PrefStore::Get().GetInt("combo"), 20);
    RunFor(1.3f);
    EXPECT_FALSE(Combo().GetGameObject()->ActiveSelf());

    // Silent at low quality, shown all the same.
    const GameQuality quality = GameDefine::rtProgramQuality;
    GameDefine::rtProgramQuality = GameQuality::Low;
    Hits(3);
    GameDefine::rtProgramQuality = quality;
    EXPECT_EQ(Heard("combo0"), 1u);
    EXPECT_TRUE(Combo().GetGameObject()->ActiveSelf());
    // A shorter run leaves the best alone.
    Combo().HitMonster(false);
    EXPECT_EQ(engine::PrefStore::Get().GetInt("combo"), 20);
}

TEST_F(Effects, EachComboAchievementIsRewardedOnceForABestRun) {
    bool signedIn = false;
    Games().Authenticate([&](bool ok) { signedIn = ok; });
    Frames(2);
    ASSERT_TRUE(signedIn);
    const int cash = m_Profile->Cash;
    Combo().m_maxcount = 70;
    Hits(60);  // below the best: not reported
    Combo().HitMonster(false);
    Frames(2);
    EXPECT_EQ(Combo().aCombo50, 0);
    Hits(70);  // ties the best
    Combo().HitMonster(false);
    Frames(2);
    EXPECT_EQ(Combo().aCombo50, 1);
    EXPECT_EQ(Combo().aCombo100, 0);
    EXPECT_EQ(engine::PrefStore::Get().GetInt("Achieve3"), 1);
    EXPECT_EQ(m_Profile->Cash, cash + 5);
    Hits(100);
    Combo().HitMonster(false);
    Frames(2);
    EXPECT_EQ(Combo().aCombo100, 1);
    EXPECT_EQ(engine::PrefStore::Get().GetInt("Achieve4"), 1);
    EXPECT_EQ(m_Profile->Cash, cash + 15);
    // A late second answer pays nothing more.
    Combo().OnAchieveCombo50(true);
    Combo().OnAchieveCombo100(true);
    EXPECT_EQ(m_Profile->Cash, cash + 15);
}

}  // namespace

namespace {

TEST_F(Effects, DealtJewelsShowOnlyInsideThePuzzleFrame) {
    engine::GameObject* j0 =
        engine::SceneManager::Get().ActiveScene().FindByPath("/jewelmachine/j0", true);
    engine::GameObject* d0 =
        engine::SceneManager::Get().ActiveScene().FindByPath("/jewelmachine/d0", true);
    ASSERT_TRUE(j0 && d0);
    auto* unit = j0->GetComponent<JewelUnit>();
    auto* sprite = j0->GetComponent<engine::UISprite>();
    ASSERT_TRUE(unit && sprite);
    const glm::vec3 drop = d0->GetTransform().LocalPosition();
    engine::GameObject* frame =
        engine::SceneManager::Get().ActiveScene().FindByPath("/jewelmachine/frame", true);
    const float top = frame->GetTransform().LocalPosition().y +
                      frame->GetComponent<engine::UISprite>()->Size().y * 0.5f;
    const glm::vec3 home = unit->Position;
    // Dealt from its drop point above the frame: hidden until it slides in.
    unit->Start(drop, 1);
    EXPECT_FALSE(sprite->IsVisible());
    // Half across the frame's top edge: half shown.
    unit->Start(glm::vec3(home.x, top, 0.0f), 1);
    EXPECT_TRUE(sprite->IsVisible());
    EXPECT_NEAR(sprite->GetColor().a, 0.5f, 1e-3f);
    unit->Start(home, 1);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 1.0f);
    // Below the frame, where jewels leave at the end of a puzzle.
    unit->Start(glm::vec3(home.x, -drop.y, 0.0f), 1);
    EXPECT_FALSE(sprite->IsVisible());
}

}  // namespace
