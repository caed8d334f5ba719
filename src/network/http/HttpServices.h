#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/http/TimeoutScheduler.h"
#include "platform/http/Transfer.h"

namespace Orvane::Core::Network::Http {

// What the requests of this layer run on. The application's services are
// the shared libcurl transport, the steady-clock time-outs and the
// foundation's main-thread queue (ThreadHandler); tests install their own
// transport, a manual clock and a queue they drain by hand.
struct HttpServices {
  std::shared_ptr<Platform::Http::IHttpTransport> transport;
  std::shared_ptr<Platform::Http::ITimeoutScheduler> timeouts;
  std::function<void(std::function<void()>)> queueOnMainThread;
  // The User-Agent of form POSTs.
  std::string userAgent = "Orvane-Client";
  // The longest answer body a request accepts (the meta data is a few
  // hundred bytes).
  std::size_t maxBodyBytes = 1024u * 1024u;

  // The installed services, or the application's.
  static std::shared_ptr<const HttpServices> Current();
  // Installs `services`; the members left empty take the application's.
  // Null goes back to the application's. Requests keep what they read at
  // their start.
  static void Install(std::shared_ptr<HttpServices> services);
};

}  // namespace Orvane::Core::Network::Http
