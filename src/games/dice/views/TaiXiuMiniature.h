#pragma once

// The floating Tai Xiu icon: TaiXiuMiniature (the countdown it takes over
// from a closed window, the round's result, opening the window) and
// DragTaiXiu (dragging, and gliding to the nearer side when let go).

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Schedule.h"
#include "games/dice/logic/TaiXiuDatagram.h"

namespace Orvane::Engine {
class Image;
class Node;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::TaiXiu {

class TaiXiuGameObserver;

class TaiXiuMiniature final : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/TaiXiu/IconTaiXiu";
  static constexpr float kResultSeconds = 5;
  explicit TaiXiuMiniature(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::Node> iconAll, iconTai, iconXiu;
  Engine::Ref<Engine::Text> timeText;
  float timeCountDown = -1;
  double realtime = -1;
  float speed = 1;
  std::int64_t betTai = 0, betXiu = 0;

  // Takes the countdown over from the closing window: `seconds` left; leaves
  // the mini game when they run out or the round's result arrives.
  void StartTimer(float seconds);
  void StopTimer();
  // A tap: leave, then open a fresh window that joins again.
  void ShowTaiXiuView();
  void ShowIconAll();
  void Instance_FinishTaiXiu(const Datagrams::ResponseFinishTaiXiu& data);
  // Whether the leave routine is waiting for the countdown.
  bool Leaving() const { return leave_.IsRunning(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend Engine::Routine LeaveTaiXiu(Engine::Ref<TaiXiuMiniature> self);
  friend Engine::Routine OpenTaiXiu(Engine::Ref<TaiXiuMiniature> self);
  void Tick();
  void DropFinishHandler();

  Engine::TimerHandle cancel_;
  Engine::TimerHandle iconTimer_;
  Engine::RoutineHandle leave_;
  std::shared_ptr<TaiXiuGameObserver> hub_;
  Engine::ListenerToken finishToken_;
};

class DragTaiXiu final : public Engine::Component, public Engine::IPointerHandler {
 public:
  static constexpr float kGlide = 7.5f;
  explicit DragTaiXiu(Engine::Node* node) : Component(node) {}

  Engine::Ref<TaiXiuMiniature> txMiniature;
  // The rectangle whose width bounds the snapping, and the one the pointer is
  // placed in while dragging (the icon's parent by default).
  Engine::Ref<Engine::Node> canvas, canvasDrag;
  bool isDrag = false;
  int size = -1;

  std::uint32_t PointerEventMask() const override {
    return Engine::kPointerDown | Engine::kPointerUp | Engine::kPointerClick | Engine::kBeginDrag | Engine::kDrag |
           Engine::kEndDrag;
  }
  void OnBeginDrag(Engine::PointerEventData&) override { isDrag = true; }
  void OnDrag(Engine::PointerEventData& data) override;
  void OnEndDrag(Engine::PointerEventData&) override;
  void OnPointerClick(Engine::PointerEventData& data) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::uint64_t dragEndFrame_ = 0;
};

}  // namespace Orvane::TaiXiu
