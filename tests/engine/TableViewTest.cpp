/*
 * Checks that a table of 1,000 rows keeps cells just for the rows in view and recycles them as it
 * scrolls. The table asks its data source for the row count, the heights and the cells, and the
 * source first asks the table for a used cell before it makes one. The source's count of cells
 * made is what shows whether recycling works. The fixture joins both in a view that fits exactly 8
 * rows (400 / 50).
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/controls/ScrollRect.h"
#include "engine/controls/TableView.h"
#include "engine/controls/Text.h"

namespace Orvane::Engine {
namespace {

// 1,000 rows of 50 units in a 400-unit view.
class Rows : public ITableViewDataSource {
 public:
  explicit Rows(Engine& e) : engine(e) {}
  int GetNumberOfRowsForTableView(TableView*) override { return rows; }
  float GetHeightForRowInTableView(TableView*, int) override { return 50; }
  // The name asked for here must match the one given to the TableViewCell below, as that is how a
  // used cell is found again. Null means that none is free, and only then is a new one made and
  // counted.
  TableViewCell* GetCellForRowInTableView(TableView* table, int row) override {
    TableViewCell* cell = table->GetReusableCell("Row");
    if (cell == nullptr) {
      Node* n = engine.CreateNode("row");
      n->AddComponent<Text>();
      cell = n->AddComponent<TableViewCell>("Row");
      ++created;
    }
    // Set for reused cells as well, which still carry the text of the row they showed before.
    cell->GetComponent<Text>()->SetText("row " + std::to_string(row));
    return cell;
  }
  Engine& engine;
  int rows = 1000;
  int created = 0;
};

struct TableViewTest : ::testing::Test {
  Engine engine;
  Rows rows{engine};
  Node* node = engine.CreateNode("table");
  TableView* table = nullptr;
  TableViewTest() {
    node->SetSize({300, 400});
    table = node->AddComponent<TableView>();
    table->SetDataSource(&rows);
  }
};

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsWhileScrolling) {
  EXPECT_FLOAT_EQ(table->ContentHeight(), 50000);
  EXPECT_EQ(table->VisibleCellCount(), 8);
  EXPECT_EQ(table->VisibleRange(), (std::pair<int, int>{0, 7}));
  std::set<Node*> nodes;
  // Steps of 37 do not line up with rows of 50, so partly visible rows are covered: at y = 37 the
  // view spans rows 0 to 8, nine cells instead of eight.
  for (int y = 0; y <= 49600; y += 37) {
    table->SetScrollY(static_cast<float>(y));
    int first = y / 50;
    // The - 1 leaves out a row that starts exactly at the view's lower edge: at y = 0 the last row
    // is 399 / 50 = 7, not 8.
    int last = std::min(999, (y + 400 - 1) / 50);
    ASSERT_EQ(table->VisibleRange(), (std::pair<int, int>{first, last})) << y;
    ASSERT_EQ(table->VisibleCellCount(), last - first + 1);
    for (int r = first; r <= last; ++r) {
      TableViewCell* c = table->CellForRow(r);
      ASSERT_NE(c, nullptr);
      ASSERT_EQ(c->GetComponent<Text>()->GetText(), "row " + std::to_string(r));
      // Rows hang from the top: row r's top is r * 50 below the content's top.
      ASSERT_FLOAT_EQ(c->GetNode().AnchoredPosition().y, -50.0f * r);
      nodes.insert(&c->GetNode());
    }
  }
  // Cells are reused: never more than one view's worth plus one.
  EXPECT_LE(rows.created, 9);
  EXPECT_EQ(static_cast<int>(nodes.size()), rows.created);
  table->SetScrollY(1e9f);
  EXPECT_EQ(table->VisibleRange().second, 999);
  EXPECT_FLOAT_EQ(table->ScrollY(), 49600);
}

TEST_F(TableViewTest, ScrollingByDragMovesTheRows) {
  // Without inertia the list rests exactly where the drag leaves it, so the offset can be compared
  // with 120.
  table->Scroll()->inertia = false;
  engine.GetInput().InjectDrag({640, 300}, {640, 420}, 6);  // drag up by 120
  engine.Frame(0.016);
  // The content follows every move after the drag began (the threshold's
  // first 20 units are part of the first move).
  EXPECT_FLOAT_EQ(table->ScrollY(), 120);
  EXPECT_EQ(table->VisibleRange().first, 2);
  // With inertia the list glides on after the release, slowing to a stop.
  table->Scroll()->inertia = true;
  engine.GetInput().InjectDrag({640, 300}, {640, 420}, 6);
  engine.Frame(0.016);
  float released = table->ScrollY();
  for (int i = 0; i < 300; ++i) engine.Frame(0.016);
  EXPECT_GT(table->ScrollY(), released);
  EXPECT_FLOAT_EQ(table->Scroll()->Velocity().y, 0);
}

TEST_F(TableViewTest, ReloadKeepsCellsAndFollowsNewData) {
  table->SetScrollY(500);
  int before = rows.created;
  // Twelve rows are 600 units high, so the largest offset is 600 - 400 = 200 and rows 4 to 11 fill
  // the view. That is eight cells again, which is why none has to be made.
  rows.rows = 12;
  table->ReloadData();
  EXPECT_EQ(rows.created, before) << "reload hands the same cells out again";
  EXPECT_EQ(table->RowCount(), 12);
  EXPECT_FLOAT_EQ(table->ScrollY(), 200) << "clamped to the shorter content";
  EXPECT_EQ(table->VisibleCellCount(), 8);
  rows.rows = 0;
  table->ReloadData();
  EXPECT_EQ(table->VisibleCellCount(), 0);
  EXPECT_EQ(table->PooledCellCount(), rows.created);
}

TEST_F(TableViewTest, ADestroyedDataSourceIsDropped) {
  Node* owner = engine.CreateNode("owner");
  auto* text = owner->AddComponent<Text>();
  // The second argument ties the source to that component's life: rows itself is still alive when
  // the table lets go of it.
  table->SetDataSource(&rows, text);
  owner->DestroyImmediate();
  table->ReloadData();
  EXPECT_EQ(table->DataSource(), nullptr);
  EXPECT_EQ(table->VisibleCellCount(), 0);
}

}  // namespace
}  // namespace Orvane::Engine
