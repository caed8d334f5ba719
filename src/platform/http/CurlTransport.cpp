/*
 * Runs HTTP transfers on one thread around a curl multi handle. Start queues a transfer in the
 * shared core and wakes the thread; RunLoop sets it up, drives it and ends it through Complete,
 * which calls the completion and lowers the active count. Abort and Close set a flag and wake the
 * thread instead of touching a running transfer's easy handle themselves. The core's mutex guards
 * the queue, the count and the stopping flag, and is not held while completions run, so a
 * completion may start further transfers.
 */
#include "platform/http/CurlTransport.h"

#include "platform/http/TimeoutScheduler.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace Orvane::Platform::Http {

namespace Detail {

struct CurlTransfer;

// What the transport's thread and the transfers share. It outlives the
// transport while a transfer handle still holds it, so a late Abort never
// touches a freed multi handle.
struct CurlCore {
  explicit CurlCore(CurlTransportOptions options) : options(std::move(options)), multi(curl_multi_init()) {}
  ~CurlCore() {
    if (multi != nullptr) curl_multi_cleanup(multi);
  }
  CurlCore(const CurlCore&) = delete;
  CurlCore& operator=(const CurlCore&) = delete;

  // Any thread: ends the thread's wait at once.
  void Wake() {
    // A wakeup sent while the thread is not yet waiting is kept and ends its next curl_multi_poll
    // at once, so a transfer queued or aborted just before the wait is not left for the full
    // second.
    if (multi != nullptr) curl_multi_wakeup(multi);
  }

  const CurlTransportOptions options;
  CURLM* const multi;

  mutable std::mutex mutex;
  mutable std::condition_variable idle;
  // Filled by Start and emptied by RunLoop in one swap, so the lock is held only briefly.
  std::vector<std::shared_ptr<CurlTransfer>> incoming;
  std::size_t active = 0;  // started and not completed
  // Goes from false to true and stays there. Start tests it under the lock that also covers
  // incoming, so nothing can be queued after the thread has taken its last batch.
  bool stopping = false;
};

// Both the handle given to the caller and the thread's working state. The link to the core is weak
// because the core's queue holds transfers: a strong link would make a cycle that keeps both
// alive.
struct CurlTransfer final : ITransfer {
  CurlTransfer(std::weak_ptr<CurlCore> core, TransferRequest request, IHttpTransport::Completion done)
      : core(std::move(core)), request(std::move(request)), done(std::move(done)) {}
  ~CurlTransfer() override { Release(); }

  void Abort() override {
    // The first call alone wakes the thread, and RunLoop acts on the flag in its next pass. When
    // the core is gone its thread has ended too, as that thread holds a reference to it.
    if (abortRequested.exchange(true)) return;
    if (auto alive = core.lock()) alive->Wake();
  }

  // Complete calls this early and the destructor calls it again, so each pointer is reset after it
  // is freed. The easy handle goes first because it still refers to the form and the header list,
  // which curl uses in place and does not copy.
  void Release() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    easy = nullptr;
    if (mime != nullptr) curl_mime_free(mime);
    mime = nullptr;
    if (headerList != nullptr) curl_slist_free_all(headerList);
    headerList = nullptr;
  }

  const std::weak_ptr<CurlCore> core;
  std::atomic<bool> abortRequested{false};

  // Only the transport's thread touches what follows.
  TransferRequest request;
  IHttpTransport::Completion done;
  CURL* easy = nullptr;
  bool inMulti = false;
  curl_mime* mime = nullptr;
  curl_slist* headerList = nullptr;
  std::vector<std::uint8_t> body;
  bool tooLarge = false;
  // The highest count passed to onProgress so far; OnProgress compares against it to skip repeats.
  std::uint64_t reported = 0;
  // curl writes here for as long as the easy handle exists, so the transfer must neither move nor
  // die before that handle is cleaned up.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace Detail

namespace {

using Detail::CurlCore;
using Detail::CurlTransfer;

// curl_global_init is not thread-safe in every libcurl build; call_once keeps two transports built
// at the same time from running it together.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A CR or LF inside a header value would end that header early, and the rest would go out as
// further header lines.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Tests the size before copying, so body stays within the limit: with a limit of 1000 and 900
// bytes stored, a chunk of 100 fits and one of 200 is refused. This catches answers whose length
// was not announced, which CURLOPT_MAXFILESIZE_LARGE cannot judge in advance.
std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<CurlTransfer*>(user);
  const std::size_t bytes = size * count;
  if (t->body.size() + bytes > t->request.maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // any count other than `bytes` ends the transfer
  }
  t->body.insert(t->body.end(), data, data + bytes);
  return bytes;
}

// curl calls this repeatedly, also without new data. Only growth is passed on: counts of 0, 500,
// 500 and 800 give two reports, 500 and 800. A reported total of 0 means the size is not known.
int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
  auto* t = static_cast<CurlTransfer*>(user);
  if (t->request.onProgress && downloadNow > 0 && static_cast<std::uint64_t>(downloadNow) > t->reported) {
    t->reported = static_cast<std::uint64_t>(downloadNow);
    t->request.onProgress(t->reported, downloadTotal > 0 ? static_cast<std::uint64_t>(downloadTotal) : 0);
  }
  // Zero lets the transfer go on; aborting goes through abortRequested instead.
  return 0;
}

// Why a transfer cannot run, or empty when it is ready.
std::string Setup(CurlTransfer& t, const CurlTransportOptions& options) {
  for (const std::string& header : t.request.headers) {
    if (HasLineBreak(header)) return "A request header holds a line break";
  }
  if (HasLineBreak(t.request.userAgent) || HasLineBreak(t.request.contentType)) {
    return "A request header holds a line break";
  }
  // From here on an early return may leave the easy handle, form or header list behind; RunLoop
  // passes the failed transfer to Complete, which frees them.
  t.easy = curl_easy_init();
  if (t.easy == nullptr) return "The transfer cannot be created";
  CURL* e = t.easy;
  bool ok = true;
  // Collects the outcome of the options into one flag. Once false it stays false, so the single
  // test at the end catches a failure at whichever step it happened.
  auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };

  set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
  set(curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str()));
  // Only the web: never file:, ftp:, dict: and the like, not even after a
  // server's redirect.
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t.request.followRedirects ? 1L : 0L));
  set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  // CURL_BLOB_COPY makes curl take its own copy, so the local blob may go out of scope before the
  // transfer runs.
  if (!options.trustedCaPem.empty()) {
    curl_blob blob{const_cast<char*>(options.trustedCaPem.data()), options.trustedCaPem.size(), CURL_BLOB_COPY};
    set(curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob));
  }
  set(curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.maxBodyBytes)));
  set(curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L));
  set(curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress));
  set(curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t));
  // A positive limit in the request wins, even when it is longer than the default. Zero or less
  // selects the default, and if that is not positive either, no time limit is set.
  const std::chrono::milliseconds limit =
      t.request.timeLimit.count() > 0 ? t.request.timeLimit : options.defaultTimeLimit;
  if (limit.count() > 0) set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count())));
  if (!t.request.userAgent.empty()) set(curl_easy_setopt(e, CURLOPT_USERAGENT, t.request.userAgent.c_str()));

  // A copy, so the lines added below do not change the request itself.
  std::vector<std::string> headers = t.request.headers;
  if (t.request.method == TransferMethod::Post) {
    // No "100 continue" round: some servers never answer it, and the body
    // would wait for nothing.
    headers.emplace_back("Expect:");
    // A non-empty form wins: body and contentType are then ignored, and curl writes the multipart
    // content type with its boundary. For a plain body the size is set before
    // CURLOPT_COPYPOSTFIELDS, because curl copies that many bytes; without it the copy would stop
    // at the first zero byte.
    if (!t.request.form.empty()) {
      t.mime = curl_mime_init(e);
      if (t.mime == nullptr) return "The form cannot be built";
      for (const FormPart& part : t.request.form) {
        curl_mimepart* field = curl_mime_addpart(t.mime);
        if (field == nullptr) return "The form cannot be built";
        set(curl_mime_name(field, part.name.c_str()));
        set(curl_mime_data(field, reinterpret_cast<const char*>(part.bytes.data()), part.bytes.size()));
        if (!part.fileName.empty()) set(curl_mime_filename(field, part.fileName.c_str()));
        if (!part.contentType.empty()) set(curl_mime_type(field, part.contentType.c_str()));
      }
      set(curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime));
    } else {
      set(curl_easy_setopt(e, CURLOPT_POST, 1L));
      set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size())));
      set(curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t.request.body.c_str()));
      if (!t.request.contentType.empty()) headers.push_back("Content-Type: " + t.request.contentType);
    }
  }
  for (const std::string& header : headers) {
    // A failed append returns null and leaves the old list as it was, so headerList is replaced
    // only after the test and Release can still free the old list.
    curl_slist* grown = curl_slist_append(t.headerList, header.c_str());
    if (grown == nullptr) return "The request headers cannot be built";
    t.headerList = grown;
  }
  if (t.headerList != nullptr) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList));
  // A libcurl without one of these options (the protocol limits above all)
  // never runs the transfer with a weaker setup.
  if (!ok) return "The transfer cannot be set up";
  return {};
}

// Must run before Complete, which frees the easy handle queried here. CURLE_OK only says that the
// exchange ended normally: an answer with status 404 is still Completed, and the caller has to
// look at status.
TransferResult Finish(CurlTransfer& t, CURLcode code) {
  TransferResult result;
  curl_off_t requestSize = 0;
  if (curl_easy_getinfo(t.easy, CURLINFO_REQUEST_SIZE, &requestSize) == CURLE_OK) result.requestSent = requestSize > 0;
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    result.outcome = TransferOutcome::Completed;
    result.status = status;
    result.body = std::move(t.body);
    return result;
  }
  // The limit can be hit in two ways: OnWrite refuses a chunk, or curl sees an announced length
  // that is too big. The first reaches this point as a plain write error, so without the flag it
  // would be reported as Failed.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.outcome = TransferOutcome::TooLarge;
    result.error = "The answer is larger than " + std::to_string(t.request.maxBodyBytes) + " bytes";
    return result;
  }
  result.outcome = code == CURLE_OPERATION_TIMEDOUT ? TransferOutcome::TimedOut : TransferOutcome::Failed;
  // curl may leave the buffer empty, in which case the general text for the code is used.
  result.error = t.errorBuffer[0] != '\0' ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
  while (!result.error.empty() && (result.error.back() == '\n' || result.error.back() == ' ')) result.error.pop_back();
  return result;
}

TransferResult Ended(std::string why, TransferOutcome outcome) {
  TransferResult result;
  result.outcome = outcome;
  result.error = std::move(why);
  return result;
}

// Ends a transfer the thread has taken up. The easy handle must leave the multi handle before
// Release cleans it up, and done is moved out so that it runs at most once. The count falls only
// after the completion has returned, so when WaitForIdle reports true, the completions of the
// counted transfers have finished as well.
void Complete(CurlCore& core, CurlTransfer& t, TransferResult result) {
  if (t.inMulti) curl_multi_remove_handle(core.multi, t.easy);
  t.inMulti = false;
  t.Release();
  IHttpTransport::Completion done = std::move(t.done);
  t.done = nullptr;
  if (done) {
    try {
      done(std::move(result));
    } catch (...) {
      // Completions belong to the layers above, which report their own
      // failures; none may end this thread.
    }
  }
  {
    std::lock_guard lock(core.mutex);
    --core.active;
  }
  core.idle.notify_all();
}

// Each pass takes in new transfers, ends aborted ones, lets curl work, collects finished ones and
// then waits. The thread has its own reference to the core, so the loop can go on when the
// transport is destroyed inside a completion.
void RunLoop(const std::shared_ptr<CurlCore>& core) {
  std::vector<std::shared_ptr<CurlTransfer>> running;
  for (;;) {
    std::vector<std::shared_ptr<CurlTransfer>> added;
    bool stopping = false;
    {
      // Queue and flag are read under one lock: when stopping is seen, added holds the last
      // transfers there will be.
      std::lock_guard lock(core->mutex);
      added.swap(core->incoming);
      stopping = core->stopping;
    }
    // This also runs when stopping: new transfers are set up and then aborted below, so their
    // completions are called too.
    for (auto& t : added) {
      std::string problem =
          core->multi == nullptr ? std::string("The transport cannot run transfers") : Setup(*t, core->options);
      if (problem.empty() && curl_multi_add_handle(core->multi, t->easy) != CURLM_OK) {
        problem = "The transfer cannot be started";
      }
      if (!problem.empty()) {
        Complete(*core, *t, Ended(std::move(problem), TransferOutcome::Failed));
        continue;
      }
      t->inMulti = true;
      running.push_back(std::move(t));
    }
    // Aborted transfers (and, when closing, all of them) leave now.
    for (auto it = running.begin(); it != running.end();) {
      if (stopping || (*it)->abortRequested.load()) {
        // Taken out of running before Complete, with this local reference keeping the transfer
        // alive until its completion has returned.
        std::shared_ptr<CurlTransfer> t = std::move(*it);
        it = running.erase(it);
        Complete(*core, *t,
                 Ended(stopping ? "The transport was closed" : "The request was aborted", TransferOutcome::Aborted));
      } else {
        ++it;
      }
    }
    if (stopping) return;

    int stillRunning = 0;
    curl_multi_perform(core->multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(core->multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running.begin(), running.end(),
                             [easy = message->easy_handle](const auto& t) { return t->easy == easy; });
      if (it == running.end()) continue;
      // Copied now because the message is no longer valid once Complete removes the handle from
      // the multi handle.
      const CURLcode code = message->data.result;
      std::shared_ptr<CurlTransfer> t = std::move(*it);
      running.erase(it);
      TransferResult result = Finish(*t, code);
      Complete(*core, *t, std::move(result));
    }
    // Sleeps until a socket is ready, a curl timer is due, Wake is called or 1000 ms have passed.
    curl_multi_poll(core->multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace

CurlTransport::CurlTransport(CurlTransportOptions options) {
  // Has to come before the core is built, whose constructor already calls curl_multi_init.
  GlobalInit();
  core_ = std::make_shared<CurlCore>(std::move(options));
  // Captures the core and not this, so the thread does not depend on the transport object staying
  // alive.
  thread_ = std::thread([core = core_] { RunLoop(core); });
}

CurlTransport::~CurlTransport() { Close(); }

// The flag is set before the wake, so the pass that follows sees it. The core's lock is released
// before joining because RunLoop needs it to finish. threadMutex_ covers both the joinable test
// and the join, so a later caller finds nothing left to join and returns.
void CurlTransport::Close() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
  }
  core_->Wake();
  std::lock_guard lock(threadMutex_);
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    // Closed inside a completion: the thread ends by itself once that
    // completion returns, and keeps the shared part alive.
    thread_.detach();
  } else {
    thread_.join();
  }
}

// The stopping test and the push share one lock, so a transfer is either in a queue the thread
// will still read or refused here. It counts as active from this moment, not from when curl
// begins, so WaitForIdle covers queued transfers.
std::shared_ptr<ITransfer> CurlTransport::Start(TransferRequest request, Completion done) {
  auto transfer = std::make_shared<CurlTransfer>(core_, std::move(request), std::move(done));
  bool closed = false;
  {
    std::lock_guard lock(core_->mutex);
    closed = core_->stopping;
    if (!closed) {
      core_->incoming.push_back(transfer);
      ++core_->active;
    }
  }
  if (closed) {
    // Runs on the caller's thread with the lock released, so the completion may call back into the
    // transport.
    IHttpTransport::Completion completion = std::move(transfer->done);
    transfer->done = nullptr;
    if (completion) completion(Ended("The transport was closed", TransferOutcome::Aborted));
    return transfer;
  }
  core_->Wake();
  return transfer;
}

std::size_t CurlTransport::ActiveCount() const {
  std::lock_guard lock(core_->mutex);
  return core_->active;
}

// The count is tested again after each notification, since others may still be active. Called from
// inside a completion this cannot return true, because that transfer is still counted.
bool CurlTransport::WaitForIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(core_->mutex);
  return core_->idle.wait_for(lock, timeout, [this] { return core_->active == 0; });
}

namespace {

// Never destroyed: a transfer may still be started while the process exits,
// and must then find a closed transport rather than a destroyed one.
struct SharedTransport {
  std::mutex mutex;
  std::shared_ptr<CurlTransport> transport;
  // Closed before it was made: made closed.
  bool closed = false;
};

SharedTransport& Shared() {
  static auto* shared = new SharedTransport();
  return *shared;
}

// The pointer is copied under the lock and closed outside it; otherwise a completion calling
// SharedCurlTransport would block on the mutex while Close waits for its thread. Running it twice,
// by hand and from atexit, does no harm.
void CloseSharedCurlTransport() {
  std::shared_ptr<CurlTransport> transport;
  {
    std::lock_guard lock(Shared().mutex);
    Shared().closed = true;
    transport = Shared().transport;
  }
  if (transport) transport->Close();
}

}  // namespace

// The lock spans the creation, so callers arriving together get the same transport and the atexit
// handler is registered once.
std::shared_ptr<IHttpTransport> SharedCurlTransport() {
  SharedTransport& shared = Shared();
  std::lock_guard lock(shared.mutex);
  if (!shared.transport) {
    shared.transport = std::make_shared<CurlTransport>();
    // Registered after whatever static objects exist by now, so it runs
    // before they are destroyed.
    std::atexit(CloseSharedCurlTransport);
    if (shared.closed) shared.transport->Close();  // nothing of it runs yet
  }
  return shared.transport;
}

// This order leaves the scheduler open while the transport's aborted completions run, so they can
// still cancel their time-outs.
void CloseSharedHttp() {
  CloseSharedCurlTransport();
  CloseSharedTimeoutScheduler();
}

}  // namespace Orvane::Platform::Http
