// The gold-transfer dialog and the agency list with its rows.

#include "screens/exchange/TransferGold.h"

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/ScrollRect.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/CompositeFormat.h"
#include "network/model/DataGameConfig.h"
#include "network/model/UserInfo.h"
#include "screens/adverts/AdsScript.h"
#include "screens/exchange/ExchangeDialogs.h"
#include "screens/hall/DialogFields.h"
#include "screens/hall/HallWidgets.h"

namespace Orvane::Screens {

using API::Client::APIGeneric;
namespace Model = Core::Model;
using DialogFields::AdminMessage;
using DialogFields::Message;

namespace {

constexpr const char* kName = "gold-transfer dialog";

// The comma between the digit placeholders asks for thousands grouping, and the format has no
// decimal part. It takes a double so that the balance and the fee can share it.
std::string Grouped(double value) { return Utils::StringFormat("{0:0,##}", {value}); }

// An unbound field reads as empty text, so onClickTransfer stops at its "fill in" checks instead
// of dereferencing a missing control.
std::string TextOf(const Engine::Ref<Engine::InputField>& field) { return field ? field->GetText() : std::string(); }

}  // namespace

// ---- transfer dialog -----------------------------------------------------------------------

void DialogTransferGold::ShowDialog() { OpenView<DialogTransferGoldView>(*this, true); }

// Used both for the fee preview and for the transfer itself, so the two agree on what counts as an
// amount. "250000" gives 250000, while "200,000", "-200000" and "199999" give none.
std::optional<std::int32_t> DialogTransferGoldView::ParseAmount(const std::string& text) {
  // kMaximum has ten digits, so longer text is refused before the loop. The largest value the loop
  // can build is 9,999,999,999, which fits in 64 bits. Leading zeros count towards the length:
  // "0000200000" is accepted, and one more zero in front makes it none.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // The range check must come before the cast: "2147483648" passes the length test but is one
  // above kMaximum and would not fit in 32 bits.
  if (value < kMinimum || value > kMaximum) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The division is done in floating point, so the part below 100 still counts until the final cast
// cuts the fraction. 250000 at 3 percent gives 2500 × 3 = 7500; 200050 at 1 percent gives 2000.5,
// which becomes 2000.
std::int64_t DialogTransferGoldView::Fee(std::int64_t amount, std::int32_t percent) {
  return static_cast<std::int64_t>(static_cast<double>(amount) / 100.0 * static_cast<double>(percent));
}

// Connects the members to the controls BuildTransfer creates, looked up by node name, then
// attaches the handlers. A name changed there has to change here too. Each control is tested
// before use, so one that is absent only loses its own function.
void DialogTransferGoldView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  struct TextField {
    Engine::Ref<Engine::Text>* field;
    const char* name;
  };
  for (const TextField& t : {TextField{&titleHeader, "titleHeader"}, TextField{&lbChipResidual, "lbChipResidual"},
                             TextField{&lbTransferFee, "lbTransferFee"}, TextField{&Cost, "Cost"},
                             TextField{&goldUser, "goldUser"}, TextField{&textQuyDinh, "textQuyDinh"}})
    DialogFields::Bind(root, *t.field, t.name, kName);
  DialogFields::Bind(root, btnClose, "btnClose", kName);
  DialogFields::Bind(root, btnTransfer, "btnTransfer", kName);
  DialogFields::Bind(root, btnAgency, "btnAgency", kName);
  DialogFields::Bind(root, inputTKNhan1, "inputTKNhan1", kName);
  DialogFields::Bind(root, inputTKNhan2, "inputTKNhan2", kName);
  DialogFields::Bind(root, inputGold, "inputGold", kName);
  DialogFields::Bind(root, inputReason, "inputReason", kName);
  if (titleHeader) titleHeader->SetText(DialogTransferGold::kTitle);
  if (lbChipResidual) lbChipResidual->SetText("Số vàng hiện có");
  if (lbTransferFee) lbTransferFee->SetText("Phí chuyển");
  if (btnClose) btnClose->onClick.Add(this, [this] { OnClickDestroy(); });
  if (btnTransfer) btnTransfer->onClick.Add(this, [this] { onClickTransfer(); });
  // The fee is worked out when editing ends, not at each keystroke. Otherwise typing the first "2"
  // of "200000" would already bring up the kCheckAmount message.
  if (inputGold) inputGold->onEndEdit.Add(this, [this](const std::string&) { CaculatorTransferCost(); });
  if (btnAgency) {
    // Decided once, while binding: if there is no agency list at this moment the button is hidden,
    // and a list arriving later does not bring it back in this dialog.
    if (AppGlobal::Instance().agency) {
      btnAgency->onClick.Add(this, [this] { onClickAgency(); });
    } else {
      btnAgency->GetNode().SetActive(false);
    }
  }
  // Paired with HideBanner1 in OnClickDestroy and OnDisable; a new way of closing the dialog must
  // also hide the banner.
  AdsScript::ShowBanner1();
}

// The percentage has to be set before the rules text is formatted, as the text shows it in place
// of {0}. It is read once here, so the preview keeps using this value while the dialog stays open.
// A negative setting is treated as 0.
void DialogTransferGoldView::ShowDialog(std::shared_ptr<DialogTransferGold> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  const auto& config = AppGlobal::Instance().gameConfig;
  // No configuration yet: no fee to show.
  precent = config ? std::max(0, config->transferFeePercent) : 0;
  // Both receiver fields get the same name, so the comparison in onClickTransfer holds without
  // retyping. ItemAgency::OpenTransferGold uses this to prefill the chosen agency.
  if (shown && !shown->username.empty()) {
    if (inputTKNhan1) inputTKNhan1->SetText(shown->username);
    if (inputTKNhan2) inputTKNhan2->SetText(shown->username);
  }
  if (textQuyDinh) textQuyDinh->SetText(Utils::StringFormat(QUY_DINH, {precent}));
}

// The balance is read again on each update, so it follows changes to the user's gold without a
// listener. With no user loaded, the label keeps its text.
void DialogTransferGoldView::Update() {
  const auto& user = AppGlobal::Instance().mUserInfo;
  if (user && goldUser) goldUser->SetText(Grouped(static_cast<double>(user->gold)));
}

// Empty text clears the fee quietly, a valid amount shows its fee, and anything else brings up a
// message and clears the fee. "250000" at 2 percent sets gold to 250000 and cost to 5000. Invalid
// or empty text leaves both members at their earlier values, so they are no proof that the field
// is valid now.
void DialogTransferGoldView::CaculatorTransferCost() {
  const std::string text = TextOf(inputGold);
  if (text.empty()) {
    if (Cost) Cost->SetText("");
    return;
  }
  if (auto amount = ParseAmount(text)) {
    gold = *amount;
    cost = static_cast<double>(Fee(*amount, precent));
    if (Cost) Cost->SetText(Grouped(cost));
    return;
  }
  Message(kCheckAmount);
  if (Cost) Cost->SetText("");
}

// Checks run from missing input to wrong input, and the first failure shows its message and ends
// the call. The amount is parsed again from the field instead of taken from gold, which may be
// left over from an earlier edit. The fee is not sent: the request carries only amount, receiver
// and reason.
void DialogTransferGoldView::onClickTransfer() {
  const std::string first = TextOf(inputTKNhan1), second = TextOf(inputTKNhan2), amountText = TextOf(inputGold),
                    reason = TextOf(inputReason);
  if (first.empty() || second.empty() || amountText.empty()) return Message(kFillAll);
  if (reason.empty()) return Message(kNoReason);
  if (first != second) return Message(kReceiversDiffer);
  const auto amount = ParseAmount(amountText);
  if (!amount) return Message(kCheckAmount);
  // The reply can come after the dialog has closed, so the callback holds a Ref and asks it for
  // the view instead of capturing a raw this.
  Engine::Ref<DialogTransferGoldView> self(this);
  APIGeneric::TransferGold(*amount, first, reason, [self](bool status, const std::string& message) {
    // A refusal leaves the fields as typed, so the user can correct them and try again.
    if (!status) return Message(message);
    // With the view gone there are no fields to clear, but the user is still told that the
    // transfer succeeded.
    if (DialogTransferGoldView* view = self.Get()) {
      view->TransferMessage(message);
    } else {
      AdminMessage(Utils::StringFormat(kDone, {message}));
    }
  });
}

// Clears the form but leaves the dialog open. With the fields empty, pressing the button again
// stops at kFillAll instead of repeating the transfer.
void DialogTransferGoldView::TransferMessage(const std::string& name) {
  AdminMessage(Utils::StringFormat(kDone, {name}));
  cost = gold = 0;
  for (Engine::Ref<Engine::InputField>* field : {&inputGold, &inputTKNhan1, &inputTKNhan2, &inputReason})
    if (*field) (*field)->SetText("");
  if (Cost) Cost->SetText("");
}

void DialogTransferGoldView::onClickAgency() {
  Logger::Log("Mở Popup Đại lý");
  AppGlobal& global = AppGlobal::Instance();
  // The last argument is the agency tab's position in DialogDoiThuongView::Tab. The exchange
  // dialog is requested before this one is destroyed, so no member is needed after OnClickDestroy.
  Service::DialogService::Show(
      std::make_shared<DialogDoiThuong>(global.cardItems, APIGeneric::GetCASHOUT(), global.agency, 1));
  OnClickDestroy();
}

void DialogTransferGoldView::OnDisable() {
  BaseDialog::OnDisable();
  AdsScript::HideBanner1();
  // A dialog disabled by something other than its close button destroys itself here instead of
  // lingering hidden. The flag keeps Destroy from being called a second time when OnClickDestroy
  // has already done so.
  if (!closing_) {
    closing_ = true;
    GetNode().Destroy();
  }
}

void DialogTransferGoldView::OnClickDestroy() {
  AdsScript::HideBanner1();
  // Must be set before Destroy, because OnDisable reads it when the node goes down.
  closing_ = true;
  GetNode().Destroy();
}

// ---- agency list -----------------------------------------------------------------------------

void AgencyDataSource::Awake() { DialogFields::Bind(GetNode(), tableView, "tableView", "agency list"); }

// Data and backgrounds are stored before the table is attached, so they are in place as soon as it
// asks for rows. Passing none is allowed and gives an empty list.
void AgencyDataSource::SetData(std::optional<Agencies> agencies, std::array<const Engine::Sprite*, 2> backgrounds) {
  data = std::move(agencies);
  spLien = backgrounds;
  if (tableView) tableView->SetDataSource(this, this);
}

void AgencyDataSource::OnDestroy() {
  // Detaches only if the table still points at this object, so a source set later by someone else
  // stays. Without this the table would keep a pointer to a destroyed component.
  if (tableView && tableView->DataSource() == this) tableView->SetDataSource(nullptr);
}

int AgencyDataSource::GetNumberOfRowsForTableView(Engine::TableView*) {
  return data ? static_cast<int>(data->size()) : 0;
}

float AgencyDataSource::GetHeightForRowInTableView(Engine::TableView*, int) { return ItemAgency::kHeight; }

Engine::TableViewCell* AgencyDataSource::GetCellForRowInTableView(Engine::TableView* table, int row) {
  // The count is 0 when there is no list, so this check also guards the dereference of data below.
  if (row < 0 || row >= GetNumberOfRowsForTableView(table)) return nullptr;
  const auto& agency = (*data)[static_cast<std::size_t>(row)];
  // Backgrounds alternate by row: row 0 takes spLien[1], row 1 takes spLien[0], row 2 takes
  // spLien[1] again.
  const Engine::Sprite* bg = spLien[row % 2 == 0 ? 1 : 0];
  // The cast yields null both when the table has no spare cell and when the cell is of another
  // type; either way a new row is created. A reused row is filled before it is activated, so it
  // does not appear with its previous agency.
  if (auto* reused = dynamic_cast<ItemAgency*>(table->GetReusableCell(ItemAgency::kReuseIdentifier))) {
    reused->SetData(agency, row, bg);
    reused->GetNode().SetActive(true);
    return reused;
  }
  return ItemAgency::Create(agency, *table, row, bg);
}

// Returns null if the template cannot be instantiated or carries no ItemAgency, so callers must
// expect that.
ItemAgency* ItemAgency::Create(const std::shared_ptr<Model::DataAgency>& agency, Engine::TableView& table, int row,
                               const Engine::Sprite* bg) {
  Engine::Node* node = table.GetEngine().Templates().Instantiate(kTemplate, &table.GetNode());
  if (node == nullptr) return nullptr;
  node->SetLocalScale({1, 1, 1});
  auto* cell = node->GetComponent<ItemAgency>();
  node->SetActive(true);
  if (cell != nullptr) cell->SetData(agency, row, bg);
  return cell;
}

void ItemAgency::Awake() { Bind(); }

void ItemAgency::Bind() {
  Engine::Node& root = GetNode();
  for (auto [field, name] : {std::pair{&stt, "stt"}, std::pair{&agency, "agency"}, std::pair{&nameText, "nameText"},
                             std::pair{&phone, "phone"}, std::pair{&address, "address"}}) {
    // Bind runs on waking and again in each SetData, so labels already found are skipped and the
    // tree search is not repeated.
    if (*field) continue;
    if (Engine::Node* node = root.FindDeep(name)) *field = node->GetComponentInChildren<Engine::Text>(true);
    if (!*field) Logger::LogError("The agency row has no {0}", {std::string(name)});
  }
  DialogFields::Bind(root, btnfb, "btnfb", "agency row");
  DialogFields::Bind(root, btnTransfer, "btnTransfer", "agency row");
}

// Handlers are attached on enabling and dropped on disabling, so a row recycled many times still
// reacts once per click. They read data when clicked, so they act on the agency the row shows at
// that time.
void ItemAgency::OnEnable() {
  if (btnfb) btnfb->onClick.Add(this, [this] { OpenFB(); });
  if (btnTransfer) btnTransfer->onClick.Add(this, [this] { OpenTransferGold(); });
}

void ItemAgency::OnDisable() {
  // RemoveAll clears the whole click list, so a listener added to these buttons from elsewhere is
  // lost when the row is disabled.
  if (btnfb) btnfb->onClick.RemoveAll();
  if (btnTransfer) btnTransfer->onClick.RemoveAll();
}

void ItemAgency::SetData(const std::shared_ptr<Model::DataAgency>& value, int row, const Engine::Sprite* bg) {
  // NOTE: a row made under a hidden tab is filled before it wakes.
  Bind();
  // Stored even when null: OpenFB and OpenTransferGold test it, so the buttons of a row without an
  // agency do nothing.
  data = value;
  if (auto* image = GetNode().GetComponent<Engine::Image>(); image != nullptr && bg != nullptr) image->SetSprite(bg);
  if (!value) return;
  // A reused row takes its agency's login name, so rows are found by it.
  GetNode().SetName("agency_" + value->username.value_or(""));
  if (stt) stt->SetText(std::to_string(row));
  // Missing values are written as empty text rather than skipped; otherwise a reused row would
  // keep showing the previous agency's details.
  if (agency) agency->SetText(value->fullname.value_or(""));
  if (nameText) nameText->SetText(value->username.value_or(""));
  if (phone) phone->SetText(value->mobile.value_or(""));
  if (address) address->SetText(value->address.value_or(""));
}

void ItemAgency::OpenFB() {
  // Only an http(s) page is handed to the desktop (AppServices::OpenUrl).
  if (data && data->facebook) Core::AppServices::OpenUrl(*data->facebook);
}

// An agency without a username opens the transfer dialog with empty receiver fields. The name is
// read before DestroyMe closes the exchange dialog, which may take this row with it, so nothing
// here may use members after that call.
void ItemAgency::OpenTransferGold() {
  if (!data) return;
  Service::DialogService::Show(std::make_shared<DialogTransferGold>(data->username.value_or("")));
  DialogDoiThuong::DestroyMe();
}

// ---- templates -------------------------------------------------------------------------------

AgencyDataSource* BuildAgencyList(Engine::Node& panel) {
  // The node name is what AgencyDataSource::Awake searches for. The data source is added to the
  // panel last, when the table it needs already exists.
  Engine::Node* table = Widgets::Place(panel, "tableView", {0, 0}, {1080, 440});
  table->AddComponent<Engine::RectMask>();
  auto* hit = table->AddComponent<Engine::Image>(panel.GetEngine().Atlases().GetSprite("ui", "white"));
  hit->SetColor(Engine::Color{0, 0, 0, 0.25f});
  table->AddComponent<Engine::ScrollRect>();
  table->AddComponent<Engine::TableView>();
  return panel.AddComponent<AgencyDataSource>();
}

namespace {

void BuildItemAgency(Engine::Node& root) {
  // The row is drawn 6 units shorter than the height reported to the table, 66 against 72, which
  // leaves a gap between neighbours.
  root.SetSize({1060, ItemAgency::kHeight - 6});
  auto* back = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "panel_dark"));
  back->SetType(Engine::ImageType::Sliced);
  // The background ignores pointer hits, so it does not stand between the pointer and the list
  // behind it.
  back->SetRaycastTarget(false);
  const Engine::Color ink = Engine::Color::White();
  // These names are the ones ItemAgency::Bind looks up; a label renamed only here is logged as
  // missing and stays unfilled.
  Widgets::Label(root, "stt", {-490, 0}, {50, 50}, 22, ink, true);
  Widgets::Label(root, "agency", {-350, 12}, {220, 30}, 22, Widgets::kGold, true);
  Widgets::Label(root, "nameText", {-350, -16}, {220, 26}, 18, ink);
  Widgets::Label(root, "phone", {-130, 0}, {200, 50}, 20, ink);
  Widgets::Label(root, "address", {110, 0}, {260, 50}, 18, ink);
  Widgets::Button(root, "btnfb", "FB", "btn_blue", {320, 0}, {140, 54});
  Widgets::Button(root, "btnTransfer", "CHUYỂN", "btn_green", {460, 0}, {120, 54});
  root.AddComponent<ItemAgency>();
}

void BuildTransfer(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {1000, 640}, .content = false});
  Engine::Node& panel = *frame.panel;
  // The frame brings its own title node, renamed here so that BindFields finds it as titleHeader.
  if (frame.title) frame.title->GetNode().SetName("titleHeader");
  Widgets::Button(panel, "btnClose", "X", "btn_red", {460, 280}, {70, 60});
  Widgets::Label(panel, "lbChipResidual", {-330, 200}, {260, 40}, 22, Widgets::kInk, true);
  Widgets::Label(panel, "goldUser", {-110, 200}, {200, 40}, 24, Widgets::kInk, true);
  Widgets::Input(panel, "inputTKNhan1", "Tài khoản nhận", {-200, 130}, {480, 56});
  Widgets::Input(panel, "inputTKNhan2", "Nhập lại tài khoản nhận", {-200, 64}, {480, 56});
  Engine::InputField* amount = Widgets::Input(panel, "inputGold", "Số vàng", {-200, -2}, {480, 56});
  // This only narrows what can be typed; the length and range rules stay with ParseAmount.
  if (amount != nullptr) amount->SetContentType(Engine::ContentType::IntegerNumber);
  Widgets::Input(panel, "inputReason", "Lý do", {-200, -68}, {480, 56});
  Widgets::Label(panel, "lbTransferFee", {-330, -128}, {260, 40}, 22, Widgets::kInk, true);
  Widgets::Label(panel, "Cost", {-110, -128}, {200, 40}, 24, Widgets::kInk, true);
  Widgets::Label(panel, "textQuyDinh", {260, 60}, {400, 220}, 18, Widgets::kInk);
  Widgets::Button(panel, "btnTransfer", "CHUYỂN VÀNG", "btn_green", {-200, -220}, {260, 64});
  Widgets::Button(panel, "btnAgency", "ĐẠI LÝ", "btn_orange", {260, -220}, {220, 64});
  root.AddComponent<DialogTransferGoldView>();
}

}  // namespace

// Must run before the first transfer dialog or agency row is made. Both keys come from the
// constants used for lookup, so a path changed there is registered under its new name too.
void InstallTransferDialogs(Engine::TemplateRegistry& templates) {
  templates.Register(ItemAgency::kTemplate, BuildItemAgency);
  templates.Register(std::string(DialogTransferGoldView::Prefab().Name), BuildTransfer);
}

}  // namespace Orvane::Screens
