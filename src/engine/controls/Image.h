#pragma once

#include "engine/Sprite.h"
#include "engine/controls/Graphic.h"

namespace Orvane::Engine {

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite (or a plain rectangle of colour when it has none).
class Image : public Graphic {
 public:
  explicit Image(Node* node, const Sprite* sprite = nullptr) : Graphic(node, Role::Image), sprite_(sprite) {}

  const Sprite* GetSprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) {
    sprite_ = sprite;
    Touch();
  }
  ImageType Type() const { return type_; }
  void SetType(ImageType type) {
    type_ = type;
    Touch();
  }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    Touch();
  }
  // 0..1 of the picture shown by a filled image.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // For radial fills: the start (0 bottom, 1 right, 2 top, 3 left) and direction.
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    Touch();
  }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    Touch();
  }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) {
    preserveAspect_ = on;
    Touch();
  }
  // Sizes the node to the sprite's native size.
  void SetNativeSize();

 private:
  const Sprite* sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 2;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace Orvane::Engine
