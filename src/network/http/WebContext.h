#pragma once

#include <memory>
#include <string>

#include "network/http/IHttp.h"
#include "network/model/MetaRecords.h"

namespace Orvane::Core::Network::Http {

// What the web server calls read of the application and where they leave
// their results. The application core implements it over its settings and
// global state and installs it at start-up.
class IWebContext {
 public:
  virtual ~IWebContext() = default;
  // The handler over the settings' HTTP endpoint (OrvaneMain's WWWHandler).
  virtual std::shared_ptr<IHttp> WWWHandler() = 0;
  // The client's identity (the settings' ClientDetails).
  virtual std::shared_ptr<const Model::DataClientDetails> ClientDetails() = 0;
  // Replaces the global meta data. Called on the main thread.
  virtual void SetMetadata(std::shared_ptr<Model::DataMetaInfo> metadata) = 0;
  // The web server of the selected distributor: scheme and host, no port.
  virtual std::string HttpUrl() = 0;
  // The signed-in user's session id, empty when there is none. Never logged.
  virtual std::string SessionId() = 0;
};

class WebContext {
 public:
  // The installed context, or null.
  static std::shared_ptr<IWebContext> Current();
  // Null uninstalls it.
  static void Install(std::shared_ptr<IWebContext> context);
};

}  // namespace Orvane::Core::Network::Http
