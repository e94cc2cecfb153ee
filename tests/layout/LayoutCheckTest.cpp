// The layout check: the game scene and each of its panels, in every language and on every
// phone and tablet shape, measured with the fonts that draw the text. A visible label with a
// box fits it whole, no control on screen leaves the safe area, and no two controls of one
// panel overlap. A failure names the widget, the language and the screen.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "definitions/GlobalData.h"
#include "platform/gl/RealTextMeasure.h"
#include "platform/gl/TextRasterizer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UILabel.h"
#include "scenes/GameSceneFixture.h"

using namespace engine;

namespace {

struct ScreenCase {
    int w, h;
    glm::vec4 insets;  // left, top, right, bottom pixels
    std::string Name() const {
        std::string n = std::to_string(w) + "x" + std::to_string(h);
        return insets == glm::vec4(0.0f) ? n : n + " with a notch";
    }
};

const ScreenCase kScreens[] = {
    {540, 960, {}},   {540, 1170, {}},  {720, 1600, {}},
    {1080, 2400, {}}, {1536, 2048, {}}, {1080, 2400, {0, 110, 0, 70}},
};

const char* const kLanguages[] = {"en", "ko", "jp", "cn", "tw", "ru", "sp", "fr", "tr", "de", "id"};

struct Rect {
    glm::vec2 lo, hi;
    bool Overlaps(const Rect& o) const {
        const float e = 0.5f;  // touching edges are no overlap
        return lo.x < o.hi.x - e && o.lo.x < hi.x - e && lo.y < o.hi.y - e && o.lo.y < hi.y - e;
    }
};

// The panel a widget belongs to: the child of the panel manager it is under.
std::string PanelOf(const std::string& path) {
    const std::string root = "/UICamera/PanelManager/";
    if (path.rfind(root, 0) != 0) {
        return path;
    }
    const size_t end = path.find('/', root.size());
    return path.substr(0, end);
}

class LayoutCheck : public GameSceneFixture {
protected:
    void SetUp() override {
        InstallRealTextMeasure(m_Fonts);
        GameSceneFixture::SetUp();
    }
    void TearDown() override {
        SafeArea::SetPlatformInsets(glm::vec4(0.0f));
        GameSceneFixture::TearDown();
        RemoveRealTextMeasure();
    }

    void UseLanguage(int code) {
        GlobalData::GetManager()->ChangeNationCode(static_cast<eNATIONCODE>(code));
        ASSERT_TRUE(SceneManager::Get().LoadSceneNow("SceneGame"));
        Frames(2);
    }
    void UseScreen(const ScreenCase& s) {
        GetEngine().SetRenderer(std::make_unique<NullRenderer>(s.w, s.h));
        SafeArea::SetPlatformInsets(s.insets);
        Frames(1);
    }

    // The control's touch box on screen, in pixels.
    static std::optional<Rect> ScreenRect(GameObject* obj) {
        Camera* cam = Camera::ForLayer(obj->Layer());
        auto* box = obj->GetComponent<BoxCollider>();
        if (!cam || !box) {
            return std::nullopt;
        }
        Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        const glm::vec3 half = box->Size() * 0.5f;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 corner =
                box->Center() + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, 0);
            const glm::vec3 p = cam->WorldToScreenPoint(obj->GetTransform().TransformPoint(corner));
            r.lo = glm::min(r.lo, glm::vec2(p));
            r.hi = glm::max(r.hi, glm::vec2(p));
        }
        return r;
    }

    // Checks what is on screen now; adds one line per fault. Gives the number of controls on
    // screen under `panel`.
    int Check(const std::string& what, const std::string& panel, const std::string& lang,
              const ScreenCase& s) {
        const glm::vec2 screen(static_cast<float>(s.w), static_cast<float>(s.h));
        const glm::vec4 safe = SafeArea::Rect();
        const std::string where = " (" + what + ", language " + lang + ", " + s.Name() + ")";
        struct Placed {
            std::string path;
            Rect rect;
        };
        std::vector<Placed> controls;
        SceneManager::Get().ForEachObject([&](GameObject* obj) {
            if (!obj->ActiveInHierarchy()) {
                return;
            }
            if (auto* label = obj->GetComponent<UILabel>();
                label && label->Box().x > 0.0f && !label->ShownText().empty()) {
                const TextExtent& e = label->ShownExtent();
                if (!label->FitsWhole() || e.width > label->Box().x * 1.01f ||
                    e.height > label->Box().y * 1.01f) {
                    m_Faults.push_back(obj->Path() + ": \"" + label->Text() +
                                       "\" does not fit its " + std::to_string(label->Box().x) +
                                       " x " + std::to_string(label->Box().y) + " box" + where);
                }
            }
            auto* control = obj->GetComponent<UIControl>();
            if (!control || !control->IsInteractable()) {
                return;
            }
            const auto r = ScreenRect(obj);
            if (!r) {
                return;
            }
            const bool offScreen =
                r->hi.x <= 0 || r->hi.y <= 0 || r->lo.x >= screen.x || r->lo.y >= screen.y;
            const glm::vec2 size = r->hi - r->lo;
            const bool backdrop = size.x >= screen.x * 0.9f && size.y >= screen.y * 0.9f;
            if (offScreen || backdrop) {
                return;  // a hidden panel parked off screen, or a dimming backdrop
            }
            const float e = 1.0f;
            if (r->lo.x < safe.x - e || r->lo.y < safe.y - e || r->hi.x > safe.x + safe.z + e ||
                r->hi.y > safe.y + safe.w + e) {
                m_Faults.push_back(obj->Path() + " leaves the safe area" + where);
            }
            controls.push_back({obj->Path(), *r});
        });
        for (size_t i = 0; i < controls.size(); ++i) {
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const auto& a = controls[i];
                const auto& b = controls[j];
                const bool nested =
                    b.path.rfind(a.path + "/", 0) == 0 || a.path.rfind(b.path + "/", 0) == 0;
                if (!nested && PanelOf(a.path) == PanelOf(b.path) && a.rect.Overlaps(b.rect)) {
                    m_Faults.push_back(a.path + " overlaps " + b.path + where);
                }
            }
        }
        return static_cast<int>(std::count_if(controls.begin(), controls.end(), [&](const auto& c) {
            return PanelOf(c.path) == panel;
        }));
    }

    // The panel (a child of the panel manager) must show controls on every screen, or the
    // check would pass over a window that never opened.
    void AllScreens(const std::string& what, const std::string& panel, const std::string& lang) {
        for (const ScreenCase& s : kScreens) {
            UseScreen(s);
            EXPECT_GT(Check(what, "/UICamera/PanelManager/" + panel, lang, s), 0)
                << what << " shows no control, language " << lang << ", " << s.Name();
        }
        UseScreen({1080, 1920, {}});
    }

    TextRasterizer m_Fonts;
    std::vector<std::string> m_Faults;
};

TEST_F(LayoutCheck, EveryPanelFitsEveryScreenInEveryLanguage) {
    ASSERT_GT(m_Fonts.LineHeight(32), 0) << "the layout check needs the game's fonts";
    for (int code = 0; code < static_cast<int>(std::size(kLanguages)); ++code) {
        const std::string lang = kLanguages[code];
        UseLanguage(code);
        AllScreens("play screen", "PlayPanel", lang);

        // The message window with the longest question it asks.
        Window().MsgOKCancel(nullptr, "", "", eStrIndex::MsgPurchaseNotSaved);
        Frames(3, 0.2f);  // long frames: the windows finish their show and hide
        AllScreens("message window", "MsgPanel", lang);
        Window().OnButtonCancel();
        Frames(3, 0.2f);  // long frames: the windows finish their show and hide

        for (const char* open : {"OnShopOpenItem", "OnMenuOpen"}) {
            ASSERT_TRUE(Tap(open)) << open << ", language " << lang;
            Frames(3, 0.2f);  // long frames: the windows finish their show and hide
            const bool menu = open == std::string("OnMenuOpen");
            AllScreens(menu ? "menu" : "shop", menu ? "MenuPanel" : "ShopPanel", lang);
            Back();
            Frames(3, 0.2f);  // long frames: the windows finish their show and hide
        }
    }
    // The title screen's buttons, in every language.
    for (int code = 0; code < static_cast<int>(std::size(kLanguages)); ++code) {
        GlobalData::GetManager()->ChangeNationCode(static_cast<eNATIONCODE>(code));
        ASSERT_TRUE(SceneManager::Get().LoadSceneNow("SceneTitle"));
        Frames(3, 0.2f);
        AllScreens("title", "buttonlist", kLanguages[code]);
    }
    std::string report;
    for (const std::string& f : m_Faults) {
        report += f + "\n";
    }
    EXPECT_TRUE(m_Faults.empty()) << m_Faults.size() << " layout faults:\n" << report;
}

}  // namespace
