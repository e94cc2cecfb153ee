// The puzzle's and the jackpot's results, and the boss against the top bar.
#include "layout/LayoutCheck.h"

#include "definitions/JewelDefine.h"
#include "field/BossMonster.h"
#include "puzzle/PuzzleHitScript.h"

using namespace layout_check;

namespace {

// The puzzle's result line sits on its backing and inside the safe area, whole, with the
// longest pair of results; the jackpot's banners and result fit their boxes; the boss, wherever it
// walks, keeps its head clear of the top bar.
TEST_F(LayoutCheck, PuzzleAndJackpotResultsAndTheBossKeepClearOfTheEdgesAndTheTopBar) {
    const std::string line = "/UICamera/PanelManager/PlayPanel/puzzlehit";
    const std::string top[] = {"/UICamera/PanelManager/PlayPanel/a_l_t/b_coin",
                               "/UICamera/PanelManager/PlayPanel/u_lvback",
                               "/UICamera/PanelManager/PlayPanel/a_r_t/b_cash"};
    for (int code = 0; code < static_cast<int>(std::size(kLanguages)); ++code) {
        const std::string lang = kLanguages[code];
        UseLanguage(code);
        auto* hit = Find(line)->GetComponent<PuzzleHitScript>();
        ASSERT_NE(hit, nullptr);
        // The longest coin result and the longest item result of this language.
        int coin = 0;
        int item = 0;
        const auto length = [](int k, int n) {
            return GlobalData::GetManager()->GetString(PuzzleHitScript::LabelOf(k, n)).size();
        };
        for (int k = 0; k < JewelDefine::DEF_JEWEL_MAX; ++k) {
            coin = length(k, 0) > length(coin, 0) ? k : coin;
            item = length(k, 9) > length(item, 9) ? k : item;
        }
        hit->AddHit(coin, 0);
        hit->AddHit(item, 9);
        Frames(3, 0.2f);  // shown, not yet gone
        GameObject* msg = Find(line + "/msg");
        GameObject* back = Find(line + "/back");
        ASSERT_TRUE(msg && back) << "the result line needs its text \"msg\" and backing \"back\"";
        auto* label = msg->GetComponent<UILabel>();
        for (const ScreenCase& s : kScreens) {
            UseScreen(s);
            const std::string where = " (language " + lang + ", " + s.Name() + ")";
            const glm::vec4 safe = SafeArea::Rect();
            const Rect safeRect{{safe.x, safe.y}, {safe.x + safe.z, safe.y + safe.w}};
            const auto text =
                LabelRect(msg, *label, {label->ShownExtent().width, label->ShownExtent().height});
            const auto backing = SpriteRect(back);
            ASSERT_TRUE(text && backing);
            if (!label->FitsWhole() || !Inside(*text, *backing)) {
                m_Faults.push_back("the result \"" + label->Text() + "\" leaves its backing" +
                                   where);
            }
            if (!Inside(*backing, safeRect)) {
                m_Faults.push_back("the result line leaves the safe area" + where);
            }
        }
        UseScreen({1080, 1920, {}});

        // The jackpot's banners and the roulette's result with its longest prize.
        const std::string pm = "/UICamera/PanelManager/";
        std::string prize;
        for (int slot = 0; slot < 18; ++slot) {
            const std::string& p =
                GlobalData::GetManager()->GetString(ToInt(eStrIndex::Lotte1) + slot);
            prize = p.size() > prize.size() ? p : prize;
        }
        Find(pm + "JackPanel/jackpottext1")
            ->GetComponent<UILabel>()
            ->SetText(GlobalData::GetManager()->GetString(eStrIndex::GetLotte));
        Find(pm + "JackPanel/jackpottext2")->GetComponent<UILabel>()->SetText(prize);
        for (const char* shown :
             {"JackPanel", "JackEvent/banner/evt_jackpot", "JackEvent/evt_rolle"}) {
            Find(pm + shown)->SetActive(true);
        }
        AllScreens("jackpot", "", lang);
    }

    GM().doBossFightStart();
    Frames(2);
    GameObject* boss = Find("/boss");
    ASSERT_NE(boss, nullptr) << "no boss came";
    GameObject* body = boss->FindChild("body");
    GameObject* crown = boss->FindChild("crown");
    ASSERT_TRUE(body && crown);
    Camera* cam = Camera::ForLayer(boss->Layer());
    ASSERT_NE(cam, nullptr);
    const glm::vec3 home = boss->GetTransform().LocalPosition();
    for (const ScreenCase& s : kScreens) {
        UseScreen(s);
        // Both ends of its walk and the middle.
        for (const float x : {-BossMonster::endx, 0.0f, BossMonster::endx}) {
            boss->GetTransform().SetLocalPosition({x, home.y, home.z});
            // The body's box and the crown on top of it (the crown is a unit tall).
            Rect head{glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (int i = 0; i < 9; ++i) {
                const glm::vec3 local = i < 8
                                            ? glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f,
                                                        i & 4 ? 0.5f : -0.5f)
                                            : glm::vec3(0.0f);
                const glm::vec3 world = i < 8 ? body->GetTransform().TransformPoint(local)
                                              : crown->GetTransform().TransformPoint({0, 1, 0});
                const glm::vec2 p(cam->WorldToScreenPoint(world));
                head.lo = glm::min(head.lo, p);
                head.hi = glm::max(head.hi, p);
            }
            for (const std::string& path : top) {
                const auto bar = SpriteRect(Find(path));
                ASSERT_TRUE(bar) << path;
                if (head.Overlaps(*bar)) {
                    m_Faults.push_back("the boss at x " + std::to_string(x) +
                                       " reaches pixel row " + std::to_string(head.hi.y) +
                                       ", under " + path + " from row " +
                                       std::to_string(bar->lo.y) + " (" + s.Name() + ")");
                }
            }
        }
    }
    boss->GetTransform().SetLocalPosition(home);
    UseScreen({1080, 1920, {}});
    Report();
}

}  // namespace
