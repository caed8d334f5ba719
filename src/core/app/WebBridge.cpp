#include "core/app/WebBridge.h"

#include <mutex>

#include "core/app/AppConfig.h"
#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "core/app/AppSession.h"
#include "core/app/OrvaneMain.h"
#include "core/download/AppDLCache.h"
#include "network/http/BaseHttp.h"
#include "network/http/HttpPool.h"
#include "network/http/WebContext.h"
#include "network/model/MetaRecords.h"

namespace Orvane::Core {

namespace {

namespace Http = Network::Http;

// The settings' endpoint as the web layer sees endpoints.
class WebEndpoint final : public Http::IServerMode {
 public:
  explicit WebEndpoint(std::shared_ptr<Core::IServerMode> mode) : mode_(std::move(mode)) {}
  std::string GetBaseUrl() const override { return mode_->GetBaseUrl(); }
  std::int32_t Port() const override { return mode_->Port(); }
  std::string Domain() const override { return mode_->Domain(); }
  std::string GetPath(const std::string& path) const override { return mode_->GetPath(path); }

 private:
  std::shared_ptr<Core::IServerMode> mode_;
};

class AppWebContext final : public Http::IWebContext {
 public:
  // Built on first use over the settings' HTTP endpoint and kept: later
  // changes of that endpoint do not reach it.
  std::shared_ptr<Http::IHttp> WWWHandler() override {
    std::lock_guard lock(mutex_);
    if (!handler_) {
      auto endpoint = OrvaneMain::Setting()->ServerModeHttp();
      if (!endpoint) endpoint = std::make_shared<EngineWebServerMode>(AppConfig::HttpUrl(), AppConfig::HttPort());
      handler_ = std::make_shared<Http::HttpHandler>(std::make_shared<WebEndpoint>(std::move(endpoint)));
    }
    return handler_;
  }
  std::shared_ptr<const Model::DataClientDetails> ClientDetails() override {
    return OrvaneMain::Setting()->ClientDetails();
  }
  void SetMetadata(std::shared_ptr<Model::DataMetaInfo> metadata) override { AppGlobal::SetMetadata(std::move(metadata)); }
  // The web server the meta data comes from, with its port: the upload
  // goes there too, not to the address's default port.
  std::string HttpUrl() override {
    auto endpoint = OrvaneMain::Setting()->ServerModeHttp();
    if (endpoint) return endpoint->GetBaseUrl();
    if (AppConfig::HttPort() > 0) return EngineWebServerMode(AppConfig::HttpUrl(), AppConfig::HttPort()).GetBaseUrl();
    return AppConfig::HttpUrl();
  }
  std::string SessionId() override { return AppGlobal::UserSessionId(); }

 private:
  std::mutex mutex_;
  std::shared_ptr<Http::IHttp> handler_;
};

}  // namespace

void InstallWeb() {
  Http::WebContext::Install(std::make_shared<AppWebContext>());
  AppServices::SetMetaRequest([](AppServices::MetaCallback callback) { Http::HttpPool::GetMeta(std::move(callback)); });
  AppLifecycle::OnCacheLoaded([] { Manager::AppDLCache::Instance().Start(); });
  AppLifecycle::OnBeforeSave([] { Manager::AppDLCache::Instance().SaveCache(); });
}

}  // namespace Orvane::Core
