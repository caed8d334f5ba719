#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "network/model/EconomyRecords.h"

namespace Orvane::Engine {
class Button;
class Image;
class InputField;
class Sprite;
class TemplateRegistry;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

class AgencyDataSource;
class IAPTable;

// The top-up dialog, shown with the configuration the server pushed (null
// until it arrives: the dialog then has no tabs).
class DialogNapVang final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "NẠP VÀNG";
  explicit DialogNapVang(std::shared_ptr<Core::Model::TopupConfig> config)
      : AbstractDialogData(kTitle, ""), data(std::move(config)) {}
  void ShowDialog() override;

  std::shared_ptr<Core::Model::TopupConfig> data;
};

class DialogNapVangView final : public Service::BaseDialog<DialogNapVang, DialogNapVangView> {
 public:
  enum Tab { Card = 0, Sms = 1, InApp = 2, Agency = 3 };
  static constexpr const char* kTabCaptions[4] = {"THẺ CÀO", "SMS", "CỬA HÀNG", "ĐẠI LÝ"};
  static constexpr const char* kNoTelco = "Bạn chưa chọn nhà mạng!";
  static constexpr const char* kCardMissing = "Bạn cần nhập đủ thông tin thẻ cào!";
  static constexpr const char* kNoGiftCode = "Bạn chưa nhập code";

  explicit DialogNapVangView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogNapVang", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader;
  Engine::Ref<Engine::Text> lbPriceList;
  Engine::Ref<Engine::Text> lbChip;
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::Node> parentGroupButton;
  std::array<Engine::Ref<Engine::Node>, 4> tabs;
  std::array<const Engine::Sprite*, 2> spLien{};
  Engine::Ref<Engine::Node> parentCard;
  Engine::Ref<Engine::InputField> inputCode;
  Engine::Ref<Engine::InputField> inputSerial;
  std::array<Engine::Ref<Engine::Button>, 3> btnTel;
  std::array<const Engine::Sprite*, 2> spButton{};
  Engine::Ref<Engine::Button> summitCard;
  Engine::Ref<Engine::Button> btnGiftCode;
  Engine::Ref<Engine::Node> parentSMS;
  Engine::Ref<Engine::Button> watchVideo;
  Engine::Ref<AgencyDataSource> tableAgency;
  Engine::Ref<IAPTable> iapTable;

  std::vector<Engine::Ref<Engine::Button>> buttons;
  int indexTel = -1;

  void ShowDialog(std::shared_ptr<DialogNapVang> shown, bool isSound) override;
  void ShowTab(int value, Engine::Button* pressed);
  void OnClickSelectTel(int value);
  void OnClickTopupCard();
  void OnGiftCode();
  void OnClickSMS(const std::string& number, const std::string& message);
  void WatchVideo();

  // (gold − card) × 100 / card in 64 bits, truncated; none for a card
  // amount of 0 or below and for a bonus that is not positive.
  static std::optional<std::int64_t> Bonus(std::int64_t cardAmount, std::int64_t goldAmount);
  // The caption of a plain SMS value by its gold.
  static const char* SmsPriceCaption(std::int64_t gold);

 protected:
  void BindFields() override;
  void Update() override;

 private:
  void Initialization();
  void CreateButton(int indexTab);
  void ShowCardCharging(const Core::Model::TopupConfigCard& card);
  void ShowSmsCharging(const std::shared_ptr<Core::Model::TopupConfigSMS>& sms,
                       const std::shared_ptr<Core::Model::TopupConfigSMSPlus>& smsPlus);
  Engine::Node* AddSmsRow(const std::string& gold, const std::string& caption, std::string number, std::string body);

  // Tabs whose configuration part is still awaited (checked once a frame).
  std::vector<int> pending_;
  std::shared_ptr<Core::Model::TopupConfig> config_;
  // The agency list when the view was made (none before its push).
  std::optional<std::vector<std::shared_ptr<Core::Model::DataAgency>>> agency_;
};

// The template and the hall's top-up opener (its argument's data holds the
// configuration, possibly null).
void InstallTopUpDialog(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
