#pragma once

#include <memory>
#include <string>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"

namespace Orvane::Core::Model {
class DataSupportInfo;
}

namespace Orvane::Engine {
class Button;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// Dials the support phone or opens the support chat page of the start-up
// meta data.
class DialogSupport final : public AbstractDialogData {
 public:
  explicit DialogSupport(std::shared_ptr<Core::Model::DataSupportInfo> data) : data(std::move(data)) {}
  std::shared_ptr<Core::Model::DataSupportInfo> data;
  void ShowDialog() override;
};

class DialogSupportView final : public BaseDialog<DialogSupport, DialogSupportView> {
 public:
  // "HỖ TRỢ", enciphered with the string cipher.
  static constexpr const char* kHeaderCipherText = "g+NnL2hgveWcz9ScyE/7Yg==";

  explicit DialogSupportView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogSupport", 1, true}; }

  Engine::Ref<Engine::Text> titleHeader;
  Engine::Ref<Engine::Button> btnCall, btnChat, btnClose;
  std::string phone;
  std::string fbSupport;

  void ShowDialog(std::shared_ptr<DialogSupport> shown, bool isSound) override;
  // The phone link "tel:<phone>" and the chat link, each only when safe.
  void OnCallClick();
  void OnChatClick();
  void OnCloseClick();

 protected:
  void BindFields() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Orvane::Service
