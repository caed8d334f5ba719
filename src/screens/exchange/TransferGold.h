#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/controls/TableView.h"
#include "network/model/EconomyRecords.h"

namespace Orvane::Engine {
class Button;
class InputField;
class Sprite;
class TemplateRegistry;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

// ---------------------------------------------------------------------------
// Gold sent to another account, for the server's fee.

class DialogTransferGold final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "CHUYỂN VÀNG";
  explicit DialogTransferGold(std::string username) : AbstractDialogData(kTitle, ""), username(std::move(username)) {}
  void ShowDialog() override;

  std::string username;  // the receiver to prefill; empty for none
};

class DialogTransferGoldView final : public Service::BaseDialog<DialogTransferGold, DialogTransferGoldView> {
 public:
  static constexpr const char* kFillAll = "Vui lòng điền đầy đủ các thông tin cần thiết!";
  static constexpr const char* kNoReason = "Vui lòng điền lý do chuyển khoản!";
  static constexpr const char* kReceiversDiffer = "Vui lòng kiểm tra lại tài khoản gửi!";
  static constexpr const char* kCheckAmount = "Kiểm tra lại số tiền bạn muốn chuyển!";
  static constexpr const char* kDone = "Bạn đã chuyển vàng thành công cho người chơi {0}";
  static constexpr const char* kRules =
      "Quy định chuyển khoản:\n- Giá trị giao dịch tối thiểu 200,000 chip.\n- Phí giao dịch <color=yellow>{0}%</color>\n"
      "- Không giới hạn giá trị giao dịch tối đa về số lần giao dịch.";
  static constexpr std::int64_t kMinimum = 200000;
  static constexpr std::int64_t kMaximum = 2147483647;

  explicit DialogTransferGoldView(Engine::Node* node) : BaseDialog(node), QUY_DINH(kRules) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogTransferGold", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader, lbChipResidual, lbTransferFee;
  Engine::Ref<Engine::Button> btnClose, btnTransfer, btnAgency;
  Engine::Ref<Engine::InputField> inputTKNhan1, inputTKNhan2, inputGold, inputReason;
  Engine::Ref<Engine::Text> Cost, goldUser, textQuyDinh;
  std::string QUY_DINH;
  std::int32_t precent = 0;
  double gold = 0;
  double cost = 0;

  void ShowDialog(std::shared_ptr<DialogTransferGold> shown, bool isSound) override;
  void CaculatorTransferCost();
  void onClickTransfer();
  void TransferMessage(const std::string& name);
  void onClickAgency();
  void OnClickDestroy();

  // The amount typed: 1 to 10 ASCII digits within [kMinimum, kMaximum],
  // read in 64 bits so that no value wraps; none for anything else.
  static std::optional<std::int32_t> ParseAmount(const std::string& text);
  // The fee of an amount: amount / 100 × percent, truncated.
  static std::int64_t Fee(std::int64_t amount, std::int32_t percent);

 protected:
  void BindFields() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool closing_ = false;
};

// ---------------------------------------------------------------------------
// The agencies (gold resellers), a tab of the top-up and exchange dialogs.

class ItemAgency final : public Engine::TableViewCell {
 public:
  static constexpr const char* kTemplate = "Prefabs/Exchange/ItemAgency";
  static constexpr const char* kReuseIdentifier = "ItemAgency";
  static constexpr float kHeight = 72;

  explicit ItemAgency(Engine::Node* node) : TableViewCell(node, kReuseIdentifier) {}

  static ItemAgency* Create(const std::shared_ptr<Core::Model::DataAgency>& agency, Engine::TableView& table, int row,
                            const Engine::Sprite* bg);
  void SetData(const std::shared_ptr<Core::Model::DataAgency>& agency, int row, const Engine::Sprite* bg);
  void OpenFB();
  void OpenTransferGold();
  // Binds the row's controls (also before the row first wakes).
  void Bind();

  Engine::Ref<Engine::Text> stt, agency, nameText, phone, address;
  Engine::Ref<Engine::Button> btnfb, btnTransfer;
  std::shared_ptr<Core::Model::DataAgency> data;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class AgencyDataSource final : public Engine::Component, public Engine::ITableViewDataSource {
 public:
  using Agencies = std::vector<std::shared_ptr<Core::Model::DataAgency>>;
  explicit AgencyDataSource(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::TableView> tableView;
  std::optional<Agencies> data;
  std::array<const Engine::Sprite*, 2> spLien{};

  void SetData(std::optional<Agencies> agencies, std::array<const Engine::Sprite*, 2> backgrounds);
  int GetNumberOfRowsForTableView(Engine::TableView* table) override;
  float GetHeightForRowInTableView(Engine::TableView* table, int row) override;
  Engine::TableViewCell* GetCellForRowInTableView(Engine::TableView* table, int row) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// A panel holding an agency list: its table and data source (for the
// top-up and exchange templates).
AgencyDataSource* BuildAgencyList(Engine::Node& panel);

// The templates of the transfer dialog and the agency row.
void InstallTransferDialogs(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
