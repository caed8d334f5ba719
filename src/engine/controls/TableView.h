#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Orvane::Engine {

class TableView;
class ScrollRect;

// A row's view, reused for other rows with the same identifier.
class TableViewCell : public Component {
 public:
  explicit TableViewCell(Node* node, std::string reuseIdentifier = "Cell")
      : Component(node), reuseIdentifier(std::move(reuseIdentifier)) {}
  std::string reuseIdentifier;
  int Row() const { return row_; }

 private:
  friend class TableView;
  int row_ = -1;
};

class ITableViewDataSource {
 public:
  virtual ~ITableViewDataSource() = default;
  virtual int GetNumberOfRowsForTableView(TableView* tableView) = 0;
  virtual float GetHeightForRowInTableView(TableView* tableView, int row) = 0;
  // A cell for the row: GetReusableCell first, a new one when it has none.
  virtual TableViewCell* GetCellForRowInTableView(TableView* tableView, int row) = 0;
};

// A virtualised vertical list: only the rows in view have cells; a row that
// scrolls out gives its cell back to the pool of its identifier, from which
// the data source takes cells for rows that scroll in. The node needs a
// ScrollRect (added when missing) whose content holds the cells.
class TableView : public Component {
 public:
  explicit TableView(Node* node) : Component(node) {}

  // `lifetime`: the object whose destruction ends the data source (usually
  // the data source itself when it is a component).
  void SetDataSource(ITableViewDataSource* source, const Object* lifetime = nullptr);
  ITableViewDataSource* DataSource() const;
  // Asks the data source again for rows, heights and the visible cells;
  // cells are kept and handed out again, not rebuilt.
  void ReloadData();
  TableViewCell* GetReusableCell(const std::string& reuseIdentifier);

  // Distance scrolled from the top (0 = first row at the top).
  float ScrollY() const;
  void SetScrollY(float y);
  float ContentHeight() const { return contentHeight_; }
  int RowCount() const { return static_cast<int>(rowTops_.size()); }
  // The cell showing a row, or null when the row is not in view.
  TableViewCell* CellForRow(int row) const;
  int VisibleCellCount() const;
  int PooledCellCount() const;
  std::pair<int, int> VisibleRange() const { return {firstVisible_, lastVisible_}; }

  ScrollRect* Scroll() const;

 protected:
  void Awake() override;
  void LateUpdate() override { RefreshVisible(); }

 private:
  void RefreshVisible();
  void Recycle(TableViewCell* cell);
  bool SourceAlive() const;

  ITableViewDataSource* source_ = nullptr;
  ObjectId sourceLifetime_;
  bool hasLifetime_ = false;
  std::vector<float> rowTops_;
  std::vector<float> rowHeights_;
  float contentHeight_ = 0;
  std::map<int, Ref<TableViewCell>> visible_;
  std::map<std::string, std::vector<Ref<TableViewCell>>> pool_;
  int firstVisible_ = 0, lastVisible_ = -1;
  float lastScroll_ = -1;
  float lastViewHeight_ = -1;
};

}  // namespace Orvane::Engine
