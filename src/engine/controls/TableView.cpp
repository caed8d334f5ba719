/*
 * Shows a long list while keeping cells only for the rows in view. ReloadData asks the source for
 * the row count and heights and stores the running tops; RefreshVisible turns the scroll offset
 * into a range of rows, recycles the cells outside it and asks the source for the missing ones.
 * Recycled cells wait, inactive, in pool_ until GetReusableCell hands them out again.
 * RefreshVisible does nothing until there is a scroll area with content, which Awake sets up.
 */
#include "engine/controls/TableView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/SafeCall.h"
#include "engine/controls/ScrollRect.h"

namespace Orvane::Engine {

void TableView::Awake() {
  ScrollRect* scroll = GetNode().GetOrAddComponent<ScrollRect>();
  scroll->vertical = true;
  scroll->horizontal = false;
  if (!scroll->content) {
    Node* content = GetNode().AddChild("Content");
    scroll->content = content;
  }
  // Rows hang from the top of the content, which hangs from the top of the view.
  Node* content = scroll->content.Get();
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, contentHeight_});
  content->SetAnchoredPosition({0, 0});
  scroll->onValueChanged.Add(this, [this](Vector2) { RefreshVisible(); });
}

ScrollRect* TableView::Scroll() const { return GetNode().GetComponent<ScrollRect>(); }

bool TableView::SourceAlive() const {
  if (source_ == nullptr) return false;
  // A source given without a lifetime object counts as alive for as long as it is set, so its
  // owner must unset it before destroying it.
  return !hasLifetime_ || Object::IsUsable(sourceLifetime_);
}

void TableView::SetDataSource(ITableViewDataSource* source, const Object* lifetime) {
  source_ = source;
  hasLifetime_ = lifetime != nullptr;
  sourceLifetime_ = lifetime != nullptr ? lifetime->Id() : ObjectId{};
  ReloadData();
}

ITableViewDataSource* TableView::DataSource() const { return SourceAlive() ? source_ : nullptr; }

void TableView::Recycle(TableViewCell* cell) {
  cell->row_ = -1;
  cell->GetNode().SetActive(false);
  // Filed under the identifier the cell has at this moment, which is the one GetReusableCell has
  // to be asked for.
  pool_[cell->reuseIdentifier].emplace_back(cell);
}

TableViewCell* TableView::GetReusableCell(const std::string& reuseIdentifier) {
  auto it = pool_.find(reuseIdentifier);
  if (it == pool_.end()) return nullptr;
  auto& cells = it->second;
  while (!cells.empty()) {
    Ref<TableViewCell> ref = cells.back();
    // Taken out before it is checked, so references to cells destroyed while pooled are discarded
    // on the way to a usable one.
    cells.pop_back();
    if (TableViewCell* c = ref.Get(); c != nullptr && !c->IsDestroying()) return c;
  }
  return nullptr;
}

void TableView::ReloadData() {
  // The cells go back to the pool before the source is asked for anything, so the refresh at the
  // end can reuse them for the new rows.
  for (auto& [row, ref] : visible_)
    if (TableViewCell* c = ref.Get()) Recycle(c);
  visible_.clear();
  rowTops_.clear();
  rowHeights_.clear();
  contentHeight_ = 0;
  if (SourceAlive()) {
    int rows = 0;
    SafeCall("table row count", [&] { rows = source_->GetNumberOfRowsForTableView(this); });
    for (int r = 0; r < std::max(rows, 0); ++r) {
      float h = 0;
      SafeCall("table row height", [&] { h = source_->GetHeightForRowInTableView(this, r); });
      // The negated test turns NaN into 0 as well as negative heights. The tops therefore never
      // decrease, which the binary search in RefreshVisible relies on.
      if (!(h > 0)) h = 0;
      // Heights of 40, 60 and 50 give tops of 0, 40 and 100 and a content height of 150.
      rowTops_.push_back(contentHeight_);
      rowHeights_.push_back(h);
      contentHeight_ += h;
    }
  }
  if (ScrollRect* scroll = Scroll()) {
    if (Node* content = scroll->content.Get()) {
      content->SetSizeDelta({0, contentHeight_});
      // Keep the scroll position when it still fits.
      float maxScroll = std::max(0.0f, contentHeight_ - GetNode().Size().y);
      content->SetAnchoredPosition({0, std::clamp(content->AnchoredPosition().y, 0.0f, maxScroll)});
    }
  }
  // The offset was just clamped to 0 or more, so -1 can't equal it and RefreshVisible won't return
  // early with the old rows.
  lastScroll_ = -1;
  RefreshVisible();
}

float TableView::ScrollY() const {
  ScrollRect* scroll = Scroll();
  Node* content = scroll != nullptr ? scroll->content.Get() : nullptr;
  return content != nullptr ? content->AnchoredPosition().y : 0;
}

void TableView::SetScrollY(float y) {
  ScrollRect* scroll = Scroll();
  Node* content = scroll != nullptr ? scroll->content.Get() : nullptr;
  if (content == nullptr) return;
  float maxScroll = std::max(0.0f, contentHeight_ - GetNode().Size().y);
  content->SetAnchoredPosition({0, std::clamp(y, 0.0f, maxScroll)});
  // Moving the content directly bypasses ScrollRect::ScrollBy and its event, so the rows are
  // refreshed here.
  RefreshVisible();
}

TableViewCell* TableView::CellForRow(int row) const {
  auto it = visible_.find(row);
  return it == visible_.end() ? nullptr : it->second.Get();
}

int TableView::VisibleCellCount() const {
  int n = 0;
  for (auto& [row, ref] : visible_)
    if (ref) ++n;
  return n;
}

int TableView::PooledCellCount() const {
  int n = 0;
  for (auto& [id, cells] : pool_)
    for (auto& ref : cells)
      if (ref) ++n;
  return n;
}

void TableView::RefreshVisible() {
  ScrollRect* scroll = Scroll();
  Node* content = scroll != nullptr ? scroll->content.Get() : nullptr;
  if (content == nullptr) return;
  float scrollY = content->AnchoredPosition().y;
  float viewHeight = GetNode().Size().y;
  // Row changes alone don't get past this test, which is why ReloadData resets lastScroll_.
  if (scrollY == lastScroll_ && viewHeight == lastViewHeight_) return;
  lastScroll_ = scrollY;
  lastViewHeight_ = viewHeight;

  int first = 0, last = -1;
  if (!rowTops_.empty() && viewHeight > 0) {
    // The first row whose bottom is below the top of the view.
    auto it = std::upper_bound(rowTops_.begin(), rowTops_.end(), scrollY);
    // With tops 0, 40 and 100, an offset of 50 and a view 60 high, the search finds row 2 and one
    // step back gives row 1, which spans 40 to 100. The last row is then 2, as its top of 100 is
    // above the view's end at 110.
    first = std::max(0, static_cast<int>(it - rowTops_.begin()) - 1);
    while (first < RowCount() && rowTops_[static_cast<std::size_t>(first)] + rowHeights_[static_cast<std::size_t>(first)] <= scrollY) ++first;
    // Starting one below first leaves the range empty when no row reaches into the view.
    last = first - 1;
    while (last + 1 < RowCount() && rowTops_[static_cast<std::size_t>(last + 1)] < scrollY + viewHeight) ++last;
  }
  // Rows that left the view give their cells back first, so that rows that
  // enter can reuse them.
  for (auto it = visible_.begin(); it != visible_.end();) {
    TableViewCell* c = it->second.Get();
    if (c == nullptr || it->first < first || it->first > last) {
      if (c != nullptr) Recycle(c);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  firstVisible_ = first;
  lastVisible_ = last;
  // Checked only after the recycling, so rows that left the view are put away even when the source
  // is gone.
  if (!SourceAlive()) return;
  for (int row = first; row <= last; ++row) {
    if (visible_.count(row) != 0) continue;
    TableViewCell* cell = nullptr;
    SafeCall("table cell", [&] { cell = source_->GetCellForRowInTableView(this, row); });
    if (cell == nullptr) {
      LogWarning("the table's data source gave no cell for row {}", row);
      // The row stays out of visible_, so the next refresh that gets past the early return asks
      // for it again.
      continue;
    }
    Node& n = cell->GetNode();
    if (n.Parent() != content) n.SetParent(content, false);
    n.SetAnchors({0, 1}, {1, 1});
    n.SetPivot({0.5f, 1});
    n.SetSizeDelta({0, rowHeights_[static_cast<std::size_t>(row)]});
    // Negative because y grows upwards from the content's top edge: a row whose top is 100 sits at
    // -100.
    n.SetAnchoredPosition({0, -rowTops_[static_cast<std::size_t>(row)]});
    cell->row_ = row;
    // Activated last, so a cell taken from the pool already has its parent, place and row number
    // when it is enabled.
    n.SetActive(true);
    visible_[row] = cell;
  }
}

}  // namespace Orvane::Engine
