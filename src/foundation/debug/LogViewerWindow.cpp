/*
 * Builds the console's full-screen window in code and keeps it in step with its LogViewer. The
 * controls write straight into the viewer's flags and command text, and raise its version where
 * the listed lines may change. Update compares that version with the one last shown and, when they
 * differ, Refresh copies the lines and the filtered positions here and reloads the table. The
 * table then calls back for row counts, heights and cells, which are answered from those copies,
 * so threads that go on logging can't disturb a layout in progress.
 */
#include "foundation/debug/LogViewerWindow.h"

#include <algorithm>
#include <functional>

#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/ScrollRect.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/util/CompositeFormat.h"

namespace Orvane::Debug {
namespace {

using Engine::Color;
using Engine::Node;
using Engine::Text;

constexpr Color kWindow{0.05f, 0.07f, 0.11f, 0.94f};
constexpr Color kControl{0.22f, 0.27f, 0.35f, 1};
constexpr Color kRed{1, 0.35f, 0.35f, 1};
constexpr Color kYellow{1, 0.92f, 0.3f, 1};

// A node placed from the window's top-left corner.
Node* Place(Node& parent, const std::string& name, float x, float y, float w, float h) {
  Node* node = parent.AddChild(name);
  node->SetAnchors({0, 1}, {0, 1});
  node->SetPivot({0, 1});
  // Callers count y downwards from the parent's top edge, while anchored positions grow upwards,
  // hence the sign: a y of 36 becomes -36.
  node->SetAnchoredPosition({x, -y});
  node->SetSizeDelta({w, h});
  return node;
}

Text* AddLabel(Node& node, const std::string& text, int fontSize, Color color = Color::White()) {
  auto* label = node.AddComponent<Text>(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(Engine::TextAnchor::MiddleLeft);
  // Labels lie on top of buttons and toggles, so they must leave presses to the control beneath.
  label->SetRaycastTarget(false);
  return label;
}

// Returns the caption's text rather than the button, so that callers can keep it and change the
// wording later.
Text* AddButton(Node& parent, const std::string& name, const std::string& caption, float x, float y, float w, float h,
                int fontSize, const Engine::Object* owner, std::function<void()> onClick) {
  Node* node = Place(parent, name, x, y, w, h);
  node->AddComponent<Engine::Image>()->SetColor(kControl);
  node->AddComponent<Engine::Button>()->onClick.Add(owner, std::move(onClick));
  Node* captionNode = node->AddChild("Text");
  captionNode->StretchToParent();
  Text* text = AddLabel(*captionNode, caption, fontSize);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  return text;
}

void AddToggle(Node& parent, const std::string& name, float x, float y, float w, float h, int fontSize, bool on,
               const Engine::Object* owner, std::function<void(bool)> onChange) {
  Node* node = Place(parent, name, x, y, w, h);
  node->AddComponent<Engine::Image>()->SetColor(Color::Clear());
  auto* toggle = node->AddComponent<Engine::Toggle>();
  // Centred in the row's height: for a height of 30 the 20-high box starts at 5.
  Node* box = Place(*node, "Box", 0, h / 2 - 10, 20, 20);
  box->AddComponent<Engine::Image>()->SetColor(kControl);
  Node* check = box->AddChild("Check");
  check->StretchToParent();
  check->SetSizeDelta({-6, -6});
  check->AddComponent<Engine::Image>()->SetColor(Color::White());
  toggle->graphic = check;
  // The starting state is set before onValueChanged has its listener, so building the window never
  // runs onChange. That is why the check mark has to be switched by hand on the next line.
  toggle->SetIsOn(on, false);
  check->SetActive(on);
  Node* label = Place(*node, "Label", 26, 0, w - 26, h);
  AddLabel(*label, name, fontSize);
  // The check mark is held by a reference that is tested before use, as the listener keeps no
  // claim on the node.
  toggle->onValueChanged.Add(owner, [check = Engine::Ref<Node>(check), fn = std::move(onChange)](bool value) {
    if (Node* c = check.Get()) c->SetActive(value);
    fn(value);
  });
}

}  // namespace

// Creates the window on a root node of its own, kept across scene loads; the viewer destroys it in
// its OnDestroy. BuildControls comes after AddComponent because it needs both the node and the
// viewer handed to the component.
Engine::Ref<LogViewerWindow> LogViewerWindow::Build(LogViewer& viewer) {
  Engine::Engine& engine = viewer.GetEngine();
  Node* root = engine.CreateNode("LogViewerWindow");
  root->DontDestroyOnLoad();
  root->StretchToParent();
  root->AddComponent<Engine::Canvas>()->sortingOrder = kSortingOrder;
  auto* window = root->AddComponent<LogViewerWindow>(&viewer);
  window->BuildControls();
  return window;
}

void LogViewerWindow::BuildControls() {
  LogViewer& viewer = *viewer_;
  Node& root = GetNode();
  // Positions are worked out once, from the screen size at building time; the window is then
  // reused for later shows without a new layout.
  const Engine::Vector2 screen = GetEngine().ScreenSize();
  const float w = screen.x, h = screen.y;
  const int font = viewer.FontSize();

  auto* back = root.AddComponent<Engine::Image>(viewer.background);
  // White leaves a background sprite in its own colours; without a sprite the plain window colour
  // fills the screen.
  back->SetColor(viewer.background != nullptr ? Color::White() : kWindow);

  AddLabel(*Place(root, "Title", 10, 4, w - 20, 28), "DEBUG VIEWER LOG", font + 3, kYellow)
      ->SetAlignment(Engine::TextAnchor::MiddleCenter);

  const float listTop = 36;
  // On a screen 1080 high the list gets 870, so the filter row starts at 912, the control row at
  // 952 and the advanced row at 996, ending at 1036.
  const float listHeight = std::min(h - 60, h - 40 - 170);
  Node* list = Place(root, "Lines", 10, listTop, w - 20, listHeight);
  list->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.35f});
  list->AddComponent<Engine::RectMask>();
  auto* table = list->AddComponent<Engine::TableView>();
  // Makes this window answer the table's questions about rows; the answers come from visible_ and
  // lines_, which Refresh fills.
  table->SetDataSource(this, this);
  table_ = table;

  const float filterY = listTop + listHeight + 6;
  AddLabel(*Place(root, "FilterBox", 10, filterY, 220, 30), "Filter Console Logger", font);
  struct Filter {
    const char* name;
    bool* flag;
  };
  // The flags are pointers into the viewer, so the listener below must check that the viewer still
  // exists before it writes through one.
  const Filter filters[] = {{"Log", &viewer.isEnableLog},         {"Warning", &viewer.isEnableWarning},
                            {"Error", &viewer.isEnableError},     {"Exception", &viewer.isEnableException},
                            {"Collapse", &viewer.isCollapse}};
  float x = 240;
  for (const Filter& f : filters) {
    AddToggle(root, f.name, x, filterY, 130, 30, font, *f.flag, this, [this, flag = f.flag](bool on) {
      if (!viewer_) return;
      *flag = on;
      viewer_->Touch();
    });
    // The five toggles stand at 240, 375, 510, 645 and 780, which leaves x at 915 for "Block UI".
    x += 135;
  }
  // No Touch here, as blocking the scene's controls doesn't change which lines are listed.
  AddToggle(root, "Block UI", x, filterY, 130, 30, font, viewer.IsBlockUI(), this, [this](bool on) {
    if (viewer_) viewer_->SetBlockUI(on);
  });

  const float controlY = filterY + 40;
  AddLabel(*Place(root, "ControlBox", 10, controlY, 220, 30), "Control Panel", font);
  AddButton(root, "Clear", "Clear", 240, controlY, 120, 34, font, this, [this] {
    if (viewer_) viewer_->Clear();
  });
  // Created without a caption; UpdateCaptions at the end of this method fills in the wording from
  // the viewer's state.
  pauseCaption_ = AddButton(root, "Pause", "", 370, controlY, 150, 34, font, this, [this] {
    if (viewer_) viewer_->SetPaused(!viewer_->IsPaused());
    UpdateCaptions();
  });
  advanceCaption_ = AddButton(root, "Advance", "", 530, controlY, 170, 34, font, this, [this] {
    if (!viewer_) return;
    viewer_->isEnableAdvanceControl = !viewer_->isEnableAdvanceControl;
    viewer_->Touch();
    UpdateCaptions();
  });
  scrollCaption_ = AddButton(root, "Scroll", "", 710, controlY, 160, 34, font, this, [this] {
    if (!viewer_) return;
    viewer_->isEnableScrollButton = !viewer_->isEnableScrollButton;
    UpdateCaptions();
  });
  AddButton(root, "Close", "Close", 880, controlY, 120, 34, font, this, [this] {
    if (viewer_) viewer_->SetShowLogs(false);
  });

  const float advanceY = controlY + 44;
  // The command field, its button and the filter toggle are children of this row, so hiding the
  // one node hides them together, and their positions count from its corner.
  Node* advance = Place(root, "AdvanceRow", 0, advanceY, w, 40);
  advanceRow_ = advance;
  Node* fieldNode = Place(*advance, "Command", 10, 2, w / 2, 36);
  fieldNode->AddComponent<Engine::Image>()->SetColor({0.9f, 0.9f, 0.9f, 1});
  auto* field = fieldNode->AddComponent<Engine::InputField>();
  Node* fieldText = fieldNode->AddChild("Text");
  fieldText->StretchToParent();
  field->textComponent = AddLabel(*fieldText, "", font, Color::Black());
  // The same text serves as search text and as command. Raising the version on each change is what
  // makes the list filter during typing.
  field->onValueChanged.Add(this, [this](const std::string& text) {
    if (!viewer_) return;
    viewer_->command = text;
    viewer_->Touch();
  });
  field_ = field;
  commandCaption_ = AddButton(*advance, "CommandButton", "", w / 2 + 20, 2, 180, 36, font, this, [this] {
    if (!viewer_ || viewer_->isFilterContent) return;  // searching filters as one types
    // A copy, because "close" clears the viewer's command while it is being carried out.
    const std::string text = viewer_->command;
    viewer_->ExecuteCommand(text);
    viewer_->ScrollToBottom();
    ClearCommandField();
  });
  AddToggle(*advance, "Filter Log", w / 2 + 210, 2, 160, 36, font, viewer.isFilterContent, this, [this](bool on) {
    if (!viewer_) return;
    viewer_->isFilterContent = on;
    viewer_->Touch();
    UpdateCaptions();
  });

  Node* scroll = Place(root, "ScrollButtons", w - 170, listTop + listHeight / 8, 120, 4 * 46);
  scrollButtons_ = scroll;
  struct ScrollStep {
    const char* name;
    int sign;
    bool page;
  };
  float y = 0;
  for (const ScrollStep& s : {ScrollStep{"Scroll Up", -1, false}, ScrollStep{"Scroll Down", 1, false},
                              ScrollStep{"Page Up", -1, true}, ScrollStep{"Page Down", 1, true}}) {
    // The step is captured by value, since the list in the loop's head is gone by the time a
    // button is pressed.
    AddButton(*scroll, s.name, s.name, 0, y, 120, 40, font, this, [this, s] {
      if (!viewer_) return;
      // One step is a row's margin and a page is that times the line limit: with 60 and 150, that
      // is 60 and 9000.
      const float step = static_cast<float>(viewer_->Margin()) * (s.page ? static_cast<float>(viewer_->LimitLine()) : 1);
      viewer_->ScrollBy(static_cast<float>(s.sign) * step);
    });
    y += 46;
  }
  UpdateCaptions();
}

// Reads the viewer's present state instead of tracking clicks, so a pause or flag set from
// elsewhere shows up as well, since Update calls this each time. It also shows or hides the
// advanced row and the scroll buttons.
void LogViewerWindow::UpdateCaptions() {
  LogViewer* viewer = viewer_.Get();
  if (viewer == nullptr) return;
  if (Text* t = pauseCaption_.Get()) t->SetText(viewer->IsPaused() ? "[Resume] I>" : "[Pause] ||");
  if (Text* t = advanceCaption_.Get()) t->SetText(viewer->isEnableAdvanceControl ? "Hide Advance" : "Show Advance");
  if (Text* t = scrollCaption_.Get()) t->SetText(viewer->isEnableScrollButton ? "Hide Scroll" : "Show Scroll");
  if (Text* t = commandCaption_.Get()) t->SetText(viewer->isFilterContent ? "Search Log" : "Send Command");
  if (Node* n = advanceRow_.Get()) n->SetActive(viewer->isEnableAdvanceControl);
  if (Node* n = scrollButtons_.Get()) n->SetActive(viewer->isEnableScrollButton);
}

void LogViewerWindow::ApplyFontSize() {
  LogViewer* viewer = viewer_.Get();
  if (viewer == nullptr) return;
  std::vector<Text*> texts;
  // The flag takes in inactive children too, so a hidden advanced row or scroll panel doesn't come
  // back in the old size.
  GetNode().GetComponentsInChildren(texts, true);
  for (Text* t : texts) t->SetFontSize(viewer->FontSize());
}

void LogViewerWindow::ApplyScroll() {
  LogViewer* viewer = viewer_.Get();
  Engine::TableView* table = table_.Get();
  if (viewer == nullptr || table == nullptr) return;
  // The table must know the current rows before it is scrolled, otherwise the offset would be
  // applied to an outdated list.
  Refresh();
  table->SetScrollY(viewer->scrollPos.y);
  // The offset the table settled on becomes the viewer's, so the next ScrollBy starts from what is
  // on screen.
  viewer->scrollPos.y = table->ScrollY();
}

void LogViewerWindow::ClearCommandField() {
  if (Engine::InputField* field = field_.Get()) field->SetText("");
  // Clears the command directly as well, so it is emptied even if the field no longer exists.
  if (LogViewer* viewer = viewer_.Get()) viewer->command.clear();
}

void LogViewerWindow::Update() {
  LogViewer* viewer = viewer_.Get();
  if (viewer == nullptr) return;
  UpdateCaptions();
  // However many lines arrive between two updates, they cost a single reload.
  if (viewer->Version() != shownVersion_) Refresh();
}

void LogViewerWindow::Refresh() {
  LogViewer* viewer = viewer_.Get();
  Engine::TableView* table = table_.Get();
  if (viewer == nullptr || table == nullptr) return;
  // Read before the lines are copied: a line logged during the copy makes the version differ
  // again, and the next Update picks it up. Read afterwards, such a line could stay unseen.
  shownVersion_ = viewer->Version();
  lines_ = viewer->Entries();
  // Takes the lock separately from Entries. If 10 lines were copied and an 11th came in since,
  // position 10 may be returned; it has to go, because the row callbacks index lines_ without a
  // check.
  visible_ = viewer->VisibleLines();
  std::erase_if(visible_, [this](std::size_t i) { return i >= lines_.size(); });  // lines logged in between
  table->ReloadData();
}

float LogViewerWindow::StackHeight(const LogViewer::ConsoleMessage& line) const {
  if (!line.showStack) return 0;
  const auto lines = 1 + std::count(line.stackTrace.begin(), line.stackTrace.end(), '\n');
  // Two line breaks make three lines: at font size 15 that is 3 * 15 * 1.3 + 8 = 66.5. An empty
  // trace still counts as one line.
  return static_cast<float>(lines) * static_cast<float>(viewer_->FontSize()) * 1.3f + 8;
}

int LogViewerWindow::GetNumberOfRowsForTableView(Engine::TableView*) {
  return static_cast<int>(visible_.size());
}

float LogViewerWindow::GetHeightForRowInTableView(Engine::TableView*, int row) {
  // Rows are at least 20 high: a screen height of 320 gives a margin of 18, which is raised to 20.
  // The cell method uses the same floor, so the two must change together.
  const float margin = static_cast<float>(std::max(viewer_ ? viewer_->Margin() : 0, 20));
  return margin + StackHeight(lines_[visible_[static_cast<std::size_t>(row)]]);
}

Engine::TableViewCell* LogViewerWindow::GetCellForRowInTableView(Engine::TableView* tableView, int row) {
  // A row number counts the listed lines, while index is the position among the recorded ones; the
  // label and ToggleStack both use the latter.
  const std::size_t index = visible_[static_cast<std::size_t>(row)];
  const LogViewer::ConsoleMessage& line = lines_[index];
  const int font = viewer_ ? viewer_->FontSize() : 15;
  const float margin = static_cast<float>(std::max(viewer_ ? viewer_->Margin() : 0, 20));
  const float width = tableView->GetNode().Size().x;

  // Cells are recycled between lines, so whatever depends on the line is set below for new and
  // reused cells alike.
  Engine::TableViewCell* cell = tableView->GetReusableCell(kLineCell);
  if (cell == nullptr) {
    Node* node = GetEngine().CreateNode("Line");
    cell = node->AddComponent<Engine::TableViewCell>(kLineCell);
    // The click action is left empty because the real one depends on the line and is attached
    // further down. The names given to these three nodes are what Find looks for later.
    AddButton(*node, "Stack", "Show", 4, 2, 50, margin - 4, font, this, [] {});
    AddLabel(*Place(*node, "Label", 60, 0, width - 70, margin), "", font);
    Text* stack = AddLabel(*Place(*node, "StackText", 60, margin, width - 70, 0), "", font, {0.8f, 0.8f, 0.8f, 1});
    stack->SetAlignment(Engine::TextAnchor::UpperLeft);
  }
  Node& node = cell->GetNode();
  const Color color = line.type == ConsoleLogType::Error || line.type == ConsoleLogType::Exception ? kRed
                      : line.type == ConsoleLogType::Warning                                        ? kYellow
                                                                                                    : Color::White();
  Text* label = node.Find("Label")->GetComponent<Text>();
  label->SetText(Utils::StringFormat("[{0} - {1}] {2}", {static_cast<std::int64_t>(index), line.time, line.message}));
  label->SetColor(color);
  label->SetFontSize(font);
  Node* stackButton = node.Find("Stack");
  stackButton->GetComponentInChildren<Text>(true)->SetText(line.showStack ? "Hide" : "Show");
  auto* button = stackButton->GetComponent<Engine::Button>();
  // A reused cell still carries the action for its earlier line; without this, one press would
  // toggle both lines.
  button->onClick.RemoveAll();
  button->onClick.Add(this, [this, index] {
    if (viewer_) viewer_->ToggleStack(index);
  });
  Node* stackNode = node.Find("StackText");
  stackNode->SetActive(line.showStack);
  // Uses the same StackHeight as the row's height, so the trace fills exactly the space reserved
  // below the label.
  stackNode->SetSizeDelta({width - 70, StackHeight(line)});
  stackNode->GetComponent<Text>()->SetText(line.stackTrace);
  return cell;
}

}  // namespace Orvane::Debug
