/*
 * Shows a support dialog whose call and chat buttons hand a phone number and a link to SafeLinks.
 * Binding finds the controls by node name, ShowDialog copies the two strings out of the data
 * object, and the click handlers live from OnEnable to OnDisable. A banner goes up in Start and is
 * taken down on close or disable. Disabling also destroys the node, so a hidden view is not shown
 * again.
 */
#include "screens/dialogs/DialogSupport.h"

#include "engine/Engine.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "core/api/Facades.h"
#include "network/model/MetaRecords.h"
#include "screens/common/BarServices.h"
#include "screens/common/SafeLinks.h"

namespace Orvane::Service {

void DialogSupport::ShowDialog() { OpenView<DialogSupportView>(*this, true); }

void DialogSupportView::BindFields() {
  BaseDialog::BindFields();
  auto button = [this](const char* n) -> Engine::Button* {
    Engine::Node* node = GetNode().FindDeep(n);
    return node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
  };
  if (!btnCall) btnCall = button("btnCall");
  if (!btnChat) btnChat = button("btnChat");
  if (!btnClose) btnClose = button("btnClose");
  if (!titleHeader) {
    if (Engine::Node* node = GetNode().FindDeep("titleHeader")) titleHeader = node->GetComponent<Engine::Text>();
  }
}

void DialogSupportView::ShowDialog(std::shared_ptr<DialogSupport> shown, bool isSound) {
  // The conditional yields a temporary shared_ptr whose life the reference extends, so info stays
  // valid. Missing data or a missing field gives an empty string.
  const auto& info = shown ? shown->data : nullptr;
  phone = info && info->phone ? *info->phone : std::string();
  fbSupport = info && info->fbSupport ? *info->fbSupport : std::string();
  BaseDialog::ShowDialog(std::move(shown), isSound);
}

void DialogSupportView::Start() {
  if (Engine::Text* header = titleHeader.Get()) {
    const auto text = API::Client::APIGeneric::CryptoDecrypt(kHeaderCipherText);
    if (!text) Logger::LogWarning("The support header does not decipher; it stays empty");
    header->SetText(text.value_or(""));
  }
  Screens::BarServices::ShowBanner1();
}

void DialogSupportView::OnEnable() {
  BaseDialog::OnEnable();
  if (btnCall) btnCall->onClick.Add(this, [this] { OnCallClick(); });
  if (btnChat) btnChat->onClick.Add(this, [this] { OnChatClick(); });
  if (btnClose) btnClose->onClick.Add(this, [this] { OnCloseClick(); });
}

void DialogSupportView::OnDisable() {
  BaseDialog::OnDisable();
  for (Engine::Button* b : {btnCall.Get(), btnChat.Get(), btnClose.Get()}) {
    if (b != nullptr) b->onClick.RemoveAll();
  }
  Screens::BarServices::HideBanner1();
  // Disabling can itself be part of the node's destruction; the check keeps Destroy from being
  // called again in that case.
  if (!IsDestroying()) GetNode().Destroy();
}

void DialogSupportView::OnCallClick() { Screens::SafeLinks::CallPhone(phone); }

void DialogSupportView::OnChatClick() { Screens::SafeLinks::OpenWebLink(fbSupport); }

void DialogSupportView::OnCloseClick() {
  GetNode().Destroy();
  Screens::BarServices::HideBanner1();
}

}  // namespace Orvane::Service
