/*
 * Runs the part of a card table that all games share: it attaches the played game's controller,
 * listens to table-wide events and turns them into dialogs, chat and gold changes on the seats.
 * Two process-wide registries, filled by name, supply the controller factories and the event
 * sources. Awake creates the presenter, OnEnable subscribes to the sources, and Start runs a
 * delayed opening routine that attaches the controller, so registrations must be in place by then.
 * Lookups by position or id go through ViewOf and skip seats that have no PlayerView. Two timers
 * hold back the new-game and waiting dialogs, so a quick cancel keeps them off the screen.
 */
#include "table/view/GameplayView.h"

#include <map>

#include "core/dialogs/DialogService.h"
#include "core/dialogs/LoadingView.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "foundation/logging/Logger.h"
#include "foundation/storage/IStorage.h"
#include "foundation/util/Convert.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/dialogs/JarAndMenuDialogs.h"
#include "table/logic/IGameplay.h"
#include "table/logic/TableServices.h"
#include "table/view/PlayerView.h"

namespace Orvane::Table {

namespace {

// A game's own factory wins over the fallback. An empty function in either slot counts as not
// registered.
struct ControllerTable {
  std::map<std::string, TableControllers::Factory, std::less<>> byGame;
  TableControllers::Factory fallback;
};
// Built on first use, so a registration made while another source file initializes its statics
// still finds a constructed table.
ControllerTable& Controllers() {
  static ControllerTable table;
  return table;
}
// The map is sorted, so All() returns the sources in the order of their names, not in the order
// they were registered.
std::map<std::string, TableObservers::Source>& Observers() {
  static std::map<std::string, TableObservers::Source> observers;
  return observers;
}

constexpr const char* kErrorTitle = "Thông báo";

}  // namespace

// Registering the same name again replaces the earlier factory.
void TableControllers::Register(const std::string& gameName, Factory factory) {
  Controllers().byGame[gameName] = std::move(factory);
}
void TableControllers::RegisterDefault(Factory factory) { Controllers().fallback = std::move(factory); }
void TableControllers::Clear() {
  Controllers().byGame.clear();
  Controllers().fallback = nullptr;
}
// The pointer leads into the registry itself: use it at once and do not keep it across Clear() or
// a new registration of the same game.
const TableControllers::Factory* TableControllers::Find(const std::string& gameName) {
  ControllerTable& table = Controllers();
  auto it = table.byGame.find(gameName);
  // An entry that holds an empty function falls through to the default factory.
  if (it != table.byGame.end() && it->second) return &it->second;
  return table.fallback ? &table.fallback : nullptr;
}

void TableObservers::Register(const std::string& name, Source source) { Observers()[name] = std::move(source); }
void TableObservers::Clear() { Observers().clear(); }
// Each source is called anew, so the event pointers are those its observer gives at this moment.
std::vector<TableEventSource> TableObservers::All() {
  std::vector<TableEventSource> all;
  for (auto& [name, source] : Observers()) {
    if (source) all.push_back(source());
  }
  return all;
}

// Seats refer to their node weakly, so a destroyed node and a node without a PlayerView both end
// as null. Callers test this one result.
PlayerView* GameplayView::ViewOf(const GroupUser& seat) {
  Engine::Node* node = seat.obj.Get();
  return node != nullptr ? node->GetComponent<PlayerView>() : nullptr;
}

// --- lifetime ----------------------------------------------------------------------

void GameplayView::Awake() {
  ITableServices& services = TableServices::Current();
  // The quit callback is handed outside this view, so it holds a checked reference and does
  // nothing once the view is gone.
  Engine::Ref<GameplayView> self(this);
  services.ShowInGameplay([self] {
    if (self) self->OnClickQuitGame();
  });
  services.ShowFooterMenuInGame();
  // Must exist before Opening runs, which calls the presenter without a null check.
  presenter = std::make_unique<GameplayPresenter>(this, this);
}

void GameplayView::Start() { Engine::StartRoutine(this, Opening(this)); }

// A static routine with a checked reference: the view can be destroyed during the wait, so no
// member may be touched before self is tested.
Engine::Routine GameplayView::Opening(Engine::Ref<GameplayView> self) {
  co_await Engine::Wait::Seconds(kOpeningDelay);
  if (!self) co_return;
  // The controller is attached while the loading view still covers the table.
  self->AttachScriptByGame();
  if (auto* loading = Service::LoadingView::Instance()) loading->Show(false);
  // Runs as a routine of its own, because its wait for the bet has no time limit and must not hold
  // up the steps below.
  Engine::StartRoutine(self.Get(), RoomInformation(self));
  ITableServices& services = TableServices::Current();
  services.CheckVersionAndMainT();
  Utils::Storage::IStorage& preferences = services.Preferences();
  // The exact float comparison works because OnApplicationPause stores just 1.0f or 0.0f. The flag
  // is cleared before the call, so one stored pause is acted on once.
  if (preferences.GetFloat(kPauseGame).value == 1.0f) {
    preferences.SetFloat(kPauseGame, 0);
    self->presenter->PauseGame();
  }
  // Restores the stored wish to leave, so the next tap on quit toggles from the right state.
  self->willQuit = preferences.GetInt(kUserQuit).value == 1;
}

Engine::Routine GameplayView::RoomInformation(Engine::Ref<GameplayView> self) {
  // The condition captures nothing and asks the services on each poll, so it never touches the
  // view. A bet of 0 counts as not yet known: the room line waits until it is positive.
  co_await Engine::Wait::Until([] {
    ITableServices& services = TableServices::Current();
    Core::Model::IGameplay* logic = services.GameLogic();
    return services.SelectedRoomJoin() != nullptr && logic != nullptr && logic->betAmount() > 0;
  });
  if (self) self->showInfoGame();
}

void GameplayView::showInfoGame() {
  ITableServices& services = TableServices::Current();
  auto room = services.SelectedRoomJoin();
  Core::Model::IGameplay* logic = services.GameLogic();
  if (room == nullptr || logic == nullptr) return;
  services.ShowRoomInfo(services.GameNameOfCode(room->gameType), room->roomNumber, logic->betAmount());
}

void GameplayView::AttachScriptByGame() {
  ITableServices& services = TableServices::Current();
  const std::string game = services.SelectedGameName();
  // Without a separate handler node, the controller goes onto this view's own node.
  Engine::Node* handler = scriptHandler ? scriptHandler.Get() : &GetNode();
  if (const TableControllers::Factory* factory = TableControllers::Find(game)) {
    (*factory)(*handler, *this);
  } else {
    Logger::LogWarning("No table controller for the game '{0}'", {game});
  }
  // The Xoc Dia table draws its own background and has no banner.
  if (game != "oe") {
    ShowTable();
    services.ShowBanner2();
  }
}

void GameplayView::OnEnable() {
  // Dropping old subscriptions first keeps a repeated enable from handling each event twice.
  observerSubscriptions_.clear();
  // Skips events a source leaves null. The stored subscription is what OnDisable later drops to
  // stop listening.
  auto add = [this](auto* event, auto handler) {
    if (event != nullptr) observerSubscriptions_.emplace_back(event->Add(this, handler));
  };
  for (const TableEventSource& source : TableObservers::All()) {
    add(source.onChatMessage, [this](const Core::Model::ResponseChat& e) { Instance_onChatMessage(e); });
    add(source.onMCommand, [this](const Core::Model::ResponseMCommand& e) { Instance_onMCommand(e); });
    add(source.onStartGame, [this](const Core::Model::ResponseStartGame& e) { Instance_onStartGame(e); });
    add(source.onCancelGame, [this](const Core::Model::ResponseCancelGame& e) { Instance_onCancelGame(e); });
    add(source.onJarBurn, [this](const Core::Model::ResponseJarBurn& e) { Instance_onJarBurn(e); });
  }
}

void GameplayView::OnDisable() {
  TableServices::Current().HideBanner2();
  observerSubscriptions_.clear();
}

// Both pending timers are dropped here because their callbacks use this view.
void GameplayView::OnDestroy() {
  TableServices::Current().ClearChatHistory();
  cancelDialogNewGame.Reset();
  cancelDialogWaitGame.Reset();
}

void GameplayView::OnApplicationPause(bool paused) {
  // Once the player has chosen to leave, a pause neither changes the stored flag nor reaches the
  // presenter.
  if (willQuit) return;
  // Kept in the preferences so that Opening can find it when a table next starts: 1 on pausing, 0
  // on coming back.
  TableServices::Current().Preferences().SetFloat(kPauseGame, paused ? 1.0f : 0.0f);
  if (presenter) presenter->PauseGame();
}

// One tap stores 1 and a second tap stores 0 again. The presenter is told on both taps, after the
// new wish is stored.
void GameplayView::OnClickQuitGame() {
  willQuit = !willQuit;
  TableServices::Current().Preferences().SetInt(kUserQuit, willQuit ? 1 : 0);
  if (presenter) presenter->QuitGame();
}

// --- table events ------------------------------------------------------------------

void GameplayView::Instance_onStartGame(const Core::Model::ResponseStartGame& /*data*/) { ResetNewGame(); }

void GameplayView::ResetNewGame() {
  // A second start event re-arms the one timer, so one cancel stops it.
  cancelDialogNewGame = Engine::Schedule::After(this, kDialogDelay, [this] {
    cancelDialogNewGame.Reset();
    Service::DialogService::Show(std::make_shared<Service::DialogNewGame>(Engine::Vector3{0, 0, 0}));
  });
}

// Covers both stages of the start dialog: a cancel 0.1 s after the start stops the 0.2 s timer,
// while one at 0.3 s removes the dialog already shown.
void GameplayView::Instance_onCancelGame(const Core::Model::ResponseCancelGame& /*data*/) {
  cancelDialogNewGame.Reset();
  Service::DialogNewGame::DestroyUI();
}

void GameplayView::Instance_onChatMessage(const Core::Model::ResponseChat& data) {
  GroupUser* seat = GetPlayerInGameWithPosition(data.position);
  PlayerView* view = seat != nullptr ? ViewOf(*seat) : nullptr;
  // A message from a position with no seat here is dropped whole: no bubble and no history entry.
  if (view == nullptr) return;
  const std::string content = data.content.value_or("");
  view->ShowChat({0, 0}, {0, 0}, content, nullptr);
  ITableServices& services = TableServices::Current();
  // The history and the current message get separate objects, so a change to one does not show in
  // the other.
  services.AddDataChat(std::make_shared<Core::Model::DataChat>(content, view->namePlayer()));
  services.SetChatMessage(std::make_shared<Core::Model::DataChat>(content, view->namePlayer()));
}

void GameplayView::Instance_onMCommand(const Core::Model::ResponseMCommand& data) {
  // The list itself may be absent, and so may single entries in it. Both are skipped.
  if (!data.myReceipts) return;
  for (const auto& receipt : *data.myReceipts) {
    if (receipt) onMCommandView(receipt->userId, receipt->gold, receipt->goldAmount);
  }
}

void GameplayView::onMCommandView(int userID, std::int64_t gold, std::int64_t goldAmount) {
  GroupUser* seat = GetPlayerInGameWithID(userID);
  PlayerView* view = seat != nullptr ? ViewOf(*seat) : nullptr;
  if (view == nullptr) return;
  Engine::Node& node = view->GetNode();
  // The balance goes as plain digits because ShowMCommand parses it back into a number. The amount
  // is display text only, so it may be shortened.
  view->ShowMCommand(std::to_string(gold), Util::Convert::ConvertShortcutM_Money(goldAmount),
                     node.LocalPosition().XY(), node.Parent());
}

void GameplayView::Instance_onJarBurn(const Core::Model::ResponseJarBurn& obj) {
  const std::string winner = obj.name.value_or("");
  for (const GroupUser& seat : listUser) {
    // The winner is matched by user name, not by the display name the dialog shows, and the search
    // stops at the first match.
    PlayerView* view = ViewOf(seat);
    if (view == nullptr || view->username() != winner) continue;
    ShowJarBurn(*view, obj.gold);
    return;
  }
}

void GameplayView::ShowJarBurn(const PlayerView& seat, std::int64_t gold, std::int32_t id) {
  Service::DialogService::Show(std::make_shared<Service::DialogJarBurn>(
      seat.namePlayer(), id, Util::Convert::ConvertShortcutM_Money(gold), seat.spAvatarProfile));
}

// --- seats -------------------------------------------------------------------------

GroupUser* GameplayView::GetPlayerInGameWithPosition(int position) {
  // The result points into listUser, so it is good only until that list grows, shrinks or is
  // cleared. A seat without player data reports position -1.
  for (GroupUser& seat : listUser) {
    PlayerView* view = ViewOf(seat);
    if (view != nullptr && view->positionUser() == position) return &seat;
  }
  return nullptr;
}

// A seat without player data reports id 0, so 0 does not identify a player.
GroupUser* GameplayView::GetPlayerInGameWithID(int userId) {
  for (GroupUser& seat : listUser) {
    PlayerView* view = ViewOf(seat);
    if (view != nullptr && view->UserId() == userId) return &seat;
  }
  return nullptr;
}

// Goes by the seat's location alone, so the result may be a seat whose PlayerView is missing.
GroupUser* GameplayView::MainPlayer() {
  for (GroupUser& seat : listUser) {
    if (seat.location == location::main) return &seat;
  }
  return nullptr;
}

// Returns copies: changes to these entries do not reach listUser, though they still refer to the
// same seat nodes.
std::vector<GroupUser> GameplayView::GetPlayerNotMain() const {
  std::vector<GroupUser> others;
  for (const GroupUser& seat : listUser) {
    if (seat.location != location::main) others.push_back(seat);
  }
  return others;
}

GroupUser* GameplayView::GetPlayerNotMainInGame(int position) {
  for (GroupUser& seat : listUser) {
    // The main seat is passed over even if its position matches, so asking for the main player's
    // position gives null unless another seat has it too.
    if (seat.location == location::main) continue;
    PlayerView* view = ViewOf(seat);
    if (view != nullptr && view->positionUser() == position) return &seat;
  }
  return nullptr;
}

bool GameplayView::isMainPlayerInGame(int position) {
  GroupUser* seat = GetPlayerInGameWithPosition(position);
  return seat != nullptr && seat->location == location::main;
}

void GameplayView::onCircleFinshView(bool isWillshow, Engine::Vector3 pos) {
  if (isWillshow) {
    // The new-game dialog goes first, whether still pending or already up, so it cannot appear
    // over the finish dialog.
    cancelDialogNewGame.Reset();
    Service::DialogNewGame::DestroyUI();
    Service::DialogService::Show(std::make_shared<Service::DialogFinish>(pos));
  } else {
    Service::DialogFinish::DestroyUI();
  }
}

void GameplayView::onWaitingView(bool active) {
  if (active) {
    cancelDialogNewGame.Reset();
    Service::DialogNewGame::DestroyUI();
    // A wait that ends within 0.2 s shows no dialog, because the inactive call below cancels the
    // timer.
    cancelDialogWaitGame = Engine::Schedule::After(this, kDialogDelay, [this] {
      cancelDialogWaitGame.Reset();
      Service::DialogService::Show(std::make_shared<Service::DialogWaiting>());
    });
  } else {
    cancelDialogWaitGame.Reset();
    Service::DialogWaiting::DestroyUI();
  }
}

void GameplayView::onHideAllGaveUpView() {
  for (const GroupUser& seat : listUser) {
    // The seat stored in playerAnnoumceSam keeps its action badge. Seats are compared by their
    // node.
    if (playerAnnoumceSam && playerAnnoumceSam->obj == seat.obj) continue;
    // The empty sprite name makes the call hide the badge and leave its picture unchanged.
    if (PlayerView* view = ViewOf(seat)) view->ShowActionPlayer(false, "");
  }
}

void GameplayView::ResetRoom() {
  for (const GroupUser& seat : listUser) {
    if (PlayerView* view = ViewOf(seat)) view->ResetPlayer();
  }
  // The seats in listUser are kept and just reset, while the extra ones are destroyed. Their list
  // is then emptied so that no dead references stay.
  for (const GroupUser& extra : listUserView) {
    if (Engine::Node* node = extra.obj.Get()) node->Destroy();
  }
  listUserView.clear();
}

void GameplayView::ShowTable() {
  if (table) Engine::Tweens::Fade(table.Get(), 1, 1);
}

void GameplayView::ShowError(const std::string& message) {
  Service::DialogService::Show(std::make_shared<Service::DialogMessage>(kErrorTitle, message));
}

void GameplayView::ShowConfirm(const std::string& /*message*/, std::function<void(bool)> /*callback*/) {}

// --- anchors -----------------------------------------------------------------------

Engine::Vector2 GameplayView::Anchor(location lc, const Engine::Node* canvas, Engine::Vector2 top,
                                     Engine::Vector2 right, Engine::Vector2 left, Engine::Vector2 bottom) const {
  // Offsets are in the order top, right, left, bottom. The main seat takes none, and any other
  // location gives {0, 0} without a lookup.
  const char* name = nullptr;
  Engine::Vector2 offset;
  switch (lc) {
    case location::top: name = "Top player"; offset = top; break;
    case location::right: name = "Right player"; offset = right; break;
    case location::left: name = "Left player"; offset = left; break;
    case location::bottom: name = "Bot player"; offset = bottom; break;
    case location::main: name = "Main player"; break;
    default: return {0, 0};
  }
  // A null canvas is allowed: the anchor is then worked out for the whole screen.
  const Engine::Vector2 size = canvas != nullptr ? canvas->Size() : GetEngine().ScreenSize();
  return DataPosition.GetPositionByName(name, size).XY() + offset;
}

Engine::Vector2 GameplayView::GetPositionPlayer(location lc, const Engine::Node* canvas) const {
  return Anchor(lc, canvas, {}, {}, {}, {});
}
Engine::Vector2 GameplayView::GetPositionChat(location lc, const Engine::Node* canvas) const {
  return Anchor(lc, canvas, {}, {}, {}, {});
}
Engine::Vector2 GameplayView::GetPositionCardRemaning1(location lc, const Engine::Node* canvas) const {
  // With a right anchor at {500, 0} this gives {500, 140}. Top and bottom seats shift sideways
  // instead.
  return Anchor(lc, canvas, {120, 0}, {0, 140}, {0, 140}, {120, 0});
}
Engine::Vector2 GameplayView::GetPositionCardRemaning2(location lc, const Engine::Node* canvas) const {
  // The same places as the first set with 40 less in y, so a right seat gets 100 where that one
  // has 140.
  return Anchor(lc, canvas, {120, -40}, {0, 100}, {0, 100}, {120, -40});
}
Engine::Vector2 GameplayView::GetPositionTakeCard(location lc, const Engine::Node* canvas) const {
  // Only the right seat shifts by -100 in x. Top, left and bottom shift by +100.
  return Anchor(lc, canvas, {100, 0}, {-100, 0}, {100, 0}, {100, 0});
}

}  // namespace Orvane::Table
