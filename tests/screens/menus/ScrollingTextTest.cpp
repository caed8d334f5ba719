// The announcement ticker.

#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "engine/controls/Text.h"
#include "network/model/ContentRecords.h"
#include "screens/menus/HeaderMenuView.h"
#include "screens/menus/ScrollingText.h"
#include "screens/support/ScreensTestSupport.h"

namespace Orvane::Testing {
namespace {

using Screens::ScrollingText;

// Checks how the announcement ticker waits for its text, sets its speed and loops. The ticker is
// reached through the header bar, so Ticker() builds the bar first and then finds the node by
// name. Announce() replaces the whole announcement record in AppGlobal, and the ticker picks it up
// as time is advanced.
class ScrollingTextTest : public ScreensTest {
 protected:
  ScrollingText* Ticker() {
    Screens::HeaderMenuView::Instance();
    Step();
    Engine::Node* node = Named("Ticker");
    return node != nullptr ? node->GetComponent<ScrollingText>() : nullptr;
  }
  void Announce(std::string marquee) {
    auto announcements = std::make_shared<Core::Model::DataAnnouncements>();
    announcements->marquees = std::move(marquee);
    AppGlobal::Instance().announcements = announcements;
  }
};

TEST_F(ScrollingTextTest, WaitsForTheMarqueeThenScrollsItInAnEndlessLoop) {
  ScrollingText* ticker = Ticker();
  ASSERT_NE(ticker, nullptr);
  Advance(3);
  EXPECT_FALSE(ticker->Loop().IsActive()) << "no announcement yet";
  Announce("Chào mừng bạn đến với sảnh chơi bài — chúc bạn may mắn!");
  // The margin of 0.2 s carries the clock past the layout wait, after which the text has a width
  // to compute with.
  Advance(ScrollingText::kLayoutWaitSeconds + 0.2);
  ASSERT_TRUE(ticker->Loop().IsActive());
  Engine::Text* text = ticker->ScrollText.Get();
  const float width = text->PreferredWidth();
  ASSERT_GT(width, 0);
  // The time grows with the text so that the speed stays the same: a marquee half the reference
  // width takes 10 s, one of twice the width 40 s.
  EXPECT_NEAR(ticker->PassSeconds(), 20 * width / ScrollingText::kReferenceWidth, 1e-3);
  const float start = 0;
  Advance(ticker->PassSeconds() / 2);
  EXPECT_LT(text->GetNode().LocalPosition().x, start) << "moving left";
  Advance(ticker->PassSeconds() * 2);
  EXPECT_TRUE(ticker->Loop().IsActive()) << "loops without end";
  // Half a pass and then two more make 2.5, so two are complete.
  EXPECT_GE(ticker->Loop().CompletedLoops(), 2);

  // A later announcement does not change a running ticker.
  Announce("khác");
  Advance(1);
  EXPECT_NE(text->GetText(), "khác");
}

TEST_F(ScrollingTextTest, AMarqueeWithoutWidthKeepsTheUnscaledDurationInsteadOfLoopingInPlace) {
  ScrollingText* ticker = Ticker();
  Announce("   ");
  Advance(ScrollingText::kLayoutWaitSeconds + 0.2);
  if (ticker->ScrollText->PreferredWidth() > 0) GTEST_SKIP() << "this text measurer gives blanks a width";
  // Scaling by a width of 0 would give a pass of 0 s; the unscaled 20 s has to stay.
  EXPECT_FLOAT_EQ(ticker->PassSeconds(), 20);
  // Frames still advance and the loop counts at most one pass per 20 s.
  Advance(41);
  // 41 s at 20 s a pass complete two; the limit of 3 leaves room for one more.
  EXPECT_LE(ticker->Loop().CompletedLoops(), 3);
}

}  // namespace
}  // namespace Orvane::Testing
