#pragma once

#include <memory>

#include "table/logic/TableScreens.h"
#include "table/logic/TableServices.h"

namespace Orvane::Table {

// The table's services over the application: the global state (AppGlobal),
// the facade (OrvaneMain), the application events and the network facades.
// What the screens own (the header and footer bars, adverts, the profile,
// announcement and settings dialogs) goes to the screens installed with
// SetScreens; without them it is logged.
class AppTableServices final : public ITableServices {
 public:
  // The screens' side of the table (null: logged only). The composition
  // root installs it at start-up.
  static void SetScreens(std::shared_ptr<ITableScreens> screens);
  static ITableScreens* Screens();

  std::string SelectedGameName() const override;
  std::int32_t SelectedGameCode() const override;
  std::string GameNameOfCode(std::int32_t code) const override;
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override;
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override;
  int FinishToRestartSeconds() const override;
  int TurnSeconds() const override;
  std::shared_ptr<Core::Model::DataChatMessage> ChatMessages() const override;
  std::optional<std::vector<std::shared_ptr<Core::Model::DataChat>>> ChatHistory() const override;
  void AddDataChat(std::shared_ptr<Core::Model::DataChat> line) override;
  void ClearChatHistory() override;
  std::shared_ptr<Core::Model::DataAnnouncements> Announcements() const override;
  Core::Model::IGameplay* GameLogic() const override;

  void SetChatMessage(std::shared_ptr<Core::Model::DataChat> line) override;
  Engine::ListenerToken AddChatMessageListener(
      const Engine::Object* owner, std::function<void(const std::shared_ptr<Core::Model::DataChat>&)> listener) override;

  void CheckVersionAndMainT() override;

  std::shared_ptr<Core::Model::DataRoomInfo> SelectedRoomJoin() const override;
  void QuitGame(QuitCallback callback) override;
  void SendChat(const Core::Model::DataChat& line) override;

  void ShowInGameplay(std::function<void()> onClickQuit) override;
  void ShowFooterMenuInGame() override;
  void ShowRoomInfo(const std::string& gameName, std::int32_t roomNumber, std::int32_t gold) override;
  void ShowBanner1() override;
  void HideBanner1() override;
  void ShowBanner2() override;
  void HideBanner2() override;
  void ShowShortProfile(std::shared_ptr<Core::Model::DataPlayerController> player, const Engine::Sprite* avatar,
                        bool main) override;
  void ShowAnnouncements(std::shared_ptr<Core::Model::DataAnnouncements> announcements) override;
  void ShowSetup() override;
};

}  // namespace Orvane::Table
