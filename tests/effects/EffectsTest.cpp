// The effect pool, the pay-out pop-ups and the combo counter on the real game scene.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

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
#include "platform/ui/SpriteClip.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"
#include "puzzle/JewelUnit.h"

namespace {

// Plays effects in the live field scene and checks what they show and sound: pooled hit marks,
// one-shot copies, pay-out texts, the combo label and sprites clipped by the puzzle frame. Pool,
// Popups and Combo reach the effect objects through the field's game manager, and the tests
// trigger them directly or by letting a dropped object fall. Results are read from labels, active
// flags, sound request counts and stored preferences, often after some game time because effects
// end by themselves.
class Effects : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        Frames(1);  // every script past its first frame, as in play
    }
    EffectManager& Pool() { return *m_Gm->m_effectmanager; }
    EffectCoinDrop& Popups() { return *m_Gm->m_eff_coindrop; }
    EffectMonsterHitText& Combo() { return *m_Gm->m_eff_monhittext; }
    // Related strings lie next to each other in the table, so an item's or figure's name is the
    // family's first index plus its number.
    static std::string Str(eStrIndex i, int offset = 0) {
        return GlobalData::Manager->GetString(ToInt(i) + offset);
    }
    static std::string Text(engine::Component* c) {
        return c->GetGameObject()->GetComponent<engine::UILabel>()->Text();
    }
    // A running total of play requests for this name, so a check after several actions has to
    // count the earlier ones too.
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
    // Both have been running for 1.7 s by the end of this, long enough for their particles to die;
    // the marks are then unused and hidden.
    RunFor(1.5f);
    EXPECT_FALSE(a->m_bUsed);
    EXPECT_FALSE(b->m_bUsed);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    // Freed marks are handed out again from the front of the list, so a comes back before b.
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
    // Held by handle because this object and the next one destroy themselves, and a handle turns
    // false when its object is gone. A raw pointer could not be tested for that.
    engine::Handle<engine::GameObject> figure = Pool().CreateEffect(100);
    engine::Handle<engine::GameObject> item = Pool().CreateEffect(101);
    engine::GameObject* jewel = Pool().CreateEffect(103);
    ASSERT_TRUE(figure && item && jewel);
    EXPECT_TRUE(figure->ActiveInHierarchy());
    // This copy is handed over inactive, and it is still there after 3.3 s although the other two
    // have ended.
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
        // Has to be set before the coin falls, since it decides whether the pop-up reads 1 or 2
        // and which colour it gets.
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
    // The index names the slot used next: the four coins took slots 0, 1, 2 and then 0 again,
    // which leaves 1.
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
             // Item pictures stand 128 pixels apart in a row, so both the name and the picture
             // expected below follow from the item's number.
             m_Gm->dropGameItem({1.0f, 7.0f, 2.0f}, eCoinType::MultiShot);
         },
         Str(eStrIndex::ItemIce, ToInt(eGameItem::MultiShot)),
         {128.0f * ToInt(eGameItem::MultiShot), 255}},
        {"figure", [&] { m_Gm->figureDrop(8, false); }, Str(eStrIndex::FigureName1, 8), {0, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the object falls, because the fall moves the index on to the next slot.
        const int slot = Popups().m_itemdroptextidx;
        c.drop();
        const char* tag = std::string(c.what) == "figure" ? "t_fig" : "t_itm";
        // Takes the last object with the tag as the one just dropped, so earlier drops of the same
        // kind must stand before it.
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

// Nothing shows until the third hit. The sound number is the hit count minus 3 and stops at 11:
// the third hit plays combo0, the ninth combo6, and hits 14 to 20 all play combo11, which makes 7
// requests. A miss sets the count back to 0 and leaves the best run stored under "combo".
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
    // Quality is a global setting, so the old value is put back before the checks.
    GameDefine::rtProgramQuality = GameQuality::Low;
    Hits(3);
    GameDefine::rtProgramQuality = quality;
    EXPECT_EQ(Heard("combo0"), 1u);
    EXPECT_TRUE(Combo().GetGameObject()->ActiveSelf());
    // A shorter run leaves the best alone.
    Combo().HitMonster(false);
    EXPECT_EQ(engine::PrefStore::Get().GetInt("combo"), 20);
}

// A run is reported when a miss ends it, provided it reaches or beats the best. With the best at
// 70, a run of 60 is above 50 and still earns nothing, while 70 ties and pays 5. The run of 100
// then pays 10 more, 15 in total, and the first reward is not paid again.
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

// The unit quad of a sprite in world space, moved by `offset` (a panel's slide, world units).
glm::mat4 QuadOf(const engine::GameObject* obj, const glm::vec3& offset = glm::vec3(0.0f)) {
    const auto* sprite = obj->GetComponent<engine::UISprite>();
    // Read from right to left: the unit quad is scaled to the sprite's size, placed by its
    // transform, then moved. The offset comes last so that the object's own rotation or scale
    // can't alter it.
    return glm::translate(glm::mat4(1.0f), offset) * obj->GetTransform().LocalToWorld() *
           glm::scale(glm::mat4(1.0f), glm::vec3(sprite->Size(), 1.0f));
}

// Shown height (or width) of a sprite's part inside its clip frame, as a share of the whole.
float ShownShare(const engine::GameObject* obj, bool width,
                 const glm::vec3& offset = glm::vec3(0.0f)) {
    const engine::GameObject* frame = obj->GetComponent<engine::UISprite>()->ClipFrame();
    if (!frame) {
        // A value outside 0 to 1, so a sprite without a clip frame fails the share checks instead
        // of passing as hidden.
        return -1.0f;
    }
    // The result is empty if nothing overlaps. Otherwise z - x is the visible width and w - y the
    // visible height, as fractions of the quad.
    const auto part = engine::ClipQuadToFrame(QuadOf(obj, offset), QuadOf(frame));
    return !part ? 0.0f : width ? part->z - part->x : part->w - part->y;
}

TEST_F(Effects, DealtJewelsAndTheDoorShowOnlyInsideThePuzzleFrame) {
    auto& scene = engine::SceneManager::Get().ActiveScene();
    engine::GameObject* j0 = scene.FindByPath("/jewelmachine/j0", true);
    engine::GameObject* d0 = scene.FindByPath("/jewelmachine/d0", true);
    engine::GameObject* frame = scene.FindByPath("/jewelmachine/frame", true);
    ASSERT_TRUE(j0 && d0 && frame);
    auto* unit = j0->GetComponent<JewelUnit>();
    ASSERT_NE(unit, nullptr);
    // A jewel is centred on its position, so with its centre on this edge half of it is inside the
    // frame.
    const float top = frame->GetTransform().LocalPosition().y +
                      frame->GetComponent<engine::UISprite>()->Size().y * 0.5f;
    const glm::vec3 home = unit->Position;
    const float dropY = d0->GetTransform().LocalPosition().y;
    const struct {
        const char* where;
        glm::vec3 at;
        float share;
    } jewels[] = {
        {"at its drop point above the frame", glm::vec3(home.x, dropY, 0.0f), 0.0f},
        {"half across the frame's top edge", glm::vec3(home.x, top, 0.0f), 0.5f},
        {"in its cell", home, 1.0f},
        {"below the frame, where jewels leave", glm::vec3(home.x, -dropY, 0.0f), 0.0f},
    };
    for (const auto& c : jewels) {
        unit->Start(c.at, 1);
        EXPECT_NEAR(ShownShare(j0, false), c.share, 1e-3f) << c.where;
    }

    // The door starts closed over the board and rests open, slid off to the right: on a wide
    // screen its open place lies in view, so all of it and its decorations are clipped.
    engine::GameObject* door = scene.FindByPath("/door", true);
    ASSERT_NE(door, nullptr);
    auto* panel = door->GetComponent<engine::UIPanel>();
    ASSERT_NE(panel, nullptr);
    // The door's transform already stands at its open place, and the panel's offset draws it
    // closed. The same parts can therefore be measured closed with this offset and open without
    // it.
    const glm::vec3 closed = panel->VisualOffset();
    ASSERT_NE(closed, glm::vec3(0.0f));
    std::vector<engine::GameObject*> parts{door};
    for (const char* child : {"stripe", "knob", "sign0", "sign1", "sign2"}) {
        parts.push_back(door->FindChild(child));
        ASSERT_NE(parts.back(), nullptr) << child;
    }
    for (engine::GameObject* part : parts) {
        EXPECT_EQ(part->GetComponent<engine::UISprite>()->ClipFrame(), frame) << part->Name();
        EXPECT_NEAR(ShownShare(part, true, closed), 1.0f, 1e-3f) << part->Name() << " closed";
        EXPECT_EQ(ShownShare(part, true), 0.0f) << part->Name() << " open";
    }
    // Half way open: the part still over the board shows, the part past the frame's edge not.
    const float half = ShownShare(door, true, closed * 0.5f);
    // The bounds are loose because half the slide need not leave exactly half of the door over the
    // board.
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.6f);
}

}  // namespace
