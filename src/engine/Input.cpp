/*
 * Turns queued pointer, key and text input into calls on node components. The Inject functions
 * only append to a queue; ProcessQueued later plays it back in order through one Handle function
 * per event kind. Pointer events raycast the draw order for the topmost node, then climb its
 * parents to the nearest component that takes the event. A press records its targets in a
 * per-pointer state that later moves and the release work from, while keys and text go to the
 * selected node, which each press chooses anew.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/RenderWalk.h"
#include "engine/SafeCall.h"
#include "engine/controls/Graphic.h"

namespace Orvane::Engine {

Vector2 PointerEventData::LocalPosition(const Node& node) const { return node.WorldToLocal(position); }
Vector2 PointerEventData::LocalPressPosition(const Node& node) const { return node.WorldToLocal(pressPosition); }

// Climbs from `node` to the root and returns the first enabled handler whose mask shares a bit
// with `kind`. Inactive or dying nodes are skipped, but the climb goes on past them. `owner` is
// written only on success, so callers must initialise it to null.
IPointerHandler* FindPointerHandler(Node* node, PointerEventKind kind, Node** owner) {
  for (Node* n = node; n != nullptr; n = n->Parent()) {
    if (!n->ActiveInHierarchy() || n->IsDestroying()) continue;
    for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
      Component* c = n->ComponentAt(i);
      if (!c->Enabled() || c->IsDestroying()) continue;
      auto* h = dynamic_cast<IPointerHandler*>(c);
      if (h != nullptr && (h->PointerEventMask() & kind)) {
        if (owner != nullptr) *owner = n;
        return h;
      }
    }
  }
  return nullptr;
}

namespace {

// Tests one drawn entry: the clip rectangle is checked against the position as given, the entry's
// own rectangle after mapping the position into its local space. A negative clipIndex means no
// clip applies.
bool Hits(const DrawEntry& e, Vector2 position, const std::vector<Rect>& clips) {
  if (!e.blocksRaycasts || !e.graphic->RaycastTarget()) return false;
  if (e.clipIndex >= 0 && !clips[static_cast<std::size_t>(e.clipIndex)].Contains(position)) return false;
  Matrix2D inverse = e.world.Inverse();
  // A world matrix with zero determinant, such as one scaled to 0 on an axis, has no inverse, so
  // the entry cannot be hit.
  if (e.world.Determinant() == 0) return false;
  return e.localRect.Contains(inverse.Apply(position));
}

// The handler is searched for again at delivery, starting at `target`. If the component there no
// longer qualifies, a handler further up the parents can receive the event instead.
template <class F>
void Deliver(Node* target, PointerEventKind kind, F&& call) {
  if (target == nullptr) return;
  Node* owner = nullptr;
  IPointerHandler* h = FindPointerHandler(target, kind, &owner);
  if (h != nullptr) SafeCall("pointer handler", [&] { call(*h); });
}

}  // namespace

// Walks the draw order backwards, so the node drawn last comes first. Hits are appended; `out` is
// not cleared.
void Input::RaycastAll(Vector2 position, std::vector<Node*>& out) const {
  std::vector<DrawEntry> entries;
  std::vector<Rect> clips;
  WalkDrawOrder(engine_, entries, clips);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (Hits(*it, position, clips)) out.push_back(it->node);
  }
}

Node* Input::Raycast(Vector2 position) const {
  std::vector<DrawEntry> entries;
  std::vector<Rect> clips;
  WalkDrawOrder(engine_, entries, clips);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (Hits(*it, position, clips)) return it->node;
  }
  return nullptr;
}

void Input::InjectPointerDown(Vector2 p, int id, PointerButton b) {
  // Queued is filled by position: kind, position, delta, pointer id, button, key, text. Parts a
  // kind doesn't use get placeholders.
  Queued q{Queued::Kind::Down, p, {}, id, b, {}, {}};
  queue_.push_back(std::move(q));
}
void Input::InjectPointerMove(Vector2 p, int id) {
  Queued q{Queued::Kind::Move, p, {}, id, PointerButton::Left, {}, {}};
  queue_.push_back(std::move(q));
}
void Input::InjectPointerUp(Vector2 p, int id, PointerButton b) {
  Queued q{Queued::Kind::Up, p, {}, id, b, {}, {}};
  queue_.push_back(std::move(q));
}
void Input::InjectScroll(Vector2 p, Vector2 delta) {
  Queued q{Queued::Kind::Scroll, p, delta, 0, PointerButton::Left, {}, {}};
  queue_.push_back(std::move(q));
}
void Input::InjectKey(const KeyEvent& key) {
  Queued q{Queued::Kind::KeyPress, {}, {}, 0, PointerButton::Left, key, {}};
  queue_.push_back(std::move(q));
}
void Input::InjectText(std::string utf8) {
  Queued q{Queued::Kind::Text, {}, {}, 0, PointerButton::Left, {}, std::move(utf8)};
  queue_.push_back(std::move(q));
}

void Input::InjectClick(Vector2 position, int pointerId) {
  InjectPointerDown(position, pointerId);
  InjectPointerUp(position, pointerId);
}

// Queues a press, `steps` evenly spaced moves and a release. With 4 steps t is 0.25, 0.5, 0.75 and
// 1, so the last move lands on `to`; a count below 1 becomes 1, which also avoids dividing by
// zero.
void Input::InjectDrag(Vector2 from, Vector2 to, int steps, int pointerId) {
  if (steps < 1) steps = 1;
  InjectPointerDown(from, pointerId);
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    InjectPointerMove(Vector2::Lerp(from, to, t), pointerId);
  }
  InjectPointerUp(to, pointerId);
}

bool Input::IsPointerDown(int pointerId) const {
  for (auto& p : pointers_)
    if (p.pointerId == pointerId) return p.down;
  return false;
}

// Finds the pointer's state or appends a new one. Appending can move the others, so a reference
// must not be kept across a callback; the handlers below call State again instead.
Input::PointerState& Input::State(int pointerId) {
  for (auto& p : pointers_)
    if (p.pointerId == pointerId) return p;
  pointers_.push_back({});
  pointers_.back().pointerId = pointerId;
  return pointers_.back();
}

void Input::SetSelected(Node* node) {
  Node* old = selected_.Get();
  if (old == node) return;
  // Set before the callbacks, so OnDeselect already sees the new selection.
  selected_ = node;
  if (old != nullptr) {
    for (std::size_t i = 0; i < old->ComponentCount(); ++i)
      if (auto* k = dynamic_cast<IKeyboardHandler*>(old->ComponentAt(i))) SafeCall("OnDeselect", [k] { k->OnDeselect(); });
  }
  if (node != nullptr) {
    for (std::size_t i = 0; i < node->ComponentCount(); ++i)
      if (auto* k = dynamic_cast<IKeyboardHandler*>(node->ComponentAt(i))) SafeCall("OnSelect", [k] { k->OnSelect(); });
  }
}

void Input::ProcessQueued() {
  if (queue_.empty()) return;
  processing_.clear();
  // Events that handlers inject while this batch runs land in the other vector and wait for the
  // next call, so the loop never iterates over a growing queue.
  std::swap(processing_, queue_);
  for (const Queued& e : processing_) {
    switch (e.kind) {
      case Queued::Kind::Down: HandleDown(e); break;
      case Queued::Kind::Move: HandleMove(e); break;
      case Queued::Kind::Up: HandleUp(e); break;
      case Queued::Kind::Scroll: HandleScroll(e); break;
      case Queued::Kind::KeyPress: HandleKey(e); break;
      case Queued::Kind::Text: HandleText(e); break;
    }
  }
}

void Input::HandleDown(const Queued& e) {
  PointerState& s = State(e.pointerId);
  if (s.down) HandleUp(e);  // a lost release: end the old press first
  PointerState& st = State(e.pointerId);
  st.down = true;
  st.data = PointerEventData{};
  st.data.pointerId = e.pointerId;
  st.data.button = e.button;
  st.data.position = e.position;
  st.data.pressPosition = e.position;
  st.data.eligibleForClick = true;
  st.lastPosition = e.position;
  Node* hit = Raycast(e.position);
  st.data.hit = hit;
  {
    const PointerEventData pressed = st.data;  // a listener must not see the state vector move
    SafeCall("onPointerPressed", [&] { onPointerPressed.Invoke(pressed); });
  }

  // Selection: the nearest keyboard handler up the parents, else none.
  Node* selectable = nullptr;
  for (Node* n = hit; n != nullptr && selectable == nullptr; n = n->Parent()) {
    for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
      if (dynamic_cast<IKeyboardHandler*>(n->ComponentAt(i)) != nullptr && n->ComponentAt(i)->Enabled()) {
        selectable = n;
        break;
      }
    }
  }
  // A press on empty space, or on nodes without a keyboard handler, clears the selection. This
  // happens before OnPointerDown is delivered.
  SetSelected(selectable);

  Node* press = nullptr;
  // With no press handler up the parents, the click handler's node stands in as the press target,
  // so it can still get the pointer-up.
  if (FindPointerHandler(hit, kPointerDown, &press) == nullptr) FindPointerHandler(hit, kPointerClick, &press);
  Node* clickTarget = nullptr;
  FindPointerHandler(hit, kPointerClick, &clickTarget);
  Node* drag = nullptr;
  FindPointerHandler(hit, static_cast<PointerEventKind>(kBeginDrag | kDrag), &drag);
  PointerState& ps = State(e.pointerId);
  ps.press = press;
  ps.clickTarget = clickTarget;
  ps.drag = drag;
  ps.data.pointerPress = press;
  ps.data.pointerDrag = drag;
  if (press != nullptr) Deliver(press, kPointerDown, [&](IPointerHandler& h) { h.OnPointerDown(State(e.pointerId).data); });
  PointerState& after = State(e.pointerId);
  if (Node* d = after.drag.Get()) {
    Deliver(d, kInitializePotentialDrag, [&](IPointerHandler& h) { h.OnInitializePotentialDrag(State(e.pointerId).data); });
  }
}

void Input::HandleMove(const Queued& e) {
  PointerState& s = State(e.pointerId);
  // Position and delta are kept up to date even while the pointer is up; raycasts and drag events
  // need a press.
  s.data.delta = e.position - s.lastPosition;
  s.data.position = e.position;
  s.lastPosition = e.position;
  if (!s.down) return;
  s.data.hit = Raycast(e.position);
  Node* drag = s.drag.Get();
  if (drag == nullptr) return;
  if (!s.data.dragging) {
    // Movement is measured from the press point, not the last move, so slow drags add up. The move
    // that reaches the threshold delivers both OnBeginDrag and OnDrag.
    if (Vector2::Distance(e.position, s.data.pressPosition) < dragThreshold) return;
    s.data.dragging = true;
    s.data.eligibleForClick = false;  // a press that became a drag is no click
    Node* press = s.press.Get();
    // When another node takes over as drag target, the pressed one gets its pointer-up now.
    // Clearing `press` keeps HandleUp from sending it a second one.
    if (press != nullptr && press != drag) {
      Deliver(press, kPointerUp, [&](IPointerHandler& h) { h.OnPointerUp(State(e.pointerId).data); });
      State(e.pointerId).press.Reset();
      State(e.pointerId).data.pointerPress = nullptr;
    }
    Deliver(drag, kBeginDrag, [&](IPointerHandler& h) { h.OnBeginDrag(State(e.pointerId).data); });
  }
  if (Node* d = State(e.pointerId).drag.Get()) {
    Deliver(d, kDrag, [&](IPointerHandler& h) { h.OnDrag(State(e.pointerId).data); });
  }
}

void Input::HandleUp(const Queued& e) {
  PointerState& s = State(e.pointerId);
  if (!s.down) return;
  // A release at a new position first plays as a move, so a drag gets its final position. A press
  // at (0,0) released at (50,0) without moves between thus becomes a drag, not a click, if a drag
  // target exists and dragThreshold is at most 50.
  if (s.data.position != e.position) {
    Queued move = e;
    move.kind = Queued::Kind::Move;
    HandleMove(move);
  }
  PointerState& st = State(e.pointerId);
  // Cleared before the callbacks, so IsPointerDown is already false inside OnPointerUp.
  st.down = false;
  st.data.position = e.position;
  Node* hit = Raycast(e.position);
  st.data.hit = hit;
  Node* press = st.press.Get();
  Node* clickTarget = st.clickTarget.Get();
  bool click = st.data.eligibleForClick && clickTarget != nullptr;
  if (click) {
    Node* upClick = nullptr;
    FindPointerHandler(hit, kPointerClick, &upClick);
    // A click needs press and release to resolve to the same click node, not the same hit:
    // pressing a button's label and releasing on its icon still counts.
    click = upClick == clickTarget;
  }
  bool dragging = st.data.dragging;
  Ref<Node> drag = st.drag;
  if (press != nullptr) Deliver(press, kPointerUp, [&](IPointerHandler& h) { h.OnPointerUp(State(e.pointerId).data); });
  if (click && State(e.pointerId).clickTarget.Get() != nullptr) {
    State(e.pointerId).data.clickCount = 1;
    Deliver(State(e.pointerId).clickTarget.Get(), kPointerClick,
            [&](IPointerHandler& h) { h.OnPointerClick(State(e.pointerId).data); });
  }
  if (dragging && drag) {
    Deliver(drag.Get(), kEndDrag, [&](IPointerHandler& h) { h.OnEndDrag(State(e.pointerId).data); });
  }
  // Targets are dropped only after every callback has run, as the click delivery above still reads
  // clickTarget from the state.
  PointerState& end = State(e.pointerId);
  end.data.dragging = false;
  end.press.Reset();
  end.drag.Reset();
  end.clickTarget.Reset();
}

void Input::HandleScroll(const Queued& e) {
  // Scrolling uses its own event data and leaves the pointer states alone, so it cannot disturb a
  // press or drag in progress.
  PointerEventData data;
  data.position = e.position;
  data.scrollDelta = e.delta;
  data.hit = Raycast(e.position);
  Deliver(data.hit, kScroll, [&](IPointerHandler& h) { h.OnScroll(data); });
}

void Input::HandleKey(const Queued& e) {
  if (Node* sel = selected_.Get(); sel != nullptr && sel->ActiveInHierarchy()) {
    for (std::size_t i = 0; i < sel->ComponentCount(); ++i) {
      if (auto* k = dynamic_cast<IKeyboardHandler*>(sel->ComponentAt(i)); k != nullptr && sel->ComponentAt(i)->Enabled())
        SafeCall("OnKey", [&] { k->OnKey(e.key); });
    }
  }
  // Raised for every key, after the selected node's handlers and even when nothing is selected;
  // handlers cannot consume a key.
  SafeCall("onKey", [&] { onKey.Invoke(e.key); });
}

void Input::HandleText(const Queued& e) {
  Node* sel = selected_.Get();
  // Unlike keys, text has no global event: without an active selected node it is dropped.
  if (sel == nullptr || !sel->ActiveInHierarchy()) return;
  for (std::size_t i = 0; i < sel->ComponentCount(); ++i) {
    if (auto* k = dynamic_cast<IKeyboardHandler*>(sel->ComponentAt(i)); k != nullptr && sel->ComponentAt(i)->Enabled())
      SafeCall("OnTextInput", [&] { k->OnTextInput(e.text); });
  }
}

}  // namespace Orvane::Engine
