#pragma once

#include <memory>

#include "core/dialogs/IDialogData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Orvane::Engine {
class Node;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// What every dialog view does whatever its data class: it binds its labels
// and buttons by child name, fills them from the data, answers the data's
// callback when a button is pressed and closes itself.
//
// Child names a dialog template uses (each optional, found anywhere below
// the view's node): "Title" and "Content" (Text), "ButtonTrue",
// "ButtonFalse" and "ButtonNull" (a Button with a Text below it).
class DialogView : public Engine::Component {
 public:
  static constexpr const char* kTitle = "Title";
  static constexpr const char* kContent = "Content";
  static constexpr const char* kButtonTrue = "ButtonTrue";
  static constexpr const char* kButtonFalse = "ButtonFalse";
  static constexpr const char* kButtonNull = "ButtonNull";

  Engine::Ref<Engine::Text> labelTitle;
  Engine::Ref<Engine::Text> labelContent;
  Engine::Ref<Engine::Node> buttonTrue;
  Engine::Ref<Engine::Node> buttonFalse;
  Engine::Ref<Engine::Node> buttonNull;

  // The data shown now (null before the first show).
  const std::shared_ptr<IDialogData>& CurrentData() const { return current_; }

  // The answer of a pressed object: true for buttonTrue and buttonNull,
  // false for buttonFalse, no value for anything else (null included, which
  // closes the view without an answer). Then the view's own reaction, the
  // data's callback, and the view closes.
  void OnClickButton(Engine::Node* pressed);

 protected:
  explicit DialogView(Engine::Node* node) : Component(node) {}

  void Awake() override { BindFields(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Finds the fields by child name; views with more fields extend it.
  virtual void BindFields();
  // Stores the data, plays the popup sound when asked, writes the title,
  // the content and the three captions.
  void ShowData(std::shared_ptr<IDialogData> data, bool isSound);
  // The typed view's reaction to a press, before the callback runs.
  virtual void PressButton(DialogAnswer answer) { (void)answer; }
  // What a view does when it is destroyed, before the data hears of it.
  virtual void OnViewDestroyed() {}

 private:
  void BindButtons();
  std::shared_ptr<IDialogData> current_;
};

}  // namespace Orvane::Service
