#pragma once

// The lobby: the room list of the selected game on a virtualised table
// view, sorted by column, joined by a row press or at once (play now), with
// the create-room opener, a reload, and the top-up offer when the server
// refuses a join for lack of gold.
//
//   LobbyPresenter  the rows (Rooms) and the requests
//   LobbyScene      the screen, the table view's data source
//   LobbyRow        one row
//   SortTable       the column sort buttons

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Schedule.h"
#include "engine/controls/TableView.h"
#include "network/model/UserInfo.h"
#include "screens/hall/HallView.h"

namespace Orvane::Engine {
class Button;
class CanvasGroup;
class Image;
struct Sprite;
class TemplateRegistry;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

using RoomList = std::vector<std::shared_ptr<Core::Model::DataRoomInfo>>;

class ILobbyView : public IView {
 public:
  virtual void ShowLoading() = 0;
  virtual void HideLoading() = 0;
  virtual void RefreshTable() = 0;
};

class LobbyPresenter final : public IPresenter {
 public:
  static constexpr const char* kNotEnoughGold = "Bạn không đủ Vàng để chơi tiếp. Bạn có muốn thêm Vàng?";
  static constexpr const char* kNoticeTitle = "THÔNG BÁO";
  // The server's code for a join refused for lack of gold.
  static constexpr int kCodeNotEnoughGold = 2;

  // Puts the header into its lobby layout and starts (ViewStart).
  explicit LobbyPresenter(ILobbyView* view);

  // Asks for the room list and the administrator's message.
  void ViewStart() override;
  void ViewEnd() override {}
  void LoadRooms();
  void OnGetAllRoomCallback(bool status, const std::string& message, const RoomList& data);
  void JoinToGame(const Core::Model::DataRoomInfo& room);
  void CreateLobby(std::int64_t gold);
  void QuickJoin();
  void RefreshTable();
  void OnCreateLobbyCallBack(bool status, const std::string& message, int code);
  void ShowRechargeGold();

  // In display order; none until the first list arrives.
  std::optional<RoomList> Rooms;

 private:
  ILobbyView* view_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class LobbyScene;

// One row: room id, stake, players, fill bar (its sprite tells the state)
// and the gold needed to sit down.
class LobbyRow final : public Engine::TableViewCell {
 public:
  static constexpr const char* kTemplate = "Prefabs/Lobby/LobbyRow";
  static constexpr const char* kReuseIdentifier = "LobbyRow";
  static constexpr float kHeight = 76;

  explicit LobbyRow(Engine::Node* node) : TableViewCell(node, kReuseIdentifier) {}

  static LobbyRow* Create(const std::shared_ptr<Core::Model::DataRoomInfo>& data, Engine::TableView& tableView,
                          int row, LobbyScene& lobby);
  void SetData(const std::shared_ptr<Core::Model::DataRoomInfo>& data, int row);
  void OnClick();

  // The fill bar's share, 0 for a room without seats.
  static float FillOf(const Core::Model::DataRoomInfo& room);
  // 0 open, 1 full, 2 playing.
  static int StateOf(const Core::Model::DataRoomInfo& room);

  Engine::Ref<Engine::Text> lbRoomNumber;
  Engine::Ref<Engine::Text> lbBetAmount;
  Engine::Ref<Engine::Text> lbPeopleNumber;
  Engine::Ref<Engine::Text> lbChipNeed;
  Engine::Ref<Engine::Image> slider;
  std::array<const Engine::Sprite*, 3> slide{};
  std::shared_ptr<Core::Model::DataRoomInfo> data;
  Engine::Ref<LobbyScene> lobby;

 protected:
  void Awake() override;
  void OnDisable() override;
};

class LobbyScene final : public Engine::Component, public ILobbyView, public Engine::ITableViewDataSource {
 public:
  static constexpr const char* kTemplate = "Prefabs/Scenes/LobbyScene";
  static constexpr const char* kErrorTitle = "Lỗi";
  static constexpr double kRefreshLockSeconds = 3;
  static constexpr double kDataSourceDelaySeconds = 0.01;
  static constexpr float kErrorDelaySeconds = 0.5f;

  explicit LobbyScene(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::TableView> tableView;
  Engine::Ref<Engine::Button> btnPlayNow;
  Engine::Ref<Engine::Button> btnCreateGame;
  Engine::Ref<Engine::Button> btnRefreshTable;
  Engine::Ref<Engine::CanvasGroup> refreshGroup;

  void JoinGame(const Core::Model::DataRoomInfo& room);
  void onClickPlayNow();
  void onClickCreateGame();
  void onClickRefreshTable();
  void ActiveButtonRefreshTable(bool willActive);
  void CallDelayActiveButtonRefreshTable();

  void ShowLoading() override;
  void HideLoading() override;
  void RefreshTable() override;
  void ShowError(const std::string& message) override;
  void ShowConfirm(const std::string&, ConfirmAnswer) override;

  int GetNumberOfRowsForTableView(Engine::TableView* table) override;
  float GetHeightForRowInTableView(Engine::TableView* table, int row) override;
  Engine::TableViewCell* GetCellForRowInTableView(Engine::TableView* table, int row) override;

  LobbyPresenter* Presenter() const { return presenter_.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<LobbyPresenter> presenter_;
  std::array<Engine::ListenerToken, 3> handlers_;
  Engine::ScopedTimer refreshUnlock_;
  Engine::ScopedTimer dataSource_;
};

// The column sort: each press flips its column's direction and sorts the
// rows (stable) by that column.
class SortTable final : public Engine::Component {
 public:
  enum Column { Room = 0, Bet = 1, Quantity = 2, State = 3 };
  explicit SortTable(Engine::Node* node) : Component(node) {}

  void OnClickSortDataTable(int v);

  Engine::Ref<LobbyScene> myLobbyScene;
  std::array<bool, 4> flags{};

 protected:
  void Awake() override;
};

void InstallLobbyScene(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
