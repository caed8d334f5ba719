/*
 * Shows a pushed series of daily rewards as a row of cells built from a template, with the days
 * reached highlighted. InstallDailyGiftDialog connects it to the shell and must run before a push
 * can open it. ShowDialog then clears the row and rebuilds it from the gift, so the same view can
 * be filled again.
 */
#include "screens/dialogs/DialogDailyGift.h"

#include <string>

#include "core/shell/CoreUiBridge.h"
#include "core/dialogs/DialogService.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "network/model/ContentRecords.h"

namespace Orvane::Service {

void DialogDailyGift::ShowDialog() { OpenView<DialogDailyGiftView>(*this, true); }

void DialogDailyGiftView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  if (!summit) {
    if (Engine::Node* node = root.FindDeep("summit")) summit = node->GetComponent<Engine::Button>();
  }
  if (!message) {
    if (Engine::Node* node = root.FindDeep("message")) message = node->GetComponent<Engine::Text>();
  }
  // References already set are kept, here and for the highlight sprite, so a template can supply
  // its own.
  if (!dayParent) dayParent = root.FindDeep("dayParent");
  if (activeDay == nullptr) activeDay = GetEngine().Atlases().GetSprite("ui", "btn_yellow");
}

void DialogDailyGiftView::Start() {
  if (summit) summit->onClick.Add(this, [this] { GetNode().Destroy(); });
}

void DialogDailyGiftView::ShowDialog(std::shared_ptr<DialogDailyGift> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  Engine::Node* parent = dayParent.Get();
  if (parent != nullptr) {
    // A refill shows only the new series.
    for (std::size_t i = parent->ChildCount(); i-- > 0;) parent->Child(i)->DestroyImmediate();
  }
  const auto gift = shown ? shown->gift : nullptr;
  // Without a gift the row stays empty and the message keeps its earlier text.
  if (!gift) return;
  if (parent != nullptr && gift->rewards) {
    const auto& rewards = *gift->rewards;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
      Engine::Node* cell = GetEngine().Templates().Instantiate(kDayCellTemplate, parent);
      // The same template serves all the days, so one failure ends the row; the message below is
      // still set.
      if (cell == nullptr) break;
      cell->SetName("day" + std::to_string(i));
      cell->SetLocalScale({1, 1, 1});
      // dayNumber counts from zero and includes the day itself: with 2, cells 0 to 2 are
      // highlighted, and they read as days 1 to 3.
      if (static_cast<std::int64_t>(i) <= gift->dayNumber) {
        if (auto* image = cell->GetComponent<Engine::Image>()) image->SetSprite(activeDay);
      }
      // The labels sit under the cell's first child when it has one, otherwise directly under the
      // cell.
      Engine::Node* labels = cell->ChildCount() > 0 ? cell->Child(0) : cell;
      if (Engine::Node* day = labels->Find("day")) {
        if (auto* text = day->GetComponent<Engine::Text>())
          text->SetText(Utils::StringFormat(kDayFormat, {static_cast<std::int64_t>(i + 1)}));
      }
      if (Engine::Node* gold = labels->Find("gold")) {
        if (auto* text = gold->GetComponent<Engine::Text>()) text->SetText(Util::Convert::ConvertShortcutMoney(rewards[i]));
      }
      cell->SetActive(true);
    }
  }
  if (Engine::Text* label = message.Get()) {
    // The text comes with the gift, so markup in it is shown as plain characters.
    label->SetRichText(false);
    label->SetText(gift->message.value_or(""));
  }
}

void InstallDailyGiftDialog() {
  Core::CoreUiDialogs::SetDailyGiftDialog([](std::shared_ptr<Core::Model::DataDailyGift> gift) {
    // A null gift opens no dialog at all.
    if (!gift) return;
    DialogService::Show(std::make_shared<DialogDailyGift>(std::move(gift)));
  });
}

}  // namespace Orvane::Service
