/*
 * Stores an image's fill fraction, held to 0..1, and sizes its node to the sprite if there is one.
 */
#include "engine/controls/Image.h"

#include <algorithm>

#include "engine/Node.h"

namespace Orvane::Engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  Touch();
}

void Image::SetNativeSize() {
  if (sprite_ == nullptr) return;
  GetNode().SetSize(sprite_->size);
}

}  // namespace Orvane::Engine
