#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Orvane::Engine {
class Slider;
class Text;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Lieng {

class LiengGameplayPlaymate;

// The pictures of the hand kinds.
class LiengRank {
 public:
  // Sap 1 "sap", Lieng 2 "lieng", Anh 3 "anh"; "" for any other kind.
  static const char* ConvertNameSprite(int index);
  // The picture, or null (no picture, or no engine).
  static const Engine::Sprite* GetSpriteRankGameLieng(int index);
};

// The raise slider: its value v turns into the amount stake x v x 2 (the
// stake itself at 0), in 64 bits, shown on its label; its raise press hands
// the amount to the table controller, which caps it and sends it.
class SliderBetLieng : public Engine::Component {
 public:
  static constexpr const char* kNode = "Lieng Slider";
  static constexpr const char* kBar = "Slider Bar";
  static constexpr const char* kLabel = "labelMoney";
  static constexpr const char* kRaiseButton = "Button Raise Bet";
  static constexpr const char* kHideButton = "Button Raise Hide";
  static constexpr float kMin = 1;
  static constexpr float kMax = 5;

  explicit SliderBetLieng(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::Node> btnRaise;
  Engine::Ref<Engine::Slider> sliderBar;
  Engine::Ref<Engine::Text> labelMoney;
  std::int64_t betAmount = 0;
  Engine::Ref<LiengGameplayPlaymate> liengGameplay;

  void OnSliderChange(float value);
  std::int64_t GetCurrentMoney() const;
  void OnClickRaise();
  void Hide();
  // The amount for a value, as GetCurrentMoney computes it.
  static std::int64_t MoneyFor(std::int64_t stake, float value);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Bind();
  Engine::Subscription valueChanged_;
};

}  // namespace Orvane::Lieng
