/*
 * Sends one GET or form POST and makes sure it is answered at most once, whichever of the
 * transport, the time-out, an Abort call or a local failure comes first. Start fixes the services
 * and address under mutex_, then sets the transfer and the timer going without holding it. Each
 * ending must win Claim before it writes simpleResponse, which is why those writes need no lock of
 * their own. Deliver then logs the result and queues the handlers on the main thread, holding a
 * shared_ptr to the request until they have run.
 */
#include "network/http/SimpleHttpRequest.h"

#include <algorithm>
#include <chrono>

#include "foundation/logging/Logger.h"
#include "foundation/util/Url.h"

namespace Orvane::Core::Network::Http {
namespace {

using Platform::Http::TransferOutcome;
using Platform::Http::TransferResult;

// The transport's own limit stays a little behind the request's time-out,
// so that the time-out is what answers; it only ends a transfer whose
// time-out could not fire.
constexpr std::chrono::milliseconds kTransportBackstop{65'000};

std::string StatusError(long status) { return "The server answered HTTP status " + std::to_string(status); }

}  // namespace

SimpleHttpRequest::SimpleHttpRequest(std::string path) : SimpleHttpRequest(std::move(path), {}) {}

SimpleHttpRequest::SimpleHttpRequest(std::string path, std::vector<std::string> postData)
    : SimpleHttpRequest(std::move(path), std::move(postData), nullptr) {}

SimpleHttpRequest::SimpleHttpRequest(std::string path, std::vector<std::string> postData,
                                     std::shared_ptr<const HttpServices> services)
    : _path(std::move(path)), services_(std::move(services)) {
  if (postData.empty()) return;
  // The list alternates names and values, so {"a", "1", "b"} has a name without a value. A
  // constructor cannot answer the caller, so the error is recorded here and Start reports it.
  if (postData.size() % 2 != 0) {
    Logger::LogError(kInvalidParams);
    simpleResponse->SetState(400);
    simpleResponse->SetError(kInvalidParams);
    invalid_ = true;
    return;
  }
  _method = HttpMethod::Post;
  std::vector<std::pair<std::string, std::string>> fields;
  // {"a", "1", "b", "2", "a", "3"} leaves a=3 and b=2, which EncodeForm writes as "a=3&b=2".
  for (std::size_t i = 0; i < postData.size(); i += 2) {
    const std::string& key = postData[i];
    auto same = std::find_if(fields.begin(), fields.end(), [&key](const auto& field) { return field.first == key; });
    if (same != fields.end()) {
      same->second = std::move(postData[i + 1]);  // a repeated key keeps its place and takes the later value
    } else {
      fields.emplace_back(key, std::move(postData[i + 1]));
    }
  }
  PostData = std::move(fields);
}

std::string SimpleHttpRequest::EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [key, value] : fields) {
    // Testing for an empty body is enough here, because even a field with an empty name and value
    // has written "=".
    if (!body.empty()) body += '&';
    body += Utils::Url::PercentEncode(key);
    body += '=';
    body += Utils::Url::PercentEncode(value);
  }
  return body;
}

std::string SimpleHttpRequest::Address() const {
  // Takes mutex_ itself, so it is called with the lock released, as Start does after its locked
  // block.
  std::lock_guard lock(mutex_);
  return address_;
}

void SimpleHttpRequest::Start(std::shared_ptr<const IServerMode> serverMode) {
  // The callbacks and Deliver need shared ownership of the request. Without it there is no way to
  // answer, so this case is only logged and OnResponse is not called.
  std::shared_ptr<SimpleHttpRequest> self = weak_from_this().lock();
  if (!self) {
    Logger::LogError("SimpleHttpRequest is started without a shared owner; nothing is sent");
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (started_) {
      Logger::LogError("SimpleHttpRequest is used once; a second Start is ignored");
      return;
    }
    started_ = true;
    // Set in the same locked block as started_, so a started request has services for Deliver to
    // queue on.
    if (!services_) services_ = HttpServices::Current();
    server = std::move(serverMode);
    // A full URL is used unchanged and needs no server. A relative path with a null server gives
    // an empty address, which is failed below.
    address_ = isFullUrl ? _path : (server ? server->GetPath(_path) : std::string());
  }
  const std::string address = Address();

  // An invalid form is never sent.
  if (invalid_) {
    Fail(400, kInvalidParams, false);
    return;
  }
  if (address.empty()) {
    Fail(400, "The request has no address", false);
    return;
  }

  Platform::Http::TransferRequest transfer;
  transfer.url = address;
  transfer.maxBodyBytes = services_->maxBodyBytes;
  transfer.timeLimit = kTransportBackstop;
  std::string logText = "SimpleHttp Request Url: " + address + "?";
  if (_method == HttpMethod::Post) {
    const auto fields = PostData.value_or(std::vector<std::pair<std::string, std::string>>{});
    transfer.method = Platform::Http::TransferMethod::Post;
    transfer.contentType = "application/x-www-form-urlencoded";
    transfer.userAgent = services_->userAgent;
    transfer.body = EncodeForm(fields);
    // Field names only: the values may be credentials.
    std::string names;
    for (const auto& field : fields) names += (names.empty() ? "" : "&") + Utils::Url::PercentEncode(field.first) + "=*";
    logText += names;
  }
  Logger::Log(ELogColor::LIME, logText);

  // The 0 is reported inside Start, on the caller's thread, while the final 1 comes from the
  // main-thread queue.
  if (_onProgress) _onProgress(*this, 0);

  // mutex_ is not held here, because a result that arrives before Start returns must be able to
  // take it in Claim. Both callbacks capture `self`, which keeps the request alive while they are
  // pending.
  std::shared_ptr<Platform::Http::ITransfer> started = services_->transport->Start(
      std::move(transfer), [self](TransferResult result) { self->OnFinished(std::move(result)); });
  Platform::Http::TimeoutHandle timeout =
      services_->timeouts->After(std::chrono::milliseconds(static_cast<long>(kTimeOutSeconds * 1000)),
                                 [self] { self->OnTimeOut(); });
  bool answered = false;
  {
    // Storing the handles and reading answered_ under one lock leaves two cases: a later Claim
    // finds both handles, or an earlier one has already set answered_ and the cleanup falls to the
    // code below.
    std::lock_guard lock(mutex_);
    transfer_ = started;
    timeout_ = timeout;
    answered = answered_;
  }
  // Answered while the two were being set up: whichever of them is still
  // running stops now (both calls are harmless on a finished one).
  if (answered) {
    timeout.Cancel();
    if (started) started->Abort();
  }
}

bool SimpleHttpRequest::Claim(std::shared_ptr<Platform::Http::ITransfer>* transfer) {
  Platform::Http::TimeoutHandle timeout;
  {
    std::lock_guard lock(mutex_);
    // The first caller wins. If the time-out fires just as the body arrives, the second of the two
    // gets false and must leave the response alone.
    if (answered_) return false;
    answered_ = true;
    timeout = timeout_;
    if (transfer != nullptr) *transfer = transfer_;
  }
  // Cancelled after the lock is released, on a copy of the handle, so no scheduler code runs under
  // mutex_.
  timeout.Cancel();
  return true;
}

void SimpleHttpRequest::OnFinished(TransferResult result) {
  if (!Claim(nullptr)) return;
  SimpleHttpResponse& response = *simpleResponse;
  switch (result.outcome) {
    case TransferOutcome::Completed:
      // Statuses are reduced to two: a 204 is stored as 200, while a 404 is stored as 400 with the
      // real number only in the error text. The body of a refused request is not passed on.
      if (result.IsSuccessStatus()) {
        response.SetBytes(std::move(result.body));
        response.SetState(200);
        response.SetError("");
      } else {
        response.SetError(StatusError(result.status));
        response.SetState(400);
      }
      break;
    case TransferOutcome::TimedOut:
      response.SetError(kTimeOutError);
      response.SetState(408);
      Deliver(false);
      return;
    case TransferOutcome::Failed:
      // Only a form can end in 503, and only if the request was not sent; a GET that fails the
      // same way gets 400.
      if (_method == HttpMethod::Post && !result.requestSent) {
        // The form never left: its body could not be written.
        Logger::LogError("SimpleHttp Request Exception: " + Address());
        response.SetError(result.error);
        response.SetState(503);
        Deliver(false);
        return;
      }
      response.SetError(result.error);
      response.SetState(400);
      break;
    case TransferOutcome::Aborted:
    case TransferOutcome::TooLarge:
      response.SetError(result.error);
      response.SetState(400);
      break;
  }
  Deliver(true);
}

void SimpleHttpRequest::OnTimeOut() {
  std::shared_ptr<Platform::Http::ITransfer> transfer;
  if (!Claim(&transfer)) return;
  // Aborted only after the claim, so any result the transport then reports is turned away in
  // OnFinished.
  if (transfer) transfer->Abort();
  simpleResponse->SetError(kTimeOutError);
  simpleResponse->SetState(408);
  Deliver(false);
}

void SimpleHttpRequest::Abort() {
  {
    std::lock_guard lock(mutex_);
    // Before Start there may be no services to answer through. The call does nothing, and the
    // request can still be started afterwards.
    if (!started_) return;
  }
  std::shared_ptr<Platform::Http::ITransfer> transfer;
  if (!Claim(&transfer)) return;
  if (transfer) transfer->Abort();
  simpleResponse->SetError(kAbortedError);
  simpleResponse->SetState(400);
  Deliver(true);
}

void SimpleHttpRequest::Fail(std::int32_t state, std::string error, bool finished) {
  if (!Claim(nullptr)) return;
  simpleResponse->SetError(std::move(error));
  simpleResponse->SetState(state);
  Deliver(finished);
}

// `finished` decides whether progress 1 is reported. It is true for a completed answer, an abort
// and most transport failures, and false for a time-out, a form that was not sent and a request
// failed before sending.
void SimpleHttpRequest::Deliver(bool finished) {
  const std::string address = Address();
  if (simpleResponse->Error().empty()) {
    Logger::Log(ELogColor::LIME, "SimpleHttp Response: " + simpleResponse->Data() + "\nFromRequest: " + address);
  } else {
    Logger::LogError("SimpleHttp Error: " + simpleResponse->Error() + "\nFromRequest: " + address);
  }
  std::shared_ptr<SimpleHttpRequest> self = shared_from_this();
  services_->queueOnMainThread([self, finished] {
    // Progress comes before the response, so the response handler is the last call the request
    // makes.
    if (finished && self->_onProgress) self->_onProgress(*self, 1);
    if (self->_onResponse) self->_onResponse(*self, *self->simpleResponse);
  });
}

}  // namespace Orvane::Core::Network::Http
