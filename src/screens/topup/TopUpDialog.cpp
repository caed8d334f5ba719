/*
 * Builds the top-up dialog and fills its tabs as the parts of the server's configuration become
 * available. The templates near the end give their nodes names and BindFields finds the view's
 * fields by those names, so both sides must change together. ShowDialog stores the configuration
 * and queues four tabs; Update builds those whose part is present and leaves the rest in pending_
 * for a later call. CreateButton adds a tab's button, whose click reaches ShowTab, while the card
 * and SMS builders fill their rows. Card and gift codes leave through APIGeneric, SMS payments
 * through a link.
 */
#include "screens/topup/TopUpDialog.h"

#include <algorithm>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/flow/Delegates.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/device/DeviceInfoService.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "foundation/util/Util.h"
#include "screens/adverts/AdsScript.h"
#include "screens/exchange/TransferGold.h"
#include "screens/topup/IAPTable.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"
#include "screens/social/SocialService.h"

namespace Orvane::Screens {

using API::Client::APIGeneric;
namespace Model = Core::Model;
namespace Convert = Util::Convert;

namespace {

void Message(const std::string& text) {
  Service::DialogService::Show(std::make_shared<Service::DialogMessage>("", text));
}
// Used for successful card and gift-code answers; refusals and missing input go through Message.
void AdminMessage(const std::string& text) {
  Service::DialogService::Show(std::make_shared<Service::DialogMessageAdmin>("", text));
}

// Keeps a field that is already set, otherwise takes the named node itself or its component of
// type T. A missing node or component is only logged and the field stays null, which is why the
// view tests its fields before each use.
template <class T>
void BindByName(Engine::Node& root, Engine::Ref<T>& field, const char* name) {
  if (field) return;
  if (Engine::Node* node = root.FindDeep(name)) {
    if constexpr (std::is_same_v<T, Engine::Node>) {
      field = node;
    } else {
      field = node->GetComponent<T>();
    }
  }
  if (!field) Logger::LogError("The top-up dialog has no {0}", {std::string(name)});
}

// Accepts both a label that carries the text itself and a holder with the text below it, such as
// "sale" in the card row. Null when the row has no such child, so callers test the result.
Engine::Text* FirstText(Engine::Node& row, const char* child) {
  Engine::Node* node = row.FindDeep(child);
  return node != nullptr ? node->GetComponentInChildren<Engine::Text>(true) : nullptr;
}

// Each path is used twice, to register the builder and to instantiate the row, and must be the
// same in both places.
constexpr const char* kCardRow = "Prefabs/TopUp/CardRow";
constexpr const char* kSmsRow = "Prefabs/TopUp/SmsRow";
constexpr const char* kTabButton = "Prefabs/TopUp/TabButton";

}  // namespace

void DialogNapVang::ShowDialog() { OpenView<DialogNapVangView>(*this, true); }

std::optional<std::int64_t> DialogNapVangView::Bonus(std::int64_t cardAmount, std::int64_t goldAmount) {
  // Also keeps a zero card amount away from the division below.
  if (cardAmount <= 0) return std::nullopt;
  // Multiplied before dividing so the percentage survives integer division: 10000 paid for 12500
  // gold gives 2500 * 100 / 10000 = 25. For 10050 gold the result is 5000 / 10000 = 0, and no
  // bonus is returned.
  const std::int64_t bonus = (goldAmount - cardAmount) * 100 / cardAmount;
  if (bonus <= 0) return std::nullopt;
  return bonus;
}

const char* DialogNapVangView::SmsPriceCaption(std::int64_t gold) {
  struct Step {
    std::int64_t below;
    const char* caption;
  };
  // Ascending limits, each exclusive, and the first match wins: 1999 gold gives "50 rub", 2000
  // gives "100 rub", 3500 gives "140 rub", and 5000 or more falls through to the last caption. The
  // order must stay ascending or a larger limit would hide a smaller one.
  static constexpr Step kSteps[] = {{2000, "50 rub"}, {3500, "100 rub"}, {5000, "140 rub"}};
  for (const Step& step : kSteps)
    if (gold < step.below) return step.caption;
  return "200 rub";
}

void DialogNapVangView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  BindByName(root, titleHeader, "titleHeader");
  BindByName(root, lbPriceList, "lbPriceList");
  BindByName(root, lbChip, "lbChip");
  BindByName(root, btnClose, "btnClose");
  BindByName(root, parentGroupButton, "parentGroupButton");
  // Listed in the order of the Tab enum, since tabs is indexed with its values.
  const char* tabNames[4] = {"tabCard", "tabSms", "tabInApp", "tabAgency"};
  for (int i = 0; i < 4; ++i) BindByName(root, tabs[i], tabNames[i]);
  BindByName(root, parentCard, "parentCard");
  BindByName(root, inputCode, "inputCode");
  BindByName(root, inputSerial, "inputSerial");
  // The position here decides the number of the operator: button i reports i + 1 to
  // OnClickSelectTel, so the first name selects 1 and the third 3. Reordering the names would
  // change what is sent with a card.
  const char* telNames[3] = {"btnViettel", "btnMobifone", "btnVinaphone"};
  for (int i = 0; i < 3; ++i) BindByName(root, btnTel[i], telNames[i]);
  BindByName(root, summitCard, "summitCard");
  BindByName(root, btnGiftCode, "btnGiftCode");
  BindByName(root, parentSMS, "parentSMS");
  BindByName(root, watchVideo, "watchVideo");
  // Read from the tab nodes bound above, so this must come after that loop. If a table is missing,
  // Update still adds the tab's button but has nothing to fill.
  if (tabs[InApp]) iapTable = tabs[InApp]->GetComponent<IAPTable>();
  if (tabs[Agency]) tableAgency = tabs[Agency]->GetComponent<AgencyDataSource>();
  agency_ = AppGlobal::Instance().agency;
  auto& atlases = root.GetEngine().Atlases();
  // Both pairs are used by index: spLien alternates between card rows, and spButton holds the
  // unselected operator sprite at 0 and the selected one at 1.
  spLien = {atlases.GetSprite("ui", "panel_dark"), atlases.GetSprite("ui", "btn_blue")};
  spButton = {atlases.GetSprite("ui", "btn_grey"), atlases.GetSprite("ui", "btn_green")};

  buttons.clear();
  if (btnClose) btnClose->onClick.Add(this, [this] { GetNode().Destroy(); });
  if (titleHeader) titleHeader->SetText(DialogNapVang::kTitle);
  if (lbPriceList) lbPriceList->SetText("BẢNG GIÁ");
  if (lbChip) lbChip->SetText("VÀNG");
  // The free-coin push may not have arrived: no reward to show, no video.
  auto freeCoin = AppGlobal::Instance().freeCoin;
  // Null both when the push is absent and when it came without a configuration; either way the
  // video button is hidden.
  const auto config = freeCoin ? freeCoin->freeCoinConfig : nullptr;
  if (watchVideo) {
    // Searched from the button's own node, because card rows use the name "goldAmount" as well.
    if (Engine::Text* gold = FirstText(watchVideo->GetNode(), "goldAmount"))
      gold->SetText(std::to_string(config ? config->rewardVidGoldAmount : 0));
    watchVideo->GetNode().SetActive(config != nullptr);
    watchVideo->onClick.Add(this, [this] { WatchVideo(); });
  }
  if (summitCard) summitCard->onClick.Add(this, [this] { OnClickTopupCard(); });
  if (btnGiftCode) btnGiftCode->onClick.Add(this, [this] { OnGiftCode(); });
  for (int i = 0; i < 3; ++i)
    if (btnTel[i]) btnTel[i]->onClick.Add(this, [this, i] { OnClickSelectTel(i + 1); });
}

void DialogNapVangView::ShowDialog(std::shared_ptr<DialogNapVang> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  // The loop tests the child list itself, so every child has to leave it at once; a deferred
  // destruction would keep the list from emptying.
  if (parentGroupButton) {
    while (!parentGroupButton->Children().empty()) parentGroupButton->Children().back()->DestroyImmediate();
  }
  // Must be emptied along with the strip: its size places the next tab button and its first entry
  // is the tab opened by ShowCardCharging.
  buttons.clear();
  config_ = shown ? shown->data : nullptr;
  if (!config_) Logger::LogWarning("The top-up configuration has not arrived: the top-up dialog has no tabs");
  Initialization();
}

void DialogNapVangView::Initialization() {
  // Card stands first so that, when its prices are already present, its button takes the first
  // place in the strip and is the one opened.
  pending_ = {Card, Sms, InApp, Agency};
  // Run at once so that tabs with their data present appear with the dialog instead of on a later
  // call.
  Update();
}

void DialogNapVangView::Update() {
  if (pending_.empty()) return;
  // The queue is moved out before the loop because tabs that cannot be built are pushed back into
  // pending_ while the loop runs. If only the SMS part is present, {Card, Sms, InApp, Agency}
  // becomes {Card, InApp, Agency}, in the same order. A built tab is not queued again, so it gets
  // one button.
  const std::vector<int> waiting = std::exchange(pending_, {});
  for (int tab : waiting) {
    bool built = false;
    if (config_ && tab == Card && config_->card && config_->card->values) {
      ShowCardCharging(*config_->card);
      built = true;
    }
    // Either SMS source is enough for the tab; ShowSmsCharging chooses between them. An empty
    // operator list counts as absent here.
    const bool smsPlus = config_ && config_->smsPlus && config_->smsPlus->telcos && !config_->smsPlus->telcos->empty();
    if (config_ && tab == Sms && ((config_->sms && config_->sms->values) || smsPlus)) {
      ShowSmsCharging(config_->sms, config_->smsPlus);
      built = true;
    }
    if (config_ && tab == InApp && config_->iapGoogle && config_->iapGoogle->items) {
      CreateButton(InApp);
      if (iapTable) iapTable->SetData(*config_->iapGoogle->items);
      built = true;
    }
    // Depends on the agency list copied in BindFields and not on config_, so this tab can appear
    // even without a configuration.
    if (tab == Agency && agency_) {
      CreateButton(Agency);
      if (tableAgency) tableAgency->SetData(agency_, spLien);
      built = true;
    }
    if (!built) pending_.push_back(tab);
  }
}

// Adds a button at the next free place in the strip and links it to its panel. Places follow the
// order of building, not the tab number, so tabs without data leave no gap.
void DialogNapVangView::CreateButton(int indexTab) {
  if (!parentGroupButton) return;
  Engine::Node* node = GetNode().GetEngine().Templates().Instantiate(kTabButton, parentGroupButton.Get());
  if (node == nullptr) return;
  node->SetName(std::string("tab") + std::to_string(indexTab));
  node->SetLocalScale({1, 1, 1});
  // The size is read before the new button is added: the first goes to x = -360, the second to
  // -160, the third to 40 and the fourth to 240.
  node->SetAnchoredPosition({-360.0f + 200.0f * static_cast<float>(buttons.size()), 0});
  auto* button = node->GetComponent<Engine::Button>();
  if (button == nullptr) return;
  if (Engine::Text* caption = button->Caption()) caption->SetText(kTabCaptions[indexTab]);
  // The handler passes its own button along so that ShowTab can highlight it; indexTab selects the
  // panel.
  button->onClick.Add(this, [this, indexTab, button] { ShowTab(indexTab, button); });
  buttons.push_back(button);
  node->SetActive(true);
}

// Dims every tab button and hides every panel before restoring the chosen ones, so the previous
// selection need not be remembered. A value outside 0 to 3 leaves no panel visible.
void DialogNapVangView::ShowTab(int value, Engine::Button* pressed) {
  for (auto& button : buttons)
    if (auto* image = button ? button->GetNode().GetComponent<Engine::Image>() : nullptr)
      image->SetColor({1, 1, 1, 0.35f});
  if (pressed != nullptr)
    if (auto* image = pressed->GetNode().GetComponent<Engine::Image>()) image->SetColor({1, 1, 1, 1});
  for (auto& tab : tabs)
    if (tab) tab->SetActive(false);
  if (value >= 0 && value < 4 && tabs[value]) tabs[value]->SetActive(true);
}

void DialogNapVangView::ShowCardCharging(const Model::TopupConfigCard& card) {
  CreateButton(Card);
  // Counts the rows really made, so a null entry in the list leaves no gap between rows.
  int row = 0;
  for (const auto& value : *card.values) {
    if (!value || !parentCard) continue;
    Engine::Node* node = GetNode().GetEngine().Templates().Instantiate(kCardRow, parentCard.Get());
    // The template is the same for each value, so a failure ends the loop instead of being
    // repeated.
    if (node == nullptr) break;
    node->SetName("card" + std::to_string(row));
    node->SetLocalScale({1, 1, 1});
    // Rows go down in steps of 56: y = 150, 94, 38 and so on.
    node->SetAnchoredPosition({0, 150.0f - 56.0f * static_cast<float>(row)});
    if (Engine::Text* t = FirstText(*node, "cardAmount")) t->SetText(Convert::FormatMoney(value->cardAmount) + " VND");
    if (Engine::Text* t = FirstText(*node, "goldAmount")) t->SetText(Convert::FormatMoney(value->goldAmount));
    // Without a bonus the "sale" text stays as the template made it.
    if (auto bonus = Bonus(value->cardAmount, value->goldAmount))
      if (Engine::Text* t = FirstText(*node, "sale")) t->SetText("+" + std::to_string(*bonus) + "%");
    if (auto* image = node->GetComponent<Engine::Image>()) image->SetSprite(spLien[row % 2 == 0 ? 1 : 0]);
    node->SetActive(true);
    ++row;
  }
  // Opens the first tab by running its click handler, which also sets the highlight. This is the
  // card tab when no other tab was built before it.
  if (!buttons.empty() && buttons.front()) buttons.front()->onClick.Invoke();
}

Engine::Node* DialogNapVangView::AddSmsRow(const std::string& gold, const std::string& caption, std::string number,
                                           std::string body) {
  if (!parentSMS) return nullptr;
  // Taken before the new row joins the parent, so the first row gets 0 and y = 150, the next 1 and
  // y = 86. Rows added later continue below those already there.
  const int row = static_cast<int>(parentSMS->Children().size());
  Engine::Node* node = GetNode().GetEngine().Templates().Instantiate(kSmsRow, parentSMS.Get());
  if (node == nullptr) return nullptr;
  node->SetName("sms" + std::to_string(row));
  node->SetLocalScale({1, 1, 1});
  node->SetAnchoredPosition({0, 150.0f - 64.0f * static_cast<float>(row)});
  if (Engine::Text* t = FirstText(*node, "gold")) t->SetText(gold);
  if (Engine::Text* t = FirstText(*node, "shortCode")) t->SetText(caption);
  // The number and text are moved into the handler, which keeps its own copies for as long as the
  // row's button holds it.
  if (auto* button = node->GetComponent<Engine::Button>())
    button->onClick.Add(this, [this, number = std::move(number), body = std::move(body)] { OnClickSMS(number, body); });
  node->SetActive(true);
  return node;
}

// Lists the offers for the SIM's operator when smsPlus has operators and the operator code is
// known; otherwise lists the plain SMS values. The user name ends each message text and is empty
// when no user is known.
void DialogNapVangView::ShowSmsCharging(const std::shared_ptr<Model::TopupConfigSMS>& sms,
                                        const std::shared_ptr<Model::TopupConfigSMSPlus>& smsPlus) {
  const auto user = AppGlobal::Instance().mUserInfo;
  const std::string userName = user && user->userName ? *user->userName : std::string();
  CreateButton(Sms);
  auto& device = Device::DeviceInfoService::Instance();
  // Empty on a device without SIM support, which leads to the plain list below.
  const std::string operatorCode = device.IsSupportSimCard() ? device.GetNetworkOperatorCode() : std::string();
  if (smsPlus && smsPlus->telcos && !smsPlus->telcos->empty() && !operatorCode.empty()) {
    const int telco = Util::GetTelcoFromNetworkCode(operatorCode);
    std::vector<std::shared_ptr<Model::TopupConfigSMSPlusValue>> values;
    for (const auto& group : *smsPlus->telcos) {
      // A telco of 0 is treated as no operator and matches no group.
      if (!group || !group->telcos || !group->values || telco == 0) continue;
      if (std::find(group->telcos->begin(), group->telcos->end(), telco) == group->telcos->end()) continue;
      // Several groups may name the same operator; their values are joined in the order of the
      // groups.
      values.insert(values.end(), group->values->begin(), group->values->end());
    }
    for (const auto& value : values) {
      if (!value) continue;
      // The short code is shared by all rows here and the command belongs to the value. The name
      // follows the command directly: "AB" and "joe" give "ABjoe".
      AddSmsRow(Convert::FormatMoney(value->gameValue), "SMS " + Convert::ConvertShortcutMoney(value->smsValue),
                smsPlus->shortcode.value_or(""), value->command.value_or("") + userName);
    }
    // Leaves even if no group matched, so the plain list is not mixed into the operator's offers.
    return;
  }
  if (!sms || !sms->values) return;
  for (const auto& value : *sms->values) {
    if (!value) continue;
    // Here the short code belongs to the value and the command is shared, with a space before the
    // name: "AB" and "joe" give "AB joe".
    AddSmsRow(Convert::FormatMoney(value->gold), SmsPriceCaption(value->gold), value->shortCode.value_or(""),
              sms->command.value_or("") + " " + userName);
  }
}

// Takes 1 to 3, one more than the button's index. The number is kept in indexTel and sent with the
// card; its initial -1 means that nothing is chosen yet.
void DialogNapVangView::OnClickSelectTel(int value) {
  indexTel = value;
  for (auto& button : btnTel)
    if (auto* image = button ? button->GetNode().GetComponent<Engine::Image>() : nullptr) image->SetSprite(spButton[0]);
  if (value >= 1 && value <= 3 && btnTel[value - 1])
    if (auto* image = btnTel[value - 1]->GetNode().GetComponent<Engine::Image>()) image->SetSprite(spButton[1]);
}

void DialogNapVangView::OnClickTopupCard() {
  if (indexTel < 0) return Message(kNoTelco);
  const std::string code = inputCode ? inputCode->GetText() : std::string();
  const std::string serial = inputSerial ? inputSerial->GetText() : std::string();
  if (code.empty() || serial.empty()) return Message(kCardMissing);
  // The answer's handler holds these references instead of the view and asks each for its field
  // again, so it does not rely on the dialog still being open.
  Engine::Ref<Engine::InputField> codeField = inputCode;
  Engine::Ref<Engine::InputField> serialField = inputSerial;
  APIGeneric::TopUpCard(
      indexTel, code, serial,
      [](bool status, const std::string& message) { status ? AdminMessage(message) : Message(message); },
      [codeField, serialField](bool status, const std::string&, const std::any& data) {
        // After a refusal the typed values stay, so the player can correct them.
        if (!status) return;
        if (auto* field = serialField.Get()) field->SetText("");
        if (auto* field = codeField.Get()) field->SetText("");
        // The pointer form of any_cast gives null for a different type instead of throwing; the
        // purchase is then logged with amount 0.
        const auto* done = std::any_cast<TopupDone>(&data);
        SocialService::LogPurchase(std::to_string(done ? done->amount : 0), AppGlobal::Instance().username);
      });
}

// Reads the same field as the card code, so the one input serves both buttons. It is emptied only
// after a success.
void DialogNapVangView::OnGiftCode() {
  const std::string code = inputCode ? inputCode->GetText() : std::string();
  if (code.empty()) return Message(kNoGiftCode);
  Engine::Ref<Engine::InputField> codeField = inputCode;
  APIGeneric::GetGiftCode(code, [codeField](bool status, const std::string& message) {
    if (!status) return Message(message);
    AdminMessage(message);
    if (auto* field = codeField.Get()) field->SetText("");
  });
}

void DialogNapVangView::OnClickSMS(const std::string& number, const std::string& message) {
  // No link, no action: the message application is opened only when SmsLink returned an address
  // for this number and text.
  if (auto link = Core::AppServices::SmsLink(number, message)) Core::AppServices::OpenUrl(*link);
}

void DialogNapVangView::WatchVideo() { AdsScript::ShowRewardBasedVideo(); }

// ---- templates ---------------------------------------------------------------------------

namespace {

void BuildCardRow(Engine::Node& root) {
  root.SetSize({520, 50});
  auto* back = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "panel_dark"));
  back->SetType(Engine::ImageType::Sliced);
  back->SetRaycastTarget(false);
  Widgets::Label(root, "cardAmount", {-160, 0}, {200, 44}, 22, Engine::Color::White(), true);
  Widgets::Label(root, "goldAmount", {40, 0}, {180, 44}, 22, Widgets::kGold, true);
  // A holder with the text one level below; FirstText reaches it through the children.
  Engine::Node* sale = Widgets::Place(root, "sale", {200, 0}, {110, 44});
  Widgets::Label(*sale, "Text", {0, 0}, {110, 44}, 22, Engine::Color{0.5f, 1, 0.5f, 1}, true);
}

void BuildSmsRow(Engine::Node& root) {
  root.SetSize({900, 56});
  auto* back = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "btn_blue"));
  back->SetType(Engine::ImageType::Sliced);
  // On the row's root, where AddSmsRow looks for it, so the whole row is the button.
  root.AddComponent<Engine::Button>();
  Widgets::Label(root, "gold", {-200, 0}, {300, 48}, 24, Widgets::kGold, true);
  Widgets::Label(root, "shortCode", {200, 0}, {300, 48}, 24, Engine::Color::White(), true);
}

void BuildTabButton(Engine::Node& root) {
  // CreateButton sets tabs 200 apart, so a width of 190 leaves 10 between neighbours. A wider
  // button would overlap the next one.
  root.SetSize({190, 56});
  auto* image = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "btn_orange"));
  image->SetType(Engine::ImageType::Sliced);
  root.AddComponent<Engine::Button>();
  Service::AddDialogText(root, "Text", {0, 3}, {190, 56}, 24, Engine::Color::White(), true);
}

void BuildTopUp(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {1180, 660}, .content = false});
  Engine::Node& panel = *frame.panel;
  // The frame names its title itself; it is renamed so that BindFields can find it.
  if (frame.title) frame.title->GetNode().SetName("titleHeader");
  Widgets::Button(panel, "btnClose", "X", "btn_red", {540, 290}, {70, 60});
  Widgets::Place(panel, "parentGroupButton", {0, 220}, {1100, 60});
  Engine::Node* card = Widgets::Place(panel, "tabCard", {0, -60}, {1120, 470});
  Widgets::Label(*card, "lbPriceList", {-280, 200}, {520, 40}, 24, Widgets::kInk, true);
  Widgets::Place(*card, "parentCard", {-280, -10}, {520, 380});
  Widgets::Label(*card, "lbChip", {250, 200}, {400, 40}, 24, Widgets::kInk, true);
  const char* tels[3][2] = {{"btnViettel", "VIETTEL"}, {"btnMobifone", "MOBI"}, {"btnVinaphone", "VINA"}};
  // Centres at x = 120, 250 and 380; with a width of 124, a gap of 6 remains between the buttons.
  for (int i = 0; i < 3; ++i) Widgets::Button(*card, tels[i][0], tels[i][1], "btn_grey", {120.0f + 130.0f * i, 140}, {124, 52});
  Widgets::Input(*card, "inputCode", "Mã thẻ", {250, 60}, {400, 56}, true);
  Widgets::Input(*card, "inputSerial", "Số serial", {250, -10}, {400, 56}, true);
  Widgets::Button(*card, "summitCard", "NẠP THẺ", "btn_green", {160, -90}, {200, 60});
  Widgets::Button(*card, "btnGiftCode", "GIFTCODE", "btn_orange", {370, -90}, {200, 60});
  // Each panel starts hidden and is made visible by ShowTab.
  card->SetActive(false);
  Engine::Node* sms = Widgets::Place(panel, "tabSms", {0, -60}, {1120, 470});
  Widgets::Place(*sms, "parentSMS", {0, 0}, {900, 420});
  sms->SetActive(false);
  Engine::Node* store = Widgets::Place(panel, "tabInApp", {0, -60}, {1120, 470});
  Widgets::Place(*store, "content", {0, 0}, {1000, 420});
  store->AddComponent<IAPTable>();
  store->SetActive(false);
  Engine::Node* agencies = Widgets::Place(panel, "tabAgency", {0, -60}, {1120, 470});
  BuildAgencyList(*agencies);
  agencies->SetActive(false);
  Engine::Node* video = Widgets::Button(panel, "watchVideo", "XEM VIDEO", "btn_yellow", {-440, -285}, {240, 60});
  Widgets::Label(*video, "goldAmount", {0, 44}, {240, 30}, 20, Widgets::kInk, true);
  // Added last, when the nodes that the view looks up by name are in place.
  root.AddComponent<DialogNapVangView>();
}

}  // namespace

void InstallTopUpDialog(Engine::TemplateRegistry& templates) {
  templates.Register(kCardRow, BuildCardRow);
  templates.Register(kSmsRow, BuildSmsRow);
  templates.Register(kTabButton, BuildTabButton);
  InstallIAPTemplates(templates);
  templates.Register(std::string(DialogNapVangView::Prefab().Name), BuildTopUp);
  HallDialogs::SetOpener(HallDialog::TopUp, [](const HallDialogArgs& args) {
    std::shared_ptr<Model::TopupConfig> config;
    // Matches only this exact pointer type. With any other content, or none, config stays null and
    // the dialog is shown all the same.
    if (const auto* held = std::any_cast<std::shared_ptr<Model::TopupConfig>>(&args.data)) config = *held;
    Service::DialogService::Show(std::make_shared<DialogNapVang>(std::move(config)));
  });
}

}  // namespace Orvane::Screens
