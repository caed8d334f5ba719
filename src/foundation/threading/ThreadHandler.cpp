/*
 * Each static call goes through Instance(), whose first use runs Init() to fetch the threading
 * service, and then passes the action on.
 */
#include "foundation/threading/ThreadHandler.h"

#include "foundation/settings/FoundationSettings.h"

namespace Orvane::Utils {

void ThreadHandler::Init() {
  settings_ = FoundationSettings::Current();
  // settings_ is assigned first because this pointer comes from the object it holds.
  thread = &settings_->Threading();
}

void ThreadHandler::QueueOnMainThread(Threading::Action action) {
  Instance().thread->QueueOnMainThread(std::move(action));
}

void ThreadHandler::QueueOnMainThread(Threading::Action action, float time) {
  Instance().thread->QueueOnMainThread(std::move(action), time);
}

std::optional<std::thread::id> ThreadHandler::RunAsync(Threading::Action action) {
  return Instance().thread->RunAsync(std::move(action));
}

}  // namespace Orvane::Utils
