// The item pictures as the owned-item list and the shop show them, and the locked figure
// picture: each slot of the sheets holds a drawn picture (not a bare tile) and no two items
// look alike, so a render that came out empty or a slot packed twice is caught.
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/SceneFileFixture.h"
#include "platform/ui/UISprite.h"

using engine::GameObject;

namespace {

using ItemIconContent = SceneFileFixture;

constexpr int kItems = 8;

// One region of a sheet, RGBA row by row from its top.
struct Region {
    int width = 0, height = 0;
    std::vector<int> rgba;
};

std::vector<unsigned char> LoadSheet(const std::string& texturePath, int& w, int& h) {
    std::vector<unsigned char> out;
    const auto bytes = engine::Resources::LoadBytes("textures/" + texturePath + ".png");
    int channels = 0;
    unsigned char* data =
        bytes ? stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                                      static_cast<int>(bytes->size()), &w, &h, &channels, 4)
              : nullptr;
    if (data) {
        out.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(data);
    }
    return out;
}

// The pixels a sprite shows: its lower-left pixel is the bottom row of the region, counted
// from the sheet's top.
Region Cut(const std::vector<unsigned char>& sheet, int sheetW, int x0, int bottom, int w, int h) {
    Region r{w, h, {}};
    for (int y = bottom - h + 1; y <= bottom; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            for (int c = 0; c < 4; ++c) {
                r.rgba.push_back(sheet[(static_cast<size_t>(y) * static_cast<size_t>(sheetW) +
                                        static_cast<size_t>(x)) *
                                           4 +
                                       static_cast<size_t>(c)]);
            }
        }
    }
    return r;
}

// The share of opaque pixels that stand apart from the region's mean colour: a bare tile of
// one colour has almost none; a toy on it has many.
double DrawnShare(const Region& r) {
    double mean[3] = {0, 0, 0};
    int opaque = 0;
    for (size_t i = 0; i < r.rgba.size(); i += 4) {
        if (r.rgba[i + 3] > 127) {
            ++opaque;
            for (int c = 0; c < 3; ++c) {
                mean[c] += r.rgba[i + static_cast<size_t>(c)];
            }
        }
    }
    if (opaque == 0) {
        return 0.0;
    }
    int apart = 0;
    for (size_t i = 0; i < r.rgba.size(); i += 4) {
        if (r.rgba[i + 3] <= 127) {
            continue;
        }
        double d = 0;
        for (int c = 0; c < 3; ++c) {
            d += std::abs(r.rgba[i + static_cast<size_t>(c)] - mean[c] / opaque);
        }
        apart += d > 60.0 ? 1 : 0;
    }
    return static_cast<double>(apart) / static_cast<double>(r.width * r.height);
}

// Mean difference per channel of two regions of one size, 0..255.
double Difference(const Region& a, const Region& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        sum += std::abs(a.rgba[i] - b.rgba[i]);
    }
    return sum / static_cast<double>(a.rgba.size());
}

void ExpectDrawnAndDistinct(const std::vector<Region>& regions, const std::string& where) {
    for (size_t i = 0; i < regions.size(); ++i) {
        EXPECT_GT(DrawnShare(regions[i]), 0.12) << where << " item " << i << " looks empty";
        for (size_t j = 0; j < i; ++j) {
            EXPECT_GT(Difference(regions[i], regions[j]), 12.0)
                << where << ": items " << j << " and " << i << " look alike";
        }
    }
}

TEST_F(ItemIconContent, TheItemSlotsOfTheSheetsAreDrawnAndDistinct) {
    // The owned-item list's buttons and the shop's item rows, as the scene sets them.
    for (const std::string prefix : {"b_i_", "icon"}) {
        std::vector<Region> regions;
        for (int i = 0; i < kItems; ++i) {
            const std::string name = prefix + std::to_string(i);
            std::vector<GameObject*> found = AllNamed(name);
            ASSERT_EQ(found.size(), 1u) << name;
            GameObject* pic = found[0];
            if (prefix == "b_i_") {
                ASSERT_NE(pic->FindChild("icon"), nullptr) << name;
                pic = pic->FindChild("icon");
            }
            auto* sprite = pic->GetComponent<engine::UISprite>();
            ASSERT_NE(sprite, nullptr) << name;
            const auto texture = TextFields(*sprite).Get("texture");
            ASSERT_EQ(texture.size(), 1u) << name;
            int w = 0, h = 0;
            const auto sheet = LoadSheet(texture[0], w, h);
            ASSERT_FALSE(sheet.empty()) << texture[0];
            const glm::vec2 ll = sprite->LowerLeftPixel(), size = sprite->PixelDimensions();
            ASSERT_GE(ll.x, 0.0f);
            ASSERT_LE(ll.x + size.x, static_cast<float>(w)) << name;
            ASSERT_LT(ll.y, static_cast<float>(h)) << name;
            ASSERT_GE(ll.y - size.y + 1, 0.0f) << name;
            regions.push_back(Cut(sheet, w, static_cast<int>(ll.x), static_cast<int>(ll.y),
                                  static_cast<int>(size.x), static_cast<int>(size.y)));
        }
        ExpectDrawnAndDistinct(regions, prefix);
    }
    // The payout pop-ups' item row: 128 x 128 at x = 128 * item, below the figures.
    int w = 0, h = 0;
    const auto payout = LoadSheet("ui/payout", w, h);
    ASSERT_EQ(w, 2048);
    ASSERT_EQ(h, 256);
    std::vector<Region> row;
    for (int i = 0; i < kItems; ++i) {
        row.push_back(Cut(payout, w, 128 * i, 255, 128, 128));
    }
    ExpectDrawnAndDistinct(row, "payout");
    // The locked figure picture, where the figure icons look for it.
    const auto figures = LoadSheet("ui/figures", w, h);
    ASSERT_EQ(w, 2048);
    EXPECT_GT(DrawnShare(Cut(figures, w, 1534, 127, 128, 128)), 0.12) << "the locked picture";
}

}  // namespace
