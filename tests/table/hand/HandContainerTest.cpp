/*
 * Checks the hand container itself: which script it attaches when it starts, how it spaces a row
 * of cards from a start point, and how it deals card backs toward a target. The script tests look
 * at the child node that the factory filled, while the dealing tests watch the number of cards on
 * a layer and the time of the final callback.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "table/hand/HandFixture.h"

namespace Orvane::Testing {
namespace {

TEST_F(HandTest, AttachesTheSelectedGamesScriptOnANamedChild) {
  struct Case {
    const char* game;
    bool registers;  // the Tien Len, Sam and Phom scripts take the hand's events
  } cases[] = {{"phom", true}, {"sam", true}, {"tlmn", true}, {"tldl", true},
               {"lieng", false}, {"mb", false}, {"oe", false}, {"bacay", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    std::string attached;
    Table::HandScripts::Register(c.game, [&, c](Engine::Node& holder, Table::CardOnHands& container) {
      attached = c.game;
      auto* s = holder.AddComponent<RecordingHand>();
      s->SetCardOnHands(&container, c.registers);
      return s;
    });
    services.gameName = c.game;
    auto* container = Canvas()->AddChild(std::string("Hand ") + c.game)->AddComponent<Table::CardOnHands>();
    Step();
    EXPECT_EQ(attached, c.game);
    ASSERT_TRUE(container->ScriptHandGame);
    EXPECT_EQ(container->ScriptHandGame->Name(), std::string("Hand By Game - ") + c.game);
    auto* s = container->ScriptHandGame->GetComponent<RecordingHand>();
    // The script is attached either way; without registration the container has no controller to
    // pass events to.
    EXPECT_EQ(container->controller(), c.registers ? s : nullptr);
  }
}

TEST_F(HandTest, AGameWithoutItsOwnScriptGetsTheDefaultOne) {
  EXPECT_EQ(hand->ScriptHandGame->Name(), "Hand By Game - tlmn");
  EXPECT_EQ(hand->controller(), script);
  // A script that is gone no longer receives events.
  script->GetNode().DestroyImmediate();
  EXPECT_EQ(hand->controller(), nullptr);
  // With the controller gone the call must end in the container, since the recording script would
  // read the name of this null node.
  hand->SelectCard(nullptr);
}

// The step is the length over the gaps, kept between 65 and 80: 900 / 12 = 75, 600 / 12 = 50
// becomes 65, and 1200 / 12 = 100 becomes 80. At 65, thirteen cards span 780 and so run past the
// end of a row 600 long.
TEST_F(HandTest, TheCardRowSpacesCardsWithinItsBounds) {
  struct Case {
    int count;
    float length;
    float step;
  } cases[] = {{13, 900, 75}, {13, 600, 65}, {13, 1200, 80}, {11, 700, 70}, {2, 0, 65}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    hand->startHold = {-450, -250};
    hand->endHold = {-450 + c.length, -250};
    const auto points = hand->calDistanceCard(c.count);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(c.count));
    for (int i = 0; i < c.count; ++i) {
      EXPECT_NEAR(points[static_cast<std::size_t>(i)].x, -450 + c.step * static_cast<float>(i), 0.01f);
      EXPECT_EQ(points[static_cast<std::size_t>(i)].y, -250);
    }
  }
}

TEST_F(HandTest, TheCardRowOfNoneOrOneCard) {
  hand->startHold = {10, 20};
  hand->endHold = {10, 20};
  EXPECT_TRUE(hand->calDistanceCard(0).empty());
  // One card has no gap, so length over gaps would be 0 / 0 here; the card must land on the start
  // point instead.
  const auto one = hand->calDistanceCard(1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], Engine::Vector2(10, 20));
  EXPECT_FALSE(std::isnan(one[0].x));
}

// Zero backs still send one card, so the callback comes, while CardOnHandCount keeps the 0.
TEST_F(HandTest, DealingBacksLetsThemLeaveApartAndCallsBackOnceAtTheLast) {
  struct Case {
    int backs;
    int dealt;
  } cases[] = {{5, 5}, {0, 1}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backs);
    Engine::Node* layer = Canvas()->AddChild("BackCards");
    hand->canvasBackCard = layer;
    int callbacks = 0;
    double landedAt = -1;
    const double start = Now();
    hand->DealCardNotMain({400, 200, 0}, 2, c.backs, [&] {
      ++callbacks;
      landedAt = Now() - start;
    });
    EXPECT_EQ(hand->CardOnHandCount, c.backs);
    int maxInFlight = 0;
    while (Now() - start < 1.5) {
      Step(1, 0.01);
      // Five cards leave within 0.1 s and fly for 0.7 s, so for a while the whole deal is on the
      // layer.
      maxInFlight = std::max(maxInFlight, static_cast<int>(layer->ChildCount()));
    }
    EXPECT_EQ(maxInFlight, c.dealt);
    EXPECT_EQ(callbacks, 1);
    // The last card leaves 0.02 s after the one before it and flies 0.7 s.
    EXPECT_NEAR(landedAt, 0.02 * c.dealt + 0.7, 0.03);
    EXPECT_EQ(layer->ChildCount(), 0u);  // every back went home to the pool
    layer->DestroyImmediate();
  }
}

TEST_F(HandTest, DealtBacksLeaveOneAfterAnother) {
  Engine::Node* layer = Canvas()->AddChild("BackCards");
  hand->canvasBackCard = layer;
  hand->DealCardNotMain({400, 200, 0}, 1, 3, nullptr);
  EXPECT_EQ(layer->ChildCount(), 1u);  // the first is taken at once, leaves 0.02 s later
  // One millisecond past the 0.02 s gap: the second card is out, the third is not.
  Advance(0.021);
  EXPECT_EQ(layer->ChildCount(), 2u);
  Advance(0.02);
  EXPECT_EQ(layer->ChildCount(), 3u);
  Engine::Node* first = layer->Child(0);
  EXPECT_FLOAT_EQ(first->LocalScale().x < 0.65f ? 1 : 0, 1);  // shrinking toward preset 5 (0.35)
}

}  // namespace
}  // namespace Orvane::Testing
