/*
 * Builds the mailbox dialog and the single-message dialog as code-made templates and runs them.
 * The table component follows the mailbox object held by Core::InboxHandler, puts its messages in
 * display order and serves them to the table view as reused rows. A press on a row's button climbs
 * the node tree to that table, which sends the request; a read that succeeds opens the second
 * dialog with the message's text. Parts are found by node name, so the names given by the Build
 * functions and those asked for when binding must stay the same.
 */
#include "screens/inbox/InboxDialogs.h"

#include <algorithm>

#include "core/api/Facades.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/events/DataHandlers.h"
#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/ScrollRect.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Util.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"

namespace Orvane::Screens {

using API::Client::APIGeneric;
using Core::Model::DataInbox;
using Core::Model::DataMessage;

namespace {

// A field that is already set is kept. The component must sit on the named node itself, since
// children are not searched. A missing node and a node without the component end the same way: an
// error in the log and an empty field, which is why users test the field first.
template <class T>
void BindByName(Engine::Node& root, Engine::Ref<T>& field, const char* name) {
  if (field) return;
  if (Engine::Node* node = root.FindDeep(name)) field = node->GetComponent<T>();
  if (!field) Logger::LogError("{0} has no {1}", {root.Name(), std::string(name)});
}

// Unseen first, then seen; newest first within each; equal keys keep their order.
DataInbox::Messages Ordered(const DataInbox::Messages& messages) {
  // The null entries are left out of the copy because the comparison below and InboxRow::Create
  // dereference the messages they get.
  DataInbox::Messages ordered;
  for (const auto& m : messages)
    if (m) ordered.push_back(m);
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    // Seen at time 30, unseen at 10 and unseen at 20 come out as unseen 20, unseen 10, seen 30:
    // the time counts only between messages of equal state.
    if (a->seen != b->seen) return !a->seen;
    return a->time > b->time;
  });
  return ordered;
}

}  // namespace

// ---- inbox dialog ------------------------------------------------------------------------

void DialogInbox::ShowDialog() { OpenView<DialogInboxView>(*this, true); }

void DialogInboxView::BindFields() {
  BaseDialog::BindFields();
  BindByName(GetNode(), titleHeader, "titleHeader");
  BindByName(GetNode(), btnClose, "btnClose");
}

void DialogInboxView::Start() {
  if (titleHeader) titleHeader->SetText(DialogInbox::kTitle);
  AdsScript::ShowBanner1();
}

void DialogInboxView::OnEnable() {
  if (btnClose)
    btnClose->onClick.Add(this, [this] {
      // OnDisable hides the banner as well, which covers a dialog that goes away without this
      // button.
      AdsScript::HideBanner1();
      GetNode().Destroy();
    });
}

// Undoes OnEnable, so that enabling the dialog again does not leave two close listeners on the
// button.
void DialogInboxView::OnDisable() {
  if (btnClose) btnClose->onClick.RemoveAll();
  AdsScript::HideBanner1();
}

// ---- list ----------------------------------------------------------------------------------

void InboxTable::Awake() {
  BindByName(GetNode(), tableView, "tableView");
  auto& atlases = GetNode().GetEngine().Atlases();
  // Index 0 is the dark stripe and index 1 the blue one; GetCellForRowInTableView picks by these
  // positions.
  spLine = {atlases.GetSprite("ui", "panel_dark"), atlases.GetSprite("ui", "btn_blue")};
}

// The mailbox is taken and sorted before the table gets its source, so the first rows asked for
// are already in order.
void InboxTable::OnEnable() {
  Follow(Core::InboxHandler::Self());
  if (tableView) tableView->SetDataSource(this, this);
}

void InboxTable::OnDisable() {
  changed_.Cancel();
  if (tableView) tableView->SetDataSource(nullptr);
}

// Compares object identity each frame. Changes inside the same mailbox do not show here; they
// arrive through the listener that Follow adds.
void InboxTable::Update() {
  // A mailbox push replaces the mailbox object: follow the new one.
  if (auto current = Core::InboxHandler::Self(); current != dataInbox) {
    Follow(std::move(current));
    if (tableView) tableView->ReloadData();
  }
}

void InboxTable::Follow(std::shared_ptr<DataInbox> inbox) {
  // The old listener goes first, otherwise the mailbox being left could still reload this table.
  changed_.Cancel();
  dataInbox = std::move(inbox);
  if (!dataInbox) return;
  // The sorted list is written back into the shared mailbox, so a row number is directly an index
  // into it. The sort happens here and not on a data change, so a reload alone does not move a
  // message whose seen flag has changed.
  if (dataInbox->inbox) dataInbox->inbox = Ordered(*dataInbox->inbox);
  changed_ = dataInbox->onDataChanged.Add(this, [this](const Core::Model::IDataModel&) {
    if (tableView && tableView->DataSource() == this) tableView->ReloadData();
  });
}

int InboxTable::GetNumberOfRowsForTableView(Engine::TableView*) {
  return dataInbox && dataInbox->inbox ? static_cast<int>(dataInbox->inbox->size()) : 0;
}

float InboxTable::GetHeightForRowInTableView(Engine::TableView*, int) { return InboxRow::kHeight; }

Engine::TableViewCell* InboxTable::GetCellForRowInTableView(Engine::TableView* table, int row) {
  // This also covers a missing mailbox or list: the row count is then 0, so no row passes and the
  // dereference below is not reached.
  if (row < 0 || row >= GetNumberOfRowsForTableView(table)) return nullptr;
  const auto& message = (*dataInbox->inbox)[static_cast<std::size_t>(row)];
  // Row 0 is blue, row 1 dark, row 2 blue again.
  const Engine::Sprite* background = spLine[row % 2 == 1 ? 0 : 1];
  // The cast gives null both when no cell is waiting and when it is of another type; a new row is
  // then made from the template.
  if (auto* reused = dynamic_cast<InboxRow*>(table->GetReusableCell(InboxRow::kReuseIdentifier))) {
    reused->GetNode().SetActive(true);
    reused->SetData(message, row, background);
    return reused;
  }
  return InboxRow::Create(message, *table, row, background);
}

// Title and content are copied before the request, so the answer needs neither the message nor
// this table to be alive when it opens the dialog. A failed request opens nothing.
void InboxTable::ReadMessage(const DataMessage& message) {
  const std::string title = message.title.value_or("");
  const std::string content = message.content.value_or("");
  APIGeneric::ReadMessage(message.id, [title, content](bool status, const std::string&) {
    if (status) Service::DialogService::Show(std::make_shared<DialogSeenMessage>(title, content));
  });
}

// The row is not removed here and the answer is ignored. The list changes when the mailbox reports
// a change or is replaced.
void InboxTable::DeleteMessage(const DataMessage& message) {
  APIGeneric::DeleteMessage(message.id, [](bool, const std::string&) {});
}

// ---- row -------------------------------------------------------------------------------------

std::string InboxRow::FromText(const DataMessage& message) {
  if (message.system) return kSystem;
  if (message.senferFullName && !message.senferFullName->empty()) return *message.senferFullName;
  return message.senderName.value_or("");
}

// The message must not be null, because its id names the node before SetData makes its own null
// check. Returns null when the template gives no node.
InboxRow* InboxRow::Create(const std::shared_ptr<DataMessage>& message, Engine::TableView& tableView, int row,
                           const Engine::Sprite* background) {
  Engine::Node* node = tableView.GetEngine().Templates().Instantiate(kTemplate, &tableView.GetNode());
  if (node == nullptr) return nullptr;
  node->SetAnchoredPosition({0, 0});
  node->SetLocalScale({1, 1, 1});
  node->SetName(std::to_string(message->id));
  auto* cell = node->GetComponent<InboxRow>();
  // Activated before it is filled: SetData writes through the fields bound in Awake and skips
  // those still empty.
  node->SetActive(true);
  cell->SetData(message, row, background);
  return cell;
}

void InboxRow::Awake() {
  Engine::Node& root = GetNode();
  // Unlike BindByName, this also accepts a text placed below the named node.
  auto text = [&](Engine::Ref<Engine::Text>& field, const char* name) {
    if (Engine::Node* node = root.FindDeep(name)) field = node->GetComponentInChildren<Engine::Text>();
    if (!field) Logger::LogError("The inbox row has no {0}", {std::string(name)});
  };
  text(from, "from");
  text(title, "title");
  text(time, "time");
  text(seen, "seen");
  BindByName(root, btnRead, "btnRead");
  BindByName(root, btnDelete, "btnDelete");
}

// Rows are created under the table view's node and InboxTable sits on the panel above it, so the
// walk up the parents meets it. A row outside such a tree gets null and its buttons do nothing.
InboxTable* InboxRow::Table() const {
  for (Engine::Node* node = GetNode().Parent(); node != nullptr; node = node->Parent())
    if (auto* table = node->GetComponent<InboxTable>()) return table;
  return nullptr;
}

void InboxRow::OnEnable() {
  if (btnRead)
    btnRead->onClick.Add(this, [this] {
      // The message is read at the moment of the press, so a reused row acts on the one it shows
      // now.
      if (InboxTable* table = Table(); table != nullptr && data) table->ReadMessage(*data);
    });
  if (btnDelete)
    btnDelete->onClick.Add(this, [this] {
      if (InboxTable* table = Table(); table != nullptr && data) table->DeleteMessage(*data);
    });
}

void InboxRow::OnDisable() {
  if (btnRead) btnRead->onClick.RemoveAll();
  if (btnDelete) btnDelete->onClick.RemoveAll();
  // The reuse path does not set the scale, so it is put back to 1 here.
  GetNode().SetLocalScale({1, 1, 1});
}

void InboxRow::SetData(const std::shared_ptr<DataMessage>& message, int, const Engine::Sprite* background) {
  data = message;
  if (auto* image = GetNode().GetComponent<Engine::Image>(); image != nullptr && background != nullptr)
    image->SetSprite(background);
  // With a null message the background has changed but the name and texts stay as they were.
  if (!message) return;
  // A reused row takes its new message's name, so rows are found by id.
  GetNode().SetName(std::to_string(message->id));
  if (from) from->SetText(FromText(*message));
  if (title) title->SetText(message->title.value_or(""));
  if (time) time->SetText(Util::CrateDateUTC(message->time));
  if (seen) seen->SetText(message->seen ? kSeen : kNew);
}

// ---- read message ------------------------------------------------------------------------------

void DialogSeenMessage::ShowDialog() { OpenView<DialogSeenMessageView>(*this, true); }

void DialogSeenMessageView::BindFields() {
  BaseDialog::BindFields();
  BindByName(GetNode(), titleHeader, "titleHeader");
  BindByName(GetNode(), btnClose, "btnClose");
  if (titleHeader) titleHeader->SetText(DialogSeenMessage::kHeader);
  if (btnClose) btnClose->onClick.Add(this, [this] { GetNode().Destroy(); });
}

// The subject and text are written after the base call, because the base data holds just the fixed
// header and an empty text.
void DialogSeenMessageView::ShowDialog(std::shared_ptr<DialogSeenMessage> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  if (!shown) return;
  if (labelTitle) labelTitle->SetText(shown->title);
  if (labelContent) labelContent->SetText(shown->content);
}

// ---- templates -----------------------------------------------------------------------------------

namespace {

// Column centres measured from the middle of the row. The first label, 260 wide at -400, covers
// -530 to -270 of a row that runs from -540 to 540.
constexpr float kColumns[] = {-400, -150, 110, 280, 390, 500};

void BuildRow(Engine::Node& root) {
  // Six less than the height the table reserves, 78 of 84, which leaves a gap between rows.
  root.SetSize({1080, InboxRow::kHeight - 6});
  auto* back = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "panel_dark"));
  back->SetType(Engine::ImageType::Sliced);
  back->SetRaycastTarget(false);
  const Engine::Color ink = Engine::Color::White();
  Widgets::Label(root, "from", {kColumns[0], 0}, {260, 50}, 24, Widgets::kGold, true);
  Widgets::Label(root, "title", {kColumns[1], 0}, {300, 50}, 24, ink);
  Widgets::Label(root, "time", {kColumns[2], 0}, {220, 50}, 22, ink);
  Widgets::Label(root, "seen", {kColumns[3], 0}, {110, 50}, 24, ink, true);
  Widgets::Button(root, "btnRead", "XEM", "btn_green", {kColumns[4], 0}, {100, 56});
  Widgets::Button(root, "btnDelete", "XÓA", "btn_red", {kColumns[5], 0}, {100, 56});
  // Added after the children, so that they exist when its Awake looks them up by name.
  root.AddComponent<InboxRow>();
}

void BuildInbox(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {1160, 620}, .content = false});
  // The frame's own title node is renamed, so that BindFields finds it without a second label.
  if (frame.title) frame.title->GetNode().SetName("titleHeader");
  Engine::Node* table = Widgets::Place(*frame.panel, "tableView", {0, -20}, {1100, 440});
  table->AddComponent<Engine::RectMask>();
  // Gives the table area an image of its own that presses and drags can hit between the rows.
  auto* hit = table->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "white"));
  hit->SetColor(Engine::Color{0, 0, 0, 0.25f});
  table->AddComponent<Engine::ScrollRect>();
  table->AddComponent<Engine::TableView>();
  Widgets::Button(*frame.panel, "btnClose", "ĐÓNG", "btn_red", {0, -270}, {220, 60});
  // Must sit above the table view's node: InboxRow::Table searches upwards and Awake searches
  // downwards from here.
  frame.panel->AddComponent<InboxTable>();
  root.AddComponent<DialogInboxView>();
}

void BuildSeenMessage(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {760, 480}});
  if (Engine::Node* bar = frame.panel->Find("TitleBar")) {
    // The frame's title is left for the message's subject, so the fixed header gets a label of its
    // own, 44 above the bar's centre.
    Widgets::Label(*bar, "titleHeader", {0, 44}, {600, 36}, 26, Engine::Color::White(), true);
  }
  // The message's subject takes the title bar; its text the content.
  Widgets::Button(*frame.panel, "btnClose", "ĐÓNG", "btn_red", {0, -180}, {220, 60});
  root.AddComponent<DialogSeenMessageView>();
}

}  // namespace

// The names registered here are the ones that InboxRow::Create and the views' Prefab() use, so a
// template must be registered before its row or dialog is shown.
void InstallInboxDialogs(Engine::TemplateRegistry& templates) {
  templates.Register(InboxRow::kTemplate, BuildRow);
  templates.Register(std::string(DialogInboxView::Prefab().Name), BuildInbox);
  templates.Register(std::string(DialogSeenMessageView::Prefab().Name), BuildSeenMessage);
  HallDialogs::SetOpener(HallDialog::Inbox, [](const HallDialogArgs&) {
    Service::DialogService::Show(std::make_shared<DialogInbox>());
  });
}

}  // namespace Orvane::Screens
