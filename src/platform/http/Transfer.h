#pragma once

// One HTTP transfer as the transport sees it: what to send and what came
// back. No application types; the layers above turn these into their own.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Platform::Http {

enum class TransferMethod { Get, Post };

// One part of a multipart/form-data body.
struct FormPart {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::string fileName;     // empty: a plain field
  std::string contentType;  // empty: the transport's default
};

struct TransferRequest {
  // Only http and https addresses are fetched, on redirects too.
  std::string url;
  TransferMethod method = TransferMethod::Get;
  // "Name: value" lines. A line holding a CR or LF refuses the transfer.
  std::vector<std::string> headers;
  // The body of a POST without form parts, sent with `contentType`.
  std::string body;
  std::string contentType;
  // When not empty, the POST body is multipart/form-data of these parts.
  std::vector<FormPart> form;
  std::string userAgent;  // empty: no User-Agent header
  bool followRedirects = true;
  // An answer body longer than this fails the transfer (TooLarge).
  std::size_t maxBodyBytes = 4u * 1024u * 1024u;
  // The transport's own limit on the whole transfer; 0: the transport's
  // default (60 s for the curl transport). There is no "no limit".
  std::chrono::milliseconds timeLimit{0};
  // Bytes of the body received so far and the announced total (0 while
  // unknown). Called on the transport's thread, only when `received` grows.
  std::function<void(std::uint64_t received, std::uint64_t total)> onProgress;
};

enum class TransferOutcome {
  Completed,  // an answer arrived, whatever its status
  Failed,     // no answer: refused address, connection, TLS or protocol error
  TimedOut,   // the transport's own time limit ran out
  Aborted,    // ITransfer::Abort, or the transport closed
  TooLarge,   // the body went past maxBodyBytes
};

struct TransferResult {
  TransferOutcome outcome = TransferOutcome::Failed;
  long status = 0;  // the HTTP status of a completed transfer
  std::string error;  // why it did not complete; empty when it did
  std::vector<std::uint8_t> body;
  // Whether any of the request went out before the transfer ended.
  bool requestSent = false;

  bool IsSuccessStatus() const { return outcome == TransferOutcome::Completed && status >= 200 && status < 300; }
};

// A transfer under way.
class ITransfer {
 public:
  virtual ~ITransfer() = default;
  // Ends the transfer soon; its completion then reports Aborted. Nothing
  // happens once it has completed. Any thread.
  virtual void Abort() = 0;
};

// Runs transfers. The completion of each is called exactly once, on a thread
// of the transport, never inside Start itself.
class IHttpTransport {
 public:
  using Completion = std::function<void(TransferResult result)>;

  virtual ~IHttpTransport() = default;
  virtual std::shared_ptr<ITransfer> Start(TransferRequest request, Completion done) = 0;
};

}  // namespace Orvane::Platform::Http
