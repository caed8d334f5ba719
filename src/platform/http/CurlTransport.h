#pragma once

// The HTTP transport over libcurl: one thread runs every transfer of the
// transport through a curl multi handle, so connections to the same server
// are reused and many small downloads (avatars) run side by side.
//
// Every transfer checks the server's certificate and host name, fetches only
// http and https addresses (redirects too), never goes through a proxy for
// loopback addresses, and stops once its body passes its size limit.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "platform/http/Transfer.h"

namespace Orvane::Platform::Http {

namespace Detail {
struct CurlCore;
}

struct CurlTransportOptions {
  // When not empty, the only certificate authorities trusted (PEM text),
  // instead of the system's store: for a deployment with a private
  // authority, and for tests.
  std::string trustedCaPem;
  long maxRedirects = 5;
};

class CurlTransport final : public IHttpTransport {
 public:
  explicit CurlTransport(CurlTransportOptions options = {});
  // Aborts what is still running; each of those completions reports Aborted
  // before the destructor returns (when the last owner lets go inside a
  // completion, soon after).
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  std::shared_ptr<ITransfer> Start(TransferRequest request, Completion done) override;

  // Transfers started and not completed yet.
  std::size_t ActiveCount() const;
  // Blocks until no transfer is left, or `timeout` has passed; whether none
  // is. For tests and shutdown.
  bool WaitForIdle(std::chrono::milliseconds timeout) const;

 private:
  std::shared_ptr<Detail::CurlCore> core_;
  std::thread thread_;
};

// The application's transport, made on first use and kept for the run.
std::shared_ptr<IHttpTransport> SharedCurlTransport();

}  // namespace Orvane::Platform::Http
