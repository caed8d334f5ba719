#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Orvane::Engine {
class Text;
}

namespace Orvane::Debug {

// The frame time in the top-left corner, "16.7 ms (60 fps)", smoothed over
// frames. Shown only while `developer` is set and the settings' debug flag
// is on; "0 fps" until a frame has taken any time.
class FPSDisplay final : public Engine::Component {
 public:
  static constexpr int kSortingOrder = 32001;
  explicit FPSDisplay(Engine::Node* node) : Component(node) {}

  bool developer = false;

  float DeltaTime() const { return deltaTime_; }
  // The text the display shows for a smoothed frame time.
  static std::string FrameText(float deltaTime);
  bool IsShown() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float deltaTime_ = 0;
  Engine::Ref<Engine::Text> label_;
};

}  // namespace Orvane::Debug
