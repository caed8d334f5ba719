#pragma once

#include <string>

#include "engine/backend/TextMeasurer.h"
#include "engine/controls/Graphic.h"

namespace Orvane::Engine {

enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// A UTF-8 label. "<color=...>" runs are read only when rich text is on,
// which is for markup the application wrote itself, never for texts that
// come from the server or from users.
class Text : public Graphic {
 public:
  explicit Text(Node* node, std::string text = {}) : Graphic(node, Role::Text), text_(std::move(text)) {}

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;  // unchanged text is not laid out again
    text_ = std::move(text);
    Touch();
  }
  int FontSize() const { return style_.fontSize; }
  void SetFontSize(int size) {
    style_.fontSize = size;
    Touch();
  }
  bool Bold() const { return style_.bold; }
  void SetBold(bool bold) {
    style_.bold = bold;
    Touch();
  }
  bool RichText() const { return style_.richText; }
  void SetRichText(bool on) {
    style_.richText = on;
    Touch();
  }
  float LineSpacing() const { return style_.lineSpacing; }
  void SetLineSpacing(float spacing) {
    style_.lineSpacing = spacing;
    Touch();
  }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    Touch();
  }
  // Wraps at the node's width (otherwise lines run on).
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) {
    wrap_ = wrap;
    Touch();
  }
  const TextStyle& Style() const { return style_; }

  // The size the text needs: unwrapped, or wrapped at the node's width.
  float PreferredWidth() const;
  float PreferredHeight() const;

 private:
  std::string text_;
  TextStyle style_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
};

}  // namespace Orvane::Engine
