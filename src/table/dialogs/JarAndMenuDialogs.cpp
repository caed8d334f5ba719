/*
 * Shows a jackpot win for a few seconds and runs the small table menu. The jackpot view fills in
 * the winner's name, a picture or an initial, and the amount as a row of sprites, while one timer
 * turns the light and another closes the view. The menu view ties its buttons to the table
 * services each time it is enabled and unties them when disabled. Its banner is shown in Start and
 * hidden on disable and on closing.
 */
#include "table/dialogs/JarAndMenuDialogs.h"

#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/util/Convert.h"
#include "table/logic/TableServices.h"
#include "table/view/TextUtil.h"

namespace Orvane::Service {

// --- jackpot ---------------------------------------------------------------------

void DialogJarBurn::ShowDialog() { OpenView<DialogJarBurnView>(*this, false); }

void DialogJarBurnView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  if (!number) number = root.FindDeep("number");
  if (!gNumber) gNumber = root.FindDeep("gNumber");
  if (!light) light = root.FindDeep("light");
  auto text = [&](const char* n) -> Engine::Text* {
    Engine::Node* node = root.FindDeep(n);
    return node != nullptr ? node->GetComponent<Engine::Text>() : nullptr;
  };
  if (!name) name = text("winnerName");
  if (!id) id = text("winnerId");
  if (!avatar) {
    if (Engine::Node* node = root.FindDeep("avatar")) avatar = node->GetComponent<Engine::Image>();
  }
  if (PlusMoney == nullptr) PlusMoney = GetEngine().Atlases().Get("digits");
}

void DialogJarBurnView::Start() {
  // The light turns 1 degree every 0.02 s, for as long as the view lives.
  spin_ = Engine::Schedule::Every(this, kLightStepSeconds, [this] {
    if (light) light->SetLocalRotation(light->LocalRotation() + 1);
  });
}

// Maps one character of the amount to a sprite name. The signs have fixed names; digits and the
// point take the parent as prefix. With parent "cong", "+1.5" gives cong, cong1, congcham, cong5.
std::string DialogJarBurnView::TransferChar(const std::string& parent, char ch) {
  if (ch == '+') return "cong";
  if (ch == '-') return "tru";
  if (ch == '.') return parent + "cham";
  return parent + ch;
}

void DialogJarBurnView::ShowDialog(std::shared_ptr<DialogJarBurn> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  // Started before the null check, so a view shown without data closes as well.
  close_ = Engine::Schedule::After(this, kLifeSeconds, [this] { OnClickButton(nullptr); });
  if (!shown) return;
  if (name) {
    // A player's name is shown literally, so markup in it has no effect.
    name->SetRichText(false);
    name->SetText(Util::Convert::ConvertNamePlayer(shown->name));
  }
  // Blanks the template's text; the winner's id is not displayed.
  if (id) id->SetText("");
  // A raw pointer is passed on; the sprite stays owned by the shared pointer in the dialog data.
  LoadAvata(shown->bg.get(), shown->name);
  if (Engine::Node* row = gNumber.Get()) {
    for (std::size_t i = row->ChildCount(); i-- > 0;) {
      // Digits of an earlier amount are cleared, last first. The template digit is spared in case
      // it sits inside the row.
      if (row->Child(i) != number.Get()) row->Child(i)->DestroyImmediate();
    }
    for (char ch : shown->gold) {
      Engine::Node* character = row->AddChild("char");
      character->SetLocalScale({1, 1, 1});
      auto* image = character->AddComponent<Engine::Image>();
      image->SetRaycastTarget(false);
      const Engine::Sprite* sprite = PlusMoney != nullptr ? PlusMoney->GetSprite(TransferChar("cong", ch)) : nullptr;
      image->SetSprite(sprite);
      // A character without a sprite keeps its node, but its image is switched off instead of
      // drawing an empty box.
      image->SetEnabled(sprite != nullptr);
      if (sprite != nullptr) image->SetNativeSize();
    }
  }
}

// Shows either the picture or the name's initial. Both branches set both parts, so a reused view
// can switch from one winner to the next.
void DialogJarBurnView::LoadAvata(const Engine::Sprite* bg, const std::string& username) {
  Engine::Image* picture = avatar.Get();
  if (picture == nullptr) return;
  // The initial is looked up beside the picture, under the same parent, so the template must keep
  // the two together.
  Engine::Node* initialNode = picture->GetNode().Parent() != nullptr ? picture->GetNode().Parent()->Find("name") : nullptr;
  Engine::Text* initial = initialNode != nullptr ? initialNode->GetComponent<Engine::Text>() : nullptr;
  if (bg != nullptr) {
    picture->SetSprite(bg);
    picture->GetNode().SetActive(true);
    if (initial != nullptr) initial->SetText("");
    return;
  }
  if (initial != nullptr) {
    initial->SetText(Table::UpperInitial(username));
    initial->GetNode().SetActive(true);
  }
  picture->GetNode().SetActive(false);
}

// --- menu ------------------------------------------------------------------------

void DialogMenu::ShowDialog() { OpenView<DialogMenuView>(*this, false); }

void DialogMenuView::BindFields() {
  BaseDialog::BindFields();
  auto button = [this](const char* n) -> Engine::Button* {
    Engine::Node* node = GetNode().FindDeep(n);
    return node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
  };
  if (!btnNotify) btnNotify = button("btnNotify");
  if (!btnSetup) btnSetup = button("btnSetup");
  if (!btnClose) btnClose = button("btnClose");
  if (!areaOut) areaOut = button("areaOut");
}

void DialogMenuView::Start() { Table::TableServices::Current().ShowBanner1(); }

void DialogMenuView::OnEnable() {
  BaseDialog::OnEnable();
  // Handlers are added on every enable, which is why OnDisable removes them; otherwise one press
  // would run its action several times after a re-enable.
  if (btnNotify) btnNotify->onClick.Add(this, [this] { OnNotifyCall(); });
  if (btnSetup) btnSetup->onClick.Add(this, [this] { OnSetupCall(); });
  // btnClose asks about leaving the whole game, while areaOut is what closes the menu.
  if (btnClose) btnClose->onClick.Add(this, [this] { OnExitGames(); });
  if (areaOut) areaOut->onClick.Add(this, [this] { OnDestroyCall(); });
}

void DialogMenuView::OnDisable() {
  BaseDialog::OnDisable();
  for (Engine::Button* b : {btnNotify.Get(), btnSetup.Get(), btnClose.Get(), areaOut.Get()}) {
    // RemoveAll clears every handler on the button, including any that other code added.
    if (b != nullptr) b->onClick.RemoveAll();
  }
  Table::TableServices::Current().HideBanner1();
}

void DialogMenuView::OnNotifyCall() {
  auto& services = Table::TableServices::Current();
  services.ShowAnnouncements(services.Announcements());
}

void DialogMenuView::OnSetupCall() { Table::TableServices::Current().ShowSetup(); }

void DialogMenuView::OnExitGames() {
  // The callback captures nothing, so it does not depend on the menu still being there when the
  // answer comes.
  DialogService::Show(std::make_shared<DialogConfirm>(kExitTitle, kExitQuestion, [](DialogAnswer answer) {
    // Anything but true leaves the game running.
    if (answer == true) {
      if (Engine::Engine* engine = Engine::Engine::Current()) engine->InjectQuit();
    }
  }));
}

void DialogMenuView::OnDestroyCall() {
  // After this call nothing touches the view's own members.
  GetNode().Destroy();
  Table::TableServices::Current().HideBanner1();
}

}  // namespace Orvane::Service
