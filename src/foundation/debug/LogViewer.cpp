/*
 * Records log lines and uncaught exceptions into a shared, mutex-guarded list and decides when the
 * console is shown. Lines arrive from LogFeed, HandleLog or the terminate handler, and go through
 * Lines::Add, which raises a version number that the window polls to know when to redraw. Keys and
 * taps lead to SetShowLogs, which builds the window on first use and afterwards just switches it
 * on and off. Awake sets up the feed, the terminate handler and the input listeners, and OnDestroy
 * takes back the first two.
 */
#include "foundation/debug/LogViewer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

#include "engine/Engine.h"
#include "engine/controls/Graphic.h"
#include "foundation/debug/LogViewerWindow.h"
#include "foundation/settings/FoundationSettings.h"

namespace Orvane::Debug {
namespace {

// Live consoles, for the terminate handler (which runs on the failing thread).
struct Consoles {
  std::mutex mutex;
  // Keyed by the console's feed id. The pointer's real type is LogViewer::Lines, and OnTerminate
  // casts it back to that, so nothing else may be stored here.
  std::vector<std::pair<std::uint64_t, std::weak_ptr<void>>> live;
  // The handler that was in force before the first console registered. It is called after the
  // consoles have recorded, and put back when the last one leaves.
  std::terminate_handler previous = nullptr;
};

Consoles& TheConsoles() {
  // Never deleted, so a terminate during static destruction still finds a usable mutex and list.
  static auto* consoles = new Consoles;
  return *consoles;
}

[[noreturn]] void OnTerminate();

std::string_view Trim(std::string_view text) {
  // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
  // in UTF-8 text.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further separator, find returns npos and min turns it into the text's end; start
    // then becomes size + 1 and the loop stops.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    // Empty pieces are dropped: "a,,b" gives "a" and "b", and "size=" gives just "size", which
    // ParseCommandText then refuses for want of a value.
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits an int: " +12 " gives 12, while "12x", an empty text
  // and an overflowing number give none.
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string Param(const LogViewer::Parameters& params, std::string_view name, std::string_view fallback) {
  // Names are stored trimmed and in lower case, so the lookup has to fold its name the same way.
  auto it = params.find(Lower(Trim(name)));
  return it != params.end() ? it->second : std::string(fallback);
}

}  // namespace

void LogViewer::Lines::Add(ConsoleMessage line) {
  std::lock_guard lock(mutex);
  // With the limit at 150, the 151st line pushes out the first. Positions in the list therefore
  // shift down by one whenever a line is dropped.
  entries.push_back(std::move(line));
  // One oldest line per new line: lowering the limit does not shrink the list at once.
  if (static_cast<long long>(entries.size()) > limit.load()) entries.pop_front();
  ++version;
}

void RecordException(LogViewer::Lines& lines, std::exception_ptr exception, bool terminating) {
  if (!exception) return;
  try {
    // An exception_ptr can't be read directly; rethrowing it here is the way to reach what().
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    lines.Add({LogViewer::LocalTimeText(),
               std::string(terminating ? "LogUnhandledException: " : "LogHandledException: ") + e.what(), "",
               ConsoleLogType::Exception, false});
  } catch (...) {
    // Not a standard exception: nothing to read from it.
  }
}

namespace {

[[noreturn]] void OnTerminate() {
  std::terminate_handler previous = nullptr;
  {
    Consoles& c = TheConsoles();
    std::lock_guard lock(c.mutex);
    // Copied under the lock but called after it is released, so the earlier handler never runs
    // with this mutex held.
    previous = c.previous;
    // Null when std::terminate was called with no exception in flight; then there is nothing to
    // record.
    if (std::exception_ptr exception = std::current_exception()) {
      for (auto& [id, weak] : c.live) {
        if (auto lines = std::static_pointer_cast<LogViewer::Lines>(weak.lock())) {
          RecordException(*lines, exception, true);
        }
      }
    }
  }
  if (previous != nullptr) previous();
  // A terminate handler must not return, so this ends the process if there was no earlier handler
  // or it came back.
  std::abort();
}

}  // namespace

void LogViewer::Awake() {
  GetNode().DontDestroyOnLoad();
  std::weak_ptr<Lines> weak = lines_;
  // The listener runs on the logging thread and holds a weak pointer to the lines, not the viewer.
  // A line that arrives while the console is being destroyed is either added to a list still alive
  // or dropped.
  feedId_ = LogFeed::Subscribe([weak](std::string_view message, std::string_view stack, ConsoleLogType type) {
    if (auto lines = weak.lock()) lines->Add({LocalTimeText(), std::string(message), std::string(stack), type, false});
  });
  {
    Consoles& c = TheConsoles();
    std::lock_guard lock(c.mutex);
    // Installed for the first console alone. A second installation would store OnTerminate as its
    // own predecessor, and it would then call itself without end.
    if (c.live.empty()) c.previous = std::set_terminate(OnTerminate);
    c.live.emplace_back(feedId_, std::static_pointer_cast<void>(lines_));
  }
  Engine::Input& input = GetEngine().GetInput();
  input.onKey.Add(this, [this](const Engine::KeyEvent& key) { OnKey(key); });
  input.onPointerPressed.Add(this, [this](const Engine::PointerEventData& press) { OnPress(press); });
}

void LogViewer::OnDestroy() {
  LogFeed::Unsubscribe(feedId_);
  // The window sits on a root node of its own that survives scene loads, so it would not go away
  // with this node.
  if (LogViewerWindow* window = window_.Get()) window->GetNode().Destroy();
  Consoles& c = TheConsoles();
  std::lock_guard lock(c.mutex);
  std::erase_if(c.live, [this](const auto& entry) { return entry.first == feedId_; });
  if (c.live.empty()) std::set_terminate(c.previous);
  ApplyBlockUI(false);
}

bool LogViewer::IsEnabled() const {
  return developer && Utils::FoundationSettings::Current()->IsDebug();
}

std::string LogViewer::LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The variant with a caller's buffer, because lines are stamped on whatever thread logs them.
  localtime_r(&now, &local);
  char text[16];
  // Three in the afternoon reads as "03:00:00". The text takes 8 characters and a terminator, well
  // within the 16.
  std::strftime(text, sizeof text, "%I:%M:%S", &local);
  return text;
}

void LogViewer::HandleLog(std::string_view message, std::string_view stackTrace, ConsoleLogType type) {
  lines_->Add({LocalTimeText(), std::string(message), std::string(stackTrace), type, false});
}

void LogViewer::HandleUnresolvedException(std::exception_ptr exception, bool terminating) {
  RecordException(*lines_, std::move(exception), terminating);
}

void LogViewer::SetShowLogs(bool show) {
  // Repeated calls with the same value do nothing, so drawing begins and ends once per change.
  // IsEnabled is not consulted here; the input handlers do that.
  if (show == isShowLogs_) return;
  isShowLogs_ = show;
  if (show) {
    BeginDraw();
  } else {
    EndDraw();
  }
}

void LogViewer::BeginDraw() {
  const float height = GetEngine().ScreenSize().y;
  if (height != marginScreenHeight_) {
    marginScreenHeight_ = height;
    // The row height follows the screen: 1080 * 9 / 160 gives 60 in whole numbers. It is worked
    // out again on a show after the height has changed.
    margin_ = static_cast<int>(height) * 9 / 160;
  }
  if (!window_) window_ = LogViewerWindow::Build(*this);
  if (isBlockUI_) ApplyBlockUI(true);
  if (LogViewerWindow* window = window_.Get()) window->GetNode().SetActive(true);
  // Forces a new version, so the window reloads its table at its next Update even if no line came
  // in while it was hidden.
  Touch();
}

void LogViewer::EndDraw() {
  ApplyBlockUI(false);
  command.clear();
  if (LogViewerWindow* window = window_.Get()) {
    window->ClearCommandField();
    window->GetNode().SetActive(false);
  }
}

void LogViewer::SetBlockUI(bool block) {
  isBlockUI_ = block;
  // While hidden the flag only waits for the next show.
  ApplyBlockUI(block && isShowLogs_);
}

void LogViewer::ApplyBlockUI(bool block) {
  if (block) {
    // A filled list means blocking is already in force, so a second call leaves it as it is and
    // does not scan the scene again.
    if (!colliderInScene_.empty()) return;
    std::vector<Engine::Node*> roots;
    GetEngine().GetRoots(roots);
    for (Engine::Node* root : roots) {
      if (root->IsChildOf(&GetNode()) || (window_ && root == &window_->GetNode())) continue;
      std::vector<Engine::Graphic*> graphics;
      root->GetComponentsInChildren(graphics, true);
      for (Engine::Graphic* g : graphics) {
        // Graphics that were already off are not recorded, so lifting the block doesn't switch on
        // something the game itself had disabled.
        if (!g->RaycastTarget()) continue;
        g->SetRaycastTarget(false);
        colliderInScene_.emplace_back(g);
      }
    }
    return;
  }
  for (auto& ref : colliderInScene_) {
    if (Engine::Graphic* g = ref.Get()) g->SetRaycastTarget(true);
  }
  colliderInScene_.clear();
}

void LogViewer::SetPaused(bool paused) {
  // Resuming sets the scale to 1, whatever it was before the pause.
  GetEngine().SetTimeScale(paused ? 0.0f : 1.0f);
}

bool LogViewer::IsPaused() const {
  return GetEngine().Time().timeScale == 0.0f;
}

std::vector<LogViewer::ConsoleMessage> LogViewer::Entries() const {
  std::lock_guard lock(lines_->mutex);
  return {lines_->entries.begin(), lines_->entries.end()};
}

std::size_t LogViewer::EntryCount() const {
  std::lock_guard lock(lines_->mutex);
  return lines_->entries.size();
}

void LogViewer::Clear() {
  std::lock_guard lock(lines_->mutex);
  lines_->entries.clear();
  ++lines_->version;
}

void LogViewer::ToggleStack(std::size_t index) {
  std::lock_guard lock(lines_->mutex);
  auto& entries = lines_->entries;
  if (index < entries.size()) entries[index].showStack = !entries[index].showStack;
  ++lines_->version;
}

std::vector<std::size_t> LogViewer::VisibleLines() const {
  std::lock_guard lock(lines_->mutex);
  const auto& entries_ = lines_->entries;
  std::vector<std::size_t> lines;
  const bool search = isEnableAdvanceControl && isFilterContent && !command.empty();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const ConsoleMessage& line = entries_[i];
    // Compares with the line recorded just before, not the last one listed: messages A, A, B, A
    // leave positions 0, 2 and 3.
    if (isCollapse && i > 0 && entries_[i - 1].message == line.message) continue;
    switch (line.type) {
      case ConsoleLogType::Log:
        if (!isEnableLog) continue;
        break;
      case ConsoleLogType::Warning:
        if (!isEnableWarning) continue;
        break;
      case ConsoleLogType::Error:
        if (!isEnableError) continue;
        break;
      case ConsoleLogType::Exception:
        if (!isEnableException) continue;
        break;
      case ConsoleLogType::Assert:
        // Asserts have no filter of their own and are listed whatever the type flags say.
        break;
    }
    if (search && line.message.find(command) == std::string::npos) continue;
    lines.push_back(i);
  }
  return lines;
}

std::optional<LogViewer::Parameters> LogViewer::ParseCommandText(std::string_view text) {
  Parameters params;
  text = Trim(text);
  const std::size_t blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos) {
    params[COMMAND_KEY] = std::string(text);
    return params;
  }
  // "Font Size=20" becomes "font" under COMMAND_KEY and "20" under "size". Parameter names are
  // lower-cased too, so none can collide with the upper-case key.
  params[COMMAND_KEY] = Lower(Trim(text.substr(0, blank)));
  for (std::string_view piece : Split(text.substr(blank + 1), ',')) {
    const std::vector<std::string_view> pair = Split(piece, '=');
    if (pair.size() < 2) return std::nullopt;
    const std::string name = Lower(Trim(pair[0]));
    if (params.contains(name)) return std::nullopt;
    params[name] = std::string(pair[1]);
  }
  return params;
}

bool LogViewer::ExecuteCommand(std::string_view text) {
  // The parsed parameters are copies, so "close" may clear the viewer's command, which text can
  // point into, while this runs.
  const std::optional<Parameters> params = ParseCommandText(text);
  if (!params) return false;
  const std::string& name = params->at(COMMAND_KEY);
  if (name == "cls") {
    Clear();
    return true;
  }
  // A missing entry falls back to "0" and succeeds; an entry that is not a number fails.
  if (name == "check") return ParseInt(Param(*params, "entry", "0")).has_value();
  if (name == "watch" || name == "help") return true;
  if (name == "close") {
    SetShowLogs(false);
    return true;
  }
  if (name == "font") {
    const std::optional<int> size = ParseInt(Param(*params, "size", ""));
    if (!size) return false;
    SetFontSize(std::clamp(*size, 1, 200));
    return true;
  }
  if (name == "setting") {
    const std::optional<int> limit = ParseInt(Param(*params, "limit", ""));
    if (!limit) return false;
    // Out-of-range limits are pulled in rather than refused: "setting limit=20000" sets 10000.
    lines_->limit = std::clamp(*limit, kMinLimit, kMaxLimit);
    return true;
  }
  return false;
}

void LogViewer::SetFontSize(int size) {
  fontSize_ = size;
  if (LogViewerWindow* window = window_.Get()) window->ApplyFontSize();
  // Open stack traces take their height from the font size, so the table has to be laid out again.
  Touch();
}

void LogViewer::ScrollToBottom() {
  // Aims at the line count times the row height, 9000 for 150 lines at 60; ApplyScroll then
  // replaces it with the offset the table reports.
  scrollPos = {0, static_cast<float>(EntryCount()) * static_cast<float>(margin_)};
  if (LogViewerWindow* window = window_.Get()) window->ApplyScroll();
}

void LogViewer::ScrollBy(float dy) {
  scrollPos.y = std::max(0.0f, scrollPos.y + dy);
  if (LogViewerWindow* window = window_.Get()) window->ApplyScroll();
}

void LogViewer::OnKey(const Engine::KeyEvent& key) {
  if (!IsEnabled() || !key.down) return;
  // Auto-repeat is ignored, otherwise holding the key down would flicker the console.
  if (key.key == toggleKey && !key.repeat) {
    SetShowLogs(!isShowLogs_);
    return;
  }
  if (isShowLogs_ && key.key == Engine::Key::Enter) {
    ScrollToBottom();
    if (!command.empty()) ExecuteCommand(command);
  }
}

void LogViewer::OnPress(const Engine::PointerEventData& press) {
  if (!IsEnabled() || isShowLogs_) return;
  const Engine::Vector2 screen = GetEngine().ScreenSize();
  // Screen coordinates from the top-left corner.
  const float x = press.position.x;
  const float y = screen.y - press.position.y;
  const float w = screen.x / 4, h = screen.y / 4;
  const bool topLeft = x >= 1 && x <= 1 + w && y >= 0 && y <= h;
  const bool topRight = x >= screen.x - w && x <= screen.x && y >= 0 && y <= h;
  // A tap in the top-left quarter makes the count 1, and three in the top-right make it 2, 3 and
  // 4, which opens the console. Each counted tap renews the one-second allowance; taps elsewhere
  // neither count nor reset it.
  if (countTouch_ == 0 && topLeft) {
    countTouch_ = 1;
    timeCountDown_ = 1;
  } else if (countTouch_ >= 1 && timeCountDown_ > 0 && topRight) {
    ++countTouch_;
    timeCountDown_ = 1;
    if (countTouch_ > 3) {
      SetShowLogs(true);
      countTouch_ = 0;
    }
  }
}

void LogViewer::Update() {
  if (timeCountDown_ > 0) {
    timeCountDown_ -= GetEngine().Time().deltaTime;
    if (timeCountDown_ <= 0) {
      timeCountDown_ = 0;
      countTouch_ = 0;
    }
  }
}

}  // namespace Orvane::Debug
