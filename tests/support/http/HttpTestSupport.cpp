/*
 * Lets a test drive HTTP code without sleeping: work from other threads collects in a queue that
 * the test drains, and transfers or web answers come from objects the test controls. The queue's
 * state is shared with the callbacks it hands out, and its counter and condition variable wake the
 * draining thread. The small builders below fill in results, answers and bytes to feed those
 * objects.
 */
#include "support/http/HttpTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/output/TestOutput.h"

namespace Orvane::Testing {

// The clock is declared before the runner because members are initialised in that order and the
// runner is built from the clock.
struct MainQueue::State {
  State() : clock(std::make_shared<Utils::Threading::ManualGameClock>()), runner(clock) {}

  std::shared_ptr<Utils::Threading::ManualGameClock> clock;
  Utils::Threading::MainThreadRunner runner;
  mutable std::mutex mutex;
  std::condition_variable queued;
  std::size_t count = 0;
};

MainQueue::MainQueue() : state_(std::make_shared<State>()) {}

std::function<void(std::function<void()>)> MainQueue::Queue() const {
  // Captures the shared state and not the MainQueue, so a late callback may still queue after the
  // MainQueue is gone.
  return [state = state_](std::function<void()> action) {
    // Queued before it is counted, so a waiter that sees the count rise finds the action already
    // in the runner.
    state->runner.Enqueue(std::move(action));
    {
      std::lock_guard lock(state->mutex);
      ++state->count;
    }
    state->queued.notify_all();
  };
}

void MainQueue::RunPending() { state_->runner.Update(); }

bool MainQueue::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Read before draining: an action that arrives during or after the update raises the count
    // above this value, and the wait returns at once. Read afterwards, it could count as seen and
    // lie there until the deadline.
    std::size_t seen = QueuedCount();
    state_->runner.Update();
    if (done()) return true;
    std::unique_lock lock(state_->mutex);
    if (!state_->queued.wait_until(lock, deadline, [&] { return state_->count > seen; })) {
      // Released before the last drain, because an action that queues another one takes this same
      // non-recursive mutex.
      lock.unlock();
      state_->runner.Update();
      return done();
    }
  }
}

std::size_t MainQueue::QueuedCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->count;
}

std::shared_ptr<Platform::Http::ITransfer> FakeTransport::Start(Platform::Http::TransferRequest request,
                                                               Completion done) {
  auto transfer = std::make_shared<Transfer>();
  // The transfer is shared with the caller, so the test can read its abort count here.
  started.push_back(Started{std::move(request), std::move(done), transfer});
  return transfer;
}

void FakeTransport::Complete(std::size_t index, Platform::Http::TransferResult result) {
  ASSERT_LT(index, started.size());
  // Moved out and cleared before the call, so a second Complete finds nothing to run, and a
  // completion that starts another transfer may grow the vector while it runs.
  Completion done = std::move(started[index].done);
  started[index].done = nullptr;
  if (done) done(std::move(result));
}

Platform::Http::TransferResult Answered(long status, std::string body) {
  Platform::Http::TransferResult result;
  // Completed whatever the status: a 404 is still an answer, while transfers without one are built
  // by Ended.
  result.outcome = Platform::Http::TransferOutcome::Completed;
  result.status = status;
  result.body = AsBytes(body);
  result.requestSent = true;
  return result;
}

Platform::Http::TransferResult Ended(Platform::Http::TransferOutcome outcome, std::string error, bool requestSent) {
  Platform::Http::TransferResult result;
  result.outcome = outcome;
  result.error = std::move(error);
  result.requestSent = requestSent;
  return result;
}

LocalWebServer::LocalWebServer(::game::message::protobuf::web::PB_ServerMetaData meta) : server_(std::move(meta)) {
  std::string error;
  // Port 0 lets the system pick a free port, so Url must ask the server for the real one.
  EXPECT_TRUE(server_.Start("127.0.0.1", 0, &error)) << error;
}

LocalWebServer::~LocalWebServer() { server_.Stop(); }

std::string LocalWebServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(server_.Port()) + path;
}

WebAnswer Reply(int status, std::string body, std::string contentType) {
  WebAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  answer.contentType = std::move(contentType);
  return answer;
}

WebAnswer Redirect(std::string location, int status) {
  WebAnswer answer = Reply(status, "", "text/plain");
  answer.location = std::move(location);
  return answer;
}

WebAnswer Held(WebAnswer answer) {
  answer.hold = true;
  return answer;
}

// Gives 33 bytes, with both sizes written high byte first as PNG requires: a width of 300 becomes
// 0, 0, 1, 44.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, colour, methods, CRC
  return bytes;
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<std::uint8_t> AsBytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

std::string FreshDirectory(const std::string& group) {
  const std::filesystem::path base = ::Orvane::Testing::OutputDir();
  // Null outside a running test, so call this only from a test or its fixture's set-up.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path directory = base / group / (std::string(info->test_suite_name()) + "." + info->name());
  // Emptied first, so files of an earlier run cannot affect this one; a second call with the same
  // group in one test also wipes what the first call's folder held.
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  return directory.string();
}

}  // namespace Orvane::Testing
