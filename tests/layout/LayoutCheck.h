#pragma once
// The layout check's fixture: every scene and each of its panels and windows, in every
// language and on every phone and tablet shape, measured with the fonts that draw the text. A
// visible label a player reads has a box and fits it whole at the largest size that fits, no
// control on screen leaves the safe area, no two controls of one panel overlap, and no label's
// box overlaps another label's box or a control of its panel (its own button aside). A failure
// names the widget, the language and the screen.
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
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "scenes/GameSceneFixture.h"

namespace layout_check {

using namespace engine;

struct ScreenCase {
    int w, h;
    glm::vec4 insets;  // left, top, right, bottom pixels
    std::string Name() const {
        std::string n = std::to_string(w) + "x" + std::to_string(h);
        return insets == glm::vec4(0.0f) ? n : n + " with a notch";
    }
};

inline const ScreenCase kScreens[] = {
    {540, 960, {}},   {540, 1170, {}},  {720, 1600, {}},
    {1080, 2400, {}}, {1536, 2048, {}}, {1080, 2400, {0, 110, 0, 70}},
};

inline const char* const kLanguages[] = {"en", "ko", "jp", "cn", "tw", "ru",
                                         "sp", "fr", "tr", "de", "id"};

struct Rect {
    glm::vec2 lo, hi;
    bool Overlaps(const Rect& o) const {
        const float e = 0.5f;  // touching edges are no overlap
        return lo.x < o.hi.x - e && o.lo.x < hi.x - e && lo.y < o.hi.y - e && o.lo.y < hi.y - e;
    }
};

// The panel a widget belongs to: the child of the panel manager it is under, or else the
// scene's top object it is under (the start-up scene's panels stand on their own).
inline std::string PanelOf(const std::string& path) {
    const std::string root = "/UICamera/PanelManager/";
    const size_t start = path.rfind(root, 0) == 0 ? root.size() : 1;
    const size_t end = path.find('/', start);
    return path.substr(0, end);
}

inline bool Under(const std::string& path, const std::string& ancestor) {
    return path.rfind(ancestor + "/", 0) == 0;
}

// The corners of a local rectangle on screen, in pixels, through the camera of obj's layer.
inline std::optional<Rect> Project(GameObject* obj, glm::vec2 lo, glm::vec2 hi) {
    Camera* cam = Camera::ForLayer(obj->Layer());
    if (!cam) {
        return std::nullopt;
    }
    Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, 0.0f);
        const glm::vec3 p = cam->WorldToScreenPoint(obj->GetTransform().TransformPoint(corner));
        r.lo = glm::min(r.lo, glm::vec2(p));
        r.hi = glm::max(r.hi, glm::vec2(p));
    }
    return r;
}

// A label's room (its box, or the text it shows) placed as the text is drawn: its left edge
// on the label's place for left-aligned text, its right edge for right-aligned, else centred;
// always centred up and down.
inline std::optional<Rect> LabelRect(GameObject* obj, const UILabel& label, glm::vec2 size) {
    float x0 = -size.x * 0.5f;
    if (label.Alignment() == TextAlignment::Left) {
        x0 = 0.0f;
    } else if (label.Alignment() == TextAlignment::Right) {
        x0 = -size.x;
    }
    return Project(obj, {x0, -size.y * 0.5f}, {x0 + size.x, size.y * 0.5f});
}

inline std::optional<Rect> SpriteRect(GameObject* obj) {
    auto* sprite = obj ? obj->GetComponent<UISprite>() : nullptr;
    if (!sprite) {
        return std::nullopt;
    }
    return Project(obj, -sprite->Size() * 0.5f, sprite->Size() * 0.5f);
}

inline bool Inside(const Rect& in, const Rect& out, float e = 1.0f) {
    return in.lo.x >= out.lo.x - e && in.lo.y >= out.lo.y - e && in.hi.x <= out.hi.x + e &&
           in.hi.y <= out.hi.y + e;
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

    void UseLanguage(int code, const char* scene = "SceneGame") {
        GlobalData::GetManager()->ChangeNationCode(static_cast<eNATIONCODE>(code));
        ASSERT_TRUE(SceneManager::Get().LoadSceneNow(scene));
        Frames(2);
    }
    static GameObject* Find(const std::string& path) {
        return SceneManager::Get().ActiveScene().FindByPath(path, true);
    }
    void UseScreen(const ScreenCase& s) {
        GetEngine().SetRenderer(std::make_unique<NullRenderer>(s.w, s.h));
        SafeArea::SetPlatformInsets(s.insets);
        Frames(1);
    }

    // The control's touch box on screen, in pixels.
    static std::optional<Rect> ScreenRect(GameObject* obj) {
        auto* box = obj->GetComponent<BoxCollider>();
        if (!box) {
            return std::nullopt;
        }
        const glm::vec2 c(box->Center());
        const glm::vec2 half(box->Size() * 0.5f);
        return Project(obj, c - half, c + half);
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
        std::vector<Placed> boxes;
        const auto onScreen = [&](const Rect& r) {
            return r.hi.x > 0 && r.hi.y > 0 && r.lo.x < screen.x && r.lo.y < screen.y;
        };
        SceneManager::Get().ForEachObject([&](GameObject* obj) {
            if (!obj->ActiveInHierarchy()) {
                return;
            }
            if (auto* label = obj->GetComponent<UILabel>(); label && label->Box().x <= 0.0f &&
                                                            !label->Text().empty() &&
                                                            Under(obj->Path(), panel)) {
                // A label on the panel under test that a player reads needs its room.
                if (const auto r = LabelRect(obj, *label, {1.0f, 1.0f}); r && onScreen(*r)) {
                    m_Faults.push_back(obj->Path() + ": \"" + label->Text() + "\" has no box" +
                                       where);
                }
            }
            if (auto* label = obj->GetComponent<UILabel>();
                label && label->Box().x > 0.0f && !label->ShownText().empty()) {
                if (const auto r = LabelRect(obj, *label, label->Box()); r && onScreen(*r)) {
                    boxes.push_back({obj->Path(), *r});
                }
                // The largest size that fits: a label the rule shrank (and did not wrap)
                // would not fit a little larger. Russian captions' 0.666 is only a floor.
                const float shown = label->ShownCharacterSize();
                if (shown < label->CharacterSize() * 0.99f &&
                    label->ShownMaxWidth() == label->MaxWidth() && label->FitsWhole()) {
                    const float wrap = label->MaxWidth() > 0.0f
                                           ? std::min(label->MaxWidth(), label->Box().x)
                                           : 0.0f;
                    const TextExtent bigger = MeasureText(label->ShownText(), shown * 1.05f, wrap);
                    if (bigger.width <= label->Box().x && bigger.height <= label->Box().y) {
                        m_Faults.push_back(obj->Path() + ": \"" + label->Text() +
                                           "\" is drawn smaller than its box needs" + where);
                    }
                }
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
        // A label's box keeps clear of the other labels' boxes and of every control but the
        // one it belongs to.
        for (size_t i = 0; i < boxes.size(); ++i) {
            const auto& a = boxes[i];
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const auto& b = boxes[j];
                if (PanelOf(a.path) == PanelOf(b.path) && a.rect.Overlaps(b.rect)) {
                    m_Faults.push_back(a.path + "'s box overlaps " + b.path + "'s" + where);
                }
            }
            for (const auto& c : controls) {
                if (!Under(a.path, c.path) && PanelOf(a.path) == PanelOf(c.path) &&
                    a.rect.Overlaps(c.rect)) {
                    m_Faults.push_back(a.path + "'s box overlaps " + c.path + where);
                }
            }
        }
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
    // `panel` under the panel manager, or a path of its own ("/SelectLang"); empty: the scene
    // shows no control at all.
    void AllScreens(const std::string& what, const std::string& panel, const std::string& lang) {
        const std::string path =
            panel.empty() || panel[0] == '/' ? panel : "/UICamera/PanelManager/" + panel;
        for (const ScreenCase& s : kScreens) {
            UseScreen(s);
            const int shown = Check(what, path, lang, s);
            if (panel.empty()) {
                continue;
            }
            EXPECT_GT(shown, 0) << what << " shows no control, language " << lang << ", "
                                << s.Name();
        }
        UseScreen({1080, 1920, {}});
    }
    void Report() {
        std::string report;
        for (const std::string& f : m_Faults) {
            report += f + "\n";
        }
        EXPECT_TRUE(m_Faults.empty()) << m_Faults.size() << " layout faults:\n" << report;
    }
    void TapAndSettle(const char* method, const std::string& lang) {
        ASSERT_TRUE(Tap(method)) << method << ", language " << lang;
        Frames(3, 0.2f);  // long frames: the windows finish their show and hide
    }

    TextRasterizer m_Fonts;
    std::vector<std::string> m_Faults;
};

}  // namespace layout_check
