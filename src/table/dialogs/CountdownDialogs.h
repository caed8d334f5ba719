#pragma once

#include <memory>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Math.h"
#include "engine/Schedule.h"

namespace Orvane::Engine {
class Image;
class Node;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// The new-game countdown before a game starts: the server's countdown
// seconds, one step every 0.75 s, in one or two digits.
class DialogNewGame final : public AbstractDialogData {
 public:
  explicit DialogNewGame(Engine::Vector3 position = {}) : position(position) {}
  Engine::Vector3 position;  // not used by the view
  void ShowDialog() override;
  // Stops the count and closes the view; nothing when none is open.
  static void DestroyUI();
};

class DialogNewGameView final : public BaseDialog<DialogNewGame, DialogNewGameView> {
 public:
  static constexpr double kStepSeconds = 0.75;
  explicit DialogNewGameView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogNewGame", 1, true}; }

  Engine::Ref<Engine::Node> number;  // the digit template
  Engine::Ref<Engine::Node> parentNumber;
  Engine::Ref<Engine::Image> tens;
  Engine::Ref<Engine::Image> unit;
  float timeCountDown = -1;
  Engine::ScopedTimer cancel;

  void ShowDialog(std::shared_ptr<DialogNewGame> shown, bool isSound) override;
  void StartTimer();
  void StopTimer();
  void DestroyMe();
  void SetNumberView(int n);

 protected:
  void BindFields() override;

 private:
  void CreateNumber(bool twoDigits);
};

// The ready countdown: 6 to 0, one step every 0.75 s.
class DialogReady final : public AbstractDialogData {
 public:
  DialogReady() = default;
  void ShowDialog() override;
  static void DestroyUI();
};

class DialogReadyView final : public BaseDialog<DialogReady, DialogReadyView> {
 public:
  static constexpr int kCount = 6;
  static constexpr double kStepSeconds = 0.75;
  explicit DialogReadyView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogReady", 1, true}; }

  Engine::Ref<Engine::Image> number;
  float timeCountDown = -1;
  Engine::ScopedTimer cancel;

  void ShowDialog(std::shared_ptr<DialogReady> shown, bool isSound) override;
  void StartTimer();
  void StopTimer();
  void DestroyMe();

 protected:
  void BindFields() override;
};

// The countdown between a game's end and the next start, drawn at a point
// of the table, one step a second.
class DialogFinish final : public AbstractDialogData {
 public:
  explicit DialogFinish(Engine::Vector3 position = {}) : position(position) {}
  Engine::Vector3 position;
  void ShowDialog() override;
  static void DestroyUI();
};

class DialogFinishView final : public BaseDialog<DialogFinish, DialogFinishView> {
 public:
  static constexpr double kStepSeconds = 1;
  explicit DialogFinishView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogFinish", 1, true}; }

  Engine::Ref<Engine::Node> bg;
  Engine::Ref<Engine::Image> unit;
  // The seconds to count, read from the game's configuration when the view
  // is made.
  float time = 5;
  float timeCountDown = -1;
  Engine::ScopedTimer cancel;

  void ShowDialog(std::shared_ptr<DialogFinish> shown, bool isSound) override;
  void StartTimer();
  void StopTimer();
  void DestroyMe();

 protected:
  void BindFields() override;
};

}  // namespace Orvane::Service
