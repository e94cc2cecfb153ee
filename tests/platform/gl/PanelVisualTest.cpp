// How panel transitions move what is drawn below them, headless.
#include <gtest/gtest.h>

#include "platform/gl/UiDrawItems.h"
#include "platform/ui/UIPanel.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class PanelVisualTest : public EngineFixture {};

glm::vec3 Drawn(const GameObject& obj) {
    const PanelVisual v = PanelVisualOf(obj);
    return glm::vec3(v.matrix * obj.GetTransform().LocalToWorld() * glm::vec4(0, 0, 0, 1));
}

TEST_F(PanelVisualTest, TransitionPoseMovesScalesAndFadesTheSubtree) {
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
      {"name": "root", "scale": 2, "children": [
        {"name": "panel", "position": [10, 0, 0], "components": [
          {"type": "UIPanel", "showOffset": [0, 5, 0], "showScale": 0.5}], "children": [
          {"name": "item", "position": [1, 0, 0]}]}]}]})"));
    GameObject* panelObj = ActiveScene().FindByPath("/root/panel", true);
    GameObject* item = ActiveScene().FindByPath("/root/panel/item", true);
    ASSERT_TRUE(panelObj && item);

    // At rest nothing changes.
    EXPECT_EQ(PanelVisualOf(*item).alpha, 1.0f);
    EXPECT_EQ(Drawn(*item), glm::vec3(22, 0, 0));

    // A show starts offset in the parent's space, half size about the panel, faded out.
    panelObj->GetComponent<UIPanel>()->Show();
    const PanelVisual start = PanelVisualOf(*item);
    EXPECT_EQ(start.alpha, 0.0f);
    const glm::vec3 p = Drawn(*item);
    EXPECT_NEAR(p.x, 21.0f, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // The panel's own transform is never moved by it.
    EXPECT_EQ(item->GetTransform().Position(), glm::vec3(22, 0, 0));

    Frames(60);  // the show is over
    EXPECT_EQ(PanelVisualOf(*item).alpha, 1.0f);
    EXPECT_EQ(Drawn(*item), glm::vec3(22, 0, 0));
}

}  // namespace
