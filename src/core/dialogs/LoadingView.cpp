/*
 * Shows and hides the waiting overlay and gives up on a request that takes too long. Each
 * Show(true) arms another timer, and the first to fire runs the application's time-out action and
 * hides the overlay, which drops the remaining timers. The action and the network query are hooks
 * shared by the whole process and guarded by one mutex.
 */
#include "core/dialogs/LoadingView.h"

#include <algorithm>
#include <mutex>

#include "engine/Engine.h"

namespace Orvane::Service {
namespace {

struct Hooks {
  std::mutex mutex;
  std::function<void()> timeOut;
  std::function<Utils::ENetworkReachability()> reachability;
};

Hooks& TheHooks() {
  // Never deleted, so the hooks stay usable even while other static objects are destroyed at exit.
  static auto* hooks = new Hooks;
  return *hooks;
}

}  // namespace

void LoadingView::SetTimeOutAction(std::function<void()> action) {
  std::lock_guard lock(TheHooks().mutex);
  TheHooks().timeOut = std::move(action);
}

void LoadingView::SetReachabilityQuery(std::function<Utils::ENetworkReachability()> query) {
  std::lock_guard lock(TheHooks().mutex);
  TheHooks().reachability = std::move(query);
}

void LoadingView::Awake() {
  Engine::Node& node = GetNode();
  if (!loadingIcon) loadingIcon = node.FindDeep(kLoadingIcon);
  if (!spinner) spinner = node.FindDeep(kSpinner);
}

void LoadingView::Update() {
  Engine::Node* icon = spinner.Get();
  if (icon == nullptr || !icon->ActiveInHierarchy()) return;
  // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02 s
  // turns the spinner by 5 degrees, and a full turn takes 1.44 s.
  icon->SetLocalRotation(icon->LocalRotation() - kSpinDegreesPerSecond * GetEngine().Time().deltaTime);
}

double LoadingView::TimeOutSeconds() const {
  std::function<Utils::ENetworkReachability()> reachability;
  {
    // The hook is copied under the lock and called after it is released. Called inside, a hook
    // that sets a hook itself would lock the same non-recursive mutex twice.
    std::lock_guard lock(TheHooks().mutex);
    reachability = TheHooks().reachability;
  }
  const bool carrier =
      reachability && reachability() == Utils::ENetworkReachability::ReachableViaCarrierDataNetwork;
  const bool login = GetEngine().Scenes().ActiveSceneName() == kLoginSceneName;
  return login && carrier ? kLoginMobileTimeOutSeconds : kTimeOutSeconds;
}

void LoadingView::Show(bool isWillShow) {
  if (Engine::Node* icon = loadingIcon.Get()) icon->SetActive(isWillShow);
  if (!isWillShow) {
    timeOuts_.clear();
    return;
  }
  // On top of whatever the canvas shows now.
  GetNode().SetAsLastSibling();
  // Timers that have run stay in the list until here, so repeated shows do not let it grow with
  // spent entries. PendingTimeOuts skips them for the same reason.
  std::erase_if(timeOuts_, [](const Engine::ScopedTimer& t) { return !t.IsActive(); });
  timeOuts_.emplace_back(Engine::Schedule::After(this, TimeOutSeconds(), [this] { CheckTimeOut(); }));
}

void LoadingView::CheckTimeOut() {
  std::function<void()> action;
  {
    std::lock_guard lock(TheHooks().mutex);
    action = TheHooks().timeOut;
  }
  if (action) action();
  Show(false);
}

bool LoadingView::IsShowing() const {
  const Engine::Node* icon = loadingIcon.Get();
  return icon != nullptr && icon->ActiveSelf();
}

std::size_t LoadingView::PendingTimeOuts() const {
  return static_cast<std::size_t>(
      std::count_if(timeOuts_.begin(), timeOuts_.end(), [](const Engine::ScopedTimer& t) { return t.IsActive(); }));
}

}  // namespace Orvane::Service
