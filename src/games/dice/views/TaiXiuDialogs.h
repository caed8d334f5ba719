/*
 * Pairs each dialog's data object with the view that shows it: ShowDialog on the data opens the
 * view, and the view's own ShowDialog takes the data as a shared pointer. The history view passes
 * that pointer on to a data source, which keeps it and serves rows from it. The trend view works
 * out positions through BeadRoad, a plain calculation that touches no nodes, and only then creates
 * them.
 */
#pragma once

// The three dialogs the Tai Xiu window opens: the own bet history (a
// virtualised table of rounds), the trend of recent sums as a bead road,
// and the rules.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/controls/TableView.h"
#include "games/dice/logic/TaiXiuDatagram.h"

namespace Orvane::Engine {
class Button;
class Node;
class Text;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::TaiXiu {

// --- history ------------------------------------------------------------------------

class DialogHistoryTaiXiu final : public Service::AbstractDialogData {
 public:
  // The parameter hides the member of the same name here, so the move takes from the parameter and
  // the base is built first.
  explicit DialogHistoryTaiXiu(std::vector<Models::HistoryInfo> historys)
      : AbstractDialogData("LỊCH SỬ", ""), historys(std::move(historys)) {}
  // Newest round first, as the window keeps it.
  std::vector<Models::HistoryInfo> historys;
  void ShowDialog() override;
};

class HistoryTXRow final : public Engine::TableViewCell {
 public:
  // The data source asks the table for spare cells by this same constant; a different identifier
  // there would stop rows from being recycled.
  static constexpr const char* kReuseIdentifier = "HistoryTXRow";
  explicit HistoryTXRow(Engine::Node* node) : TableViewCell(node, kReuseIdentifier) {}
  Engine::Ref<Engine::Text> turn, time, bet, result, excessGold, win;
  void SetData(const Models::HistoryInfo& info, int row, const Engine::Sprite* background);

 protected:
  void Awake() override;
};

// Sits between the rounds and the table view: the table asks for count, height and cell, and the
// answers come from data.
class HistoryTXDataSource final : public Engine::Component, public Engine::ITableViewDataSource {
 public:
  static constexpr float kRowHeight = 52;
  explicit HistoryTXDataSource(Engine::Node* node) : Component(node) {}
  // Shared ownership keeps the rounds alive for as long as the table may ask for rows. Null counts
  // as an empty list.
  std::shared_ptr<DialogHistoryTaiXiu> data;
  Engine::Ref<Engine::TableView> tableView;
  // Filled in Awake; odd rows use the first sprite and even rows the second.
  const Engine::Sprite* spLine[2] = {nullptr, nullptr};
  // Counts rows built from the template, not recycled ones.
  int rowsMade = 0;

  void SetData(std::shared_ptr<DialogHistoryTaiXiu> shown);
  int GetNumberOfRowsForTableView(Engine::TableView* table) override;
  float GetHeightForRowInTableView(Engine::TableView* table, int row) override;
  Engine::TableViewCell* GetCellForRowInTableView(Engine::TableView* table, int row) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class DialogHistoryTaiXiuView final : public Service::BaseDialog<DialogHistoryTaiXiu, DialogHistoryTaiXiuView> {
 public:
  explicit DialogHistoryTaiXiuView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogHistoryTaiXiuView", 3, true}; }
  Engine::Ref<Engine::Button> btnClose;
  // Holds the data source, not the table control itself, which is the tableView field inside it.
  Engine::Ref<HistoryTXDataSource> tableView;
  void ShowDialog(std::shared_ptr<DialogHistoryTaiXiu> shown, bool isSound) override;
  void OnClickClose();

 protected:
  void BindFields() override;
};

// --- trend ----------------------------------------------------------------------------

class DialogSoiCau final : public Service::AbstractDialogData {
 public:
  explicit DialogSoiCau(std::vector<std::int32_t> data) : AbstractDialogData("SOI CẦU", ""), _data(std::move(data)) {}
  // Order matters: neighbouring sums form the runs, and the end of the list is the part that stays
  // in view.
  std::vector<std::int32_t> _data;
  void ShowDialog() override;
};

// Where the bead road puts each sum: runs of one side fill a column of up
// to six rows; the 7th and later beads of a run go on along the sixth row,
// one column each; at most the last 16 run columns are shown.
struct BeadRoad {
  struct Bead {
    std::size_t index = 0;  // into the sums
    bool tai = false;
    // Both count from 0. In a finished road the row lies between 0 and 5.
    int column = 0, row = 0;
  };
  std::vector<Bead> shown;
  // Counted over the whole input, so they can exceed the number of beads in shown.
  int tolTai = 0, tolXiu = 0;
  // An empty list gives no beads and zero totals.
  static BeadRoad Of(const std::vector<std::int32_t>& sums);
};

class DialogSoiCauView final : public Service::BaseDialog<DialogSoiCau, DialogSoiCauView> {
 public:
  static constexpr const char* kBeadTai = "Prefabs/TaiXiu/BeadTai";
  static constexpr const char* kBeadXiu = "Prefabs/TaiXiu/BeadXiu";
  explicit DialogSoiCauView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogSoiCauView", 3, true}; }
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::Text> totalTai, totalXiu;
  Engine::Ref<Engine::Node> parentTX;
  // The anchored position of the bead in column 0, row 0.
  Engine::Vector2 pointStart{-330, 130};
  // The negative step lowers y with each row: row 5 sits at 130 - 220 = -90.
  float offsetX = 44, offsetY = -44;
  // Copied from the latest road, also when the labels are missing.
  int tolTai = 0, tolXiu = 0;
  void ShowDialog(std::shared_ptr<DialogSoiCau> shown, bool isSound) override;

 protected:
  void BindFields() override;
  void Start() override;
  void OnDisable() override;

 private:
  // Lets Start see that the close listener is already in place.
  Engine::ListenerToken closeToken_;
};

// --- rules ------------------------------------------------------------------------------

class DialogGuideTaiXiu final : public Service::AbstractDialogData {
 public:
  DialogGuideTaiXiu() : AbstractDialogData("LUẬT CHƠI", "") {}
  void ShowDialog() override;
};

class DialogGuideTaiXiuView final : public Service::BaseDialog<DialogGuideTaiXiu, DialogGuideTaiXiuView> {
 public:
  explicit DialogGuideTaiXiuView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogGuideTaiXiuView", 3, true}; }
  Engine::Ref<Engine::Button> btnClose;
  // The data carries nothing beyond its title, so there is nothing to fill in. Unlike the other
  // two views, this one does not call the base version.
  void ShowDialog(std::shared_ptr<DialogGuideTaiXiu>, bool) override {}
  void OnClickClose();

 protected:
  void BindFields() override;
  void Start() override;
  void OnDisable() override;

 private:
  Engine::ListenerToken closeToken_;
};

}  // namespace Orvane::TaiXiu
