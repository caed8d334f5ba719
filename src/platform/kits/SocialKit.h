#pragma once

// The social-network kit: initialisation, the signed-in user's access
// token, login with read permissions, log-out, link sharing, purchase logs,
// application requests and graph requests. Every callback is called once,
// on the thread that drives the kit (the desktop kit hands its answers to
// the poster it is given).

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Platform::Http {
class IHttpTransport;
}

namespace Orvane::Platform::Kits {

struct AccessToken {
  std::string userId;
  std::string token;
};

enum class SocialOutcome {
  Done,         // the kit finished what it was asked
  Cancelled,    // the user turned it down
  Error,        // the network refused or failed; `error` says why
  Unavailable,  // no social network can be reached from this device
};

struct SocialResult {
  SocialOutcome outcome = SocialOutcome::Done;
  std::string error;  // empty unless Error or Unavailable
};

struct GraphResult {
  std::map<std::string, std::string> data;
  std::string error;
};

class ISocialKit {
 public:
  using Done = std::function<void(const SocialResult&)>;

  virtual ~ISocialKit() = default;
  virtual bool IsInitialized() const = 0;
  // onHide: false while the kit's own screens hide the application.
  virtual void Init(const std::string& appId, std::function<void()> onInitComplete,
                    std::function<void(bool isGameShown)> onHide) = 0;
  virtual void ActivateApp() = 0;
  virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done) = 0;
  virtual bool IsLoggedIn() const = 0;
  // Forgets the access token.
  virtual void LogOut() = 0;
  virtual void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                         const std::string& picture, Done done) = 0;
  virtual void LogPurchase(float amount, const std::string& currency,
                           const std::map<std::string, std::string>& parameters) = 0;
  virtual void AppRequest(const std::string& message, const std::string& data, const std::string& title,
                          Done done) = 0;
  virtual void GraphRequest(const std::string& path, const std::string& method,
                            std::function<void(const GraphResult&)> done) = 0;
};

// The desktop kit. A desktop has no social-network application, so its
// login asks the local hall's web server for a token (GET `tokenUrl`,
// answered with {"id": "...", "token": "..."}). Without such a server, or
// with any other answer, the login reports Unavailable. Sharing, requests
// and graph requests report Unavailable; purchase logs go nowhere.
class DesktopSocialKit final : public ISocialKit {
 public:
  struct Options {
    std::string tokenUrl;
    std::shared_ptr<Http::IHttpTransport> transport;
    // Hands an answer to the thread that drives the kit (the transport
    // answers on its own thread). Null: answered on the transport's thread.
    std::function<void(std::function<void()>)> post;
  };

  static constexpr const char* kUnavailable = "The social network cannot be reached from this device";

  explicit DesktopSocialKit(Options options);
  ~DesktopSocialKit() override;

  bool IsInitialized() const override { return initialized_; }
  void Init(const std::string& appId, std::function<void()> onInitComplete,
            std::function<void(bool)> onHide) override;
  void ActivateApp() override {}
  std::optional<AccessToken> CurrentAccessToken() const override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done) override;
  bool IsLoggedIn() const override;
  void LogOut() override;
  void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&, Done done) override;
  void LogPurchase(float, const std::string&, const std::map<std::string, std::string>&) override {}
  void AppRequest(const std::string&, const std::string&, const std::string&, Done done) override;
  void GraphRequest(const std::string&, const std::string&, std::function<void(const GraphResult&)> done) override;

  // The token answer's body read; none unless it holds a non-empty id of
  // digits and a non-empty token.
  static std::optional<AccessToken> ReadTokenAnswer(const std::string& body);

 private:
  void Post(std::function<void()> fn) const;

  Options options_;
  bool initialized_ = false;
  // Shared with answers still under way, which may outlive the kit.
  struct State {
    std::mutex mutex;
    std::optional<AccessToken> token;
    bool alive = true;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A kit for tests: the test decides what each call answers and when the
// initialisation completes; calls are recorded.
class FakeSocialKit final : public ISocialKit {
 public:
  bool IsInitialized() const override { return initialized; }
  void Init(const std::string& appId, std::function<void()> onInitComplete,
            std::function<void(bool)> onHide) override;
  void ActivateApp() override { calls.push_back("ActivateApp"); }
  std::optional<AccessToken> CurrentAccessToken() const override { return token; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done) override;
  bool IsLoggedIn() const override { return loggedIn; }
  void LogOut() override;
  void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                 const std::string& picture, Done done) override;
  void LogPurchase(float amount, const std::string& currency,
                   const std::map<std::string, std::string>& parameters) override;
  void AppRequest(const std::string& message, const std::string& data, const std::string& title,
                  Done done) override;
  void GraphRequest(const std::string& path, const std::string& method,
                    std::function<void(const GraphResult&)> done) override;

  // Finishes a pending Init (completeInitAtOnce false).
  void CompleteInit();

  bool completeInitAtOnce = true;
  bool initialized = false;
  bool loggedIn = false;
  std::optional<AccessToken> token;
  // What the next login answers; on Done the kit takes `loginToken` as its
  // token and is logged in.
  SocialResult loginAnswer;
  std::optional<AccessToken> loginToken;
  SocialResult shareAnswer;
  GraphResult graphAnswer;
  std::string appId;
  std::vector<std::string> permissions;
  struct Purchase {
    float amount = 0;
    std::string currency;
    std::map<std::string, std::string> parameters;
  };
  std::vector<Purchase> purchases;
  std::vector<std::string> calls;

 private:
  std::function<void()> onInit_;
};

}  // namespace Orvane::Platform::Kits
