/*
 * Runs the sliding ranking panel, the jackpot history dialog with its rules tab, and the label
 * that shows a drifting jackpot. Both lists serve rows through CellFrom, which reuses a waiting
 * cell or instantiates a template, and rows find their parts by the node names set in the Build
 * functions. The ranking comes from AppGlobal's boards; the history comes with the opener's
 * argument or from a request made there. The jackpot is the object held by Core::JarHandler, which
 * the label itself changes once a second.
 */
#include "screens/leaderboard/LeaderBoardDialogs.h"

#include <algorithm>
#include <climits>
#include <random>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/events/DataHandlers.h"
#include "core/shell/OrvaneApp.h"
#include "domain/gametype/GameType.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/ScrollRect.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "foundation/util/Url.h"
#include "foundation/util/Util.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/HallConfig.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"

namespace Orvane::Screens {

namespace Model = Core::Model;
namespace Convert = Util::Convert;

namespace {

// Keeps a field that is already set, and logs an error when nothing is found, leaving the field
// empty. The search covers the named node and its children, so a name may belong to a container
// around the component.
template <class T>
void BindByName(Engine::Node& root, Engine::Ref<T>& field, const char* name) {
  if (field) return;
  if (Engine::Node* node = root.FindDeep(name)) {
    // A field for a node takes the found node itself; there is no component to look up.
    if constexpr (std::is_same_v<T, Engine::Node>) {
      field = node;
    } else {
      field = node->GetComponentInChildren<T>(true);
    }
  }
  if (!field) Logger::LogError("{0} has no {1}", {root.Name(), std::string(name)});
}

void SetText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
  if (Engine::Text* t = label.Get()) t->SetText(text);
}

// The first code point of the upper-cased text (ASCII letters upper-cased).
std::string UpperInitial(const std::string& name) {
  if (name.empty()) return {};
  const auto lead = static_cast<unsigned char>(name[0]);
  // The lead byte of a UTF-8 character tells its length. "Đ" is C4 90: C4 is below E0, so two
  // bytes are kept and the letter is not cut in half.
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  std::string first = name.substr(0, std::min(length, name.size()));
  // Longer characters keep their case, since toupper here works on one byte. It gets the unsigned
  // value because a negative char is not a valid argument.
  if (first.size() == 1) first[0] = static_cast<char>(std::toupper(lead));
  return first;
}

// Gives a filled cell, reused if one of the right type is waiting and otherwise new. The template
// named must carry Cell on its root node. Null means that the template gave no node. The fill
// function runs before this returns, so callers may capture their locals by reference.
template <class Cell, class Build>
Cell* CellFrom(Engine::TableView& table, const char* identifier, const char* templateName, Build fill) {
  if (auto* reused = dynamic_cast<Cell*>(table.GetReusableCell(identifier))) {
    reused->GetNode().SetActive(true);
    fill(*reused);
    return reused;
  }
  Engine::Node* node = table.GetEngine().Templates().Instantiate(templateName, &table.GetNode());
  if (node == nullptr) return nullptr;
  node->SetAnchoredPosition({0, 0});
  node->SetLocalScale({1, 1, 1});
  auto* cell = node->GetComponent<Cell>();
  // Active before the fill, because a cell's SetData writes through fields that its Awake binds.
  node->SetActive(true);
  fill(*cell);
  return cell;
}

// Holds the function set by JarBurnUI::SetDraw, and is empty until then. It is allocated once and
// not freed, so it stays usable during process exit.
std::function<int()>& Draw() {
  static auto* draw = new std::function<int()>;
  return *draw;
}

}  // namespace

// ---- leaderboard -----------------------------------------------------------------------------

void DialogLeaderBoard::ShowDialog() { OpenView<DialogLeaderBoardView>(*this, true); }

void DialogLeaderBoardView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  BindByName(root, view, "LeaderBoard");  // the node carrying the list
  BindByName(root, btnClose, "btnClose");
  BindByName(root, areaOut, "areaOut");
  BindByName(root, panel, "SlidePanel");
  // The template's buttons: the tab slides, the close button and the dim close.
  if (Engine::Node* toggle = root.FindDeep("btnToggle"))
    if (auto* button = toggle->GetComponent<Engine::Button>()) button->onClick.Add(this, [this] { Toggle(); });
  if (btnClose) btnClose->onClick.Add(this, [this] { OnDestroyCall(); });
  if (areaOut) {
    areaOut->onClick.Add(this, [this] { Toggle(); });
    // The dim covers the whole screen and takes presses, so it must stay off while the panel is
    // closed.
    areaOut->GetNode().SetActive(false);
  }
}

void DialogLeaderBoardView::ShowDialog(std::shared_ptr<DialogLeaderBoard> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  if (shown && view) view->SetData(shown->boards);
}

// Opens or closes the panel, with isToggle true while it is open. Without boards nothing happens
// and the state stays as it was.
void DialogLeaderBoardView::Toggle() {
  const auto& boards = AppGlobal::Instance().boards;
  if (!boards) return;
  if (isToggle) {
    if (areaOut) areaOut->GetNode().SetActive(false);
    SlideTo(kClosedX);
  } else {
    // This fills a list that has no data yet; LeaderBoard::SetData ignores the call once it holds
    // a list.
    if (view) view->SetData(*boards);
    if (areaOut) areaOut->GetNode().SetActive(true);
    SlideTo(kOpenX);
  }
  isToggle = !isToggle;
}

void DialogLeaderBoardView::SlideTo(float x) {
  // The slide starts where the panel stands now, so turning back halfway causes no jump.
  from_ = panel ? panel->AnchoredPosition().x : x;
  to_ = x;
  elapsed_ = 0;
  // Replacing the timer stops the running slide.
  slide_ = Engine::Schedule::EveryFrame(this, [this](float deltaTime) {
    if (!panel) return;
    elapsed_ += deltaTime;
    // Capped at 1, so a long last frame cannot carry the panel past its target.
    const double t = std::min(1.0, elapsed_ / animationDuration);
    // Fast at first, easing out at the end.
    const double eased = 1 - (1 - t) * (1 - t) * (1 - t);
    Engine::Vector2 at = panel->AnchoredPosition();
    at.x = static_cast<float>(from_ + (to_ - from_) * eased);
    panel->SetAnchoredPosition(at);
    // At t = 1 the eased value is 1 and the panel stands at to_; dropping the timer ends the calls
    // for each frame.
    if (t >= 1) slide_ = Engine::ScopedTimer();
  });
}

void DialogLeaderBoardView::OnDestroyCall() { GetNode().Destroy(); }

void LeaderBoard::Awake() {
  BindByName(GetNode(), tableView, "tableView");
  auto& atlases = GetNode().GetEngine().Atlases();
  sprites = {atlases.GetSprite("ui", "panel_dark"), atlases.GetSprite("ui", "btn_blue")};
}

void LeaderBoard::OnDestroy() {
  // The table would otherwise keep a pointer to a destroyed source. A source that someone else has
  // set since is left alone.
  if (tableView && tableView->DataSource() == this) tableView->SetDataSource(nullptr);
}

// The first list stays for the life of this component and later calls are ignored. The list is
// copied, so entries added to the caller's list afterwards do not appear.
void LeaderBoard::SetData(const LeaderBoardList& list) {
  if (data) return;
  data = std::make_shared<LeaderBoardList>(list);
  if (tableView) tableView->SetDataSource(this, this);
}

// Draws the rows again from the list already held; it takes over no new one.
void LeaderBoard::OnDataLeadBoard() {
  if (tableView) tableView->ReloadData();
}

int LeaderBoard::GetNumberOfRowsForTableView(Engine::TableView*) {
  return data ? static_cast<int>(data->size()) : 0;
}

float LeaderBoard::GetHeightForRowInTableView(Engine::TableView*, int) { return LeaderBoardRow::kHeight; }

Engine::TableViewCell* LeaderBoard::GetCellForRowInTableView(Engine::TableView* table, int row) {
  // Without data the row count is 0, so this test also guards the dereference of data below.
  if (row < 0 || row >= GetNumberOfRowsForTableView(table)) return nullptr;
  const auto& item = (*data)[static_cast<std::size_t>(row)];
  // Row 0 is blue and row 1 dark.
  const Engine::Sprite* background = sprites[row % 2 == 0 ? 1 : 0];
  return CellFrom<LeaderBoardRow>(*table, LeaderBoardRow::kReuseIdentifier, LeaderBoardRow::kTemplate,
                                  [&](LeaderBoardRow& cell) { cell.SetData(item, background); });
}

void LeaderBoardRow::Awake() {
  Engine::Node& root = GetNode();
  BindByName(root, name, "name");
  BindByName(root, gold, "gold");
  BindByName(root, nameAva, "nameAva");
  BindByName(root, objAvatar, "objAvatar");
  BindByName(root, imgAvatar, "imgAvatar");
}

// Dropping the ticket makes a picture that is still loading arrive for nothing, and the texts are
// emptied so that a reused row does not flash the previous player.
void LeaderBoardRow::OnDisable() {
  fetch_.reset();
  SetText(gold, "");
  SetText(name, "");
  SetText(nameAva, "");
}

// A username containing "fb" is tried as a social-network id first; if what remains is no usable
// id, the avatar and fbId fields decide like for other players.
std::string LeaderBoardRow::AvatarUrl(const Model::DataLeaderBoardItem& item) {
  const std::string username = item.username.value_or("");
  if (username.find("fb") != std::string::npos) {
    std::string id = username;
    // The search restarts from the beginning after each removal, so a pair formed by a removal
    // goes too: "ffbb123456" becomes "fb123456" and then "123456". The text shrinks each time, so
    // the loop ends.
    for (auto at = id.find("fb"); at != std::string::npos; at = id.find("fb")) id.erase(at, 2);
    // Only a decimal id goes into the address, percent-encoded all the same.
    if (id.size() > 5 && Utils::Url::IsAllDigits(id))
      return HallConfig::Current().social.pictureHost + "/" + Utils::Url::PercentEncode(id) +
             "/picture?type=square&width=128&height=128";
  }
  return Util::GetUrlAvatar(item.avatar.value_or(""), item.fbId.value_or(""));
}

void LeaderBoardRow::SetData(const std::shared_ptr<Model::DataLeaderBoardItem>& item,
                             const Engine::Sprite* background) {
  data = item;
  // A null item leaves the row's texts and picture as they are.
  if (!item) return;
  GetNode().SetName(item->username.value_or(""));
  // An empty full name counts as missing, so the username is shown for it.
  const std::string shown =
      item->fullname && !item->fullname->empty() ? *item->fullname : item->username.value_or("");
  SetText(name, shown);
  SetText(gold, Convert::ConvertShortcutMoney(item->gold));
  if (auto* image = GetNode().GetComponent<Engine::Image>(); image != nullptr && background != nullptr)
    image->SetSprite(background);
  SetText(nameAva, UpperInitial(shown));
  if (nameAva) nameAva->GetNode().SetActive(true);
  const std::string url = AvatarUrl(*item);
  // Without an address the avatar frame is hidden and the initial alone stands for the player.
  if (objAvatar) objAvatar->SetActive(!url.empty());
  // Done before the early return, so that a picture requested for the row's previous player is
  // dropped even when this one has none.
  fetch_.reset();
  if (url.empty() || !Core::OrvaneApp::HasInstance()) return;
  // The number has no meaning; what counts is the lifetime. The callback holds the ticket weakly,
  // so it expires as soon as fetch_ is reset or replaced.
  fetch_ = std::make_shared<int>(0);
  std::weak_ptr<int> ticket = fetch_;
  Engine::Ref<LeaderBoardRow> self(this);
  Core::OrvaneApp::Instance().GetImage(url, [self, ticket](std::shared_ptr<Engine::Texture> texture) {
    LeaderBoardRow* row = self.Get();
    // The answer may come after the row was destroyed, disabled or given another player, or
    // without a texture. In each of these cases the picture is dropped.
    if (row == nullptr || ticket.expired() || texture == nullptr || !row->imgAvatar) return;
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = "avatar";
    sprite->texture = texture;
    // The sprite shows the whole texture at its own size.
    sprite->textureRect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->size = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    // The image is given a raw pointer, so the row has to own the sprite for as long as it is
    // shown.
    row->picture_ = sprite;
    row->imgAvatar->SetSprite(sprite.get());
    row->imgAvatar->SetColor(Engine::Color::White());
  });
}

// ---- jackpot history -----------------------------------------------------------------------------

void DialogJarHistories::ShowDialog() { OpenView<DialogJarHistoriesView>(*this, true); }

void DialogJarHistoriesView::BindFields() {
  BaseDialog::BindFields();
  Engine::Node& root = GetNode();
  // The same node is bound twice, here as the table to fill and below as the first tab to show and
  // hide.
  BindByName(root, table, "tabHistory");
  BindByName(root, btnClose, "btnClose");
  BindByName(root, tabParent, "tabParent");
  BindByName(root, tabs[0], "tabHistory");
  BindByName(root, tabs[1], "tabRules");
}

void DialogJarHistoriesView::Start() {
  if (btnClose)
    btnClose->onClick.Add(this, [this] {
      AdsScript::HideBanner1();
      GetNode().Destroy();
    });
  AdsScript::ShowBanner1();
}

void DialogJarHistoriesView::OnDisable() {
  AdsScript::HideBanner1();
  // Disabling this dialog also closes it. The test keeps Destroy from being called again when the
  // disabling is itself part of the destruction.
  if (!IsDestroying()) GetNode().Destroy();
}

void DialogJarHistoriesView::ShowDialog(std::shared_ptr<DialogJarHistories> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  if (tabParent)
    while (!tabParent->Children().empty()) tabParent->Children().back()->DestroyImmediate();
  // The entries point at the buttons just destroyed, so they go before new ones are added.
  buttons.clear();
  for (int i = 0; i < 2 && tabParent; ++i) {
    // Tab 0 is centred at -110 and tab 1 at 110; at 200 wide each, a gap of 20 stays between them.
    Engine::Node* node = Widgets::Button(*tabParent, std::string("tab") + std::to_string(i), kTabCaptions[i],
                                         "btn_orange", {-110.0f + 220.0f * i, 0}, {200, 56});
    auto* button = node->GetComponent<Engine::Button>();
    button->onClick.Add(this, [this, i] { SelectTab(i); });
    buttons.push_back(button);
  }
  // Pressing the first tab by code sends the opening through the same listener as a user's press.
  if (!buttons.empty() && buttons[0]) buttons[0]->onClick.Invoke();
  std::shared_ptr<Model::JarHistories> histories = shown ? shown->jar : nullptr;
  // The list is filled after kListDelaySeconds. The history is captured by value, so it stays
  // alive until then; a null one gives an empty table.
  listTimer_ = Engine::Schedule::After(this, kListDelaySeconds, [this, histories] {
    if (table) table->SetData(histories);
  });
}

// Fades the buttons of the other tabs, then hides both pages before showing the chosen one, so two
// are not visible together. An index outside 0 and 1 leaves both hidden.
void DialogJarHistoriesView::SelectTab(int index) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (auto* image = buttons[i] ? buttons[i]->GetNode().GetComponent<Engine::Image>() : nullptr)
      image->SetColor({1, 1, 1, static_cast<int>(i) == index ? 1.0f : 0.35f});
  for (auto& tab : tabs)
    if (tab) tab->SetActive(false);
  if (index >= 0 && index < 2 && tabs[index]) tabs[index]->SetActive(true);
}

void JarTable::Awake() {
  BindByName(GetNode(), tableView, "tableView");
  auto& atlases = GetNode().GetEngine().Atlases();
  spLine = {atlases.GetSprite("ui", "panel_dark"), atlases.GetSprite("ui", "btn_blue")};
}

// Unlike LeaderBoard::SetData, each call replaces the history and sets the source again.
void JarTable::SetData(std::shared_ptr<Model::JarHistories> histories) {
  dataJar = std::move(histories);
  if (tableView) tableView->SetDataSource(this, this);
}

int JarTable::GetNumberOfRowsForTableView(Engine::TableView*) {
  // A missing history and a history without a list both count as no rows.
  return dataJar && dataJar->histories ? static_cast<int>(dataJar->histories->size()) : 0;
}

float JarTable::GetHeightForRowInTableView(Engine::TableView*, int) { return JarRow::kHeight; }

Engine::TableViewCell* JarTable::GetCellForRowInTableView(Engine::TableView* table, int row) {
  if (row < 0 || row >= GetNumberOfRowsForTableView(table)) return nullptr;
  const auto& entry = (*dataJar->histories)[static_cast<std::size_t>(row)];
  // Row 0 is blue and row 1 dark, as in the ranking.
  const Engine::Sprite* background = spLine[row % 2 == 1 ? 0 : 1];
  return CellFrom<JarRow>(*table, JarRow::kReuseIdentifier, JarRow::kTemplate,
                          [&](JarRow& cell) { cell.SetData(entry, background); });
}

void JarRow::Awake() {
  Engine::Node& root = GetNode();
  // The background is taken from the root itself, while the labels are looked up by name below it.
  bg = root.GetComponent<Engine::Image>();
  BindByName(root, time, "time");
  BindByName(root, account, "account");
  BindByName(root, amount, "amount");
  BindByName(root, wingold, "wingold");
  BindByName(root, jar, "jar");
  BindByName(root, game, "game");
}

void JarRow::SetData(const std::shared_ptr<Model::JarHistoriy>& entry, const Engine::Sprite* background) {
  data = entry;
  // A null entry leaves the row as it was, apart from data.
  if (!entry) return;
  GetNode().SetName(std::to_string(entry->id));
  if (bg && background != nullptr) bg->SetSprite(background);
  SetText(time, Util::CrateDateUTC(entry->timestamp));
  SetText(account, Convert::ConvertNamePlayer(entry->name.value_or("")));
  SetText(amount, Convert::ConvertShortcutMoney(entry->stakes));
  SetText(wingold, Convert::ConvertShortcutMoney(entry->win));
  // The jackpot is written out in full with commas, while stakes and winnings use the short money
  // form.
  SetText(jar, JarBurnUI::Grouped(entry->jar));
  // A code of no known game has no name: a dash.
  const GameType* type = GameType::fromIntValue(entry->game);
  SetText(game, type != nullptr ? type->getGameName() : "-");
}

// ---- drifting jackpot ------------------------------------------------------------------------------

void JarBurnUI::SetDraw(std::function<int()> draw) { Draw() = std::move(draw); }

// One step of the drift, kept between 0 and the largest 32-bit value. The sum is made in 64 bits
// so that it cannot overflow before the clamp: 20 with step -50 gives -30 and is held at 0.
std::int32_t JarBurnUI::Drift(std::int32_t jar, int step) {
  const std::int64_t next = static_cast<std::int64_t>(jar) + step;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, INT32_MAX));
}

std::string JarBurnUI::Grouped(std::int64_t value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -(value + 1) + 1 : value);
  // At least two digits are shown: 7 becomes "07" and 0 becomes "00".
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three, but not at the front:
    // 1234567 has seven digits, so commas come before the second and the fifth, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// Writes the jackpot to the text on this component's own node, or an empty text while there is
// none.
void JarBurnUI::Show() {
  auto* label = GetNode().GetComponent<Engine::Text>();
  auto jar = Core::JarHandler::Self();
  if (label != nullptr) label->SetText(jar ? Grouped(jar->jar) : std::string());
}

void JarBurnUI::Start() {
  // Shown at once, as the first tick comes a second later.
  Show();
  tick_ = Engine::Schedule::Every(this, 1.0, [this] {
    auto jar = Core::JarHandler::Self();
    if (!jar) return;  // no jackpot yet: nothing drifts
    // Static, so the generator is seeded once and shared by the labels.
    static std::mt19937 random{std::random_device{}()};
    // A function given to SetDraw decides the step, and is looked up at each tick, so a change
    // takes effect at the next one. Otherwise the step is from -50 to 499, both included, which
    // makes the jackpot rise by 224.5 on average.
    const int step = Draw() ? Draw()() : std::uniform_int_distribution<int>(-50, 499)(random);
    // This changes the shared jackpot object and not a copy, so other readers of JarHandler::Self
    // see the drifted value.
    jar->jar = Drift(jar->jar, step);
    Show();
  });
}

// ---- templates -----------------------------------------------------------------------------------

namespace {

// Adds a masked, scrolling table. Its node must be called "tableView", the name that
// LeaderBoard::Awake and JarTable::Awake look for, and its half-clear image gives drags something
// to hit between the rows.
Engine::Node* AddTable(Engine::Node& parent, Engine::Vector2 position, Engine::Vector2 size) {
  Engine::Node* table = Widgets::Place(parent, "tableView", position, size);
  table->AddComponent<Engine::RectMask>();
  auto* hit = table->AddComponent<Engine::Image>(parent.GetEngine().Atlases().GetSprite("ui", "white"));
  hit->SetColor(Engine::Color{0, 0, 0, 0.25f});
  table->AddComponent<Engine::ScrollRect>();
  table->AddComponent<Engine::TableView>();
  return table;
}

void BuildLeaderBoardRow(Engine::Node& root) {
  root.SetSize({520, LeaderBoardRow::kHeight - 6});
  auto* back = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "panel_dark"));
  back->SetType(Engine::ImageType::Sliced);
  // The row's background takes no presses, so they go to the table's own image.
  back->SetRaycastTarget(false);
  Engine::Node* frame = Widgets::Place(root, "objAvatar", {-210, 0}, {60, 60});
  frame->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "avatar_frame"))->SetRaycastTarget(false);
  // The picture is 54 wide inside a frame of 60, which leaves a border of 3 on each side.
  Widgets::Place(*frame, "imgAvatar", {0, 0}, {54, 54})
      ->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "avatar_default"))
      ->SetRaycastTarget(false);
  Widgets::Label(root, "nameAva", {-210, 0}, {60, 60}, 30, Engine::Color::White(), true);
  Widgets::Label(root, "name", {-30, 0}, {260, 50}, 24, Engine::Color::White(), true);
  Widgets::Label(root, "gold", {180, 0}, {140, 50}, 24, Widgets::kGold, true);
  // Comes last, so that its Awake finds the named children above.
  root.AddComponent<LeaderBoardRow>();
}

void BuildLeaderBoard(Engine::Node& root) {
  root.StretchToParent();
  // Added before the panel, so that the panel lies over the dim and keeps its own presses.
  Engine::Node* out = root.AddChild("areaOut");
  out->StretchToParent();
  out->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "white"))->SetColor({0, 0, 0, 0.5f});
  out->AddComponent<Engine::Button>();
  // The panel starts in the closed position, which matches the hidden dim; SlideTo moves it from
  // there.
  Engine::Node* panel = Widgets::Place(root, "SlidePanel", {DialogLeaderBoardView::kClosedX, 0}, {560, 700});
  Widgets::Panel(*panel, "Back", {0, 0}, {560, 700}, "panel_dark");
  Widgets::Label(*panel, "Title", {0, 310}, {500, 50}, 30, Widgets::kGold, true)->SetText("ĐẠI GIA");
  Engine::Node* board = Widgets::Place(*panel, "LeaderBoard", {0, -20}, {540, 600});
  AddTable(*board, {0, 0}, {540, 600});
  // Belongs on the node named "LeaderBoard", where the view looks for it, and is added after the
  // table it binds.
  board->AddComponent<LeaderBoard>();
  // Centred at 300 and 56 wide, the tab reaches to 328, past the panel's edge at 280, so it sticks
  // out by 48.
  Widgets::Button(*panel, "btnToggle", ">", "btn_orange", {300, 0}, {56, 120});
  Widgets::Button(*panel, "btnClose", "X", "btn_red", {240, 310}, {56, 50});
  root.AddComponent<DialogLeaderBoardView>();
}

void BuildJarRow(Engine::Node& root) {
  root.SetSize({1060, JarRow::kHeight - 6});
  auto* back = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "panel_dark"));
  back->SetType(Engine::ImageType::Sliced);
  back->SetRaycastTarget(false);
  // Names and columns run in parallel: "wingold" at index 3 stands at 90 and is the one label in
  // bold gold. The names are those that JarRow::Awake binds.
  const char* names[] = {"time", "account", "amount", "wingold", "jar", "game"};
  const float columns[] = {-420, -230, -60, 90, 260, 430};
  for (int i = 0; i < 6; ++i)
    Widgets::Label(root, names[i], {columns[i], 0}, {180, 50}, 20, i == 3 ? Widgets::kGold : Engine::Color::White(),
                   i == 3);
  root.AddComponent<JarRow>();
}

void BuildJarHistories(Engine::Node& root) {
  Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {1140, 620}, .content = false});
  Widgets::Place(*frame.panel, "tabParent", {0, 220}, {600, 60});
  Engine::Node* history = Widgets::Place(*frame.panel, "tabHistory", {0, -40}, {1100, 420});
  AddTable(*history, {0, 0}, {1080, 420});
  history->AddComponent<JarTable>();
  // Takes the same place as the history page; SelectTab shows one of the two at a time.
  Engine::Node* rules = Widgets::Place(*frame.panel, "tabRules", {0, -40}, {1100, 420});
  Widgets::Label(*rules, "Rules", {0, 0}, {1000, 380}, 24, Widgets::kInk)
      ->SetText("Mỗi ván chơi góp một phần tiền cược vào hũ. Người có bộ bài đặc biệt sẽ nổ hũ và nhận phần thưởng.");
  // Hidden from the start, so the rules do not cover the list before the first tab is selected.
  rules->SetActive(false);
  Widgets::Button(*frame.panel, "btnClose", "ĐÓNG", "btn_red", {0, -270}, {220, 60});
  root.AddComponent<DialogJarHistoriesView>();
}

}  // namespace

// Registers the row and dialog templates under the names used to instantiate them, and tells the
// hall how to open both dialogs.
void InstallLeaderBoardDialogs(Engine::TemplateRegistry& templates) {
  templates.Register(LeaderBoardRow::kTemplate, BuildLeaderBoardRow);
  templates.Register(std::string(DialogLeaderBoardView::Prefab().Name), BuildLeaderBoard);
  templates.Register(JarRow::kTemplate, BuildJarRow);
  templates.Register(std::string(DialogJarHistoriesView::Prefab().Name), BuildJarHistories);
  HallDialogs::SetOpener(HallDialog::LeaderBoard, [](const HallDialogArgs&) {
    const auto& boards = AppGlobal::Instance().boards;
    if (!boards) {
      Logger::LogWarning("No ranking has arrived: the leaderboard stays closed");
      return;
    }
    // The dialog gets its own copy of the boards, which the view passes on to the list.
    Service::DialogService::Show(std::make_shared<DialogLeaderBoard>(*boards));
  });
  // The header asks for the history and opens the dialog with the answer.
  HallDialogs::SetOpener(HallDialog::JarHistories, [](const HallDialogArgs& args) {
    // The pointer form of any_cast gives null when the argument is empty or of another type, and
    // the history is then requested below.
    if (const auto* held = std::any_cast<std::shared_ptr<Model::JarHistories>>(&args.data)) {
      Service::DialogService::Show(std::make_shared<DialogJarHistories>(*held));
      return;
    }
    API::Client::APIGeneric::JarHistories([](bool status, const std::string&, const std::shared_ptr<Model::JarHistories>& jar) {
      // A failed request opens no dialog.
      if (status) Service::DialogService::Show(std::make_shared<DialogJarHistories>(jar));
    });
  });
}

}  // namespace Orvane::Screens
