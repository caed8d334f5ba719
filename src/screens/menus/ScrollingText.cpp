/*
 * Waits for marquee text, then moves it through the strip in an endless tween while a background
 * fades in and out. Start launches RunTicker, which sets the text, pauses for layout and calls
 * StartLoop to measure it and time the pass. Without a text control nothing scrolls.
 */
#include "screens/menus/ScrollingText.h"

#include <string>

#include "core/app/AppGlobal.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "network/model/ContentRecords.h"

namespace Orvane::Screens {

namespace {
bool HasMarquee() {
  const auto& announcements = AppGlobal::Instance().announcements;
  return announcements != nullptr && announcements->marquees && !announcements->marquees->empty();
}
}  // namespace

void ScrollingText::Awake() {
  if (!ScrollText) {
    if (Engine::Node* node = GetNode().FindDeep("ScrollText")) ScrollText = node->GetComponent<Engine::Text>();
  }
  if (!bg) {
    if (Engine::Node* node = GetNode().FindDeep("bg")) bg = node->GetComponent<Engine::Image>();
  }
}

Engine::Routine RunTicker(Engine::Ref<ScrollingText> ticker) {
  co_await Engine::Wait::Until([] { return HasMarquee(); });
  if (!ticker) co_return;
  Engine::Text* text = ticker->ScrollText.Get();
  if (text == nullptr) co_return;
  text->SetRichText(false);
  // The wait ended with HasMarquee true and nothing is awaited since, so the record and its text
  // are there.
  text->SetText(*AppGlobal::Instance().announcements->marquees);
  co_await Engine::Wait::Seconds(ScrollingText::kLayoutWaitSeconds);
  // The ticker may have gone during the pause, hence the second test.
  if (ticker) ticker->StartLoop();
}

void ScrollingText::Start() { Engine::StartRoutine(this, RunTicker(this)); }

void ScrollingText::StartLoop() {
  Engine::Text* text = ScrollText.Get();
  if (text == nullptr) return;
  // The text's rectangle is as wide as its laid-out line.
  const float width = text->PreferredWidth();
  text->GetNode().SetWidth(width);
  // NOTE: a marquee that lays out with no width (blanks only) would make a
  // pass of zero seconds, looping for ever within one frame: it keeps the
  // unscaled duration instead.
  const float scaled = duration * (width / kReferenceWidth);
  passSeconds_ = scaled > 0 ? scaled : duration;
  if (passSeconds_ <= 0) {
    Logger::LogWarning("The announcement ticker has no duration; it does not scroll");
    return;
  }
  // A text 1400 wide takes 20 * 1400 / 700 = 40 seconds. Since duration is overwritten, a second
  // call would scale again; run this once per ticker.
  duration = passSeconds_;
  Engine::Tween sequence = Engine::Tweens::Sequence(this);
  sequence.Append(
      Engine::Tweens::LocalMoveX(&text->GetNode(), -(width + kTrailingGap), passSeconds_).SetEase(Engine::Ease::Linear));
  if (Engine::Image* back = bg.Get()) {
    sequence.Join(Engine::Tweens::Fade(back, 0.6f, 3));
    // In a pass of 20 seconds this starts at 18 and ends with the move.
    sequence.Insert(0.9f * passSeconds_, Engine::Tweens::Fade(back, 0, 2));
  }
  sequence.SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Restart);
  loop_ = sequence;
}

}  // namespace Orvane::Screens
