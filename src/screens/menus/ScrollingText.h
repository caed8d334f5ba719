#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace Orvane::Engine {
class Image;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

// The announcement ticker: once the server's marquee text is there, it
// scrolls the text right to left in a loop without end over a background
// that fades in and out with each pass. The text is read once; a later
// announcement does not change a running ticker.
class ScrollingText final : public Engine::Component {
 public:
  static constexpr float kLayoutWaitSeconds = 2;
  static constexpr float kReferenceWidth = 700;
  static constexpr float kTrailingGap = 260;

  explicit ScrollingText(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::Text> ScrollText;
  Engine::Ref<Engine::Image> bg;
  // Seconds of one pass of a text as wide as kReferenceWidth.
  float duration = 20;

  // The running loop (inactive until it starts).
  const Engine::Tween& Loop() const { return loop_; }
  // Seconds of one pass, once the loop runs.
  float PassSeconds() const { return passSeconds_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  friend Engine::Routine RunTicker(Engine::Ref<ScrollingText> ticker);
  void StartLoop();

  Engine::Tween loop_;
  float passSeconds_ = 0;
};

}  // namespace Orvane::Screens
