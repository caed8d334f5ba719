/*
 * Connects a dialog's data to the nodes of its view, from the first show to destruction. Awake
 * binds the fields by name, enabling adds the click handlers, and ShowData fills the labels and
 * releases whatever data was shown before. A press works out the answer, lets the typed view
 * react, destroys the node and then runs the data's callback. OnDestroy gives up the data and
 * tells DialogService, which lets the next queued dialog open.
 */
#include "core/dialogs/DialogView.h"

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/DialogService.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Node.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"

namespace Orvane::Service {
namespace {

Engine::Text* CaptionOf(Engine::Node* button) {
  return button != nullptr ? button->GetComponentInChildren<Engine::Text>(true) : nullptr;
}

}  // namespace

void DialogView::BindFields() {
  Engine::Node& node = GetNode();
  auto text = [&](const char* name) -> Engine::Text* {
    Engine::Node* found = node.FindDeep(name);
    return found != nullptr ? found->GetComponent<Engine::Text>() : nullptr;
  };
  // A field that is already set is kept, and a name that is not found leaves the field null, which
  // the later code tolerates.
  if (!labelTitle) labelTitle = text(kTitle);
  if (!labelContent) labelContent = text(kContent);
  if (!buttonTrue) buttonTrue = node.FindDeep(kButtonTrue);
  if (!buttonFalse) buttonFalse = node.FindDeep(kButtonFalse);
  if (!buttonNull) buttonNull = node.FindDeep(kButtonNull);
}

void DialogView::OnEnable() {
  for (Engine::Node* button : {buttonTrue.Get(), buttonFalse.Get(), buttonNull.Get()}) {
    if (button == nullptr) continue;
    if (auto* control = button->GetComponent<Engine::Button>()) {
      Engine::Ref<Engine::Node> pressed(button);
      control->onClick.Add(this, [this, pressed] { OnClickButton(pressed.Get()); });
    }
  }
}

void DialogView::OnDisable() {
  for (Engine::Node* button : {buttonTrue.Get(), buttonFalse.Get(), buttonNull.Get()}) {
    if (button == nullptr) continue;
    // Pairs with OnEnable, so enabling the view again does not add a second handler that answers
    // twice. It clears the button's whole click list, including handlers added elsewhere.
    if (auto* control = button->GetComponent<Engine::Button>()) control->onClick.RemoveAll();
  }
}

void DialogView::ShowData(std::shared_ptr<IDialogData> data, bool isSound) {
  std::shared_ptr<IDialogData> previous = std::exchange(current_, data);
  if (auto* abstract = dynamic_cast<AbstractDialogData*>(data.get())) abstract->AttachView(this);
  // The new data is stored and attached before the old is released, so whoever reacts to the
  // release sees the view's new state. Showing the same object again releases nothing, since it is
  // still on screen.
  if (previous && previous != data) DialogService::NotifyReleased(previous);
  if (!data) return;
  if (isSound) Core::OrvaneSound::Play(Core::SoundType::popup, 1);
  if (Engine::Text* title = labelTitle.Get()) title->SetText(data->Title());
  if (Engine::Text* content = labelContent.Get()) content->SetText(data->Content());
  if (Engine::Text* caption = CaptionOf(buttonTrue.Get())) caption->SetText(data->ButtonName(true));
  if (Engine::Text* caption = CaptionOf(buttonFalse.Get())) caption->SetText(data->ButtonName(false));
  // This button's caption is asked for with no value, although pressing it answers true.
  if (Engine::Text* caption = CaptionOf(buttonNull.Get())) caption->SetText(data->ButtonName(std::nullopt));
}

void DialogView::OnClickButton(Engine::Node* pressed) {
  if (IsDestroying()) return;  // already closing: one answer per view
  DialogAnswer answer;
  // Without this test a null press would equal the null field of a button the template lacks, and
  // would be answered as true instead of no value.
  if (pressed != nullptr) {
    if (pressed == buttonTrue.Get() || pressed == buttonNull.Get()) {
      answer = true;
    } else if (pressed == buttonFalse.Get()) {
      answer = false;
    }
  }
  // NOTE: held here, since the callback may show this dialog class again.
  std::shared_ptr<IDialogData> data = current_;
  // Runs before the node is destroyed, so a typed view can still read its controls, such as the
  // text of an input field.
  PressButton(answer);
  // The view closes before the callback runs, so a callback that opens the
  // same dialog class again gets a fresh view instead of this closing one.
  GetNode().Destroy();
  if (data && data->ButtonCallback()) data->ButtonCallback()(answer);
}

void DialogView::OnDestroy() {
  OnViewDestroyed();
  // Emptied before the callbacks, so code they run finds no current data in this view. The local
  // pointer keeps the data alive until DialogService has been told.
  std::shared_ptr<IDialogData> data = std::move(current_);
  if (!data) return;
  if (const auto& onDestroy = data->onDestroy()) onDestroy();
  DialogService::NotifyReleased(data);
}

}  // namespace Orvane::Service
