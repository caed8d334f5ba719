/*
 * The desktop login fetches a token over HTTP, while the fake answers from values a test has set.
 * A desktop login passes from the transport's completion through ReadTokenAnswer to an answer, run
 * by the poster if there is one, that stores the token and calls done. The token sits in a shared
 * State behind a mutex, because that answer can run on another thread or after the kit is gone.
 */
#include "platform/kits/SocialKit.h"

#include <nlohmann/json.hpp>

#include "platform/http/Transfer.h"

namespace Orvane::Platform::Kits {

// ---- desktop ------------------------------------------------------------------

DesktopSocialKit::DesktopSocialKit(Options options) : options_(std::move(options)) {}

// Marks the state dead under the mutex, so an answer that already holds a strong reference to it
// still drops its result.
DesktopSocialKit::~DesktopSocialKit() {
  std::lock_guard lock(state_->mutex);
  state_->alive = false;
}

// Without a poster fn runs inline, so a callback may fire before the calling method returns.
void DesktopSocialKit::Post(std::function<void()> fn) const {
  if (options_.post) {
    options_.post(std::move(fn));
  } else {
    fn();
  }
}

void DesktopSocialKit::Init(const std::string&, std::function<void()> onInitComplete, std::function<void(bool)>) {
  if (initialized_) return;
  // Set before posting, because an inline callback may ask IsInitialized.
  initialized_ = true;
  // A real kit completes its start later; so does this one, on the poster.
  if (onInitComplete) Post(std::move(onInitComplete));
}

std::optional<AccessToken> DesktopSocialKit::CurrentAccessToken() const {
  std::lock_guard lock(state_->mutex);
  return state_->token;
}

bool DesktopSocialKit::IsLoggedIn() const { return CurrentAccessToken().has_value(); }

void DesktopSocialKit::LogOut() {
  std::lock_guard lock(state_->mutex);
  state_->token.reset();
}

std::optional<AccessToken> DesktopSocialKit::ReadTokenAnswer(const std::string& body) {
  // With exceptions switched off, malformed text gives a discarded value, which is not an object
  // and so ends as nullopt.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  // A missing key or a value of another type reads as empty, so an id given as the number 42 is
  // refused below, while the string "42" passes.
  auto text = [&](const char* key) -> std::string {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  AccessToken token{text("id"), text("token")};
  if (token.userId.empty() || token.token.empty() || token.userId.size() > 32) return std::nullopt;
  for (char c : token.userId)
    if (c < '0' || c > '9') return std::nullopt;
  return token;
}

void DesktopSocialKit::LogInWithReadPermissions(const std::vector<std::string>&, Done done) {
  const SocialResult unavailable{SocialOutcome::Unavailable, kUnavailable};
  if (!options_.transport || options_.tokenUrl.empty()) {
    Post([done, unavailable] {
      if (done) done(unavailable);
    });
    return;
  }
  Http::TransferRequest request;
  request.url = options_.tokenUrl;
  // A body past 16384 bytes ends as TooLarge, which is no success and so reports Unavailable.
  request.maxBodyBytes = 16 * 1024;
  request.timeLimit = std::chrono::seconds(10);
  // The completion captures copies and a weak reference instead of this, since it may run after
  // the kit is destroyed.
  std::weak_ptr<State> weak = state_;
  auto post = options_.post;
  options_.transport->Start(std::move(request), [weak, done, post, unavailable](Http::TransferResult result) {
    std::optional<AccessToken> token;
    if (result.IsSuccessStatus()) token = ReadTokenAnswer(std::string(result.body.begin(), result.body.end()));
    auto answer = [weak, done, token, unavailable] {
      auto state = weak.lock();
      if (!state) return;
      {
        std::lock_guard lock(state->mutex);
        if (!state->alive) return;
        // A failed login leaves an earlier token in place.
        if (token) state->token = token;
      }
      // Called after the lock is released: done may call CurrentAccessToken or LogOut, which take
      // the same non-recursive mutex.
      if (done) done(token ? SocialResult{} : unavailable);
    };
    if (post) {
      post(std::move(answer));
    } else {
      answer();
    }
  });
}

void DesktopSocialKit::ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                                 Done done) {
  Post([done] {
    if (done) done({SocialOutcome::Unavailable, kUnavailable});
  });
}

void DesktopSocialKit::AppRequest(const std::string&, const std::string&, const std::string&, Done done) {
  Post([done] {
    if (done) done({SocialOutcome::Unavailable, kUnavailable});
  });
}

void DesktopSocialKit::GraphRequest(const std::string&, const std::string&,
                                    std::function<void(const GraphResult&)> done) {
  Post([done] {
    if (done) done(GraphResult{{}, kUnavailable});
  });
}

// ---- fake -----------------------------------------------------------------------

void FakeSocialKit::Init(const std::string& id, std::function<void()> onInitComplete, std::function<void(bool)>) {
  appId = id;
  calls.push_back("Init");
  onInit_ = std::move(onInitComplete);
  if (completeInitAtOnce) CompleteInit();
}

void FakeSocialKit::CompleteInit() {
  initialized = true;
  // Moved out before the call, so a second CompleteInit does not repeat it and an Init made from
  // inside the callback can store a new one.
  auto done = std::move(onInit_);
  onInit_ = nullptr;
  if (done) done();
}

void FakeSocialKit::LogInWithReadPermissions(const std::vector<std::string>& asked, Done done) {
  calls.push_back("LogIn");
  permissions = asked;
  // Logging in needs both a Done answer and a set loginToken; otherwise token and loggedIn keep
  // their values, and done still gets loginAnswer.
  if (loginAnswer.outcome == SocialOutcome::Done && loginToken) {
    token = loginToken;
    loggedIn = true;
  }
  if (done) done(loginAnswer);
}

void FakeSocialKit::LogOut() {
  calls.push_back("LogOut");
  loggedIn = false;
  token.reset();
}

void FakeSocialKit::ShareLink(const std::string& url, const std::string&, const std::string&, const std::string&,
                              Done done) {
  calls.push_back("ShareLink:" + url);
  if (done) done(shareAnswer);
}

void FakeSocialKit::LogPurchase(float amount, const std::string& currency,
                                const std::map<std::string, std::string>& parameters) {
  calls.push_back("LogPurchase");
  purchases.push_back({amount, currency, parameters});
}

void FakeSocialKit::AppRequest(const std::string& message, const std::string&, const std::string&, Done done) {
  calls.push_back("AppRequest:" + message);
  if (done) done({});
}

void FakeSocialKit::GraphRequest(const std::string& path, const std::string& method,
                                 std::function<void(const GraphResult&)> done) {
  calls.push_back("GraphRequest:" + method + " " + path);
  if (done) done(graphAnswer);
}

}  // namespace Orvane::Platform::Kits
