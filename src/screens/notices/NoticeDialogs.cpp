/*
 * Two notice dialogs are built and driven here: a tabbed list of announcements and a short notice
 * shown along with an advert. InstallNoticeDialogs registers a builder function under a template
 * name; the builder lays out named nodes and adds the view, and the view finds those nodes again
 * by name in BindFields, so the names on both sides must agree. In the announcement view a tab
 * click rebuilds the text column from the view's own copy of the list. Both views put an advert
 * banner up in Start and take it down when closed or disabled, with closing_ guarding against a
 * second Destroy.
 */
#include "screens/notices/NoticeDialogs.h"

#include "core/app/AppServices.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/shell/CoreUiBridge.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Layout.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/DialogFields.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"

namespace Orvane::Screens {

namespace Model = Core::Model;

namespace {

constexpr const char* kTabTemplate = "Prefabs/Notices/Tab";
constexpr const char* kTextTemplate = "Prefabs/Notices/Text";
constexpr Engine::Color kTeal{0.0f, 0.5f, 0.5f, 1};

// Works from the back until the list is empty. The loop ends because DestroyImmediate takes the
// child out of Children() at once; a deferred destroy would leave it spinning.
void DestroyChildren(Engine::Node& parent) {
  while (!parent.Children().empty()) parent.Children().back()->DestroyImmediate();
}

}  // namespace

// ---- announcements -------------------------------------------------------------------------

void DialogAnnouncement::ShowDialog() { OpenView<DialogNotifyView>(*this, true); }

bool DialogNotifyView::IsOpenableLink(const std::string& url) {
  return url.starts_with("https://") || url.starts_with("http://");
}

void DialogNotifyView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  DialogFields::Bind(root, titleHeader, "titleHeader", "announcement dialog");
  DialogFields::Bind(root, btnClose, "btnClose", "announcement dialog");
  DialogFields::Bind(root, parentTabs, "parentTabs", "announcement dialog");
  DialogFields::Bind(root, parentTexts, "parentTexts", "announcement dialog");
  auto& atlases = root.GetEngine().Atlases();
  // Index 0 is the look of an unselected tab and index 1 that of the selected one; OnClickShowTab
  // picks by this order.
  spActive = {atlases.GetSprite("ui", "btn_grey"), atlases.GetSprite("ui", "btn_orange")};
  buttons.clear();
  if (btnClose) btnClose->onClick.Add(this, [this] { Close(); });
}

void DialogNotifyView::Start() {
  if (titleHeader) titleHeader->SetText(DialogAnnouncement::kTitle);
  AdsScript::ShowBanner1();
}

// closing_ is set before Destroy, so an OnDisable that arrives during the teardown finds it true
// and does not ask for a second Destroy.
void DialogNotifyView::Close() {
  closing_ = true;
  AdsScript::HideBanner1();
  GetNode().Destroy();
}

// Being disabled from elsewhere counts as closing: the node is destroyed, not kept for reuse.
// After Close the flag is already set and just the banner is hidden once more.
void DialogNotifyView::OnDisable() {
  BaseDialog::OnDisable();
  AdsScript::HideBanner1();
  if (!closing_) {
    closing_ = true;
    GetNode().Destroy();
  }
}

void DialogNotifyView::ShowDialog(std::shared_ptr<DialogAnnouncement> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  buttons.clear();
  // The conditional yields an optional by value, and the const reference keeps that temporary
  // alive to the end of the method. A null dialog, a null record, a missing list and an empty list
  // all end in the same early return, with no tabs made.
  const auto& list = shown && shown->annoincements ? shown->annoincements->announcements : std::nullopt;
  if (!list || list->empty()) return;
  // Tab handlers carry an index rather than an announcement, so the list has to stay with the view
  // for later clicks.
  announcements = *list;
  if (!parentTabs) return;
  DestroyChildren(*parentTabs);
  for (std::size_t i = 0; i < announcements.size(); ++i) {
    Engine::Node* node = GetNode().GetEngine().Templates().Instantiate(kTabTemplate, parentTabs.Get());
    auto* button = node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
    if (button == nullptr) continue;
    node->SetName("tab" + std::to_string(i));
    node->SetLocalScale({1, 1, 1});
    // The step of 66 goes with the tab height of 58 set in BuildTab and leaves 8 between tabs: tab
    // 0 sits at 190, tab 1 at 124, tab 2 at 58.
    node->SetAnchoredPosition({0, 190.0f - 66.0f * static_cast<float>(i)});
    // The title is server text, hence rich text off. A null entry or a missing title still gets
    // its tab, with an empty caption.
    if (Engine::Text* caption = button->Caption()) {
      caption->SetRichText(false);
      caption->SetText(announcements[i] ? announcements[i]->title.value_or("") : "");
    }
    const int index = static_cast<int>(i);
    button->onClick.Add(this, [this, index] { OnClickShowTab(index); });
    node->SetActive(true);
    buttons.emplace_back(button);
  }
  // The first tab is opened through its own click handler, so the opening state and a real click
  // take the same path.
  if (!buttons.empty() && buttons.front()) buttons.front()->onClick.Invoke();
}

// Adds one text to the right-hand column. The result is null when the template gives no node or
// the node has no Text, so a caller must test it before styling the label.
Engine::Text* DialogNotifyView::AddText(const std::string& name, const std::string& text) {
  Engine::Node* node = GetNode().GetEngine().Templates().Instantiate(kTextTemplate, parentTexts.Get());
  if (node == nullptr) return nullptr;
  node->SetName(name);
  node->SetLocalScale({1, 1, 1});
  node->SetActive(true);
  auto* label = node->GetComponent<Engine::Text>();
  if (label != nullptr) {
    // Server text: shown as it is, never read as markup.
    label->SetRichText(false);
    label->SetText(text);
  }
  return label;
}

// Shows one announcement: recolours the tabs, drops the old texts and adds a content text and a
// link text. An index outside the list is ignored, which also covers a click while the list is
// empty.
void DialogNotifyView::OnClickShowTab(int index) {
  if (index < 0 || index >= static_cast<int>(announcements.size()) || !parentTexts) return;
  auto* layout = parentTexts->GetComponent<Engine::VerticalLayoutGroup>();
  // Height expansion is off while the texts are swapped and comes back on through the timer below,
  // once the new children are in place.
  if (layout != nullptr) layout->childForceExpandHeight = false;
  DestroyChildren(*parentTexts);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (auto* image = buttons[i] ? buttons[i]->GetNode().GetComponent<Engine::Image>() : nullptr)
      image->SetSprite(spActive[static_cast<int>(i) == index ? 1 : 0]);
  const auto& announcement = announcements[static_cast<std::size_t>(index)];
  // A copy, because the click handler captures it and runs after this call has returned. A null
  // announcement or a missing url gives "", and the handler then does nothing.
  const std::string url = announcement ? announcement->url.value_or("") : "";
  AddText("content", announcement ? announcement->content.value_or("") : "");
  // The link in teal; its text is the server's, so the colour is the
  // label's own rather than markup around it.
  if (Engine::Text* link = AddText("link", url)) {
    link->SetColor(kTeal);
    // The button sits on the label's own node, so the next tab change destroys it together with
    // the text.
    auto* button = link->GetNode().AddComponent<Engine::Button>();
    button->onClick.Add(this, [url] {
      if (url.empty()) return;
      if (!IsOpenableLink(url)) return Logger::LogWarning("An announcement's link is not http(s): not opened");
      Core::AppServices::OpenUrl(url);
    });
  }
  // Held in a member so that the timer belongs to the view and a further click replaces it. The
  // callback tests parentTexts again, as the column may be gone by then.
  relayout_ = Engine::ScopedTimer(Engine::Schedule::After(this, 0.01, [this] {
    if (auto* group = parentTexts ? parentTexts->GetComponent<Engine::VerticalLayoutGroup>() : nullptr)
      group->childForceExpandHeight = true;
  }));
}

// ---- banner ----------------------------------------------------------------------------------

void DialogBanner::ShowDialog() { OpenView<DialogBannerView>(*this, true); }

void DialogBannerView::BindFields() {
  BaseDialog::BindFields();
  DialogFields::Bind(GetNode(), btnClose, "btnClose", "banner dialog");
}

void DialogBannerView::ShowDialog(std::shared_ptr<DialogBanner> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  if (labelTitle && shown) labelTitle->SetText(shown->Title);
}

void DialogBannerView::Start() {
  AdsScript::ShowBanner();
  if (btnClose)
    btnClose->onClick.Add(this, [this] {
      // The same order as in DialogNotifyView::Close: the flag first, so that OnDisable does not
      // call Destroy again.
      closing_ = true;
      AdsScript::HideBanner();
      GetNode().Destroy();
    });
}

void DialogBannerView::OnDisable() {
  BaseDialog::OnDisable();
  AdsScript::HideBanner();
  if (!closing_) {
    closing_ = true;
    GetNode().Destroy();
  }
}

// ---- templates -------------------------------------------------------------------------------

namespace {

void BuildTab(Engine::Node& root) {
  root.SetSize({300, 58});
  root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "btn_grey"))
      ->SetType(Engine::ImageType::Sliced);
  root.AddComponent<Engine::Button>();
  Service::AddDialogText(root, "Text", {0, 2}, {290, 56}, 22, Engine::Color::White(), true);
}

void BuildText(Engine::Node& root) {
  root.SetSize({640, 60});
  auto* text = root.AddComponent<Engine::Text>();
  text->SetFontSize(24);
  text->SetColor(Widgets::kInk);
  // OnClickShowTab puts a button on the link's text node, so the text itself has to be a target
  // for clicks.
  text->SetRaycastTarget(true);
}

void BuildNotify(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {1100, 600}, .content = false});
  Engine::Node& panel = *frame.panel;
  // The frame names its title node itself; DialogNotifyView::BindFields looks for "titleHeader".
  if (frame.title) frame.title->GetNode().SetName("titleHeader");
  Widgets::Button(panel, "btnClose", "X", "btn_red", {500, 250}, {70, 60});
  Widgets::Place(panel, "parentTabs", {-350, -40}, {320, 460});
  Engine::Node* texts = Widgets::Place(panel, "parentTexts", {170, -40}, {660, 460});
  auto* layout = texts->AddComponent<Engine::VerticalLayoutGroup>();
  layout->spacing = 12;
  layout->childControlHeight = false;
  layout->childForceExpandHeight = true;
  root.AddComponent<DialogNotifyView>();
}

void BuildBanner(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {700, 420}, .content = false});
  Widgets::Button(*frame.panel, "btnClose", "ĐÓNG", "btn_red", {0, -150}, {220, 60});
  root.AddComponent<DialogBannerView>();
}

}  // namespace

void InstallNoticeDialogs(Engine::TemplateRegistry& templates) {
  templates.Register(kTabTemplate, BuildTab);
  templates.Register(kTextTemplate, BuildText);
  templates.Register(std::string(DialogNotifyView::Prefab().Name), BuildNotify);
  templates.Register(std::string(DialogBannerView::Prefab().Name), BuildBanner);
  // Captures nothing, so it can be copied both into the shell's hook and into the hall opener, and
  // both routes build the dialog alike.
  auto show = [](std::shared_ptr<Model::DataAnnouncements> announcements) {
    Service::DialogService::Show(std::make_shared<DialogAnnouncement>(std::move(announcements)));
  };
  Core::CoreUiDialogs::SetAnnouncementDialog(show);
  HallDialogs::SetOpener(HallDialog::Announcement, [show](const HallDialogArgs& args) {
    std::shared_ptr<Model::DataAnnouncements> announcements;
    // The pointer form of any_cast gives null for another type instead of throwing. Absent or
    // differently typed data therefore leaves the pointer null, and the dialog opens without tabs.
    if (const auto* held = std::any_cast<std::shared_ptr<Model::DataAnnouncements>>(&args.data)) announcements = *held;
    show(std::move(announcements));
  });
  HallDialogs::SetOpener(HallDialog::Banner, [](const HallDialogArgs& args) {
    Service::DialogService::Show(std::make_shared<DialogBanner>(args.text));
  });
}

}  // namespace Orvane::Screens
