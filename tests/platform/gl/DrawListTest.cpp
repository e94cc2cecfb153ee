/*
 * Fills draw lists by hand and checks the order and grouping that Prepare works out for a camera
 * at the origin looking along +z. Add numbers the items by insertion; Prepare arranges those
 * numbers into Order and cuts it into batches, each a first position and a count within Order.
 * Items added later show up in the batches only after another Prepare, which is why some tests
 * call it twice. The Batches helper turns the outcome into a short string, so an expectation shows
 * order and grouping at once.
 */
#include "platform/gl/DrawList.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

const glm::vec3 kForward(0, 0, 1);
// Made-up addresses that serve only as identities: they have to differ from each other and from
// null, and must not be dereferenced.
const GlTexture* const kTexA = reinterpret_cast<const GlTexture*>(0x10);
const GlTexture* const kTexB = reinterpret_cast<const GlTexture*>(0x20);

DrawItem Item(PrimitiveShape mesh, const GlTexture* tex, glm::vec3 at, bool transparent = false) {
    DrawItem d;
    d.mesh = mesh;
    d.texture = tex;
    d.model = glm::translate(glm::mat4(1.0f), at);
    d.transparent = transparent;
    return d;
}

// Item indices per batch, e.g. "0 2 | 1".
std::string Batches(const DrawList& list) {
    std::string out;
    for (const DrawBatch& b : list.Batches()) {
        if (!out.empty()) {
            out += " | ";
        }
        for (size_t i = 0; i < b.count; ++i) {
            // A batch's first is a position in Order, and the value found there is the item's
            // insertion index.
            out += (i ? " " : "") + std::to_string(list.Order()[b.first + i]);
        }
    }
    return out;
}

TEST(DrawList, OpaqueItemsBatchByMaterialNotByColour) {
    DrawList list;
    DrawItem gold = Item(PrimitiveShape::Cylinder, kTexA, {0, 0, 1});
    DrawItem red = gold;
    red.colour = {1, 0, 0, 1};
    list.Add(gold);                                              // 0
    list.Add(Item(PrimitiveShape::Cylinder, kTexB, {0, 0, 2}));  // 1: other texture
    list.Add(red);                                               // 2: same material, tinted
    DrawItem shifted = gold;
    shifted.mainTexScaleOffset = {1, 1, 0.5f, 0};
    list.Add(shifted);  // 3: other texture offset
    DrawItem unlit = gold;
    unlit.shading = Shading::Unlit;
    list.Add(unlit);                                        // 4
    list.Add(Item(PrimitiveShape::Box, kTexA, {0, 0, 3}));  // 5: other mesh
    list.Prepare({0, 0, 0}, kForward);
    ASSERT_EQ(list.Order().size(), 6u);
    // Six items give five batches: only 0 and 2 agree in all but colour, while 1, 3, 4 and 5 each
    // differ from them in one property.
    EXPECT_EQ(list.Batches().size(), 5u) << Batches(list);
    // Where the pair lands among the opaque batches is not part of the contract, so the test
    // searches for it.
    bool found = false;
    for (const DrawBatch& b : list.Batches()) {
        if (b.count == 2) {
            found = true;
            EXPECT_EQ(list.Order()[b.first], 0u);
            EXPECT_EQ(list.Order()[b.first + 1], 2u) << "scene order kept inside a batch";
        }
    }
    EXPECT_TRUE(found) << Batches(list);
}

TEST(DrawList, TransparentAfterOpaqueFarthestFirst) {
    DrawList list;
    list.Add(Item(PrimitiveShape::Quad, kTexA, {0, 0, 1}, true));  // 0 near
    list.Add(Item(PrimitiveShape::Box, kTexA, {0, 0, 5}));         // 1 opaque
    list.Add(Item(PrimitiveShape::Quad, kTexA, {0, 0, 9}, true));  // 2 far
    list.Add(Item(PrimitiveShape::Quad, kTexB, {0, 0, 5}, true));  // 3 middle
    list.Prepare({0, 0, 0}, kForward);
    // The opaque box comes first although it is not the farthest; the quads follow at depths 9, 5
    // and 1.
    EXPECT_EQ(Batches(list), "1 | 2 | 3 | 0");

    // Screen space: queue, then insertion order; neighbours of one material still batch.
    DrawItem top = Item(PrimitiveShape::Quad, kTexA, {0, 0, 0}, true);
    top.queue = 1;
    list.Add(top);  // 4
    list.Prepare({0, 0, 0}, kForward, false);
    // With false, depth no longer sorts the transparent items. 0 and 2 then become neighbours and
    // join, 3 breaks the run with its other texture, and 4 stays apart although its material
    // matches 0 and 2.
    EXPECT_EQ(Batches(list), "1 | 0 2 | 3 | 4");
}

TEST(DrawList, FlatLayerKeepsSceneOrderWhateverTheOffset) {
    // A UI layer: every sprite at the same depth, some far off the view's axis.
    DrawList list;
    list.Add(Item(PrimitiveShape::Quad, kTexA, {0, 0, 3}, true));      // 0 backdrop
    list.Add(Item(PrimitiveShape::Quad, kTexB, {400, 300, 3}, true));  // 1 icon on it
    list.Add(Item(PrimitiveShape::Quad, kTexA, {-2, 1, 3}, true));     // 2 frame over both
    // The icon is about 500 units from the camera, yet its depth along the view direction is 3
    // like the others. Sorting by distance would draw it first, beneath the backdrop.
    list.Prepare({0, 0, 0}, kForward);
    // 0 and 2 share a material but can't be joined: the icon between them has to be drawn over one
    // and under the other.
    EXPECT_EQ(Batches(list), "0 | 1 | 2");

    // A glow of the frame's material right after it still needs its own blend.
    DrawItem glow = Item(PrimitiveShape::Quad, kTexA, {-2, 1, 3}, true);
    glow.additive = true;
    list.Add(glow);                                                 // 3
    list.Add(Item(PrimitiveShape::Quad, kTexA, {-2, 1, 3}, true));  // 4 batches with nothing
    list.Prepare({0, 0, 0}, kForward);
    // 2, 3 and 4 have the same mesh and texture; the additive blend of 3 separates it from both,
    // and joining 2 with 4 across it would change the order.
    EXPECT_EQ(Batches(list), "0 | 1 | 2 | 3 | 4");
}

TEST(DrawList, ClearEmptiesEverything) {
    DrawList list;
    list.Add(Item(PrimitiveShape::Box, nullptr, {0, 0, 0}));
    list.Prepare({0, 0, 0}, kForward);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    // Preparing the emptied list must not bring back the batch of the earlier Prepare.
    list.Prepare({0, 0, 0}, kForward);
    EXPECT_TRUE(list.Batches().empty());
}

TEST(DrawList, MirroredModelsAreMarkedAndBatchApart) {
    DrawList list;
    DrawItem plain = Item(PrimitiveShape::Quad, kTexA, {0, 0, 1});
    DrawItem flipped = plain;
    // One negative axis makes the determinant negative, which reverses the winding of the
    // triangles; with two, the signs cancel.
    flipped.model = glm::scale(plain.model, {-1, 1, 1});
    DrawItem twice = plain;
    twice.model = glm::scale(plain.model, {-1, -1, 1});  // two mirrors: a half turn
    list.Add(plain);
    list.Add(flipped);
    list.Add(twice);
    // The mark is already there after Add, before any Prepare.
    EXPECT_FALSE(list.Item(0).insideOut);
    EXPECT_TRUE(list.Item(1).insideOut);
    EXPECT_FALSE(list.Item(2).insideOut);
    list.Prepare({0, 0, 0}, kForward);
    // 1 shares mesh and texture with the others, so the mirroring alone sets it apart, and 2 joins
    // 0 past it.
    EXPECT_EQ(Batches(list), "0 2 | 1");
}

}  // namespace
