/*
 * Keeps one process-wide set of services behind a mutex and fills its gaps with the application's
 * defaults. Current creates the defaults on first use, and Install replaces the set; callers
 * holding the earlier shared_ptr keep using it.
 */
#include "network/http/HttpServices.h"

#include <mutex>

#include "foundation/threading/ThreadHandler.h"
#include "platform/http/CurlTransport.h"

namespace Orvane::Core::Network::Http {
namespace {

struct Installed {
  std::mutex mutex;
  std::shared_ptr<const HttpServices> services;
};

Installed& TheInstalled() {
  static auto* installed = new Installed;  // requests may read it while the process exits
  return *installed;
}

// Fills the caller's own object in place, and touches only empty members.
std::shared_ptr<HttpServices> Completed(std::shared_ptr<HttpServices> services) {
  if (!services) services = std::make_shared<HttpServices>();
  if (!services->transport) services->transport = Platform::Http::SharedCurlTransport();
  if (!services->timeouts) services->timeouts = Platform::Http::SharedTimeoutScheduler();
  if (!services->queueOnMainThread) {
    services->queueOnMainThread = [](std::function<void()> action) {
      Utils::ThreadHandler::QueueOnMainThread(std::move(action));
    };
  }
  return services;
}

}  // namespace

std::shared_ptr<const HttpServices> HttpServices::Current() {
  auto& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  // Created under the lock, so that threads racing on the first call share one object.
  if (!installed.services) installed.services = Completed(nullptr);
  return installed.services;
}

void HttpServices::Install(std::shared_ptr<HttpServices> services) {
  // Completed before the lock is taken, so readers wait only for the pointer swap.
  std::shared_ptr<const HttpServices> completed = Completed(std::move(services));
  auto& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  installed.services = std::move(completed);
}

}  // namespace Orvane::Core::Network::Http
