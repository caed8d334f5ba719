#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "network/http/HttpServices.h"
#include "network/http/IHttp.h"
#include "platform/http/TimeoutScheduler.h"
#include "platform/http/Transfer.h"

namespace Orvane::Core::Network::Http {

class SimpleHttpResponse final : public IHttpResponse {
 public:
  std::int32_t State() const override { return state_; }
  void SetState(std::int32_t state) override { state_ = state; }
  const std::string& Error() const override { return error_; }
  void SetError(std::string error) override { error_ = std::move(error); }
  // Never filled by this layer: an answer's body is in Bytes.
  const std::string& Data() const override { return data_; }
  void SetData(std::string data) override { data_ = std::move(data); }
  const std::vector<std::uint8_t>& Bytes() const override { return bytes_; }
  void SetBytes(std::vector<std::uint8_t> bytes) override { bytes_ = std::move(bytes); }

 private:
  std::int32_t state_ = 0;
  std::string error_;
  std::string data_;
  std::vector<std::uint8_t> bytes_;
};

// One request, used once: built, started, answered once.
//
// The transfer runs on the transport's thread and the answer is queued to
// the main thread, so Start never holds its caller. Whatever ends the
// request first (the answer, the 60-second time-out, Abort, or the check of
// an invalid form) decides its only answer; a time-out answers 408 even
// when the aborted transfer reports back afterwards.
//
// The outcome is decided by Error alone: empty means success (State 200,
// the body in Bytes). Failures: 400 (network failure, HTTP error status,
// refused certificate, invalid form, abort), 408 ("Request Time Out"), 503
// (a form POST that could not be sent at all).
//
// Must be owned by a std::shared_ptr (the pending transfer keeps it alive).
class SimpleHttpRequest final : public IHttpRequest, public std::enable_shared_from_this<SimpleHttpRequest> {
 public:
  static constexpr const char* kInvalidParams = "SimpleHttpRequest with params invalid";
  static constexpr const char* kTimeOutError = "Request Time Out";
  static constexpr const char* kAbortedError = "The request was aborted";
  static constexpr float kTimeOutSeconds = 60;

  // A GET request for `path`.
  explicit SimpleHttpRequest(std::string path);
  // With form fields given as key, value, key, value ...: a POST of them
  // (an empty list keeps the GET). An odd count is invalid: the request is
  // then never sent and answers State 400 with kInvalidParams.
  SimpleHttpRequest(std::string path, std::vector<std::string> postData);
  // The same on other services than the installed ones.
  SimpleHttpRequest(std::string path, std::vector<std::string> postData, std::shared_ptr<const HttpServices> services);

  void Start(std::shared_ptr<const IServerMode> server) override;
  // Always 60; the time-out cannot be changed.
  float TimeOut() const override { return kTimeOutSeconds; }
  void SetTimeOut(float) override {}
  HttpMethod Method() const override { return _method; }
  void SetMethod(HttpMethod method) override { _method = method; }
  const ProgressHandler& OnProgress() const override { return _onProgress; }
  void SetOnProgress(ProgressHandler handler) override { _onProgress = std::move(handler); }
  const ResponseHandler& OnResponse() const override { return _onResponse; }
  void SetOnResponse(ResponseHandler handler) override { _onResponse = std::move(handler); }

  // Ends a started request that has no answer yet: it answers once, State
  // 400 with kAbortedError. Any thread.
  void Abort();

  // The address Start sends to (empty before Start).
  std::string Address() const;

  // The endpoint given to Start.
  std::shared_ptr<const IServerMode> server;
  std::string _path;
  // The form fields, in the order given; none for a GET.
  std::optional<std::vector<std::pair<std::string, std::string>>> PostData;
  const std::shared_ptr<SimpleHttpResponse> simpleResponse = std::make_shared<SimpleHttpResponse>();
  // When set, _path is the whole address.
  bool isFullUrl = false;

  // "key=value" pairs joined by "&", keys and values percent-encoded, so
  // an "&" or "=" in a value never makes or changes a field.
  static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

 private:
  // Takes the request's only answer; false when it already has one.
  bool Claim(std::shared_ptr<Platform::Http::ITransfer>* transfer);
  void OnFinished(Platform::Http::TransferResult result);
  void OnTimeOut();
  void Fail(std::int32_t state, std::string error, bool finished);
  void Deliver(bool finished);

  HttpMethod _method = HttpMethod::Get;
  ProgressHandler _onProgress;
  ResponseHandler _onResponse;
  std::shared_ptr<const HttpServices> services_;
  bool invalid_ = false;

  mutable std::mutex mutex_;
  std::string address_;
  bool started_ = false;
  bool answered_ = false;
  std::shared_ptr<Platform::Http::ITransfer> transfer_;
  Platform::Http::TimeoutHandle timeout_;
};

}  // namespace Orvane::Core::Network::Http
