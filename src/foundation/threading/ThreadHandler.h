#pragma once

#include <memory>
#include <optional>
#include <thread>

#include "foundation/threading/IThread.h"
#include "foundation/util/BaseSingleton.h"

namespace Orvane::Utils {

class IFoundationSettings;

// The static facade in front of the threading service of the settings. It
// reads the settings' Threading once, when first used; a later change of the
// settings reaches it only after ResetSingleton().
class ThreadHandler final : public BaseSingleton<ThreadHandler> {
 public:
  static void QueueOnMainThread(Threading::Action action);
  static void QueueOnMainThread(Threading::Action action, float time);
  static std::optional<std::thread::id> RunAsync(Threading::Action action);

  Threading::IThread* thread = nullptr;

 protected:
  void Init() override;

 private:
  std::shared_ptr<IFoundationSettings> settings_;  // keeps `thread` alive
};

}  // namespace Orvane::Utils
