/*
 * Shows the gold ranking, the jackpot's winners and a jackpot amount that moves on its own. Both
 * dialogs are split in two: a data class that carries the records, and a view that names its
 * prefab and receives that data through ShowDialog. Inside a view, a table component keeps the
 * list and acts as the table's data source, answering how many rows there are, how tall they are
 * and which cell to draw. Records travel as shared pointers, so a list and the row showing an
 * entry refer to the same object.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Schedule.h"
#include "engine/controls/TableView.h"
#include "network/model/EconomyRecords.h"

namespace Orvane::Engine {
// Forward declarations are enough here because these types appear just behind Ref, pointers,
// references and shared pointers. TableView.h is included in full because its cell and data source
// types serve as base classes.
class Button;
class Image;
struct Sprite;
class TemplateRegistry;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

using LeaderBoardList = std::vector<std::shared_ptr<Core::Model::DataLeaderBoardItem>>;

// ---------------------------------------------------------------------------
// The gold ranking in a panel that slides in from the left.

class DialogLeaderBoard final : public Service::AbstractDialogData {
 public:
  // The list is taken by value and moved in, so a caller that passes a temporary pays for no copy.
  // The items themselves are shared, not duplicated.
  explicit DialogLeaderBoard(LeaderBoardList list) : boards(std::move(list)) {}
  void ShowDialog() override;
  LeaderBoardList boards;
};

// Declared early because the view below holds a Ref to it before the class is defined.
class LeaderBoard;

// The base is given both the data type and the view type, which is why ShowDialog receives a
// DialogLeaderBoard directly and needs no cast.
class DialogLeaderBoardView final : public Service::BaseDialog<DialogLeaderBoard, DialogLeaderBoardView> {
 public:
  // The two resting positions of the panel along x. Opening moves it from -640 to -280, a travel
  // of 360 to the right; closing covers the same distance back.
  static constexpr float kOpenX = -280;
  static constexpr float kClosedX = -640;
  explicit DialogLeaderBoardView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogLeaderBoardView", 1, true}; }

  Engine::Ref<LeaderBoard> view;
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::Button> areaOut;
  Engine::Ref<Engine::Node> panel;
  double animationDuration = 0.75;
  // Starts false to agree with the closed position that from_ and to_ start at; change the one and
  // the other must follow.
  bool isToggle = false;

  void ShowDialog(std::shared_ptr<DialogLeaderBoard> shown, bool isSound) override;
  void Toggle();
  void OnDestroyCall();

 protected:
  void BindFields() override;

 private:
  void SlideTo(float x);
  // Both ends start at the closed position, so before the first slide there is no distance to
  // cover.
  float from_ = kClosedX, to_ = kClosedX;
  double elapsed_ = 0;
  // Held as a member so that the slide's timer belongs to the view and does not outlive it.
  Engine::ScopedTimer slide_;
};

// One line of the ranking. The constructor hands kReuseIdentifier to the cell base, so a lookup
// for a reusable row has to use the same constant.
class LeaderBoardRow final : public Engine::TableViewCell {
 public:
  static constexpr const char* kTemplate = "Prefabs/LeaderBoard/LeaderBoardRow";
  static constexpr const char* kReuseIdentifier = "LeaderBoardRow";
  static constexpr float kHeight = 76;
  explicit LeaderBoardRow(Engine::Node* node) : TableViewCell(node, kReuseIdentifier) {}

  // The background comes as a plain pointer, so the row does not own it and the sprite has to
  // outlive its use here.
  void SetData(const std::shared_ptr<Core::Model::DataLeaderBoardItem>& item, const Engine::Sprite* background);
  // The picture address of a ranked player: a social id taken from a
  // "fb…" user name (digits only, more than 5 characters), else the avatar's
  // address; "" for none.
  static std::string AvatarUrl(const Core::Model::DataLeaderBoardItem& item);

  Engine::Ref<Engine::Text> name;
  Engine::Ref<Engine::Text> gold;
  Engine::Ref<Engine::Text> nameAva;
  Engine::Ref<Engine::Node> objAvatar;
  Engine::Ref<Engine::Image> imgAvatar;
  std::shared_ptr<Core::Model::DataLeaderBoardItem> data;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  std::shared_ptr<int> fetch_;  // the pending picture's ticket
  // Shared ownership, unlike the row background: the picture stays alive as long as this row or
  // another holder keeps it.
  std::shared_ptr<Engine::Sprite> picture_;
};

class LeaderBoard final : public Engine::Component, public Engine::ITableViewDataSource {
 public:
  explicit LeaderBoard(Engine::Node* node) : Component(node) {}
  Engine::Ref<Engine::TableView> tableView;
  // The braces start both pointers at null, so before they are filled a row would be given a null
  // background.
  std::array<const Engine::Sprite*, 2> sprites{};
  // Null until a list is set, which keeps "no list yet" apart from a list with no entries.
  std::shared_ptr<LeaderBoardList> data;

  // Only the first list counts.
  void SetData(const LeaderBoardList& list);
  void OnDataLeadBoard();

  int GetNumberOfRowsForTableView(Engine::TableView* tableView) override;
  float GetHeightForRowInTableView(Engine::TableView* tableView, int row) override;
  Engine::TableViewCell* GetCellForRowInTableView(Engine::TableView* tableView, int row) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// ---------------------------------------------------------------------------
// The jackpot's winners and its rules.

class DialogJarHistories final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "NỔ HŨ";
  explicit DialogJarHistories(std::shared_ptr<Core::Model::JarHistories> histories)
      : AbstractDialogData(kTitle, ""), jar(std::move(histories)) {}
  void ShowDialog() override;
  std::shared_ptr<Core::Model::JarHistories> jar;
};

class JarTable;

class DialogJarHistoriesView final : public Service::BaseDialog<DialogJarHistories, DialogJarHistoriesView> {
 public:
  // Index 0 is the history and index 1 the rules. The captions and the tabs array both have two
  // entries, so an index for SelectTab has to be 0 or 1.
  static constexpr const char* kTabCaptions[2] = {"Lịch sử", "Thể lệ"};
  static constexpr double kListDelaySeconds = 0.2;
  explicit DialogJarHistoriesView(Engine::Node* node) : BaseDialog(node) {}
  // The prefab path does not follow the class name, so it cannot be derived from it when renaming
  // either.
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogNoHuView", 1, true}; }

  Engine::Ref<JarTable> table;
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::Node> tabParent;
  std::array<Engine::Ref<Engine::Node>, 2> tabs;
  std::vector<Engine::Ref<Engine::Button>> buttons;

  void ShowDialog(std::shared_ptr<DialogJarHistories> shown, bool isSound) override;
  void SelectTab(int index);

 protected:
  void BindFields() override;
  void Start() override;
  void OnDisable() override;

 private:
  Engine::ScopedTimer listTimer_;
};

class JarRow final : public Engine::TableViewCell {
 public:
  static constexpr const char* kTemplate = "Prefabs/Jar/JarRow";
  static constexpr const char* kReuseIdentifier = "JarRow";
  static constexpr float kHeight = 64;
  explicit JarRow(Engine::Node* node) : TableViewCell(node, kReuseIdentifier) {}

  void SetData(const std::shared_ptr<Core::Model::JarHistoriy>& entry, const Engine::Sprite* background);

  Engine::Ref<Engine::Image> bg;
  Engine::Ref<Engine::Text> time, account, amount, wingold, jar, game;
  std::shared_ptr<Core::Model::JarHistoriy> data;

 protected:
  void Awake() override;
};

// Built like LeaderBoard: the component is itself the data source and hands out JarRow cells, but
// it shares the caller's history record where LeaderBoard takes a list.
class JarTable final : public Engine::Component, public Engine::ITableViewDataSource {
 public:
  explicit JarTable(Engine::Node* node) : Component(node) {}
  Engine::Ref<Engine::TableView> tableView;
  std::array<const Engine::Sprite*, 2> spLine{};
  std::shared_ptr<Core::Model::JarHistories> dataJar;

  void SetData(std::shared_ptr<Core::Model::JarHistories> histories);

  int GetNumberOfRowsForTableView(Engine::TableView* tableView) override;
  float GetHeightForRowInTableView(Engine::TableView* tableView, int row) override;
  Engine::TableViewCell* GetCellForRowInTableView(Engine::TableView* tableView, int row) override;

 protected:
  void Awake() override;
};

// ---------------------------------------------------------------------------
// A label with the jackpot that drifts upward every second on the client
// (-50 to 499 a step, never below 0, never past the 32-bit range). Without
// a jackpot record it shows nothing and drifts nothing.

class JarBurnUI final : public Engine::Component {
 public:
  explicit JarBurnUI(Engine::Node* node) : Component(node) {}
  // The step source (tests pin it); by default uniform in [-50, 499].
  static void SetDraw(std::function<int()> draw);
  // The next amount after one step.
  static std::int32_t Drift(std::int32_t jar, int step);
  // "{0:0,0.##}" of a whole number: groups of three, at least two digits.
  static std::string Grouped(std::int64_t value);

 protected:
  void Start() override;

 private:
  void Show();
  // The timer behind the one-second steps, owned by the label. With the default draw a step
  // averages (-50 + 499) / 2 = 224.5, which is why the amount climbs although single steps may
  // fall.
  Engine::ScopedTimer tick_;
};

// The templates and the hall's leaderboard and jackpot-history openers.
void InstallLeaderBoardDialogs(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
