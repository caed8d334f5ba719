/*
 * Holds the process's one web context behind a mutex: Install swaps it, and Current returns a
 * shared pointer copied under the lock, so a caller keeps its context alive even when another
 * replaces it meanwhile.
 */
#include "network/http/WebContext.h"

#include <mutex>

namespace Orvane::Core::Network::Http {
namespace {

struct Installed {
  std::mutex mutex;
  std::shared_ptr<IWebContext> context;
};

Installed& TheInstalled() {
  static auto* installed = new Installed;  // answers may read it while the process exits
  return *installed;
}

}  // namespace

std::shared_ptr<IWebContext> WebContext::Current() {
  auto& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  return installed.context;
}

void WebContext::Install(std::shared_ptr<IWebContext> context) {
  auto& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  installed.context = std::move(context);
}

}  // namespace Orvane::Core::Network::Http
