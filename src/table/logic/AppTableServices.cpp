/*
 * Answers a table's requests by forwarding them to application state, the application facade and
 * the network facades, keeping no state in the object itself. Requests for something to be shown
 * take another path: ToScreens looks up the one installed ITableScreens and calls it, or logs the
 * request when there is none. That slot is shared by the whole process, so SetScreens affects
 * every AppTableServices object at once, and screens should be installed before a table opens if
 * its first requests are to be shown.
 */
#include "table/logic/AppTableServices.h"

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/app/OrvaneMain.h"
#include "core/shell/OrvaneApp.h"
#include "domain/gametype/GameType.h"
#include "foundation/logging/Logger.h"
#include "table/logic/IGameplay.h"

namespace Orvane::Table {

namespace {
void NotYet(const char* what) { Logger::Log("The table asks the screens for {0}; nothing shows it yet", {what}); }
}  // namespace

// With no game selected the name is empty and SelectedGameCode gives 0, so callers need no null
// check but must accept those values.
std::string AppTableServices::SelectedGameName() const {
  const GameType* game = AppGlobal::Instance().SelectedGame;
  return game != nullptr ? game->getGameName() : "";
}

std::int32_t AppTableServices::SelectedGameCode() const {
  const GameType* game = AppGlobal::Instance().SelectedGame;
  return game != nullptr ? game->getIntValue() : 0;
}

// Looks the code up among the known game types, independently of the selected game; an unknown
// code gives an empty name.
std::string AppTableServices::GameNameOfCode(std::int32_t code) const {
  const GameType* game = GameType::fromIntValue(code);
  return game != nullptr ? game->getGameName() : "";
}

std::shared_ptr<Core::Model::UserInfo> AppTableServices::MainUser() const { return AppGlobal::Instance().mUserInfo; }

std::shared_ptr<const Core::Model::DataGameConfig> AppTableServices::GameConfig() const {
  return AppGlobal::Instance().gameConfig;
}

int AppTableServices::FinishToRestartSeconds() const { return AppGlobal::Instance().GetFinishToRestartSeconds(); }
int AppTableServices::TurnSeconds() const { return AppGlobal::Instance().GetTurnSeconds(); }

std::shared_ptr<Core::Model::DataChatMessage> AppTableServices::ChatMessages() const {
  return AppGlobal::Instance().chatMessages;
}

// An absent optional differs from an empty vector: ClearChatHistory resets to the absent state.
std::optional<std::vector<std::shared_ptr<Core::Model::DataChat>>> AppTableServices::ChatHistory() const {
  return AppGlobal::Instance().dataChatGamePlay;
}

void AppTableServices::AddDataChat(std::shared_ptr<Core::Model::DataChat> line) {
  AppGlobal::Instance().AddDataChat(std::move(line));
}

void AppTableServices::ClearChatHistory() { AppGlobal::Instance().dataChatGamePlay.reset(); }

std::shared_ptr<Core::Model::DataAnnouncements> AppTableServices::Announcements() const {
  return AppGlobal::Instance().announcements;
}

// Null when there is no current logic or when it does not implement IGameplay. The bare pointer
// does not keep the logic alive, so fetch it again instead of storing it across a change of game.
Core::Model::IGameplay* AppTableServices::GameLogic() const {
  return dynamic_cast<Core::Model::IGameplay*>(OrvaneMain::GameLogic().get());
}

// Hands the line to the dispatcher only; putting it into the stored history is the separate call
// AddDataChat.
void AppTableServices::SetChatMessage(std::shared_ptr<Core::Model::DataChat> line) {
  OrvaneMain::Dispatcher().SetChatMessage(line);
}

Engine::ListenerToken AppTableServices::AddChatMessageListener(
    const Engine::Object* owner, std::function<void(const std::shared_ptr<Core::Model::DataChat>&)> listener) {
  return OrvaneMain::Dispatcher().onChatMessage.Add(owner, std::move(listener));
}

void AppTableServices::CheckVersionAndMainT() {
  // Without a running application object the request is silently skipped, as Instance() is reached
  // only after HasInstance() confirms there is one.
  if (Core::OrvaneApp::HasInstance()) Core::OrvaneApp::Instance().CheckVersionAndMainT();
}

std::shared_ptr<Core::Model::DataRoomInfo> AppTableServices::SelectedRoomJoin() const {
  return API::Client::APIGeneric::SelectedRoomJoin();
}

void AppTableServices::QuitGame(QuitCallback callback) { API::Client::APIGamePlay::QuitGame(std::move(callback)); }

void AppTableServices::SendChat(const Core::Model::DataChat& line) { API::Client::APIGeneric::SendChat(line); }

namespace {
// A function-local static is built on first use, so the slot is ready however early SetScreens is
// called, and it starts out null.
std::shared_ptr<ITableScreens>& InstalledScreens() {
  static std::shared_ptr<ITableScreens> screens;
  return screens;
}
}  // namespace

void AppTableServices::SetScreens(std::shared_ptr<ITableScreens> screens) { InstalledScreens() = std::move(screens); }
// The pointer is borrowed: a later SetScreens may destroy the object behind it. ToScreens copies
// the shared pointer for that reason.
ITableScreens* AppTableServices::Screens() { return InstalledScreens().get(); }

namespace {
// The call on the installed screens, or a line saying nobody shows `what`.
template <class Call>
void ToScreens(const char* what, Call&& call) {
  // NOTE: held for the call, which may install other screens.
  if (std::shared_ptr<ITableScreens> screens = InstalledScreens()) {
    call(*screens);
  } else {
    NotYet(what);
  }
}
}  // namespace

void AppTableServices::ShowInGameplay(std::function<void()> onClickQuit) {
  // Capturing by reference is fine because ToScreens runs the lambda before returning and keeps no
  // copy. The callback is moved only if the lambda runs, which happens at most once; without
  // screens it is dropped, never called.
  ToScreens("the table's header bar", [&](ITableScreens& s) { s.ShowInGameplay(std::move(onClickQuit)); });
}
void AppTableServices::ShowFooterMenuInGame() {
  ToScreens("the table's footer bar", [](ITableScreens& s) { s.ShowFooterMenuInGame(); });
}
void AppTableServices::ShowRoomInfo(const std::string& gameName, std::int32_t roomNumber, std::int32_t gold) {
  ToScreens("the room information", [&](ITableScreens& s) { s.ShowRoomInfo(gameName, roomNumber, gold); });
}
void AppTableServices::ShowBanner1() { ToScreens("the bottom banner", [](ITableScreens& s) { s.ShowBanner1(); }); }
void AppTableServices::HideBanner1() { ToScreens("the bottom banner", [](ITableScreens& s) { s.HideBanner1(); }); }
void AppTableServices::ShowBanner2() { ToScreens("the top banner", [](ITableScreens& s) { s.ShowBanner2(); }); }
void AppTableServices::HideBanner2() { ToScreens("the top banner", [](ITableScreens& s) { s.HideBanner2(); }); }
void AppTableServices::ShowShortProfile(std::shared_ptr<Core::Model::DataPlayerController> player,
                                        const Engine::Sprite* avatar, bool main) {
  // The player record is moved into the screens' call, while the avatar stays a plain pointer
  // whose ownership does not change here.
  ToScreens("a player's short profile",
            [&](ITableScreens& s) { s.ShowShortProfile(std::move(player), avatar, main); });
}
void AppTableServices::ShowAnnouncements(std::shared_ptr<Core::Model::DataAnnouncements> announcements) {
  ToScreens("the announcements", [&](ITableScreens& s) { s.ShowAnnouncements(std::move(announcements)); });
}
void AppTableServices::ShowSetup() { ToScreens("the settings", [](ITableScreens& s) { s.ShowSetup(); }); }

}  // namespace Orvane::Table
