/*
 * Filters and stores what is typed into a text field, and tracks one edit from selection to its
 * end. Typed text, SetText and changes of type or limit go through Filter and then Assign, the one
 * place that writes text_, refreshes the display and raises onValueChanged. focused_ marks a
 * running edit: OnSelect sets it, EndEdit clears it, and keys and typed text are ignored without
 * it.
 */
#include "engine/controls/InputField.h"

#include "engine/Engine.h"
#include "engine/controls/Text.h"

namespace Orvane::Engine {
namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The UTF-8 sequences of a text, one code point each.
template <class F>
void ForEachCodePoint(const std::string& s, F&& f) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t len = TextUtil::CodePointPrefix(std::string_view(s).substr(i), 1);
    // A zero length would leave i in place and loop forever, so at least one byte is taken.
    if (len == 0) len = 1;
    f(std::string_view(s).substr(i, len));
    i += len;
  }
}

}  // namespace

std::string InputField::Filter(const std::string& current, const std::string& typed) const {
  std::string out = current;
  // Each code point is judged against the text accepted so far, including current: a DecimalNumber
  // field holding "12" and given "-3.4.5" drops the minus and the second point and yields
  // "123.45".
  ForEachCodePoint(typed, [&](std::string_view cp) {
    if (cp == "\n" || cp == "\r") return;  // single-line fields
    if (characterLimit_ > 0 && TextUtil::CodePointCount(out) >= static_cast<std::size_t>(characterLimit_)) return;
    // A multi-byte character becomes a zero byte here, which fails the digit and letter tests;
    // only the default case can append it.
    char c = cp.size() == 1 ? cp[0] : '\0';
    switch (contentType_) {
      case ContentType::IntegerNumber:
        if (IsAsciiDigit(c) || (c == '-' && out.empty())) out += c;
        return;
      case ContentType::Pin:
        if (IsAsciiDigit(c)) out += c;
        return;
      case ContentType::DecimalNumber:
        if (IsAsciiDigit(c) || (c == '-' && out.empty()) || (c == '.' && out.find('.') == std::string::npos))
          out += c;
        return;
      case ContentType::Alphanumeric:
        if (IsAsciiDigit(c) || IsAsciiLetter(c)) out += c;
        return;
      default:
        if (cp.size() == 1 && static_cast<unsigned char>(c) < 0x20) return;  // control characters
        out += cp;
        return;
    }
  });
  return out;
}

void InputField::Assign(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  UpdateDisplay();
  onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) { Assign(Filter("", text)); }

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Assign(Filter("", text_));
  // Assign returns early when the text is unchanged, yet a switch to or from Password still
  // changes what is shown.
  UpdateDisplay();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit > 0 ? limit : 0;
  Assign(Filter("", text_));
}

std::string InputField::DisplayText() const {
  if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
    return std::string(TextUtil::CodePointCount(text_), '*');
  }
  return text_;
}

void InputField::UpdateDisplay() {
  if (Text* t = textComponent.Get()) t->SetText(DisplayText());
  if (Node* p = placeholder.Get()) p->SetActive(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  GetEngine().GetInput().SetSelected(&GetNode());
}

void InputField::DeactivateInputField() {
  if (GetEngine().GetInput().Selected() == &GetNode()) GetEngine().GetInput().SetSelected(nullptr);
}

void InputField::OnSelect() {
  if (!IsInteractable()) return;
  focused_ = true;
  textAtFocus_ = text_;
}

void InputField::OnDeselect() { EndEdit(false); }

void InputField::EndEdit(bool restore) {
  if (!focused_) return;
  // Cleared before the events, so that neither a listener nor the deselection after Enter or
  // Escape can raise onEndEdit a second time.
  focused_ = false;
  if (restore) Assign(textAtFocus_);
  onEndEdit.Invoke(text_);
}

void InputField::OnKey(const KeyEvent& key) {
  if (!focused_ || !key.down) return;
  switch (key.key) {
    case Key::Backspace: {
      if (text_.empty()) return;
      std::size_t count = TextUtil::CodePointCount(text_);
      // Cuts by code points, not bytes: "aé" is three bytes long, its first code point takes one,
      // and "a" remains.
      Assign(text_.substr(0, TextUtil::CodePointPrefix(text_, count - 1)));
      return;
    }
    case Key::Enter:
    case Key::Tab:
      EndEdit(false);
      DeactivateInputField();
      return;
    case Key::Escape:
      EndEdit(true);
      DeactivateInputField();
      return;
    default: return;
  }
}

void InputField::OnTextInput(const std::string& text) {
  if (!focused_ || !IsInteractable()) return;
  Assign(Filter(text_, text));
}

}  // namespace Orvane::Engine
