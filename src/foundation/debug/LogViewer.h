#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/debug/LogFeed.h"

namespace Orvane::Engine {
class Graphic;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Debug {

class LogViewerWindow;

// The in-game log console for testers. It records the last lines of the
// engine's log (LogFeed) and unhandled exceptions from its creation on, and
// shows them full-screen with type filters, a search field and a few text
// commands. It reacts to keys and the corner gesture only while `developer`
// is set and the settings' debug flag is on; the gesture is one tap in the
// top-left quarter followed by three in the top-right quarter, each within
// a second of the last. The back-quote key toggles it on each press.
//
// Place it on a root node of a scene: it keeps that node across scene loads.
class LogViewer final : public Engine::Component {
 public:
  struct ConsoleMessage {
    std::string time;  // local time of recording, "hh:mm:ss" (12-hour clock)
    std::string message;
    std::string stackTrace;
    ConsoleLogType type = ConsoleLogType::Log;
    bool showStack = false;
  };
  using Parameters = std::map<std::string, std::string>;

  static constexpr const char* COMMAND_KEY = "$COMMAND$";
  static constexpr int kMinLimit = 1;
  static constexpr int kMaxLimit = 10000;

  explicit LogViewer(Engine::Node* node) : Component(node) {}

  // The recorded lines, shared with the threads that log: they reach the
  // lines, never the viewer (engine objects are main-thread only).
  struct Lines {
    std::mutex mutex;
    std::deque<ConsoleMessage> entries;
    std::atomic<int> limit{150};
    std::atomic<std::uint64_t> version{1};
    void Add(ConsoleMessage line);
  };
  friend void RecordException(Lines& lines, std::exception_ptr exception, bool terminating);


  bool developer = false;
  Engine::Key toggleKey = Engine::Key::Backquote;
  bool isCollapse = false;
  bool isEnableLog = true;
  bool isEnableWarning = true;
  bool isEnableError = true;
  bool isEnableException = true;
  bool isEnableScrollButton = false;
  bool isEnableAdvanceControl = false;
  bool isFilterContent = true;
  std::string command;
  Engine::Vector2 scrollPos;
  const Engine::Sprite* background = nullptr;

  // Any thread.
  void HandleLog(std::string_view message, std::string_view stackTrace, ConsoleLogType type);
  // An exception nobody caught; `terminating` when it ends the process.
  void HandleUnresolvedException(std::exception_ptr exception, bool terminating);

  bool showLogs() const { return isShowLogs_; }
  void SetShowLogs(bool show);
  // Whether the console reacts at all: `developer` and the debug flag.
  bool IsEnabled() const;

  // Runs a command text; false when it does not parse, is unknown or its
  // parameter is unusable.
  bool ExecuteCommand(std::string_view text);
  // The command's name under COMMAND_KEY and its parameters by trimmed,
  // lower-case name; none when a piece has no "=" or a name repeats.
  static std::optional<Parameters> ParseCommandText(std::string_view text);

  int LimitLine() const { return lines_->limit.load(); }
  int FontSize() const { return fontSize_; }
  int Margin() const { return margin_; }
  bool IsBlockUI() const { return isBlockUI_; }
  void SetBlockUI(bool block);
  void SetPaused(bool paused);
  bool IsPaused() const;

  // The recorded lines, oldest first (a copy).
  std::vector<ConsoleMessage> Entries() const;
  std::size_t EntryCount() const;
  void Clear();
  void ToggleStack(std::size_t index);
  // The positions of the lines the window lists under the filters.
  std::vector<std::size_t> VisibleLines() const;
  // Changes whenever the lines or what filters them change.
  std::uint64_t Version() const { return lines_->version.load(); }
  void Touch() { ++lines_->version; }

  void ScrollToBottom();
  void ScrollBy(float dy);
  // The tap gesture's progress (for the window and tests).
  int TapCount() const { return countTouch_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnKey(const Engine::KeyEvent& key);
  void OnPress(const Engine::PointerEventData& press);
  void BeginDraw();
  void ApplyBlockUI(bool block);
  void EndDraw();
  static std::string LocalTimeText();

  std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
  int fontSize_ = 15;
  int margin_ = 0;
  float marginScreenHeight_ = -1;
  bool isShowLogs_ = false;
  bool isBlockUI_ = false;
  int countTouch_ = 0;
  float timeCountDown_ = 0;
  std::vector<Engine::Ref<Engine::Graphic>> colliderInScene_;
  std::uint64_t feedId_ = 0;
  Engine::Ref<LogViewerWindow> window_;

  friend class LogViewerWindow;
  void SetFontSize(int size);
};

}  // namespace Orvane::Debug
