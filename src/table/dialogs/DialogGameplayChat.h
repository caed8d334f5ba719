/*
 * Declares the chat dialog as a pair: a data object that carries the presets and the history, and
 * the view that shows them. The view copies what it needs when it is shown: messages holds the
 * presets of the selected game and nameMainUser the name that marks the player's own lines.
 */
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "network/model/ContentRecords.h"

namespace Orvane::Engine {
class Button;
class InputField;
class Node;
class SpriteAtlas;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// The chat dialog of a table: the game's preset texts, the emoticons, a
// free-text field, and the table's chat history.
class DialogGameplayChat final : public AbstractDialogData {
 public:
  using ChatLines = std::vector<std::shared_ptr<Core::Model::DataChat>>;

  DialogGameplayChat() = default;
  DialogGameplayChat(std::shared_ptr<Core::Model::DataChatMessage> dataChatMessage, std::optional<ChatLines> datachat)
      : dataChatMessage(std::move(dataChatMessage)), datachat(std::move(datachat)) {}

  std::shared_ptr<Core::Model::DataChatMessage> dataChatMessage;
  // An absent list and an empty one both leave the history blank when the dialog opens.
  std::optional<ChatLines> datachat;

  void ShowDialog() override;
  // The preset texts of the selected game, or null.
  std::shared_ptr<Core::Model::ChatMessage> GetChatMessages() const;
};

class DialogGameplayChatView final : public BaseDialog<DialogGameplayChat, DialogGameplayChatView> {
 public:
  // History lines that begin with this text are skipped by ShowMessage.
  static constexpr const char* EMOTICON_CODE = "icon";
  // Has the same wording as the hint in the chat template; the two should change together.
  static constexpr const char* kPlaceHolder = "Nhập nội dung";
  // The first colour marks the main user's lines and the rest are drawn at random for other
  // senders.
  static constexpr std::array<const char*, 8> colorName = {"green", "brown", "darkblue", "maroon",
                                                           "navy",  "teal",  "yellow",   "orange"};

  explicit DialogGameplayChatView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogGameplayChat", 1, true}; }

  Engine::Ref<Engine::Button> areaOut;
  Engine::Ref<Engine::Node> tab1, tab2, tab3;
  Engine::Ref<Engine::Node> parentEmo, parentChat, parentChatHs;
  Engine::Ref<Engine::InputField> txtMessage;
  Engine::Ref<Engine::Button> btnSend;
  std::vector<Engine::Ref<Engine::Button>> button;  // the tab buttons, in tab order
  // The idle sprite, then the selected one.
  std::array<const Engine::Sprite*, 2> spriteSwitch{};
  const Engine::SpriteAtlas* emoticonAtlas = nullptr;
  // Typed text equal to this is treated as no input.
  std::string placeHolder = kPlaceHolder;
  std::shared_ptr<Core::Model::ChatMessage> messages;
  std::string nameMainUser;

  void ShowDialog(std::shared_ptr<DialogGameplayChat> shown, bool isSound) override;
  // Rebuilds both lists, so it may run again on a view that was already filled.
  void initData();
  void ShowTab(int value);
  void OnClickChatTemplate(Engine::Button* pressed);
  void OnClickButtonSend();
  void OnEmoticonClick(const std::string& name);
  void ShowMessage(const Core::Model::DataChat& message);
  void OnDestroyCall();

 protected:
  void BindFields() override;
  void Start() override;

 private:
  // Passes the content on without checks; callers filter out what should not be sent.
  void Send(const std::string& content);
  void Clear(Engine::Node* parent);
};

}  // namespace Orvane::Service
