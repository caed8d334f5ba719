/*
 * Binds and fills the views of the history, trend and rules dialogs. BindFields looks children up
 * by name only for references still unset, so preset ones win. The history hands its rounds to a
 * data source that the table view asks for rows, while the trend turns its sums into bead
 * positions with BeadRoad::Of and then creates one node per bead. The trend and rules views show a
 * banner in Start and hide it both on the close button and in OnDisable.
 */
#include "games/dice/views/TaiXiuDialogs.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "table/logic/TableServices.h"

namespace Orvane::TaiXiu {

namespace {

// A missing node or a node without the component gives an empty reference, which the users of
// these fields test for.
Engine::Ref<Engine::Button> ButtonNamed(Engine::Node& root, const char* name) {
  Engine::Node* node = root.FindDeep(name);
  return node != nullptr ? Engine::Ref<Engine::Button>(node->GetComponent<Engine::Button>()) : Engine::Ref<Engine::Button>();
}
Engine::Ref<Engine::Text> TextNamed(Engine::Node& root, const char* name) {
  Engine::Node* node = root.FindDeep(name);
  return node != nullptr ? Engine::Ref<Engine::Text>(node->GetComponent<Engine::Text>()) : Engine::Ref<Engine::Text>();
}

}  // namespace

// --- history ----------------------------------------------------------------------------

void DialogHistoryTaiXiu::ShowDialog() { OpenView<DialogHistoryTaiXiuView>(*this, true); }

void HistoryTXRow::Awake() {
  Engine::Node& root = GetNode();
  for (auto [field, name] : {std::pair{&turn, "turn"}, std::pair{&time, "time"}, std::pair{&bet, "bet"},
                             std::pair{&result, "result"}, std::pair{&excessGold, "excessGold"}, std::pair{&win, "win"}}) {
    if (!*field) *field = TextNamed(root, name);
  }
}

// The background is set on every call because a recycled row may last have been used for the other
// stripe. The row number itself is not used.
void HistoryTXRow::SetData(const Models::HistoryInfo& info, int, const Engine::Sprite* background) {
  if (turn) turn->SetText(std::to_string(info.turn));
  for (auto [field, text] : {std::pair{&time, &info.time}, std::pair{&bet, &info.bet}, std::pair{&result, &info.result},
                             std::pair{&excessGold, &info.excessGold}, std::pair{&win, &info.win}}) {
    if (*field) (*field)->SetText(*text);
  }
  if (auto* image = GetNode().GetComponent<Engine::Image>()) image->SetSprite(background);
}

void HistoryTXDataSource::Awake() {
  if (!tableView) tableView = GetNode().GetComponent<Engine::TableView>();
  auto& atlases = GetNode().GetEngine().Atlases();
  spLine[0] = atlases.GetSprite("ui", "panel");
  spLine[1] = atlases.GetSprite("ui", "panel_dark");
}

void HistoryTXDataSource::OnDestroy() {
  // Detaches only while this object is still the table's source, so a source set later by someone
  // else stays.
  if (tableView && tableView->DataSource() == this) tableView->SetDataSource(nullptr);
}

void HistoryTXDataSource::SetData(std::shared_ptr<DialogHistoryTaiXiu> shown) {
  // Stored before the reload, because the row count and the cells are read from it.
  data = std::move(shown);
  if (!tableView) return;
  tableView->SetDataSource(this, this);
  tableView->ReloadData();
}

int HistoryTXDataSource::GetNumberOfRowsForTableView(Engine::TableView*) {
  return data ? static_cast<int>(data->historys.size()) : 0;
}

float HistoryTXDataSource::GetHeightForRowInTableView(Engine::TableView*, int) { return kRowHeight; }

Engine::TableViewCell* HistoryTXDataSource::GetCellForRowInTableView(Engine::TableView* table, int row) {
  // With no data the row count is 0, so this check also guards the dereference of data below.
  if (row < 0 || row >= GetNumberOfRowsForTableView(table)) return nullptr;
  const Models::HistoryInfo& info = data->historys[static_cast<std::size_t>(row)];
  // Row 0 gets spLine[1], row 1 gets spLine[0], and so on in turn.
  const Engine::Sprite* background = spLine[row % 2 == 0 ? 1 : 0];
  // The cast also yields null when the table has no cell to spare, and then a new row is made.
  if (auto* reused = dynamic_cast<HistoryTXRow*>(table->GetReusableCell(HistoryTXRow::kReuseIdentifier))) {
    reused->GetNode().SetActive(true);
    reused->SetData(info, row, background);
    return reused;
  }
  Engine::Node* made = GetNode().GetEngine().Templates().Instantiate("Prefabs/TaiXiu/HistoryTXRow", &table->GetNode());
  if (made == nullptr) return nullptr;
  made->SetLocalScale({1, 1, 1});
  made->SetActive(true);
  auto* cell = made->GetOrAddComponent<HistoryTXRow>();
  ++rowsMade;
  cell->SetData(info, row, background);
  return cell;
}

void DialogHistoryTaiXiuView::BindFields() {
  BaseDialog::BindFields();
  if (!btnClose) btnClose = ButtonNamed(GetNode(), "btnClose");
  if (!tableView) {
    // The component is added when the node lacks it, so the layout only has to supply a node of
    // that name.
    if (Engine::Node* node = GetNode().FindDeep("tableView")) tableView = node->GetOrAddComponent<HistoryTXDataSource>();
  }
  if (btnClose) {
    Engine::Ref<DialogHistoryTaiXiuView> self(this);
    btnClose->onClick.Add(this, [self] {
      if (self) self->OnClickClose();
    });
  }
}

void DialogHistoryTaiXiuView::ShowDialog(std::shared_ptr<DialogHistoryTaiXiu> shown, bool isSound) {
  // The base gets a copy of the pointer first; the move on the next line leaves this one empty.
  BaseDialog::ShowDialog(shown, isSound);
  if (tableView) tableView->SetData(std::move(shown));
}

void DialogHistoryTaiXiuView::OnClickClose() { GetNode().Destroy(); }

// --- trend --------------------------------------------------------------------------------

void DialogSoiCau::ShowDialog() { OpenView<DialogSoiCauView>(*this, true); }

// The first pass cuts the sums into runs of one side and counts columns in c; the second gives the
// runs from f on their final places. For 11, 12, 9 the beads land at column 0 row 0, column 0 row
// 1 and column 1 row 0.
BeadRoad BeadRoad::Of(const std::vector<std::int32_t>& sums) {
  BeadRoad road;
  std::vector<std::vector<Bead>> runs;
  int c = -1, p = 0;
  for (std::size_t i = 0; i < sums.size(); ++i) {
    // A sum of 11 or more is tai, 10 or less is xiu.
    const bool tai = sums[i] > 10;
    if (runs.empty() || runs.back().back().tai != tai) {
      runs.emplace_back();
      p = 0;
      ++c;
    } else {
      ++p;
    }
    // From the seventh bead on, each one takes a column of its own. A run of 8 has p from 0 to 7,
    // so 6 and 7 each add one and the run spans three columns.
    if (p > 5) ++c;
    (tai ? road.tolTai : road.tolXiu) += 1;
    // The row still holds the unbounded position in the run; the second pass limits it to 5.
    runs.back().push_back({i, tai, 0, p});
  }
  // Needed before the clamp below, whose upper bound would be -1 without runs.
  if (runs.empty()) return road;
  // Long runs can put the first run past the last one: the last run is then
  // the first shown, so the newest columns always show.
  const int f = std::clamp(c - 15, 0, static_cast<int>(runs.size()) - 1);
  // Columns are numbered afresh from the first shown run. Twenty runs of one bead give c = 19 and
  // f = 4, so runs 4 to 19 land in columns 0 to 15.
  int k = 0;
  for (std::size_t r = static_cast<std::size_t>(f); r < runs.size(); ++r) {
    for (Bead bead : runs[r]) {
      const int position = bead.row;
      if (position > 5) ++k;
      bead.column = k;
      bead.row = std::min(position, 5);
      road.shown.push_back(bead);
    }
    ++k;
  }
  return road;
}

void DialogSoiCauView::BindFields() {
  BaseDialog::BindFields();
  if (!btnClose) btnClose = ButtonNamed(GetNode(), "btnClose");
  if (!totalTai) totalTai = TextNamed(GetNode(), "totalTai");
  if (!totalXiu) totalXiu = TextNamed(GetNode(), "totalXiu");
  if (!parentTX) parentTX = GetNode().FindDeep("parentTX");
}

// Null data leaves the earlier beads and totals standing. The clearing loop ends only because
// DestroyImmediate lowers the child count at once.
void DialogSoiCauView::ShowDialog(std::shared_ptr<DialogSoiCau> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  if (!shown) return;
  // Rebuilt from every answer: the beads of an earlier road go first.
  if (parentTX) {
    while (parentTX->ChildCount() > 0) parentTX->Child(0)->DestroyImmediate();
  }
  const BeadRoad road = BeadRoad::Of(shown->_data);
  tolTai = road.tolTai;
  tolXiu = road.tolXiu;
  if (parentTX) {
    for (const BeadRoad::Bead& bead : road.shown) {
      Engine::Node* made = GetNode().GetEngine().Templates().Instantiate(bead.tai ? kBeadTai : kBeadXiu, parentTX.Get());
      // A bead that could not be made leaves a gap; the others keep their places and the totals do
      // not change.
      if (made == nullptr) continue;
      made->SetName("bead" + std::to_string(bead.index));
      made->SetLocalScale({1, 1, 1});
      // With the default start and offsets, column 2 row 1 lands at x = -330 + 88 = -242 and y =
      // 130 - 44 = 86.
      made->SetAnchoredPosition({pointStart.x + static_cast<float>(bead.column) * offsetX,
                                 pointStart.y + static_cast<float>(bead.row) * offsetY});
      if (auto* text = made->GetComponentInChildren<Engine::Text>(true)) text->SetText(std::to_string(shown->_data[bead.index]));
      made->SetActive(true);
    }
  }
  // The totals cover all sums, including those of runs left out of the picture.
  if (totalTai) totalTai->SetText("TÀI: " + std::to_string(tolTai));
  if (totalXiu) totalXiu->SetText("XỈU: " + std::to_string(tolXiu));
}

void DialogSoiCauView::Start() {
  // The token check keeps a second pass from adding another listener, which would run the close
  // steps twice on one click.
  if (btnClose && !closeToken_.IsActive()) {
    Engine::Ref<DialogSoiCauView> self(this);
    closeToken_ = btnClose->onClick.Add(this, [self] {
      if (!self) return;
      self->GetNode().Destroy();
      Table::TableServices::Current().HideBanner1();
    });
  }
  Table::TableServices::Current().ShowBanner1();
}

// Covers closings that bypass the button. The node is destroyed as well, so a disabled view is not
// kept for reuse.
void DialogSoiCauView::OnDisable() {
  BaseDialog::OnDisable();
  Table::TableServices::Current().HideBanner1();
  GetNode().Destroy();
}

// --- rules ----------------------------------------------------------------------------------

void DialogGuideTaiXiu::ShowDialog() { OpenView<DialogGuideTaiXiuView>(*this, true); }

void DialogGuideTaiXiuView::BindFields() {
  BaseDialog::BindFields();
  if (!btnClose) btnClose = ButtonNamed(GetNode(), "btnClose");
  // Guards against a second listener when the fields are bound more than once.
  if (btnClose && !closeToken_.IsActive()) {
    Engine::Ref<DialogGuideTaiXiuView> self(this);
    closeToken_ = btnClose->onClick.Add(this, [self] {
      if (self) self->OnClickClose();
    });
  }
}

void DialogGuideTaiXiuView::Start() { Table::TableServices::Current().ShowBanner1(); }

void DialogGuideTaiXiuView::OnClickClose() {
  Table::TableServices::Current().HideBanner1();
  GetNode().Destroy();
}

// Repeats the steps of OnClickClose, so the banner also goes when the view is disabled by other
// means.
void DialogGuideTaiXiuView::OnDisable() {
  BaseDialog::OnDisable();
  Table::TableServices::Current().HideBanner1();
  GetNode().Destroy();
}

}  // namespace Orvane::TaiXiu
