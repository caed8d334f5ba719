/*
 * Declares the dialog that exchanges gold for phone cards, the history list behind it and a
 * smaller dialog for one delivered card. Each dialog is a pair: a data object carries what to
 * show, and a view deriving from BaseDialog binds the controls and receives that object in
 * ShowDialog. LuckyDataSource answers a TableView's questions about its rows with ItemLucky cells,
 * and OnePerCode reduces repeated records to one per code. Records are held through shared
 * pointers, so dialogs, lists and rows can refer to the same ones. InstallExchangeDialogs has to
 * run first, since dialogs and rows are made from templates found by name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Event.h"
#include "engine/controls/TableView.h"
#include "network/model/EconomyRecords.h"

namespace Orvane::Engine {
class Button;
class Image;
class Sprite;
class TemplateRegistry;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

// A forward declaration is enough for the Ref member in DialogDoiThuongView, so this header need
// not include TransferGold.h. Code that calls into the agency list includes that header itself.
class AgencyDataSource;

// ---------------------------------------------------------------------------
// The reward exchange: gold for phone cards.

class DialogDoiThuong final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "ĐỔI THƯỞNG";
  using CardItems = std::vector<std::shared_ptr<Core::Model::DataCardItem>>;
  using Agencies = std::vector<std::shared_ptr<Core::Model::DataAgency>>;

  // The lists are taken by value and moved into the members, so the dialog has its own vectors
  // even when the caller passes application-wide state. The copy is shallow: the vectors hold
  // shared pointers, so a change to a card or agency record is seen here as well. Inside std::move
  // the name means the parameter, not the member.
  DialogDoiThuong(std::optional<CardItems> cardItems, std::shared_ptr<Core::Model::DataCardHistory> cardItemsHistory,
                  std::optional<Agencies> agency, int indexTab)
      : AbstractDialogData(kTitle, ""),
        cardItems(std::move(cardItems)),
        cardItemsHistory(std::move(cardItemsHistory)),
        agency(std::move(agency)),
        indexTab(indexTab) {}
  void ShowDialog() override;
  static void DestroyMe();

  std::optional<CardItems> cardItems;  // none before the price list arrived
  std::shared_ptr<Core::Model::DataCardHistory> cardItemsHistory;
  std::optional<Agencies> agency;
  // Takes the values of DialogDoiThuongView::Tab. The gold-transfer dialog passes a literal 1 to
  // land on the agency tab.
  int indexTab = 0;
};

class DialogDoiThuongView final : public Service::BaseDialog<DialogDoiThuong, DialogDoiThuongView> {
 public:
  // The values double as positions in kTabNames and kTabCaptions: Agency is 1, which pairs with
  // "agency" and "ĐẠI LÝ". Reordering one means reordering the others, along with the plain 1 that
  // the gold-transfer dialog passes.
  enum Tab { PriceList = 0, Agency = 1, History = 2 };
  static constexpr const char* kTabNames[3] = {"lucky", "agency", "histories"};
  static constexpr const char* kTabCaptions[3] = {"THẺ CÀO", "ĐẠI LÝ", "LỊCH SỬ"};
  static constexpr const char* kPickFirst = "Vui lòng kiểm tra lại nhà mạng và thẻ cào bạn chọn!";
  static constexpr const char* kChipNeed = "Số vàng cần";

  explicit DialogDoiThuongView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogDoiThuong", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader, lbSelectTelecom, lbCardValue, lbChipNeed, lbPriceList, lbChip;
  // These are texts, not buttons, despite the name; the buttons are in btnTel, which also has
  // three entries.
  std::array<Engine::Ref<Engine::Text>, 3> btnSelectTelecom;
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::Node> parentGroupButton;
  std::array<Engine::Ref<Engine::Node>, 3> tabs;
  // Both entries start as null. They are plain pointers, so holding them here does not keep a
  // sprite alive.
  std::array<const Engine::Sprite*, 2> spLien{};
  Engine::Ref<Engine::Node> parentCard;
  Engine::Ref<Engine::Node> parentCardValue;
  std::array<Engine::Ref<Engine::Button>, 3> btnTel;
  std::vector<Engine::Ref<Engine::Button>> btnCardValue;
  std::array<const Engine::Sprite*, 2> spButton{};
  Engine::Ref<Engine::Text> goldCost;
  Engine::Ref<Engine::Button> summitCard;
  Engine::Ref<AgencyDataSource> tableAgency;

  std::vector<Engine::Ref<Engine::Button>> buttons;
  // Both selections start at -1 because 0 is already a real position: carrier 0 is Viettel in
  // GetNameTele. A test for "nothing chosen" has to look for a negative value, not for zero.
  int indexTel = -1;
  int indexCarValue = -1;

  void ShowDialog(std::shared_ptr<DialogDoiThuong> shown, bool isSound) override;
  void ShowTab(int value, Engine::Button* pressed);
  void OnClickSelectTel(int value);
  void OnClickSelectCardValue(int value);
  void OnClickLucky();
  void OnDestroyCall();

  // The carrier's name by position (0 Viettel, 1 Mobifone, 2 Vinaphone).
  static std::string GetNameTele(int value);
  // (value × 1.2 − cost) × 100 / (value × 1.2) in single precision,
  // truncated; none when it is 0 or the card has no value.
  static std::optional<int> Discount(std::int32_t cardValue, std::int32_t goldCost);

 protected:
  void BindFields() override;

 private:
  void Initialization();
  void CreateButton(int indexTab);
  void NewHistoryLucky();
  Engine::ListenerToken historyChanged_;
};

// One exchange in the history list.
class ItemLucky final : public Engine::TableViewCell {
 public:
  static constexpr const char* kTemplate = "Prefabs/Exchange/ItemLucky";
  static constexpr const char* kReuseIdentifier = "ItemLucky";
  static constexpr float kHeight = 70;

  // The identifier given to the base class is the cell's reuse key, so a lookup for a recycled
  // history row has to ask the table for this same string.
  explicit ItemLucky(Engine::Node* node) : TableViewCell(node, kReuseIdentifier) {}

  static ItemLucky* Create(const std::shared_ptr<Core::Model::CardHistory>& record, Engine::TableView& table, int row,
                           const Engine::Sprite* bg);
  void SetData(const std::shared_ptr<Core::Model::CardHistory>& record, int row, const Engine::Sprite* bg);
  void Read();
  void CancelCash();
  // Binds the row's controls (also before the row first wakes).
  void Bind();

  static const char* CarrierText(std::int32_t cardType);
  static const char* StatusText(std::int32_t status);

  Engine::Ref<Engine::Text> tel, type, time, status, info;
  Engine::Ref<Engine::Button> infoButton;
  Engine::Ref<Engine::Button> btnRead;
  std::shared_ptr<Core::Model::CardHistory> data;

 protected:
  void Awake() override;
  void OnDisable() override;
};

// The history list's data source, on the history panel.
class LuckyDataSource final : public Engine::Component, public Engine::ITableViewDataSource {
 public:
  explicit LuckyDataSource(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::TableView> tableView;
  std::array<const Engine::Sprite*, 2> spLien{};
  std::shared_ptr<Core::Model::DataCardHistory> data;

  int GetNumberOfRowsForTableView(Engine::TableView* table) override;
  float GetHeightForRowInTableView(Engine::TableView* table, int row) override;
  Engine::TableViewCell* GetCellForRowInTableView(Engine::TableView* table, int row) override;

  // One record per code, in the order of each code's first record: its
  // first delivered record, else its first.
  static Core::Model::DataCardHistory::Histories OnePerCode(const Core::Model::DataCardHistory::Histories& records);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Follow(std::shared_ptr<Core::Model::DataCardHistory> history);
  Engine::ListenerToken changed_;
};

// ---------------------------------------------------------------------------
// A delivered card: its code and serial, copied or used to top up.

class DialogInformationLuckyCard final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "THẺ ĐỔI THƯỞNG";
  DialogInformationLuckyCard(std::int32_t telcos, std::string code, std::string serial)
      : AbstractDialogData(kTitle, ""), telcos(telcos), code(std::move(code)), serial(std::move(serial)) {}
  void ShowDialog() override;

  std::int32_t telcos = 0;
  // Code and serial are kept as text rather than numbers, so leading zeros survive display and
  // copying.
  std::string code;
  std::string serial;
};

class DialogInformationLuckyCardView final
    : public Service::BaseDialog<DialogInformationLuckyCard, DialogInformationLuckyCardView> {
 public:
  static constexpr const char* kCopied = "Đã coppy!";

  explicit DialogInformationLuckyCardView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogInformationLuckyCard", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader;
  Engine::Ref<Engine::Button> btnClose, btnNap, btnCopyCode, btnCopySerial;
  Engine::Ref<Engine::Text> inputCode, inputSerial;

  void ShowDialog(std::shared_ptr<DialogInformationLuckyCard> shown, bool isSound) override;
  void NapThe();
  void CoppyTextCode();
  void CoppyTextSeri();
  void OnClickDestroy();

 protected:
  void BindFields() override;
};

// The templates and the hall's reward-exchange opener (its argument's data
// an int: the tab to open).
void InstallExchangeDialogs(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
