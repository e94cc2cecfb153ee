// The jewel puzzle's and the jackpot's content: the board the machine deals onto, the sheet of
// nine jewels told apart by shape and colour, the door and the result line, the roulette whose
// sectors face the pointer in slot order, the result panel and the curtains.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/SceneFileFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"
#include "puzzle/JewelUnit.h"
#include "puzzle/PuzzleHitScript.h"

using engine::GameObject;

namespace {

// Checks the built puzzle, roulette and curtain objects by reading their components and measuring
// where they stand. Each test runs on a scene of its own from the fixture, so a test may turn the
// wheel or move a curtain and leave it there. The jewel sheet test follows the sprite's texture
// name to a decoded picture and compares the tiles in pairs. The roulette and curtain tests set
// local transforms first and then measure world or screen positions.
constexpr int kKinds = 9;
constexpr int kPerRow = 4;

using PuzzleJackpotContent = SceneFileFixture;

// Offsets from the parent, so the board checks do not depend on where the machine itself stands.
glm::vec3 LocalPos(GameObject* g) {
    return g->GetTransform().LocalPosition();
}

TEST_F(PuzzleJackpotContent, TheBoardHasFourDropPointsAboveAndSixteenJewelsInColumns) {
    GameObject* root = Find("/jewelmachine");
    ASSERT_NE(root, nullptr);
    std::vector<GameObject*> drops, jewels;
    // Numbered includes both ends, so this gives d0 to d3. The assertion stops at the first
    // missing one, and the indexing below never meets a null.
    for (const std::string& name : Numbered("d", 0, 3)) {
        drops.push_back(root->FindChild(name));
        ASSERT_NE(drops.back(), nullptr) << "drop point " << name;
    }
    for (const std::string& name : Numbered("j", 0, 15)) {
        jewels.push_back(root->FindChild(name));
        ASSERT_NE(jewels.back(), nullptr) << "jewel " << name;
    }
    // Both start at the opposite extreme, so the first jewel replaces them whatever its height,
    // negative ones included.
    float top = -std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    for (int i = 0; i < 16; ++i) {
        const glm::vec3 p = LocalPos(jewels[i]);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
        // Jewel i falls straight down its column i % 4 and shares its row i / 4.
        EXPECT_FLOAT_EQ(p.x, LocalPos(drops[i % 4]).x) << "j" << i;
        // i / 4 * 4 rounds down to the first jewel of the row: j6 is compared with j4 for its
        // height and, as 6 % 4 is 2, with d2 for its column.
        EXPECT_FLOAT_EQ(p.y, LocalPos(jewels[i / 4 * 4]).y) << "j" << i;
        // Jewels are drawn 2 x 2 at rest: neighbours must not overlap.
        if (i % 4 > 0) {
            // The first column is left out because its predecessor ends the previous row: j4
            // follows j3 but is not beside it.
            EXPECT_GE(std::abs(p.x - LocalPos(jewels[i - 1]).x), 2.0f) << "j" << i;
        }
        if (i >= 4) {
            EXPECT_GE(std::abs(p.y - LocalPos(jewels[i - 4]).y), 2.0f) << "j" << i;
        }
        auto* sprite = jewels[i]->GetComponent<engine::UISprite>();
        ASSERT_NE(sprite, nullptr) << "j" << i;
        EXPECT_FALSE(sprite->IsVisible()) << "j" << i << " shows before the first deal";
        // All sixteen share j0's texture, which lets the sheet test below read j0 alone.
        EXPECT_EQ(TextFields(*sprite).Get("texture"),
                  TextFields(*jewels[0]->GetComponent<engine::UISprite>()).Get("texture"));
        // The machine adds the jewel script itself.
        EXPECT_EQ(jewels[i]->GetComponent<JewelUnit>(), nullptr) << "j" << i;
    }
    // Jewels drop in from above the board and out below it, at the drop point's height
    // mirrored.
    for (GameObject* d : drops) {
        // A jewel 2 high reaches 1 above its centre, so the drop point must clear the top row's
        // upper edge. With top at 3, a drop point at 5 passes; its mirror, -5, then needs the
        // bottom row to lie above -4.
        EXPECT_GT(LocalPos(d).y, top + 1.0f) << d->Name();
        EXPECT_LT(-LocalPos(d).y, bottom - 1.0f) << d->Name();
    }
}

// Pixels of one picture, RGBA, row by row from the top.
struct Picture {
    // A width of 0 means that no picture was loaded; rgba is then empty and At must not be called.
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const {
        // Four bytes a pixel: in a picture 256 wide, pixel (3, 2) starts at byte (2 * 256 + 3) * 4
        // = 2060. There is no range check here, so callers keep x and y inside the picture.
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
};

// A file that is not found and one that does not decode both come back as a picture of size 0, so
// the caller needs to test only the width.
Picture LoadPicture(const std::string& texturePath) {
    Picture p;
    const auto bytes = engine::Resources::LoadBytes("textures/" + texturePath + ".png");
    if (!bytes) {
        return p;
    }
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why alpha can be read at byte 3
    // of a pixel. The file's own channel count goes into channels and is not needed.
    unsigned char* data =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                              static_cast<int>(bytes->size()), &p.width, &p.height, &channels, 4);
    if (data) {
        // The pixels are copied because the decoder's buffer has to be released with
        // stbi_image_free; the picture then owns its bytes.
        p.rgba.assign(data,
                      data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
        stbi_image_free(data);
    } else {
        // Cleared in case the decoder filled in the sizes before it failed, so that a width of 0
        // still means no picture.
        p.width = p.height = 0;
    }
    return p;
}

// Cuts the sheet into tiles as large as j0's sprite, takes an outline and a mean colour from each,
// and compares all 9 * 8 / 2 = 36 pairs.
TEST_F(PuzzleJackpotContent, TheJewelSheetHoldsNineJewelsOfDistinctShapeAndColour) {
    auto* sprite = Find("/jewelmachine/j0")->GetComponent<engine::UISprite>();
    ASSERT_NE(sprite, nullptr);
    const auto texture = TextFields(*sprite).Get("texture");
    // TextFields leaves out empty values, so an unset texture gives a size of 0 and ends the test
    // before texture[0] is read.
    ASSERT_EQ(texture.size(), 1u);
    const Picture sheet = LoadPicture(texture[0]);
    ASSERT_GT(sheet.width, 0) << texture[0] << " does not load";
    const glm::vec2 tile = sprite->PixelDimensions();
    const int tw = static_cast<int>(tile.x), th = static_cast<int>(tile.y);
    ASSERT_GT(tw, 0);
    EXPECT_EQ(sheet.width, kPerRow * tw) << "four jewels a row";
    // Rounded up to whole rows: (9 + 4 - 1) / 4 = 3. This must hold before the loops below, which
    // read pixels as far down as the third row.
    ASSERT_GE(sheet.height, (kKinds + kPerRow - 1) / kPerRow * th);

    // A jewel's outline fitted to a square grid, so that size alone does not make a shape,
    // and its mean colour.
    constexpr int kGrid = 32;
    struct Look {
        std::vector<bool> shape;
        glm::vec3 colour{0.0f};
    };
    std::vector<Look> looks(kKinds);
    for (int k = 0; k < kKinds; ++k) {
        // The tile's top left corner in the sheet: jewel 6 lies in column 2 of row 1, at (2 * tw,
        // th).
        const int ox = k % kPerRow * tw, oy = k / kPerRow * th;
        auto opaque = [&](int x, int y) { return sheet.At(ox + x, oy + y)[3] > 127; };
        Look& look = looks[static_cast<size_t>(k)];
        // The bounding box starts inside out, so the first opaque pixel sets all four edges.
        int count = 0, x0 = tw, x1 = -1, y0 = th, y1 = -1;
        for (int y = 0; y < th; ++y) {
            for (int x = 0; x < tw; ++x) {
                if (opaque(x, y)) {
                    ++count;
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                    const unsigned char* px = sheet.At(ox + x, oy + y);
                    // Only opaque pixels are summed, so the transparent surround does not shift
                    // the mean colour.
                    look.colour += glm::vec3(px[0], px[1], px[2]) / 255.0f;
                }
            }
        }
        // Must come before the division by count and the use of the box: an empty tile would
        // divide by zero and leave the box inside out. A tile of 64 x 64 needs more than 512
        // opaque pixels.
        ASSERT_GT(count, tw * th / 8) << "jewel " << k << " is nearly empty";
        look.colour /= static_cast<float>(count);
        for (int gy = 0; gy < kGrid; ++gy) {
            for (int gx = 0; gx < kGrid; ++gx) {
                // Samples the middle of each grid cell, multiplying before dividing to keep
                // precision. For a box from 10 to 74, gx 0 reads column 10 + 64 * 1 / 64 = 11 and
                // gx 31 reads 73, so samples stay inside the box.
                const int x = x0 + (x1 - x0) * (2 * gx + 1) / (2 * kGrid);
                const int y = y0 + (y1 - y0) * (2 * gy + 1) / (2 * kGrid);
                look.shape.push_back(opaque(x, y));
            }
        }
    }
    for (int a = 0; a < kKinds; ++a) {
        for (int b = a + 1; b < kKinds; ++b) {
            const Look& la = looks[static_cast<size_t>(a)];
            const Look& lb = looks[static_cast<size_t>(b)];
            int differ = 0;
            for (size_t i = 0; i < la.shape.size(); ++i) {
                differ += la.shape[i] != lb.shape[i];
            }
            // 32 * 32 / 25 is 40 in whole numbers, so two outlines must disagree in at least 40 of
            // the 1024 cells.
            EXPECT_GE(differ, kGrid * kGrid / 25)
                << "jewels " << a << " and " << b << " share a shape";
            // The distance is taken over red, green and blue in 0..1. Two colours that differ in
            // one channel alone need 39 of 255 steps, since 39 / 255 is about 0.153.
            EXPECT_GE(glm::length(la.colour - lb.colour), 0.15f)
                << "jewels " << a << " and " << b << " share a colour";
        }
    }
}

TEST_F(PuzzleJackpotContent, TheDoorAndTheResultLineAreWhatTheMachineDrives) {
    GameObject* door = Find("/door");
    ASSERT_NE(door, nullptr);
    EXPECT_NE(door->GetComponent<engine::UIPanel>(), nullptr) << "the door opens and closes";
    GameObject* line = Find("/UICamera/PanelManager/PlayPanel/puzzlehit");
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->GetComponent<PuzzleHitScript>(), nullptr);
    EXPECT_NE(line->GetComponent<engine::UIPanel>(), nullptr);
    GameObject* msg = line->FindChild("msg");
    ASSERT_NE(msg, nullptr);
    EXPECT_NE(msg->GetComponent<engine::UILabel>(), nullptr);
}

// The first number in a text ("100\ncoins" -> 100), or -1.
int FirstNumber(const std::string& text) {
    // Parsing starts at the first digit and ends at the next character that is not one, so "x20
    // 50" gives 20. A minus sign before the digits is skipped.
    const size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at));
}

// Turns the wheel to each of its 18 stops, 20 degrees apart, and finds the sector nearest the
// pointer by world distance. Slot 3, for example, must be nearest with the wheel at -60.
TEST_F(PuzzleJackpotContent, EachSlotsSectorFacesThePointerWhenTheWheelStandsAtItsAngle) {
    GameObject* camera = Find("/jackpot_camera");
    ASSERT_NE(camera, nullptr);
    auto* cam = camera->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    GameObject* wheel = Find("/jackpot_camera/jackpotmachine/jackpot");
    ASSERT_NE(wheel, nullptr);
    GameObject* body = wheel->Parent();
    ASSERT_EQ(body, Find("/jackpot_camera/jackpotmachine")) << "the body turns the wheel with it";
    GameObject* pointer = body->FindChild("pointer");
    ASSERT_NE(pointer, nullptr) << "the pointer stands on the body, not on the wheel";
    std::vector<GameObject*> sectors;
    for (const std::string& name : Numbered("slot", 0, 17)) {
        sectors.push_back(wheel->FindChild(name));
        ASSERT_NE(sectors.back(), nullptr) << "sector " << name;
    }
    // The coin and shower prizes by slot; the sector must show the same amount.
    constexpr int kAmounts[] = {10, 20, 50, 100, 200, 300, 400, 20, 30, 40, 50};
    const glm::vec2 screen = engine::Camera::ScreenSize();
    // The second pass tilts the whole body by 70 degrees. Wheel and pointer both hang below the
    // body, so the same sector must still face the pointer.
    for (const glm::vec3& swing : {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 70.0f)}) {
        body->GetTransform().SetLocalEulerAngles(swing);
        for (int slot = 0; slot < 18; ++slot) {
            wheel->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, -20.0f * slot, 0.0f));
            // Read after both rotations are set, because the pointer moves with the body.
            const glm::vec3 tip = pointer->GetTransform().Position();
            int nearest = -1;
            float best = std::numeric_limits<float>::max();
            for (int k = 0; k < 18; ++k) {
                const float d =
                    glm::distance(sectors[static_cast<size_t>(k)]->GetTransform().Position(), tip);
                // A strict comparison keeps the lower index on a tie: a pointer midway between
                // sectors 4 and 5 reports 4, which fails for slot 5.
                if (d < best) {
                    best = d;
                    nearest = k;
                }
            }
            EXPECT_EQ(nearest, slot)
                << "wheel at " << -20 * slot << " degrees, body at " << swing.z;
            // Being on screen is required only of the upright body; in the tilted pass only the
            // facing is checked.
            if (swing.z == 0.0f) {
                const glm::vec3 px = cam->WorldToScreenPoint(
                    sectors[static_cast<size_t>(slot)]->GetTransform().Position());
                EXPECT_TRUE(px.z > 0.0f && px.x >= 0.0f && px.x <= screen.x && px.y >= 0.0f &&
                            px.y <= screen.y)
                    << "sector " << slot << " at the pointer is off the roulette's screen";
            }
        }
    }
    // Only slots 0 to 10 have an entry in kAmounts. The other seven sectors are checked for
    // position but not for a label.
    for (int slot = 0; slot < 11; ++slot) {
        GameObject* label = sectors[static_cast<size_t>(slot)]->FindChild("label");
        auto* text = label ? label->GetComponent<engine::UILabel>() : nullptr;
        ASSERT_NE(text, nullptr) << "sector " << slot << " has no label";
        EXPECT_EQ(FirstNumber(text->Text()), kAmounts[slot]) << "sector " << slot;
    }
}

TEST_F(PuzzleJackpotContent, TheResultPanelHasItsLightAndTwoLines) {
    // The panel is looked up by name over the whole scene, so exactly one match is required before
    // panels[0] can stand for it.
    std::vector<GameObject*> panels = AllNamed("JackPanel");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_NE(panels[0]->FindChild("rotatelight"), nullptr);
    for (const char* line : {"jackpottext1", "jackpottext2"}) {
        GameObject* g = panels[0]->FindChild(line);
        ASSERT_NE(g, nullptr) << line;
        EXPECT_NE(g->GetComponent<engine::UILabel>(), nullptr) << line;
    }
    for (const char* banner : {"evt_jackpot", "evt_rolle"}) {
        ASSERT_EQ(AllNamed(banner).size(), 1u) << banner;
        EXPECT_FALSE(AllNamed(banner)[0]->ActiveSelf()) << banner << " shows before the event";
    }
}

// Left and right screen edges (pixels) of a curtain's sprite at local x.
std::pair<float, float> CurtainOnScreen(engine::Camera& ui, GameObject* curtain, float x) {
    // The curtain is really moved and stays at x after the call; only its x changes, y and z are
    // kept.
    engine::Transform& t = curtain->GetTransform();
    t.SetLocalPosition(glm::vec3(x, t.LocalPosition().y, t.LocalPosition().z));
    const glm::vec2 size = curtain->GetComponent<engine::UISprite>()->Size();
    // Half the sprite's size in world units: a sprite 40 wide at a scale of 0.5 reaches 10 to each
    // side of its centre.
    const glm::vec3 half = t.LossyScale() * glm::vec3(size.x / 2, size.y / 2, 0.0f);
    const glm::vec3 centre = t.Position();
    const float a = ui.WorldToScreenPoint(centre - glm::vec3(half.x, 0, 0)).x;
    const float b = ui.WorldToScreenPoint(centre + glm::vec3(half.x, 0, 0)).x;
    // Sorted so that the left edge comes first even when a negative x scale mirrors the sprite.
    return {std::min(a, b), std::max(a, b)};
}

TEST_F(PuzzleJackpotContent, TheCurtainsCoverTheScreenClosedAndClearItOpen) {
    auto* ui = Find("/UICamera")->GetComponent<engine::Camera>();
    ASSERT_NE(ui, nullptr);
    std::vector<GameObject*> left = AllNamed("cur_l"), right = AllNamed("cur_r");
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    // CurtainOnScreen uses the sprite without a check, so its presence is settled here.
    for (GameObject* c : {left[0], right[0]}) {
        ASSERT_NE(c->GetComponent<engine::UISprite>(), nullptr) << c->Name();
        EXPECT_FALSE(c->ActiveSelf()) << c->Name() << " shows before the event";
    }
    const float width = engine::Camera::ScreenSize().x;
    const auto [l0, l1] = CurtainOnScreen(*ui, left[0], -18.0f);
    const auto [r0, r1] = CurtainOnScreen(*ui, right[0], 18.0f);
    // The outer edges must reach the screen's sides and the inner edges must meet or overlap;
    // touching exactly is enough.
    EXPECT_LE(l0, 0.0f);
    EXPECT_GE(r1, width);
    EXPECT_GE(l1, r0) << "a gap between the closed curtains";
    const auto [lo0, lo1] = CurtainOnScreen(*ui, left[0], -60.0f);
    const auto [ro0, ro1] = CurtainOnScreen(*ui, right[0], 60.0f);
    // When open, the edge nearest the middle is the one that matters: the left curtain's right
    // edge and the right curtain's left edge must be at or past the screen's sides.
    EXPECT_LE(lo1, 0.0f) << "the open left curtain is still on screen";
    EXPECT_GE(ro0, width) << "the open right curtain is still on screen";
    (void)lo0;
    (void)ro1;
    // From a 9:22 phone to a 3:4 tablet: the UI keeps its width on the narrower screens (its
    // view grows taller) and its height on the wider ones (it grows wider). In the UI's units
    // from its middle: closed they reach past both, open they lie beyond the tablet's edges.
    const float tallest = ui->OrthographicSize() * (22.0f / 9.0f) / (16.0f / 9.0f);
    // With an orthographic size of 96, tallest is 96 * 22 / 16 = 132 and widest is 96 * 3 / 4 =
    // 72, both measured from the middle of the view.
    const float widest = ui->OrthographicSize() * 3.0f / 4.0f;
    const glm::vec3 middle = Find("/UICamera")->GetTransform().Position();
    for (GameObject* c : {left[0], right[0]}) {
        engine::Transform& t = c->GetTransform();
        // Multiplying x by side makes outward positive for both curtains, so one set of checks
        // serves the pair: -1 * -18 and 1 * 18 both give 18.
        const float side = c == left[0] ? -1.0f : 1.0f;
        const glm::vec2 half =
            glm::vec2(t.LossyScale()) * c->GetComponent<engine::UISprite>()->Size() / 2.0f;
        t.SetLocalPosition(glm::vec3(side * 18.0f, t.LocalPosition().y, t.LocalPosition().z));
        const glm::vec3 closed = t.Position() - middle;
        // An offset from the middle takes cover away on one side: a half height of 140 set 5 off
        // centre covers only 135 there, and that shorter side must still reach.
        EXPECT_GE(half.y - std::abs(closed.y), tallest)
            << c->Name() << " leaves the top or foot bare";
        EXPECT_GE(side * closed.x + half.x, widest) << c->Name() << " leaves a tablet's edge bare";
        t.SetLocalPosition(glm::vec3(side * 60.0f, t.LocalPosition().y, t.LocalPosition().z));
        const glm::vec3 open = t.Position() - middle;
        // Subtracting the half width gives the inner edge, the last part of an opening curtain to
        // leave the view.
        EXPECT_GE(side * open.x - half.x, widest) << c->Name() << " still shows open on a tablet";
    }
}

}  // namespace
