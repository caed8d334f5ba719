#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/controls/TableView.h"
#include "foundation/debug/LogViewer.h"

namespace Orvane::Engine {
class InputField;
class Text;
class Toggle;
}  // namespace Orvane::Engine

namespace Orvane::Debug {

// What the console draws: a full-screen window titled "DEBUG VIEWER LOG"
// over everything else, with the list of lines, the type filters, the
// control buttons, the command row and the scroll buttons. Controls are
// named after their captions ("Clear", "Close", "Log", "Block UI" ...).
// Built on first show as a root of its own that survives scene loads; the
// console destroys it with itself.
class LogViewerWindow final : public Engine::Component, public Engine::ITableViewDataSource {
 public:
  static constexpr int kSortingOrder = 32000;
  static constexpr const char* kLineCell = "Line";

  LogViewerWindow(Engine::Node* node, LogViewer* viewer) : Component(node), viewer_(viewer) {}

  static Engine::Ref<LogViewerWindow> Build(LogViewer& viewer);

  void ApplyFontSize();
  void ApplyScroll();
  void ClearCommandField();
  Engine::TableView* Table() const { return table_.Get(); }

  int GetNumberOfRowsForTableView(Engine::TableView* tableView) override;
  float GetHeightForRowInTableView(Engine::TableView* tableView, int row) override;
  Engine::TableViewCell* GetCellForRowInTableView(Engine::TableView* tableView, int row) override;

 protected:
  void Update() override;

 private:
  void BuildControls();
  void Refresh();
  void UpdateCaptions();
  float StackHeight(const LogViewer::ConsoleMessage& line) const;

  Engine::Ref<LogViewer> viewer_;
  Engine::Ref<Engine::TableView> table_;
  Engine::Ref<Engine::InputField> field_;
  Engine::Ref<Engine::Text> pauseCaption_, advanceCaption_, scrollCaption_, commandCaption_;
  Engine::Ref<Engine::Node> advanceRow_, scrollButtons_;
  std::vector<std::size_t> visible_;
  std::vector<LogViewer::ConsoleMessage> lines_;
  std::uint64_t shownVersion_ = 0;
};

}  // namespace Orvane::Debug
