#pragma once

#include <string>

#include "engine/controls/Selectable.h"

namespace Orvane::Engine {

class Text;

enum class ContentType : std::uint8_t {
  Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin,
};

// An editable text. It is edited while selected (pressed); typed text is
// filtered by the content type and cut at the character limit (in code
// points). Enter, a press elsewhere or Tab ends the edit and raises
// onEndEdit; Escape restores the text the edit began with, then ends it.
// A password field shows one '*' per character.
class InputField : public Selectable, public IKeyboardHandler {
 public:
  explicit InputField(Node* node) : Selectable(node) {}

  Ref<Text> textComponent;
  Ref<Node> placeholder;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  // Filtered and cut like typed text; raises onValueChanged when it changes.
  void SetText(std::string text);
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type);
  int CharacterLimit() const { return characterLimit_; }  // 0: none
  void SetCharacterLimit(int limit);
  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // What the text component shows.
  std::string DisplayText() const;

  std::uint32_t PointerEventMask() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnSelect() override;
  void OnDeselect() override;
  void OnKey(const KeyEvent& key) override;
  void OnTextInput(const std::string& text) override;

 protected:
  void Start() override { UpdateDisplay(); }

 private:
  std::string Filter(const std::string& current, const std::string& typed) const;
  void Assign(std::string text);
  void UpdateDisplay();
  void EndEdit(bool restore);

  std::string text_;
  std::string textAtFocus_;
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  bool focused_ = false;
};

}  // namespace Orvane::Engine
