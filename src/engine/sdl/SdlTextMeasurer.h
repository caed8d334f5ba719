#pragma once

#include <memory>

#include "engine/backend/TextMeasurer.h"
#include "engine/sdl/TextRenderer.h"

namespace Orvane::Engine::Sdl {

// The engine's text measuring, with the font the backend draws with, so that
// layouts size themselves to what is really drawn.
class SdlTextMeasurer final : public ITextMeasurer {
 public:
  explicit SdlTextMeasurer(std::shared_ptr<TextRenderer> text) : text(std::move(text)) {}
  Vector2 Measure(std::string_view text, const Orvane::Engine::TextStyle& style, float maxWidth) override;

  // The backend's style for an engine style at a pixel scale.
  static Sdl::TextStyle Convert(const Orvane::Engine::TextStyle& style, float maxWidth, float scale = 1.0f);

 private:
  std::shared_ptr<TextRenderer> text;
};

}  // namespace Orvane::Engine::Sdl
