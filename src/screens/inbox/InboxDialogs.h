/*
 * Declares the mailbox dialog, its rows and list source, and the dialog for one opened message.
 * Each dialog is a pair: a data object that is handed to the dialog service and a view that its
 * ShowDialog opens. InboxTable holds the mailbox and answers the table view's questions about
 * rows, while InboxRow shows one message and passes its button presses back to the table.
 * InstallInboxDialogs has to run before the dialogs are shown, as it registers the templates they
 * are made from.
 */
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Event.h"
#include "engine/controls/TableView.h"
#include "network/model/ContentRecords.h"

namespace Orvane::Engine {
class Button;
class Image;
class Sprite;
class TemplateRegistry;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

class InboxTable;

// ---------------------------------------------------------------------------
// The mailbox as a list of rows: from, subject, time, read state, with read
// and delete buttons.

class DialogInbox final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "HỘP THƯ";
  DialogInbox() : AbstractDialogData(kTitle, "") {}
  void ShowDialog() override;
};

class DialogInboxView final : public Service::BaseDialog<DialogInbox, DialogInboxView> {
 public:
  explicit DialogInboxView(Engine::Node* node) : BaseDialog(node) {}
  // The name is also the key under which InstallInboxDialogs registers the template.
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogInbox", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader;
  Engine::Ref<Engine::Button> btnClose;

 protected:
  void BindFields() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

// One message's row.
class InboxRow final : public Engine::TableViewCell {
 public:
  static constexpr const char* kTemplate = "Prefabs/Inbox/InboxRow";
  // The constructor hands this to the cell and InboxTable asks for waiting cells by it, so both
  // must use the same constant.
  static constexpr const char* kReuseIdentifier = "InboxRow";
  // Height the table reserves for a row; the row itself is built 6 lower.
  static constexpr float kHeight = 84;
  static constexpr const char* kSystem = "Hệ thống";
  static constexpr const char* kSeen = "Đã xem";
  static constexpr const char* kNew = "Mới";

  explicit InboxRow(Engine::Node* node) : TableViewCell(node, kReuseIdentifier) {}

  // Makes a new row under the table view's node and fills it; null if the template cannot be
  // instantiated. Needs a non-null message.
  static InboxRow* Create(const std::shared_ptr<Core::Model::DataMessage>& message, Engine::TableView& tableView,
                          int row, const Engine::Sprite* background);
  // May be called again and again on the same row, as scrolling gives it other messages. A null
  // background keeps the current sprite.
  void SetData(const std::shared_ptr<Core::Model::DataMessage>& message, int row, const Engine::Sprite* background);
  // "Hệ thống" for a system message, else the full name, else the login name.
  static std::string FromText(const Core::Model::DataMessage& message);

  Engine::Ref<Engine::Text> from;
  Engine::Ref<Engine::Text> title;
  Engine::Ref<Engine::Text> time;
  Engine::Ref<Engine::Text> seen;
  Engine::Ref<Engine::Button> btnRead;
  Engine::Ref<Engine::Button> btnDelete;
  // Shared ownership keeps the shown message alive even after the mailbox it came from has been
  // replaced.
  std::shared_ptr<Core::Model::DataMessage> data;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Looked up at each press instead of being stored, so a row holds no pointer to its table.
  InboxTable* Table() const;
};

// The list's data source: follows the mailbox while enabled (a new mailbox
// pushed by the server replaces the one followed).
class InboxTable final : public Engine::Component, public Engine::ITableViewDataSource {
 public:
  explicit InboxTable(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::TableView> tableView;
  // Stripe backgrounds: odd rows take index 0, even rows index 1. The pointers come from the
  // engine's atlases and are not owned here.
  std::array<const Engine::Sprite*, 2> spLine{};
  // The mailbox now followed. Update compares this pointer with the handler's to notice a
  // replacement.
  std::shared_ptr<Core::Model::DataInbox> dataInbox;

  int GetNumberOfRowsForTableView(Engine::TableView* tableView) override;
  float GetHeightForRowInTableView(Engine::TableView* tableView, int row) override;
  Engine::TableViewCell* GetCellForRowInTableView(Engine::TableView* tableView, int row) override;

  void ReadMessage(const Core::Model::DataMessage& message);
  void DeleteMessage(const Core::Model::DataMessage& message);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Follow(std::shared_ptr<Core::Model::DataInbox> inbox);
  // Listener on dataInbox. It is cancelled before another mailbox is followed and when the table
  // is disabled, because the listener captures this.
  Engine::ListenerToken changed_;
};

// ---------------------------------------------------------------------------
// One opened message.

class DialogSeenMessage final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kHeader = "THƯ";
  // The base gets just the fixed header; the message's own title and content stay in the fields
  // below, from which the view's ShowDialog reads them.
  DialogSeenMessage(std::string title, std::string content)
      : AbstractDialogData(kHeader, ""), title(std::move(title)), content(std::move(content)) {}
  void ShowDialog() override;

  std::string title;
  std::string content;
};

class DialogSeenMessageView final : public Service::BaseDialog<DialogSeenMessage, DialogSeenMessageView> {
 public:
  explicit DialogSeenMessageView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogSeenMessageView", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader;
  Engine::Ref<Engine::Button> btnClose;

  void ShowDialog(std::shared_ptr<DialogSeenMessage> shown, bool isSound) override;

 protected:
  void BindFields() override;
};

// The templates and the hall's inbox opener.
void InstallInboxDialogs(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
