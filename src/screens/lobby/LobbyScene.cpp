/*
 * Runs the table lobby: it lists the rooms, lets the player join, create, refresh and sort them,
 * and builds the nodes of the screen. A click goes from a row or button to LobbyScene and on to
 * LobbyPresenter, which calls the lobby API and reports back through the view interface. The
 * presenter's Rooms list is the shared state: a successful load replaces it, SortTable reorders
 * it, and the table reads its rows from it. Builders and Awake methods are tied together by node
 * names, so a rename has to happen in both. InstallLobbyScene has to run before the scene is
 * built, because it registers the templates used here.
 */
#include "screens/lobby/LobbyScene.h"

#include <algorithm>

#include "core/app/AppGlobal.h"
#include "core/shell/AppScenes.h"
#include "core/app/AppServices.h"
#include "core/app/GameUtil.h"
#include "core/shell/OrvaneApp.h"
#include "core/dialogs/LoadingView.h"
#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/ScrollRect.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/threading/ThreadHandler.h"
#include "foundation/util/Convert.h"
#include "core/api/Facades.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/HallBars.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"

namespace Orvane::Screens {

using API::Client::APILobby;
using Core::Model::DataRoomInfo;

namespace {

// Does nothing when no loading view exists, so callers need no check of their own.
void Loading(bool show) {
  if (auto* loading = Service::LoadingView::Instance()) loading->Show(show);
}

// Finds a named node below the root and returns its component, or null when either is missing.
// That is why the fields filled from it are tested before use.
template <class T>
T* Bound(Engine::Node& root, const char* name) {
  Engine::Node* node = root.FindDeep(name);
  return node != nullptr ? node->GetComponent<T>() : nullptr;
}

std::string Money(std::int64_t value) { return Util::Convert::ConvertShortcutMoney(value); }

}  // namespace

// ---- presenter ------------------------------------------------------------------------

LobbyPresenter::LobbyPresenter(ILobbyView* view) : view_(view) {
  // The constructor already starts the room request, so the view must have bound its controls
  // before it creates the presenter.
  HallBars::Current().ShowInLobby();
  ViewStart();
}

void LobbyPresenter::ViewStart() {
  LoadRooms();
  // This callback captures nothing of the presenter, so unlike the room requests it needs no check
  // that the presenter still exists.
  API::Client::APIGeneric::GetMessageAdmin([](bool status, const std::string& message) {
    if (status) Core::AppServices::Dialogs().ShowMessageAdmin("", message, nullptr);
  });
}

void LobbyPresenter::LoadRooms() {
  // The callback keeps a raw this, and the answer may come after the presenter is gone. The weak
  // pointer expires together with alive_, so a late answer is dropped before this is touched.
  std::weak_ptr<int> alive = alive_;
  APILobby::GetAllRoom([this, alive](bool status, const std::string& message, const RoomList& data) {
    if (!alive.expired()) OnGetAllRoomCallback(status, message, data);
  });
}

// Shared by the first load and by a refresh. A failed answer leaves Rooms as it was, so the rows
// already shown remain.
void LobbyPresenter::OnGetAllRoomCallback(bool status, const std::string&, const RoomList& data) {
  if (!status) return;
  view_->HideLoading();
  RoomList rooms;
  for (const auto& room : data)
    if (room) rooms.push_back(room);  // a hole in the list is no row
  // Highest bet first, and stable so that equal bets keep the order they arrived in. Bets of 500,
  // 2000 and 500 become 2000, then the first 500, then the second.
  std::stable_sort(rooms.begin(), rooms.end(),
                   [](const auto& a, const auto& b) { return a->betAmount > b->betAmount; });
  // Rooms has to be replaced before RefreshTable, because the reload reads the row count and the
  // cells straight from it.
  Rooms = std::move(rooms);
  view_->RefreshTable();
}

// The room is used just to start the request and is not captured, so the caller's reference need
// not last until the answer.
void LobbyPresenter::JoinToGame(const DataRoomInfo& room) {
  view_->ShowLoading();
  std::weak_ptr<int> alive = alive_;
  APILobby::JoinRoom(room, [this, alive](bool status, const std::string& message, int code) {
    // Tested before view_ is used, since the view pointer is a member of a presenter that may no
    // longer exist.
    if (alive.expired()) return;
    view_->HideLoading();
    if (status) return;
    // A lack of gold leads to the top-up offer instead of the error text; other failures show the
    // message that came with the answer.
    if (code == kCodeNotEnoughGold) {
      ShowRechargeGold();
    } else {
      view_->ShowError(message);
    }
  });
}

void LobbyPresenter::CreateLobby(std::int64_t gold) {
  InterstitialRule::Apply();
  HallDialogArgs args;
  args.gold = gold;
  HallDialogs::Open(HallDialog::CreateRoom, args);
}

// Unlike JoinToGame, a success here does not take the loading view down; OnCreateLobbyCallBack
// removes it on failure.
void LobbyPresenter::QuickJoin() {
  view_->ShowLoading();
  std::weak_ptr<int> alive = alive_;
  APILobby::QuickJoinRoom([this, alive](bool status, const std::string& message, int code) {
    if (!alive.expired()) OnCreateLobbyCallBack(status, message, code);
  });
}

void LobbyPresenter::OnCreateLobbyCallBack(bool status, const std::string& message, int code) {
  // Success: the loading view stays up until the table takes over.
  if (status) return;
  view_->HideLoading();
  if (code == kCodeNotEnoughGold) ShowRechargeGold();
  view_->ShowError(message);
}

// Asks again for the rooms and feeds the same callback as LoadRooms, so a refreshed list is
// filtered and put back into bet order, whatever column was sorted before.
void LobbyPresenter::RefreshTable() {
  InterstitialRule::Apply();
  view_->ShowLoading();
  std::weak_ptr<int> alive = alive_;
  APILobby::RefreshTable([this, alive](bool status, const std::string& message, const RoomList& data) {
    if (!alive.expired()) OnGetAllRoomCallback(status, message, data);
  });
}

void LobbyPresenter::ShowRechargeGold() {
  InterstitialRule::Apply();
  Core::AppServices::Dialogs().ShowConfirm(kNoticeTitle, kNotEnoughGold, [](std::optional<bool> answer) {
    // The answer is optional: both "no" and a dialog closed without an answer stop here. The
    // callback captures nothing, so it still works if the presenter has gone by the time the
    // player answers.
    if (answer != true) return;
    // The top-up configuration may not have arrived yet: the dialog then
    // opens without its tabs (a null record).
    HallDialogArgs args;
    args.data = AppGlobal::Instance().topupConfig;
    HallDialogs::Open(HallDialog::TopUp, args);
  });
}

// ---- row ----------------------------------------------------------------------------------

float LobbyRow::FillOf(const DataRoomInfo& room) {
  // Guards the division. With 4 seats, 3 players give 0.75 and 5 players give 1.25, which the
  // clamp brings down to 1 so the bar never outgrows its background.
  if (room.maxUsers <= 0) return 0;
  return std::clamp(static_cast<float>(room.userCount) / static_cast<float>(room.maxUsers), 0.0f, 1.0f);
}

// Returns an index into slide. A nonzero gameState wins over the seat count, so a full room in
// that state is 2, not 1. Otherwise 0 means a free seat and 1 means full.
int LobbyRow::StateOf(const DataRoomInfo& room) {
  if (room.gameState != 0) return 2;
  return room.userCount < room.maxUsers ? 0 : 1;
}

void LobbyRow::Awake() {
  Engine::Node& root = GetNode();
  lbRoomNumber = Bound<Engine::Text>(root, "lbRoomNumber");
  lbBetAmount = Bound<Engine::Text>(root, "lbBetAmount");
  lbPeopleNumber = Bound<Engine::Text>(root, "lbPeopleNumber");
  lbChipNeed = Bound<Engine::Text>(root, "lbChipNeed");
  slider = Bound<Engine::Image>(root, "slider");
  // The order has to match StateOf: green for 0, red for 1, orange for 2.
  auto& atlases = root.GetEngine().Atlases();
  slide = {atlases.GetSprite("ui", "btn_green"), atlases.GetSprite("ui", "btn_red"),
           atlases.GetSprite("ui", "btn_orange")};
  if (auto* button = root.GetComponent<Engine::Button>()) button->onClick.Add(this, [this] { OnClick(); });
}

// Puts the scale back to 1, so a row that is shown again does not start with a leftover scale.
void LobbyRow::OnDisable() { GetNode().SetLocalScale({1, 1, 1}); }

// Makes a new row when the table has none to reuse. The data must not be null, since its id names
// the node before SetData could check it; OnGetAllRoomCallback has already dropped null rooms.
LobbyRow* LobbyRow::Create(const std::shared_ptr<DataRoomInfo>& data, Engine::TableView& tableView, int row,
                           LobbyScene& lobby) {
  Engine::Node* node = tableView.GetEngine().Templates().Instantiate(kTemplate, &tableView.GetNode());
  if (node == nullptr) return nullptr;
  node->SetAnchoredPosition({0, 0});
  node->SetLocalScale({1, 1, 1});
  node->SetName(std::to_string(data->roomId));
  // The component is there because BuildRow adds it to the template's root.
  auto* cell = node->GetComponent<LobbyRow>();
  cell->lobby = &lobby;
  cell->SetData(data, row);
  node->SetActive(true);
  return cell;
}

void LobbyRow::SetData(const std::shared_ptr<DataRoomInfo>& room, int) {
  // Stored even when null, so that OnClick then finds no room and does nothing. The labels keep
  // their former text in that case.
  data = room;
  if (!room) return;
  if (lbRoomNumber) lbRoomNumber->SetText(std::to_string(room->roomId));
  if (lbBetAmount) lbBetAmount->SetText(Money(room->betAmount));
  if (lbPeopleNumber) lbPeopleNumber->SetText(std::to_string(room->userCount) + "/" + std::to_string(room->maxUsers));
  if (slider) {
    // The fill is a horizontal scale, not a width. BuildRow puts the bar's pivot on its left edge,
    // so the bar shrinks towards the left.
    slider->GetNode().SetLocalScale({FillOf(*room), 1, 1});
    slider->SetSprite(slide[static_cast<std::size_t>(StateOf(*room))]);
  }
  // In 64 bits: a large stake times the multiple passes 32 bits.
  if (lbChipNeed)
    lbChipNeed->SetText(Money(static_cast<std::int64_t>(room->betAmount) * static_cast<std::int64_t>(Util::GetChipNeed())));
}

void LobbyRow::OnClick() {
  if (data && lobby) lobby->JoinGame(*data);
}

// ---- screen -------------------------------------------------------------------------------

void LobbyScene::Awake() {
  Engine::Node& root = GetNode();
  tableView = Bound<Engine::TableView>(root, "tableView");
  btnPlayNow = Bound<Engine::Button>(root, "btnPlayNow");
  btnCreateGame = Bound<Engine::Button>(root, "btnCreateGame");
  btnRefreshTable = Bound<Engine::Button>(root, "btnRefreshTable");
  refreshGroup = Bound<Engine::CanvasGroup>(root, "btnRefreshTable");
  // Created after the controls are bound, because its constructor starts loading. While that
  // constructor runs presenter_ is still null, and the table methods then report no rows.
  presenter_ = std::make_unique<LobbyPresenter>(this);
  HallBars::Current().ShowInLobby();
  HallBars::Current().ShowFooterMenuOutGame(true, Core::OrvaneApp::Instance().IsShowSupport);
  HallBars::Current().ShowJarButton();
}

void LobbyScene::Start() {
  // The table gets its data source after a short delay. The Ref yields null if the scene has been
  // destroyed in the meantime, so the callback checks it before touching the table.
  Engine::Ref<LobbyScene> self(this);
  dataSource_ = Engine::ScopedTimer(Engine::Schedule::After(this, kDataSourceDelaySeconds, [self] {
    LobbyScene* lobby = self.Get();
    if (lobby != nullptr && lobby->tableView) lobby->tableView->SetDataSource(lobby, lobby);
  }));
}

// Pairs with OnDisable: handlers are added each time the scene is enabled and cancelled when it is
// disabled. Without the cancelling, a second enable would make one click act twice.
void LobbyScene::OnEnable() {
  if (btnPlayNow) handlers_[0] = btnPlayNow->onClick.Add(this, [this] { onClickPlayNow(); });
  if (btnCreateGame) handlers_[1] = btnCreateGame->onClick.Add(this, [this] { onClickCreateGame(); });
  if (btnRefreshTable) handlers_[2] = btnRefreshTable->onClick.Add(this, [this] { onClickRefreshTable(); });
}

void LobbyScene::OnDisable() {
  for (auto& handler : handlers_) handler.Cancel();
  // Detaches the scene from the table. From then on RefreshTable finds no data source and skips
  // the reload, even if a room answer arrives late.
  if (tableView) tableView->SetDataSource(nullptr);
}

void LobbyScene::JoinGame(const DataRoomInfo& room) {
  if (presenter_) presenter_->JoinToGame(room);
}

void LobbyScene::onClickPlayNow() {
  if (presenter_) presenter_->QuickJoin();
}

void LobbyScene::onClickCreateGame() {
  // An unknown gold amount is passed on as 0.
  if (presenter_) presenter_->CreateLobby(HallBars::Current().GetGold().value_or(0));
}

void LobbyScene::onClickRefreshTable() {
  // The button is locked before the request goes out and unlocked by the timer after
  // kRefreshLockSeconds, whether or not the answer has come. This limits how often the player can
  // ask.
  ActiveButtonRefreshTable(false);
  if (presenter_) presenter_->RefreshTable();
  refreshUnlock_ = Engine::ScopedTimer(
      Engine::Schedule::After(this, kRefreshLockSeconds, [this] { CallDelayActiveButtonRefreshTable(); }));
}

void LobbyScene::ActiveButtonRefreshTable(bool willActive) {
  if (refreshGroup) refreshGroup->interactable = willActive;
}

void LobbyScene::CallDelayActiveButtonRefreshTable() { ActiveButtonRefreshTable(true); }

void LobbyScene::ShowLoading() { Loading(true); }
void LobbyScene::HideLoading() { Loading(false); }

void LobbyScene::RefreshTable() {
  // Rooms may arrive before the delayed SetDataSource in Start. There is nothing to reload then,
  // and the list waits in the presenter until the table is connected.
  if (tableView && tableView->DataSource() != nullptr) tableView->ReloadData();
}

void LobbyScene::ShowError(const std::string& message) {
  // The message is copied into the task, because the reference may be gone when the delayed task
  // runs.
  Utils::ThreadHandler::QueueOnMainThread(
      [message] { Core::AppServices::Dialogs().ShowMessage(kErrorTitle, message); }, kErrorDelaySeconds);
}

void LobbyScene::ShowConfirm(const std::string&, ConfirmAnswer) {
  Logger::LogWarning("The lobby asks no questions");
}

int LobbyScene::GetNumberOfRowsForTableView(Engine::TableView*) {
  // Rooms is unset until the first successful load, which counts as zero rows just like an empty
  // list.
  return presenter_ && presenter_->Rooms ? static_cast<int>(presenter_->Rooms->size()) : 0;
}

float LobbyScene::GetHeightForRowInTableView(Engine::TableView*, int) { return LobbyRow::kHeight; }

Engine::TableViewCell* LobbyScene::GetCellForRowInTableView(Engine::TableView* table, int row) {
  // Returns null for a row outside the list, so a stale row number cannot index past the end after
  // the list has shrunk.
  if (!presenter_ || !presenter_->Rooms || row < 0 || row >= static_cast<int>(presenter_->Rooms->size()))
    return nullptr;
  const auto& room = (*presenter_->Rooms)[static_cast<std::size_t>(row)];
  // A reusable row is preferred over building a new one. It still carries its former room, so the
  // lobby pointer and the data are set again before it is handed back.
  if (auto* reused = dynamic_cast<LobbyRow*>(table->GetReusableCell(LobbyRow::kReuseIdentifier))) {
    reused->GetNode().SetActive(true);
    reused->lobby = this;
    reused->SetData(room, row);
    return reused;
  }
  return LobbyRow::Create(room, *table, row, *this);
}

// ---- sort -------------------------------------------------------------------------------------

void SortTable::Awake() {
  // Looks on its own node, so SortTable has to sit on the same node as LobbyScene, as
  // BuildLobbyScreen arranges.
  myLobbyScene = GetNode().GetComponent<LobbyScene>();
  // The position in this array becomes v, which selects both the sort key and the flag, so the
  // order must agree with the Room, Bet and Quantity constants.
  const char* names[] = {"btnRoom", "btnBet", "btnQuantity", "btnState"};
  for (int v = 0; v < 4; ++v) {
    if (auto* button = Bound<Engine::Button>(GetNode(), names[v]))
      button->onClick.Add(this, [this, v] { OnClickSortDataTable(v); });
  }
}

// Sorts by one column and turns its direction round on the next click. The flags are separate per
// column, so sorting by bet does not change the direction remembered for players.
void SortTable::OnClickSortDataTable(int v) {
  if (v < 0 || v > 3 || !myLobbyScene) return;
  LobbyPresenter* presenter = myLobbyScene->Presenter();
  const bool wasSet = flags[static_cast<std::size_t>(v)];
  // Flipped before the check for a list, so a click made while no rooms are loaded still counts
  // towards the direction.
  flags[static_cast<std::size_t>(v)] = !wasSet;
  if (presenter == nullptr || !presenter->Rooms) return;
  auto key = [v](const DataRoomInfo& room) -> std::int32_t {
    switch (v) {
      case Room: return room.roomId;
      case Bet: return room.betAmount;
      case Quantity: return room.userCount;
      default: return room.gameState;
    }
  };
  // The room column starts descending, the others ascending.
  const bool ascending = v == Room ? wasSet : !wasSet;
  // Sorting works on a copy that then replaces the list. Because the sort is stable, ties keep
  // their present order: sort by players, then by bet, and rooms with equal bets stay ordered by
  // players.
  RoomList sorted = *presenter->Rooms;
  std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
    return ascending ? key(*a) < key(*b) : key(*a) > key(*b);
  });
  presenter->Rooms = std::move(sorted);
  myLobbyScene->RefreshTable();
}

// ---- templates --------------------------------------------------------------------------------

namespace {

// Column centres shared by the row labels and the headings above the table, which keeps the two
// lined up.
constexpr float kColumns[] = {-430, -200, 20, 230, 440};

void BuildRow(Engine::Node& root) {
  // Six units less than the height reported to the table, which leaves a gap between neighbouring
  // rows.
  root.SetSize({1080, LobbyRow::kHeight - 6});
  auto* back = root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "panel_dark"));
  back->SetType(Engine::ImageType::Sliced);
  root.AddComponent<Engine::Button>();
  const Engine::Color ink = Engine::Color::White();
  Widgets::Label(root, "lbRoomNumber", {kColumns[0], 0}, {180, 50}, 26, ink, true);
  Widgets::Label(root, "lbBetAmount", {kColumns[1], 0}, {200, 50}, 26, Widgets::kGold, true);
  Widgets::Label(root, "lbPeopleNumber", {kColumns[2], 0}, {160, 50}, 26, ink);
  Engine::Node* barBack = Widgets::Place(root, "sliderBack", {kColumns[3], 0}, {180, 24});
  barBack->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "slider_bg"))->SetRaycastTarget(false);
  // With the pivot on the left edge, the bar has to start half its width left of the column
  // centre: 230 - 90 = 140, the left edge of the 180 wide background.
  Engine::Node* bar = Widgets::Place(root, "slider", {kColumns[3] - 90, 0}, {180, 24});
  bar->SetPivot({0, 0.5f});
  bar->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "btn_green"))->SetRaycastTarget(false);
  Widgets::Label(root, "lbChipNeed", {kColumns[4], 0}, {200, 50}, 26, ink);
  // Added after the labels and the bar, whose names its Awake looks up.
  root.AddComponent<LobbyRow>();
}

void BuildLobbyScreen(Engine::Node& root) {
  root.StretchToParent();
  Widgets::Backdrop(root);
  Widgets::Label(root, "Title", {0, 300}, {900, 60}, 40, Widgets::kGold, true)->SetText("DANH SÁCH BÀN");
  const char* sorts[][2] = {{"btnRoom", "BÀN"}, {"btnBet", "MỨC CƯỢC"}, {"btnQuantity", "NGƯỜI CHƠI"},
                            {"btnState", "TRẠNG THÁI"}};
  for (int i = 0; i < 4; ++i)
    Widgets::Button(root, sorts[i][0], sorts[i][1], "btn_blue", {kColumns[i], 232}, {200, 52});
  Widgets::Label(root, "lbChipHeader", {kColumns[4], 232}, {200, 52}, 24, Engine::Color::White(), true)
      ->SetText("VÀNG CẦN");
  Engine::Node* table = Widgets::Place(root, "tableView", {0, -10}, {1100, 420});
  // Clips the rows to the table's area while they scroll.
  table->AddComponent<Engine::RectMask>();
  auto* hit = table->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "white"));
  hit->SetColor(Engine::Color{0, 0, 0, 0.25f});
  table->AddComponent<Engine::ScrollRect>();
  table->AddComponent<Engine::TableView>();
  Widgets::Button(root, "btnPlayNow", "CHƠI NGAY", "btn_green", {-300, -295}, {240, 70});
  Widgets::Button(root, "btnCreateGame", "TẠO BÀN", "btn_orange", {0, -295}, {240, 70});
  Engine::Node* refresh = Widgets::Button(root, "btnRefreshTable", "LÀM MỚI", "btn_blue", {300, -295}, {240, 70});
  // LobbyScene looks for this group under the button's name and switches it off to lock
  // refreshing.
  refresh->AddComponent<Engine::CanvasGroup>();
  root.AddComponent<LobbyScene>();
  // Follows LobbyScene, which its Awake fetches from this same node.
  root.AddComponent<SortTable>();
}

}  // namespace

// Registers the row and the screen under the names that LobbyRow::Create and the scene builder ask
// for. If the screen cannot be instantiated, the builder logs an error and leaves the scene
// without a lobby.
void InstallLobbyScene(Engine::TemplateRegistry& templates) {
  templates.Register(LobbyRow::kTemplate, BuildRow);
  templates.Register(LobbyScene::kTemplate, BuildLobbyScreen);
  Core::AppScenes::SetBuilder(EScene::LobbyScene, [](Engine::SceneContext& context) {
    if (context.GetEngine().Templates().Instantiate(LobbyScene::kTemplate, context.Canvas()) == nullptr)
      Logger::LogError("The lobby could not be built");
  });
}

}  // namespace Orvane::Screens
