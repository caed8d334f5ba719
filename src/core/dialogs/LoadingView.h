#pragma once

#include <functional>
#include <vector>

#include "core/singletons/SingletonPrefab.h"
#include "engine/Schedule.h"
#include "foundation/util/NetworkDataType.h"

namespace Orvane::Service {

// The overlay screens show while they wait for a server answer: a spinner
// over a dimmed screen that takes every press. Each show arms a time-out;
// one hide cancels them all. When a time-out fires, the request is given up
// (the time-out action, which sends the logout request) and the overlay
// hides.
//
//   LoadingView::Instance()->Show(true);   ... answer arrives ...   ->Show(false);
class LoadingView final : public SingletonPrefab<LoadingView> {
 public:
  static constexpr const char* kLoadingIcon = "LoadingIcon";
  static constexpr const char* kSpinner = "Spinner";
  static constexpr double kTimeOutSeconds = 15;
  // In the login scene over carrier data.
  static constexpr double kLoginMobileTimeOutSeconds = 120;
  static constexpr float kSpinDegreesPerSecond = 250;
  static constexpr const char* kLoginSceneName = "LoginScene";

  explicit LoadingView(Engine::Node* node) : SingletonPrefab(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogLoading", 1, true}; }

  // What the time-out does: the application sends the logout request.
  // Unset: nothing beyond hiding.
  static void SetTimeOutAction(std::function<void()> action);
  // How the device reaches the network. Unset: a local network.
  static void SetReachabilityQuery(std::function<Utils::ENetworkReachability()> query);

  Engine::Ref<Engine::Node> loadingIcon;
  Engine::Ref<Engine::Node> spinner;

  void Show(bool isWillShow);
  void CheckTimeOut();
  bool IsShowing() const;
  // The delay the next show arms.
  double TimeOutSeconds() const;
  std::size_t PendingTimeOuts() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<Engine::ScopedTimer> timeOuts_;
};

}  // namespace Orvane::Service
