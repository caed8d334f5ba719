/*
 * Covers three small table widgets: a button made from a template, a scaler that fits a node to
 * its canvas and a component that holds a canvas at its sorting order. The two components act
 * during a frame, so their results are read after a Step.
 */
#include <gtest/gtest.h>

#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "table/hand/TableWidgets.h"
#include "table/support/TableTestSupport.h"

namespace Orvane::Testing {
namespace {

using WidgetsTest = TableTest;

TEST_F(WidgetsTest, CretaButtonGivesTheChosenPictureAndLeavesNoTemplateCopy) {
  std::vector<Engine::Node*> roots;
  engine->GetRoots(roots);
  const std::size_t before = roots.size();
  Engine::Node* button = Table::ButtonPrefab::CretaButton(1);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetComponent<Engine::Image>()->GetSprite(), engine->Atlases().GetSprite("ui", "btn_orange"));
  EXPECT_EQ(button->LocalScale(), Engine::Vector3(1, 1, 1));
  roots.clear();
  engine->GetRoots(roots);
  // A template copy left behind would show up as a second new root.
  EXPECT_EQ(roots.size(), before + 1);  // the button only
  EXPECT_EQ(Table::ButtonPrefab::CretaButton(2), nullptr);
}

// The scale is canvas size over 1280 by 800, capped at 1 and applied to the chosen axes: 1024 /
// 1280 = 0.8 and 720 / 800 = 0.9, while 1600 by 900 stays at 1.
TEST_F(WidgetsTest, ScaleFactorShrinksOnlyTheChosenAxesOfSmallScreens) {
  struct Case {
    Engine::Vector2 canvas;
    bool x, y;
    Engine::Vector3 scale;
  } cases[] = {
      {{1024, 720}, true, false, {0.8f, 1, 1}},
      {{1024, 720}, false, false, {1, 1, 1}},
      {{1024, 720}, true, true, {0.8f, 0.9f, 1}},
      {{1600, 900}, true, true, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    Engine::Node* canvas = engine->CreateNode("ReferenceCanvas");
    canvas->SetSize(c.canvas);
    auto* factor = canvas->AddChild("Scaled")->AddComponent<Table::ScaleFactor>();
    factor->rectCanvas = canvas;
    factor->ScaleOffsetX = c.x;
    factor->ScaleOffsetY = c.y;
    Step();
    const Engine::Vector3 s = factor->GetNode().LocalScale();
    EXPECT_NEAR(s.x, c.scale.x, 1e-5);
    EXPECT_NEAR(s.y, c.scale.y, 1e-5);
    canvas->DestroyImmediate();
  }
}

TEST_F(WidgetsTest, OrderInLayerRestoresItsOrderOnTheNextFrame) {
  Engine::Node* node = Canvas()->AddChild("Layer");
  auto* canvas = node->AddComponent<Engine::Canvas>();
  node->AddComponent<Table::OrderInLayerUI>()->orderLayer = 7;
  Step();
  EXPECT_EQ(canvas->sortingOrder, 7);
  // Plays the part of other code changing the order; the component must write its 7 back.
  canvas->sortingOrder = 2;
  Step();
  EXPECT_EQ(canvas->sortingOrder, 7);
}

}  // namespace
}  // namespace Orvane::Testing
