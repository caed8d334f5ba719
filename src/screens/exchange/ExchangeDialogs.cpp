// The reward exchange: the dialog with its price list and history tabs,
// the history list (LuckyDataSource, ItemLucky), the won-card dialog, and
// their templates.

#include "screens/exchange/ExchangeDialogs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/events/DataHandlers.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/ScrollRect.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "foundation/util/Util.h"
#include "screens/hall/DialogFields.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"
#include "screens/exchange/TransferGold.h"

namespace Orvane::Screens {

using API::Client::APIGeneric;
namespace Model = Core::Model;
namespace Convert = Util::Convert;
using DialogFields::AdminMessage;
using DialogFields::Message;

namespace {

constexpr const char* kName = "reward-exchange dialog";
constexpr const char* kPriceRow = "Prefabs/Exchange/PriceRow";
constexpr const char* kValueButton = "Prefabs/Exchange/ValueButton";
constexpr const char* kTabButton = "Prefabs/Exchange/TabButton";
// Indexed from 0, while the chosen carrier in indexTel counts from 1. GetNameTele takes the
// 0-based form and returns an empty text outside 0 to 2.
constexpr const char* kCarrierNames[3] = {"VIETTEL", "MOBIFONE", "VINAPHONE"};

// A null button or one without an Image is passed over, so callers can hand in references that
// were not bound.
void SetSprite(Engine::Button* button, const Engine::Sprite* sprite) {
  if (auto* image = button != nullptr ? button->GetNode().GetComponent<Engine::Image>() : nullptr)
    image->SetSprite(sprite);
}

// Works on its own copy: "123-456" becomes "123456" for the top-up, while the stored text keeps
// its dashes for display and copying.
std::string WithoutDashes(std::string text) {
  std::erase(text, '-');
  return text;
}

}  // namespace

// ---- the exchange dialog -------------------------------------------------------------------

void DialogDoiThuong::ShowDialog() { OpenView<DialogDoiThuongView>(*this, true); }

// Does nothing when Existing() returns no view.
void DialogDoiThuong::DestroyMe() {
  if (auto* view = DialogDoiThuongView::Existing()) view->OnDestroyCall();
}

std::string DialogDoiThuongView::GetNameTele(int value) {
  return value >= 0 && value < 3 ? kCarrierNames[value] : "";
}

// Measures how far the gold cost lies below the card value plus 20 percent. A value of 10000 gives
// a price of 12000; at a cost of 9000 the result is 3000 * 100 / 12000 = 25. An empty result means
// there is no discount to show.
std::optional<int> DialogDoiThuongView::Discount(std::int32_t cardValue, std::int32_t goldCost) {
  // NOTE: a card without a value would divide by zero.
  if (cardValue <= 0) return std::nullopt;
  const float price = static_cast<float>(cardValue) * 1.2f;
  const float discount = (price - static_cast<float>(goldCost)) * 100.0f / price;
  // A cost far from the value cannot pass the int range either.
  const float bounded = std::clamp(discount, static_cast<float>(INT_MIN / 2), static_cast<float>(INT_MAX / 2));
  // Half the int limits keep this cast in range, as INT_MAX turned into a float rounds up to
  // 2147483648, which an int cannot hold. Truncation goes toward zero, so 0.9 becomes 0 and counts
  // as no discount.
  const int truncated = static_cast<int>(std::trunc(bounded));
  if (truncated == 0) return std::nullopt;
  return truncated;
}

// Finds the controls that belong to the template, sets their fixed captions and wires their
// clicks. The tab buttons, price rows and value buttons depend on the data, so ShowDialog and
// Initialization make those.
void DialogDoiThuongView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  struct TextField {
    Engine::Ref<Engine::Text>* field;
    const char* name;
    const char* caption;
  };
  // Each entry pairs a field with its node name and caption. A field that fails to bind stays
  // empty and its caption is skipped.
  for (const TextField& t : {TextField{&titleHeader, "titleHeader", DialogDoiThuong::kTitle},
                             TextField{&lbSelectTelecom, "lbSelectTelecom", "CHỌN NHÀ MẠNG"},
                             TextField{&lbCardValue, "lbCardValue", "MỆNH GIÁ"},
                             TextField{&lbChipNeed, "lbChipNeed", kChipNeed},
                             TextField{&lbPriceList, "lbPriceList", "BẢNG GIÁ"}, TextField{&lbChip, "lbChip", "VÀNG"}}) {
    DialogFields::Bind(root, *t.field, t.name, kName);
    if (*t.field) (*t.field)->SetText(t.caption);
  }
  DialogFields::Bind(root, btnClose, "btnClose", kName);
  DialogFields::Bind(root, parentGroupButton, "parentGroupButton", kName);
  // The tabs array is indexed by the same constants as the tab buttons, as tabs[Agency] below
  // shows, so the order of these names must follow them.
  const char* tabNames[3] = {"tabLucky", "tabAgency", "tabHistory"};
  for (int i = 0; i < 3; ++i) DialogFields::Bind(root, tabs[i], tabNames[i], kName);
  DialogFields::Bind(root, parentCard, "parentCard", kName);
  DialogFields::Bind(root, parentCardValue, "parentCardValue", kName);
  const char* telNames[3] = {"btnViettel", "btnMobifone", "btnVinaphone"};
  for (int i = 0; i < 3; ++i) {
    DialogFields::Bind(root, btnTel[i], telNames[i], kName);
    if (btnTel[i]) {
      btnSelectTelecom[i] = btnTel[i]->Caption();
      if (btnSelectTelecom[i]) {
        btnSelectTelecom[i]->SetText(GetNameTele(i));
        btnSelectTelecom[i]->SetFontSize(17);
      }
      // Adding 1 turns the array position into the carrier number: "btnMobifone" at position 1
      // sends 2, which CarrierText also reads as Mobi.
      btnTel[i]->onClick.Add(this, [this, i] { OnClickSelectTel(i + 1); });
    }
  }
  DialogFields::Bind(root, goldCost, "lbGoldNeed", kName);
  DialogFields::Bind(root, summitCard, "summitCard", kName);
  // The agency list's source sits on the tab node itself. If it is not there, Initialization still
  // makes the tab button but skips SetData.
  if (tabs[Agency]) tableAgency = tabs[Agency]->GetComponent<AgencyDataSource>();
  auto& atlases = root.GetEngine().Atlases();
  // In spLien, 1 is the stripe for even rows and 0 the one for odd rows. In spButton, 0 is the
  // unselected look and 1 the selected one.
  spLien = {atlases.GetSprite("ui", "panel_dark"), atlases.GetSprite("ui", "btn_blue")};
  spButton = {atlases.GetSprite("ui", "btn_grey"), atlases.GetSprite("ui", "btn_green")};
  buttons.clear();
  if (btnClose) btnClose->onClick.Add(this, [this] { OnDestroyCall(); });
  if (summitCard) summitCard->onClick.Add(this, [this] { OnClickLucky(); });
}

// Brings the view back to an empty state before filling it, so showing it again with other data
// leaves no rows, buttons or choices from the last time.
void DialogDoiThuongView::ShowDialog(std::shared_ptr<DialogDoiThuong> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  // The loop ends because DestroyImmediate removes the child at once; a deferred destroy would
  // leave the list as it is and the loop would not finish.
  if (parentGroupButton)
    while (!parentGroupButton->Children().empty()) parentGroupButton->Children().back()->DestroyImmediate();
  for (Engine::Ref<Engine::Node>* parent : {&parentCard, &parentCardValue})
    if (*parent)
      while (!(*parent)->Children().empty()) (*parent)->Children().back()->DestroyImmediate();
  // CreateButton places a tab by the number of entries in buttons, so stale entries would push the
  // new tabs to the right.
  buttons.clear();
  btnCardValue.clear();
  // -1 stands for no choice yet, which OnClickLucky tests before it sends anything.
  indexTel = indexCarValue = -1;
  // The subscription may still point at the history of the previous showing, so it is dropped
  // before a new one is taken.
  historyChanged_.Cancel();
  Initialization();
  // Covers a dialog opened before any history had arrived: the first change of the data adds the
  // missing tab.
  if (data && data->cardItemsHistory)
    historyChanged_ = data->cardItemsHistory->onDataChanged.Add(this, [this](const Model::IDataModel&) { NewHistoryLucky(); });
}

// Makes a tab button only for the parts of the data that are present, fills the price list and
// then presses the starting tab. The entries of buttons are thus positions in order of creation:
// with prices and history but no agency, the history button is at position 1.
void DialogDoiThuongView::Initialization() {
  if (!data) return;
  if (data->cardItems) {
    CreateButton(PriceList);
    int k = 0;
    for (const auto& item : *data->cardItems) {
      if (!item) continue;
      Engine::TemplateRegistry& templates = GetNode().GetEngine().Templates();
      if (Engine::Node* row = parentCard ? templates.Instantiate(kPriceRow, parentCard.Get()) : nullptr) {
        row->SetName("price" + std::to_string(k));
        row->SetLocalScale({1, 1, 1});
        // Rows go down from 150 in steps of 54: k = 2 gives 150 - 108 = 42.
        row->SetAnchoredPosition({0, 150.0f - 54.0f * static_cast<float>(k)});
        if (Engine::Text* t = DialogFields::FirstText(*row, "cardValue")) t->SetText(Convert::FormatMoney(item->cardValue) + " vnđ");
        if (Engine::Text* t = DialogFields::FirstText(*row, "goldCost")) t->SetText(Convert::FormatMoney(item->goldCost));
        // Without a discount the sale label keeps the text it has from the template.
        if (auto discount = Discount(item->cardValue, item->goldCost))
          if (Engine::Text* t = DialogFields::FirstText(*row, "sale")) t->SetText(Utils::StringFormat("-{0}%", {*discount}));
        if (auto* image = row->GetComponent<Engine::Image>()) image->SetSprite(spLien[k % 2 == 0 ? 1 : 0]);
        row->SetActive(true);
      }
      if (Engine::Node* value = parentCardValue ? templates.Instantiate(kValueButton, parentCardValue.Get()) : nullptr) {
        value->SetName("value" + std::to_string(k));
        value->SetLocalScale({1, 1, 1});
        // Three buttons to a row, with integer division picking the row: k = 4 gives column 1 and
        // row 1, so x = 0 and y = 40 - 64 = -24.
        value->SetAnchoredPosition({-130.0f + 130.0f * static_cast<float>(k % 3), 40.0f - 64.0f * static_cast<float>(k / 3)});
        auto* button = value->GetComponent<Engine::Button>();
        if (Engine::Text* caption = button ? button->Caption() : nullptr)
          caption->SetText(Convert::ConvertShortcutMoney(item->cardValue));
        value->SetActive(true);
        if (button) {
          // k is captured by value, so each button keeps its own number while the loop counts on.
          button->onClick.Add(this, [this, k] { OnClickSelectCardValue(k); });
          btnCardValue.emplace_back(button);
        }
      }
      ++k;
    }
  }
  if (data->agency) {
    CreateButton(Agency);
    if (tableAgency) tableAgency->SetData(data->agency, spLien);
  }
  // A history object without a list gets no tab here; NewHistoryLucky adds it when the data
  // changes.
  if (data->cardItemsHistory && data->cardItemsHistory->histories) CreateButton(History);
  // A negative index is turned into one just past the end, so it falls back to the first button
  // like an index that is too large: with two buttons, -1 and 5 both pick the front one.
  const std::size_t wanted = data->indexTab >= 0 ? static_cast<std::size_t>(data->indexTab) : buttons.size();
  Engine::Button* chosen = nullptr;
  if (wanted < buttons.size()) {
    chosen = buttons[wanted].Get();
  } else if (!buttons.empty()) {
    chosen = buttons.front().Get();
  }
  // Invoking the click runs the same ShowTab handler as a real press, so the starting tab needs no
  // path of its own. With no buttons, no tab is opened.
  if (chosen != nullptr) chosen->onClick.Invoke();
}

// Adds one tab button to the right of the existing ones and connects it to ShowTab. The node name
// matters beyond display: NewHistoryLucky searches for it to see whether the history button
// exists.
void DialogDoiThuongView::CreateButton(int indexTab) {
  if (!parentGroupButton) return;
  Engine::Node* node = GetNode().GetEngine().Templates().Instantiate(kTabButton, parentGroupButton.Get());
  if (node == nullptr) return;
  node->SetName(kTabNames[indexTab]);
  node->SetLocalScale({1, 1, 1});
  // The button joins the list only further down, so the size is still the number of earlier tabs:
  // for the third one it is 2, and x = -360 + 400 = 40.
  node->SetAnchoredPosition({-360.0f + 200.0f * static_cast<float>(buttons.size()), 0});
  auto* button = node->GetComponent<Engine::Button>();
  if (button == nullptr) return;
  if (Engine::Text* caption = button->Caption()) {
    caption->SetText(kTabCaptions[indexTab]);
    // The circle lights up only on the history button and only while newCard is set; ShowTab puts
    // it out when that tab is pressed.
    if (Engine::Node* circle = caption->GetNode().FindDeep("circle"))
      circle->SetActive(indexTab == History && data && data->cardItemsHistory && data->cardItemsHistory->newCard);
  }
  // The raw pointer names the very button that holds this handler, so it is valid whenever the
  // click fires.
  button->onClick.Add(this, [this, indexTab, button] { ShowTab(indexTab, button); });
  buttons.emplace_back(button);
  node->SetActive(true);
}

// Resets all buttons and tabs before switching one on, so it does not need to know which was open
// before. Alpha 0 hides a button's background while its caption, on a child node, stays readable.
void DialogDoiThuongView::ShowTab(int value, Engine::Button* pressed) {
  for (auto& button : buttons)
    if (auto* image = button ? button->GetNode().GetComponent<Engine::Image>() : nullptr) image->SetColor({1, 1, 1, 0});
  if (auto* image = pressed != nullptr ? pressed->GetNode().GetComponent<Engine::Image>() : nullptr)
    image->SetColor({1, 1, 1, 1});
  for (auto& tab : tabs)
    if (tab) tab->SetActive(false);
  if (value >= 0 && value < 3 && tabs[value]) tabs[value]->SetActive(true);
  // The rest concerns the history tab alone. UpdateCardHistory is called at each press, including
  // the one Initialization makes when history is the starting tab.
  if (value != History) return;
  if (Engine::Node* circle = pressed != nullptr ? pressed->GetNode().FindDeep("circle") : nullptr) circle->SetActive(false);
  if (data && data->cardItemsHistory) data->cardItemsHistory->UpdateCardHistory(nullptr, nullptr);
}

// Runs at each change of the history, so it first looks for the button by name; without that test
// each change would add one more history tab.
void DialogDoiThuongView::NewHistoryLucky() {
  if (parentGroupButton && parentGroupButton->Find(kTabNames[History]) == nullptr) CreateButton(History);
}

// The value counts from 1, hence value - 1 for the button. The buttons go back to the unselected
// look first, or the earlier choice would stay lit next to the new one.
void DialogDoiThuongView::OnClickSelectTel(int value) {
  indexTel = value;
  for (auto& button : btnTel) SetSprite(button.Get(), spButton[0]);
  if (value >= 1 && value <= 3) SetSprite(btnTel[value - 1].Get(), spButton[1]);
}

void DialogDoiThuongView::OnClickSelectCardValue(int value) {
  // OnClickLucky relies on this check: before indexing cardItems it tests the stored value only
  // for being negative.
  if (!data || !data->cardItems || value < 0 || value >= static_cast<int>(data->cardItems->size())) return;
  indexCarValue = value;
  for (auto& button : btnCardValue) SetSprite(button.Get(), spButton[0]);
  // A value button that could not be made is not in btnCardValue, so the list can be shorter than
  // cardItems and needs its own bound.
  if (value < static_cast<int>(btnCardValue.size())) SetSprite(btnCardValue[value].Get(), spButton[1]);
  const auto& item = (*data->cardItems)[static_cast<std::size_t>(value)];
  // Trusted markup: the caption is ours and the figure only digits.
  if (goldCost && item)
    goldCost->SetText(std::string(kChipNeed) + ": <color=yellow>" + Convert::FormatMoney(item->goldCost) + "</color> chip");
}

// Needs both a carrier and a card value; with either missing, the user gets the kPickFirst message
// and no request goes out.
void DialogDoiThuongView::OnClickLucky() {
  if (indexTel < 0 || indexCarValue < 0 || !data || !data->cardItems) return Message(kPickFirst);
  const auto& item = (*data->cardItems)[static_cast<std::size_t>(indexCarValue)];
  if (!item) return Message(kPickFirst);
  // The request carries the carrier number and the card's value rather than its position in the
  // list. The callback captures nothing, so a reply that comes after the dialog has closed still
  // shows its message.
  APIGeneric::GetCardLucky(indexTel, item->cardValue,
                           [](bool status, const std::string& message) { status ? AdminMessage(message) : Message(message); });
}

void DialogDoiThuongView::OnDestroyCall() { GetNode().Destroy(); }

// ---- history list --------------------------------------------------------------------------

Model::DataCardHistory::Histories LuckyDataSource::OnePerCode(const Model::DataCardHistory::Histories& records) {
  // Keeps one record per code, in order of first appearance, and prefers a finished one. From A
  // pending, B done, A done comes A done, B done. Records without a code share one key and so
  // count as the same code.
  Model::DataCardHistory::Histories result;
  std::map<std::string, std::size_t> at;  // code → position in result
  for (const auto& record : records) {
    if (!record) continue;
    const std::string code = record->code.value_or("");
    // For a new code this stores the position that push_back is about to fill. For a known code
    // nothing is inserted, and found leads to the record kept earlier.
    auto [found, fresh] = at.try_emplace(code, result.size());
    if (fresh) {
      result.push_back(record);
    } else if (result[found->second]->status != Model::CardHistory::kStatusDone &&
               record->status == Model::CardHistory::kStatusDone) {
      // Replacing in place keeps the row where the code first appeared and leaves the stored
      // positions valid.
      result[found->second] = record;
    }
  }
  return result;
}

void LuckyDataSource::Awake() {
  DialogFields::Bind(GetNode(), tableView, "tableView", "reward-exchange history");
  auto& atlases = GetNode().GetEngine().Atlases();
  spLien = {atlases.GetSprite("ui", "panel_dark"), atlases.GetSprite("ui", "btn_blue")};
}

void LuckyDataSource::Start() {
  // Following comes before the table gets its source, so the first row count is already taken from
  // the list with one record per code.
  Follow(Core::HistoryLuckRollHandler::Self());
  if (tableView) tableView->SetDataSource(this, this);
}

void LuckyDataSource::OnEnable() {
  // Until Start has set the source, the table's source is not this object and nothing is reloaded.
  // Later, coming back to the tab redraws its rows.
  if (data && tableView && tableView->DataSource() == this) tableView->ReloadData();
}

void LuckyDataSource::OnDestroy() {
  // The change handler captures this, so it has to be gone before the object is.
  changed_.Cancel();
  // The source is withdrawn only if it is still this object, so one set by someone else stays in
  // place.
  if (data && tableView && tableView->DataSource() == this) tableView->SetDataSource(nullptr);
}

void LuckyDataSource::Update() {
  // A history push replaces the history object: follow the new one.
  if (auto current = Core::HistoryLuckRollHandler::Self(); current != data && tableView &&
                                                           tableView->DataSource() == this) {
    // Moves the subscription to the new object before the reload, which then reads the new
    // records. If the handler has no history any more, the table is reloaded with zero rows.
    Follow(std::move(current));
    tableView->ReloadData();
  }
}

// Cancels the old subscription before switching, so changes to a history that is no longer shown
// do not reload the table. A null history is accepted and leaves nothing subscribed.
void LuckyDataSource::Follow(std::shared_ptr<Model::DataCardHistory> history) {
  changed_.Cancel();
  data = std::move(history);
  if (!data) return;
  // This writes to the shared history object and not to a private copy, so its other holders see
  // the shortened list too.
  if (data->histories) data->histories = OnePerCode(*data->histories);
  changed_ = data->onDataChanged.Add(this, [this](const Model::IDataModel&) {
    if (tableView && tableView->DataSource() == this) tableView->ReloadData();
  });
}

int LuckyDataSource::GetNumberOfRowsForTableView(Engine::TableView*) {
  return data && data->histories ? static_cast<int>(data->histories->size()) : 0;
}

float LuckyDataSource::GetHeightForRowInTableView(Engine::TableView*, int) { return ItemLucky::kHeight; }

Engine::TableViewCell* LuckyDataSource::GetCellForRowInTableView(Engine::TableView* table, int row) {
  // The row count is 0 without data or a list, so passing this check also means both can be
  // dereferenced below.
  if (row < 0 || row >= GetNumberOfRowsForTableView(table)) return nullptr;
  const auto& record = (*data->histories)[static_cast<std::size_t>(row)];
  const Engine::Sprite* bg = spLien[row % 2 == 0 ? 1 : 0];
  // The cast gives null both when the table has no spare cell and when the spare one is of another
  // type; either way a new row is made.
  if (auto* reused = dynamic_cast<ItemLucky*>(table->GetReusableCell(ItemLucky::kReuseIdentifier))) {
    reused->SetData(record, row, bg);
    reused->GetNode().SetActive(true);
    return reused;
  }
  return ItemLucky::Create(record, *table, row, bg);
}

// Reads the numbers sent by the carrier buttons: 1 and 2 have their own names, and anything else,
// 3 included, is Vina.
const char* ItemLucky::CarrierText(std::int32_t cardType) {
  switch (cardType) {
    case 1: return "Viettel";
    case 2: return "Mobi";
    default: return "Vina";
  }
}

// Any status other than pending and done is shown as cancelled.
const char* ItemLucky::StatusText(std::int32_t value) {
  switch (value) {
    case Model::CardHistory::kStatusPending: return "Chờ xử lý";
    case Model::CardHistory::kStatusDone: return "Thành công";
    default: return "Hủy bỏ";
  }
}

// Returns null when the template cannot be instantiated or has no ItemLucky on it. The new row
// becomes a child of the table's node.
ItemLucky* ItemLucky::Create(const std::shared_ptr<Model::CardHistory>& record, Engine::TableView& table, int row,
                             const Engine::Sprite* bg) {
  Engine::Node* node = table.GetEngine().Templates().Instantiate(kTemplate, &table.GetNode());
  if (node == nullptr) return nullptr;
  node->SetLocalScale({1, 1, 1});
  auto* cell = node->GetComponent<ItemLucky>();
  node->SetActive(true);
  if (cell != nullptr) cell->SetData(record, row, bg);
  return cell;
}

void ItemLucky::Awake() { Bind(); }

// Called from both Awake and SetData, so it has to stand being repeated: text fields found before
// are skipped. One that is missing stays empty and is logged again at each call.
void ItemLucky::Bind() {
  Engine::Node& root = GetNode();
  for (auto [field, name] : {std::pair{&tel, "tel"}, std::pair{&type, "type"}, std::pair{&time, "time"},
                             std::pair{&status, "status"}}) {
    if (*field) continue;
    if (Engine::Node* node = root.FindDeep(name)) *field = node->GetComponentInChildren<Engine::Text>(true);
    if (!*field) Logger::LogError("The exchange row has no {0}", {std::string(name)});
  }
  DialogFields::Bind(root, infoButton, "info", "exchange row");
  if (infoButton && !info) info = infoButton->Caption();
  // The row has two click targets: its own root button for reading a card and the inner info
  // button for cancelling.
  if (!btnRead) btnRead = root.GetComponent<Engine::Button>();
}

void ItemLucky::SetData(const std::shared_ptr<Model::CardHistory>& record, int, const Engine::Sprite* bg) {
  // NOTE: a row made under a hidden tab is filled before it wakes.
  Bind();
  data = record;
  if (auto* image = GetNode().GetComponent<Engine::Image>(); image != nullptr && bg != nullptr) image->SetSprite(bg);
  // A reused row still carries the clicks of its last record; left in place, a pending row could
  // open the card shown there before. This precedes the null check, so a row without a record has
  // no clicks either.
  if (btnRead) btnRead->onClick.RemoveAll();
  if (infoButton) infoButton->onClick.RemoveAll();
  if (!record) return;
  // A reused row takes its record's code, so rows are found by it.
  GetNode().SetName(record->code.value_or("ItemLucky"));
  if (tel) tel->SetText(CarrierText(record->cardType));
  if (type) type->SetText(record->name.value_or(""));
  if (time) time->SetText(Util::CrateDateUTC(record->timestamp));
  if (status) status->SetText(StatusText(record->status));
  auto* infoImage = infoButton ? infoButton->GetNode().GetComponent<Engine::Image>() : nullptr;
  struct Look {
    const char* text;
    Engine::Color color;
    bool blocks;
  };
  // Done shows "Xem" and lets the click through to the row, pending shows "Hủy bỏ" and takes the
  // click itself, and any other status shows no text.
  const Look look = record->status == Model::CardHistory::kStatusDone      ? Look{"Xem", {0.3f, 0.9f, 0.3f, 1}, false}
                    : record->status == Model::CardHistory::kStatusPending ? Look{"Hủy bỏ", {1, 0.85f, 0.2f, 1}, true}
                                                                           : Look{"", {0.9f, 0.2f, 0.2f, 1}, false};
  if (info) {
    info->SetText(look.text);
    info->SetColor(look.color);
  }
  // A click on a row that does not block goes through to the row's button.
  if (infoImage != nullptr) infoImage->SetRaycastTarget(look.blocks);
  // The caption takes no pointer hits, so a click lands on the info image when that blocks and
  // otherwise on the row.
  if (info) info->SetRaycastTarget(false);
  // Only done and pending rows get an action. The handlers capture the row, so they use the record
  // it holds when it is clicked.
  if (record->status == Model::CardHistory::kStatusDone && btnRead) btnRead->onClick.Add(this, [this] { Read(); });
  if (record->status == Model::CardHistory::kStatusPending && infoButton)
    infoButton->onClick.Add(this, [this] { CancelCash(); });
}

// A missing code or serial is passed on as an empty text, so the card dialog opens all the same.
void ItemLucky::Read() {
  if (!data) return;
  Service::DialogService::Show(std::make_shared<DialogInformationLuckyCard>(
      data->cardType, data->cardCode.value_or(""), data->cardSerial.value_or("")));
}

void ItemLucky::CancelCash() {
  // The request identifies the exchange by its code, so a record without one sends nothing.
  if (data && data->code) APIGeneric::CancelCashout(*data->code);
}

void ItemLucky::OnDisable() { GetNode().SetLocalScale({1, 1, 1}); }

// ---- won card ------------------------------------------------------------------------------

void DialogInformationLuckyCard::ShowDialog() { OpenView<DialogInformationLuckyCardView>(*this, true); }

void DialogInformationLuckyCardView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  constexpr const char* kCard = "won-card dialog";
  DialogFields::Bind(root, titleHeader, "titleHeader", kCard);
  DialogFields::Bind(root, btnClose, "btnClose", kCard);
  DialogFields::Bind(root, btnNap, "btnNap", kCard);
  DialogFields::Bind(root, btnCopyCode, "btnCopyCode", kCard);
  DialogFields::Bind(root, btnCopySerial, "btnCopySerial", kCard);
  DialogFields::Bind(root, inputCode, "inputCode", kCard);
  DialogFields::Bind(root, inputSerial, "inputSerial", kCard);
  if (titleHeader) titleHeader->SetText(DialogInformationLuckyCard::kTitle);
  if (btnClose) btnClose->onClick.Add(this, [this] { OnClickDestroy(); });
  if (btnNap) btnNap->onClick.Add(this, [this] { NapThe(); });
  if (btnCopyCode) btnCopyCode->onClick.Add(this, [this] { CoppyTextCode(); });
  if (btnCopySerial) btnCopySerial->onClick.Add(this, [this] { CoppyTextSeri(); });
}

void DialogInformationLuckyCardView::ShowDialog(std::shared_ptr<DialogInformationLuckyCard> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  // Code and serial appear as received, dashes included; NapThe strips the dashes for its request
  // alone.
  if (inputCode) inputCode->SetText(shown ? shown->code : "");
  if (inputSerial) inputSerial->SetText(shown ? shown->serial : "");
}

void DialogInformationLuckyCardView::CoppyTextCode() {
  // The confirmation depends on the result of CopyText, so a failed copy shows nothing.
  if (data && Core::AppServices::CopyText(data->code)) Message(kCopied);
}

void DialogInformationLuckyCardView::CoppyTextSeri() {
  if (data && Core::AppServices::CopyText(data->serial)) Message(kCopied);
}

void DialogInformationLuckyCardView::NapThe() {
  if (!data) return;
  // The reply can arrive after the dialog has been closed. The callback therefore holds a Ref and
  // asks it for the view instead of capturing this.
  Engine::Ref<DialogInformationLuckyCardView> self(this);
  APIGeneric::TopUpCard(
      data->telcos, WithoutDashes(data->code), WithoutDashes(data->serial),
      [self](bool status, const std::string& message) {
        // On failure the dialog stays open with the code still visible, so the user can try again;
        // success closes it.
        if (!status) return Message(message);
        AdminMessage(message);
        if (DialogInformationLuckyCardView* view = self.Get()) view->OnClickDestroy();
      },
      [](bool, const std::string&, const std::any&) {});
}

void DialogInformationLuckyCardView::OnClickDestroy() { GetNode().Destroy(); }

// ---- templates -----------------------------------------------------------------------------

namespace {

void BuildPriceRow(Engine::Node& root) {
  root.SetSize({520, 48});
  auto* back = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "panel_dark"));
  back->SetType(Engine::ImageType::Sliced);
  back->SetRaycastTarget(false);
  Widgets::Label(root, "cardValue", {-160, 0}, {200, 44}, 22, Engine::Color::White(), true);
  Widgets::Label(root, "goldCost", {40, 0}, {180, 44}, 22, Widgets::kGold, true);
  // The sale label sits one level down, in a child of "sale"; Initialization reaches it through
  // FirstText with the outer name.
  Engine::Node* sale = Widgets::Place(root, "sale", {200, 0}, {110, 44});
  Widgets::Label(*sale, "Text", {0, 0}, {110, 44}, 22, Engine::Color{0.5f, 1, 0.5f, 1}, true);
}

void BuildValueButton(Engine::Node& root) {
  root.SetSize({124, 54});
  auto* image = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "btn_grey"));
  image->SetType(Engine::ImageType::Sliced);
  root.AddComponent<Engine::Button>();
  // The caption gets no text here because Initialization writes the card value into it.
  Service::AddDialogText(root, "Text", {0, 2}, {124, 54}, 22, Engine::Color::White(), true);
}

void BuildTabButton(Engine::Node& root) {
  root.SetSize({190, 56});
  auto* image = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "btn_orange"));
  image->SetType(Engine::ImageType::Sliced);
  root.AddComponent<Engine::Button>();
  Engine::Text* caption = Service::AddDialogText(root, "Text", {0, 3}, {190, 56}, 24, Engine::Color::White(), true);
  // The circle must stay below the caption's node, since CreateButton starts its search for it
  // there.
  Engine::Node* circle = Widgets::Place(caption->GetNode(), "circle", {80, 20}, {22, 22});
  circle->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "btn_red"))->SetRaycastTarget(false);
  circle->SetActive(false);
}

void BuildItemLucky(Engine::Node& root) {
  // The table spaces its rows by the full kHeight, so a row 6 units lower leaves a gap of 6
  // between neighbours.
  root.SetSize({1060, ItemLucky::kHeight - 6});
  auto* back = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "panel_dark"));
  back->SetType(Engine::ImageType::Sliced);
  // Bind takes this root button as btnRead, the target for clicks that pass through the info
  // image.
  root.AddComponent<Engine::Button>();
  const Engine::Color ink = Engine::Color::White();
  Widgets::Label(root, "tel", {-440, 0}, {140, 50}, 22, Widgets::kGold, true);
  Widgets::Label(root, "type", {-230, 0}, {260, 50}, 22, ink);
  Widgets::Label(root, "time", {40, 0}, {260, 50}, 20, ink);
  Widgets::Label(root, "status", {250, 0}, {150, 50}, 22, ink, true);
  Engine::Node* info = Widgets::Button(root, "info", "", "white", {430, 0}, {140, 52});
  if (auto* image = info->GetComponent<Engine::Image>()) image->SetColor({0, 0, 0, 0.3f});
  // Added after the children, so its search by name finds them whenever the row wakes.
  root.AddComponent<ItemLucky>();
}

void BuildExchange(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {1180, 660}, .content = false});
  Engine::Node& panel = *frame.panel;
  // BindFields looks for this name to write the dialog's title.
  if (frame.title) frame.title->GetNode().SetName("titleHeader");
  Widgets::Button(panel, "btnClose", "X", "btn_red", {540, 290}, {70, 60});
  Widgets::Place(panel, "parentGroupButton", {0, 220}, {1100, 60});

  Engine::Node* lucky = Widgets::Place(panel, "tabLucky", {0, -60}, {1120, 470});
  Widgets::Label(*lucky, "lbPriceList", {-440, 200}, {200, 40}, 24, Widgets::kInk, true);
  Widgets::Place(*lucky, "parentCard", {-280, -10}, {520, 380});
  Widgets::Label(*lucky, "lbSelectTelecom", {250, 200}, {400, 40}, 24, Widgets::kInk, true);
  const char* tels[3] = {"btnViettel", "btnMobifone", "btnVinaphone"};
  // The buttons stand at x = 120, 250 and 380, centred under the carrier label at 250.
  for (int i = 0; i < 3; ++i) Widgets::Button(*lucky, tels[i], "", "btn_grey", {120.0f + 130.0f * i, 150}, {124, 52});
  Widgets::Label(*lucky, "lbCardValue", {250, 95}, {400, 36}, 22, Widgets::kInk, true);
  Widgets::Place(*lucky, "parentCardValue", {250, 0}, {400, 150});
  // This label stays hidden; the text about the needed chips goes to "lbGoldNeed", where
  // OnClickSelectCardValue writes the same caption with the amount.
  Widgets::Label(*lucky, "lbChipNeed", {250, -105}, {400, 30}, 20, Widgets::kInk)->GetNode().SetActive(false);
  Widgets::Label(*lucky, "lbGoldNeed", {250, -120}, {400, 36}, 22, Widgets::kInk, true);
  Widgets::Label(*lucky, "lbChip", {-240, 200}, {180, 40}, 24, Widgets::kInk, true);
  Widgets::Button(*lucky, "summitCard", "ĐỔI THẺ", "btn_green", {250, -185}, {220, 60});
  // The three tabs start hidden, and ShowTab reveals one when the starting tab is pressed.
  lucky->SetActive(false);

  Engine::Node* agencies = Widgets::Place(panel, "tabAgency", {0, -60}, {1120, 470});
  BuildAgencyList(*agencies);
  agencies->SetActive(false);

  Engine::Node* history = Widgets::Place(panel, "tabHistory", {0, -60}, {1120, 470});
  Engine::Node* table = Widgets::Place(*history, "tableView", {0, 0}, {1080, 440});
  // The mask cuts off rows that scroll beyond the table's area.
  table->AddComponent<Engine::RectMask>();
  // The faint image covers the whole table, so a drag that starts between two rows also has
  // something to hit.
  auto* hit = table->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "white"));
  hit->SetColor(Engine::Color{0, 0, 0, 0.25f});
  table->AddComponent<Engine::ScrollRect>();
  table->AddComponent<Engine::TableView>();
  history->AddComponent<LuckyDataSource>();
  history->SetActive(false);
  // The view comes last, when the nodes its BindFields searches for are in place.
  root.AddComponent<DialogDoiThuongView>();
}

void BuildWonCard(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {760, 460}, .content = false});
  Engine::Node& panel = *frame.panel;
  if (frame.title) frame.title->GetNode().SetName("titleHeader");
  Widgets::Button(panel, "btnClose", "X", "btn_red", {330, 190}, {70, 60});
  Widgets::Label(panel, "lbCode", {-250, 70}, {180, 50}, 24, Widgets::kInk, true)->SetText("Mã thẻ");
  // The backing panel is added before the label at the same position, so the label is drawn over
  // it.
  Widgets::Panel(panel, "codeBack", {40, 70}, {380, 56}, "panel_dark");
  // Despite its name this is a plain label, so the text cannot be edited; the copy button beside
  // it takes the code out.
  Widgets::Label(panel, "inputCode", {40, 70}, {370, 50}, 26, Engine::Color::White(), true);
  Widgets::Button(panel, "btnCopyCode", "COPY", "btn_blue", {290, 70}, {110, 56});
  Widgets::Label(panel, "lbSerial", {-250, -10}, {180, 50}, 24, Widgets::kInk, true)->SetText("Số serial");
  Widgets::Panel(panel, "serialBack", {40, -10}, {380, 56}, "panel_dark");
  Widgets::Label(panel, "inputSerial", {40, -10}, {370, 50}, 26, Engine::Color::White(), true);
  Widgets::Button(panel, "btnCopySerial", "COPY", "btn_blue", {290, -10}, {110, 56});
  Widgets::Button(panel, "btnNap", "NẠP VÀO TÀI KHOẢN", "btn_green", {0, -130}, {340, 64});
  root.AddComponent<DialogInformationLuckyCardView>();
}

}  // namespace

void InstallExchangeDialogs(Engine::TemplateRegistry& templates) {
  templates.Register(kPriceRow, BuildPriceRow);
  templates.Register(kValueButton, BuildValueButton);
  templates.Register(kTabButton, BuildTabButton);
  templates.Register(ItemLucky::kTemplate, BuildItemLucky);
  InstallTransferDialogs(templates);
  templates.Register(std::string(DialogDoiThuongView::Prefab().Name), BuildExchange);
  templates.Register(std::string(DialogInformationLuckyCardView::Prefab().Name), BuildWonCard);
  HallDialogs::SetOpener(HallDialog::RewardExchange, [](const HallDialogArgs& args) {
    int indexTab = 0;
    // The pointer form of any_cast returns null for a missing value or another type instead of
    // throwing, so such calls open the first tab.
    if (const auto* tab = std::any_cast<int>(&args.data)) indexTab = *tab;
    // The lists are read when the opener runs, not at installation, so each dialog gets what is
    // loaded at that moment.
    AppGlobal& global = AppGlobal::Instance();
    Service::DialogService::Show(
        std::make_shared<DialogDoiThuong>(global.cardItems, APIGeneric::GetCASHOUT(), global.agency, indexTab));
  });
}

}  // namespace Orvane::Screens
