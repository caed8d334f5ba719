/*
 * Lets a player send a preset text, an emoticon or typed text to the table, and shows the chat
 * history. Start builds the emoticon grid and wires the buttons and the chat listener, while
 * ShowDialog works out the main user's name, picks the presets of the selected game and has
 * initData rebuild the preset and history lists. The three ways of sending all pass through Send
 * and then close the dialog. Stored lines and lines arriving while the view is open both go
 * through ShowMessage, so they are filtered and coloured alike.
 */
#include "table/dialogs/DialogGameplayChat.h"

#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/util/CompositeFormat.h"
#include "table/logic/TableServices.h"
#include "table/view/TableTemplates.h"
#include "table/view/TextUtil.h"

namespace Orvane::Service {

void DialogGameplayChat::ShowDialog() { OpenView<DialogGameplayChatView>(*this, true); }

// The first entry whose game code equals the selected one wins. Null covers missing data, a
// missing list and a game without presets, and initData then adds no preset rows.
std::shared_ptr<Core::Model::ChatMessage> DialogGameplayChat::GetChatMessages() const {
  if (!dataChatMessage || !dataChatMessage->chatMessages) return nullptr;
  const std::int32_t game = Table::TableServices::Current().SelectedGameCode();
  for (const auto& entry : *dataChatMessage->chatMessages) {
    if (entry && entry->game == game) return entry;
  }
  return nullptr;
}

void DialogGameplayChatView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  auto buttonAt = [&](const std::string& n) -> Engine::Button* {
    Engine::Node* node = root.FindDeep(n);
    return node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
  };
  // Here and below, a ref that is already set is kept and the lookup by name fills just the empty
  // ones.
  if (!areaOut) areaOut = buttonAt("areaOut");
  if (!tab1) tab1 = root.FindDeep("tab1");
  if (!tab2) tab2 = root.FindDeep("tab2");
  if (!tab3) tab3 = root.FindDeep("tab3");
  if (!parentEmo) parentEmo = root.FindDeep("parentEmo");
  if (!parentChat) parentChat = root.FindDeep("parentChat");
  if (!parentChatHs) parentChatHs = root.FindDeep("parentChatHs");
  if (!btnSend) btnSend = buttonAt("btnSend");
  if (!txtMessage) {
    if (Engine::Node* node = root.FindDeep("txtMessage")) txtMessage = node->GetComponent<Engine::InputField>();
  }
  // A button's place in this vector is the value passed to ShowTab, so all three must be found for
  // index 0 to mean tab1, 1 tab2 and 2 tab3.
  if (button.empty()) {
    for (int i = 1; i <= 3; ++i) {
      if (Engine::Button* tab = buttonAt("tabButton" + std::to_string(i))) button.emplace_back(tab);
    }
  }
  Engine::AtlasRegistry& atlases = GetEngine().Atlases();
  // Index 0 is the sprite of an idle tab, index 1 that of the selected one; ShowTab relies on this
  // order.
  if (spriteSwitch[0] == nullptr) spriteSwitch = {atlases.GetSprite("ui", "btn_grey"), atlases.GetSprite("ui", "btn_orange")};
  if (emoticonAtlas == nullptr) emoticonAtlas = atlases.Get(Table::TableAtlas::Emoticons);
}

void DialogGameplayChatView::Start() {
  if (Engine::Node* parent = parentEmo.Get(); parent != nullptr && emoticonAtlas != nullptr) {
    int index = 0;
    emoticonAtlas->ForEach([&](const Engine::Sprite& sprite) {
      Engine::Node* node = parent->AddChild(sprite.name);
      node->SetSize({64, 64});
      // Six to a row, 80 apart in both directions, from the top left. Index 7 is column 1 of row
      // 1: x = -200 + 80 = -120 and y = 70 - 80 = -10.
      node->SetAnchoredPosition({-200.0f + static_cast<float>(index % 6) * 80.0f, 70.0f - static_cast<float>(index / 6) * 80.0f});
      ++index;
      node->SetLocalScale({1, 1, 1});
      node->AddComponent<Engine::Image>(&sprite);
      // The name is copied into the click handler, which runs long after this loop. It is also the
      // text that gets sent.
      const std::string code = sprite.name;
      node->AddComponent<Engine::Button>()->onClick.Add(this, [this, code] { OnEmoticonClick(code); });
    });
  }
  Table::TableServices::Current().AddChatMessageListener(
      this, [this](const std::shared_ptr<Core::Model::DataChat>& line) {
        if (line) ShowMessage(*line);
      });
  if (areaOut) areaOut->onClick.Add(this, [this] { OnDestroyCall(); });
  if (btnSend) btnSend->onClick.Add(this, [this] { OnClickButtonSend(); });
  for (std::size_t i = 0; i < button.size(); ++i) {
    if (button[i]) button[i]->onClick.Add(this, [this, i] { ShowTab(static_cast<int>(i)); });
  }
}

void DialogGameplayChatView::ShowDialog(std::shared_ptr<DialogGameplayChat> shown, bool isSound) {
  // The base call comes first because initData reads data. The pointer is copied, not moved, since
  // shown is used again below.
  BaseDialog::ShowDialog(shown, isSound);
  auto main = Table::TableServices::Current().MainUser();
  nameMainUser.clear();
  if (main != nullptr) {
    const std::string full = main->fullName.value_or("");
    // The full name is preferred and the user name stands in when it is empty. ShowMessage
    // compares senders with this value, so it must be set before initData adds the history.
    nameMainUser = full.empty() ? main->userName.value_or("") : full;
  }
  messages = shown ? shown->GetChatMessages() : nullptr;
  initData();
}

// Children are removed from the last to the first, because each removal shortens the list.
void DialogGameplayChatView::Clear(Engine::Node* parent) {
  if (parent == nullptr) return;
  for (std::size_t i = parent->ChildCount(); i-- > 0;) parent->Child(i)->DestroyImmediate();
}

void DialogGameplayChatView::initData() {
  // Both lists are emptied first, or a second show would add the presets and the history again
  // below the old ones.
  Clear(parentChat.Get());
  Clear(parentChatHs.Get());
  if (messages && messages->messages && parentChat) {
    // Rows are 48 high and 56 apart, which leaves a gap of 8: y runs -30, -86, -142 and so on.
    float y = -30;
    for (const std::string& text : *messages->messages) {
      Engine::Node* node = parentChat->AddChild("Preset");
      node->SetAnchoredPosition({0, y});
      node->SetSize({520, 48});
      node->SetLocalScale({1, 1, 1});
      auto* face = node->AddComponent<Engine::Image>(GetEngine().Atlases().GetSprite("ui", "btn_blue"));
      face->SetType(Engine::ImageType::Sliced);
      auto* control = node->AddComponent<Engine::Button>();
      Engine::Node* labelNode = node->AddChild("Text");
      labelNode->StretchToParent();
      auto* label = labelNode->AddComponent<Engine::Text>(text);
      // Preset texts are shown literally, with no markup read from them.
      label->SetRichText(false);
      label->SetFontSize(20);
      label->SetAlignment(Engine::TextAnchor::MiddleCenter);
      // The label ignores the pointer so that a press reaches the button behind it.
      label->SetRaycastTarget(false);
      control->onClick.Add(this, [this, control] { OnClickChatTemplate(control); });
      y -= 56;
    }
  }
  ShowTab(0);
  if (DialogGameplayChat* shown = data.get(); shown != nullptr && shown->datachat) {
    for (const auto& line : *shown->datachat) {
      if (line) ShowMessage(*line);
    }
  }
}

// The value counts from 0. Anything other than 0 or 1 shows the third page, but a button is
// highlighted just when its own index matches.
void DialogGameplayChatView::ShowTab(int value) {
  for (std::size_t i = 0; i < button.size(); ++i) {
    Engine::Button* tab = button[i].Get();
    if (tab == nullptr) continue;
    if (auto* image = tab->GetComponent<Engine::Image>()) {
      image->SetSprite(spriteSwitch[static_cast<int>(i) == value ? 1 : 0]);
    }
  }
  if (tab1) tab1->SetActive(value == 0);
  if (tab2) tab2->SetActive(value == 1);
  if (tab3) tab3->SetActive(value != 0 && value != 1);
}

void DialogGameplayChatView::Send(const std::string& content) {
  Table::TableServices::Current().SendChat(Core::Model::DataChat(content));
}

// The text to send is read back from the pressed button's label. The dialog closes even when there
// is no label and nothing was sent.
void DialogGameplayChatView::OnClickChatTemplate(Engine::Button* pressed) {
  Engine::Text* label = pressed != nullptr ? pressed->Caption() : nullptr;
  if (label != nullptr) Send(label->GetText());
  OnDestroyCall();
}

void DialogGameplayChatView::OnClickButtonSend() {
  const std::string text = txtMessage ? txtMessage->GetText() : std::string();
  // Empty text and the untouched hint are not sent, though the dialog still closes.
  if (!text.empty() && text != placeHolder) Send(text);
  OnDestroyCall();
}

void DialogGameplayChatView::OnEmoticonClick(const std::string& name) {
  Send(name);
  OnDestroyCall();
}

void DialogGameplayChatView::ShowMessage(const Core::Model::DataChat& message) {
  const std::string content = message.Content.value_or("");
  // Tests for a prefix: a line that starts with EMOTICON_CODE is left out of the history, while
  // one that has it further on is kept.
  if (content.rfind(EMOTICON_CODE, 0) == 0) return;
  const std::string sender = message.username.value_or("");
  const char* color = sender == nameMainUser
                          ? colorName[0]
                          : colorName[static_cast<std::size_t>(GetEngine().Random().Range(1, static_cast<int>(colorName.size())))];
  // The name and the line come from players: they are escaped so that only
  // our own colour run is read as markup.
  const std::string text = Utils::StringFormat("<color={0}>{1}</color>: {2}",
                                               {color, Table::EscapeMarkup(sender), Table::EscapeMarkup(content)});
  Engine::Node* parent = parentChatHs.Get();
  if (parent == nullptr) return;
  // No position is set here; the layout group that the template puts on parentChatHs stacks the
  // lines.
  Engine::Node* node = parent->AddChild("Line");
  node->SetSize({560, 30});
  node->SetLocalScale({1, 1, 1});
  auto* line = node->AddComponent<Engine::Text>(text);
  line->SetRichText(true);
  line->SetFontSize(20);
  line->SetRaycastTarget(false);
}

void DialogGameplayChatView::OnDestroyCall() { OnClickButton(nullptr); }

}  // namespace Orvane::Service
