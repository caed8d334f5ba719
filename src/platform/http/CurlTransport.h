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
#include <mutex>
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
  // The limit of a transfer whose request names none: nothing waits
  // forever on a server that accepts and never answers.
  std::chrono::milliseconds defaultTimeLimit{60'000};
};

class CurlTransport final : public IHttpTransport {
 public:
  explicit CurlTransport(CurlTransportOptions options = {});
  // Close.
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  // Once closed, the transfer ends at once, Aborted, its completion called
  // before Start returns: no thread is left to run it.
  std::shared_ptr<ITransfer> Start(TransferRequest request, Completion done) override;

  // Aborts what is still running and stops the thread: each of those
  // completions reports Aborted before Close returns (called from inside a
  // completion, soon after). Later calls do nothing.
  void Close();

  // Transfers started and not completed yet.
  std::size_t ActiveCount() const;
  // Blocks until no transfer is left, or `timeout` has passed; whether none
  // is. For tests and shutdown.
  bool WaitForIdle(std::chrono::milliseconds timeout) const;

 private:
  std::shared_ptr<Detail::CurlCore> core_;
  std::mutex threadMutex_;
  std::thread thread_;
};

// The application's transport, made on first use and kept for the run.
// Closed by CloseSharedHttp, at the latest when the process exits.
std::shared_ptr<IHttpTransport> SharedCurlTransport();

// Closes the shared transport and the shared time-out scheduler (those made
// so far), joining their threads: main() calls it before it returns, so no
// thread of them runs while static objects are destroyed; it also runs from
// atexit. Transfers started afterwards end at once, Aborted.
void CloseSharedHttp();

}  // namespace Orvane::Platform::Http
