#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Orvane::Engine {

class Engine;
class Node;

enum class PointerButton : std::uint8_t { Left, Right, Middle };

// Keys the client uses; backends map their key codes onto these.
enum class Key : std::uint16_t {
  Unknown, Escape, Enter, Backspace, Delete, Tab, Left, Right, Up, Down, Home, End, Space,
  Backquote, A, C, V, X, F1, F12,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct KeyEvent {
  Key key = Key::Unknown;
  KeyModifiers modifiers;
  bool down = true;
  bool repeat = false;
};

// What a pointer handler receives. Positions are screen positions in design
// units (origin bottom-left, y up).
struct PointerEventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  Node* hit = nullptr;           // topmost raycast target under the pointer
  Node* pointerPress = nullptr;  // the node that took the press
  Node* pointerDrag = nullptr;   // the node that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;

  // The position in `node`'s local space (its pivot is the origin).
  Vector2 LocalPosition(const Node& node) const;
  Vector2 LocalPressPosition(const Node& node) const;
};

// The pointer events a component can take. A component implements
// IPointerHandler and says in PointerEventMask which events it wants; events
// go to the first such component from the hit node up its parents.
enum PointerEventKind : std::uint32_t {
  kPointerDown = 1 << 0,
  kPointerUp = 1 << 1,
  kPointerClick = 1 << 2,
  kInitializePotentialDrag = 1 << 3,
  kBeginDrag = 1 << 4,
  kDrag = 1 << 5,
  kEndDrag = 1 << 6,
  kScroll = 1 << 7,
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual std::uint32_t PointerEventMask() const = 0;
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnInitializePotentialDrag(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnScroll(PointerEventData&) {}
};

// A component that takes keys and text while it is selected (input fields).
class IKeyboardHandler {
 public:
  virtual ~IKeyboardHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnKey(const KeyEvent&) {}
  virtual void OnTextInput(const std::string&) {}
};

// Routes injected input. Backends (and tests) inject events at any time;
// they are handled at the input step of the next frame, in order.
//
// A press goes to the topmost raycast target (reverse drawing order) whose
// canvas groups let raycasts through; the handler is the first component up
// the parents that wants the event. A drag begins when the pointer moves
// dragThreshold from the press; a press that became a drag is not a click.
class Input {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}

  void InjectPointerDown(Vector2 position, int pointerId = 0, PointerButton button = PointerButton::Left);
  void InjectPointerMove(Vector2 position, int pointerId = 0);
  void InjectPointerUp(Vector2 position, int pointerId = 0, PointerButton button = PointerButton::Left);
  void InjectScroll(Vector2 position, Vector2 delta);
  void InjectKey(const KeyEvent& key);
  void InjectText(std::string utf8);

  // Test helpers: a press and release at one point, and a press, moves and
  // release along a line.
  void InjectClick(Vector2 position, int pointerId = 0);
  void InjectDrag(Vector2 from, Vector2 to, int steps = 4, int pointerId = 0);

  float dragThreshold = 10;

  // The topmost raycast target at a screen position (or null).
  Node* Raycast(Vector2 position) const;
  void RaycastAll(Vector2 position, std::vector<Node*>& out) const;

  // The selected node (the input field that takes keys), or null.
  Node* Selected() const { return selected_.Get(); }
  void SetSelected(Node* node);

  // Every key event, after the selected node had it.
  Event<const KeyEvent&> onKey;
  // Every press, wherever it lands and whoever takes it, before it is routed
  // (gestures that watch the whole screen).
  Event<const PointerEventData&> onPointerPressed;
  bool IsPointerDown(int pointerId = 0) const;

  // Called by the engine.
  void ProcessQueued();
  std::size_t QueuedCount() const { return queue_.size(); }

 private:
  struct Queued {
    enum class Kind : std::uint8_t { Down, Move, Up, Scroll, KeyPress, Text } kind;
    Vector2 position;
    Vector2 delta;
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    KeyEvent key;
    std::string text;
  };
  struct PointerState {
    int pointerId = 0;
    bool down = false;
    PointerEventData data;
    Ref<Node> press;
    Ref<Node> drag;
    Ref<Node> clickTarget;
    Vector2 lastPosition;
  };

  PointerState& State(int pointerId);
  void HandleDown(const Queued& e);
  void HandleMove(const Queued& e);
  void HandleUp(const Queued& e);
  void HandleScroll(const Queued& e);
  void HandleKey(const Queued& e);
  void HandleText(const Queued& e);

  Engine& engine_;
  std::vector<Queued> queue_;
  std::vector<Queued> processing_;
  std::vector<PointerState> pointers_;
  Ref<Node> selected_;
};

// The first component at or above `node` that wants `kind`, or null.
IPointerHandler* FindPointerHandler(Node* node, PointerEventKind kind, Node** owner = nullptr);

}  // namespace Orvane::Engine
