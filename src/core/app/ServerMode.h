#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Core {

// An endpoint: a domain and a port, giving a base address and the full
// address of a path.
class IServerMode {
 public:
  virtual ~IServerMode() = default;
  virtual std::string GetBaseUrl() const = 0;
  virtual int Port() const = 0;
  virtual const std::string& Domain() const = 0;
  virtual std::string GetPath(const std::string& path) const = 0;
};

// The plain socket endpoint: "https://{domain}:{port}" and "{base}/{path}".
class ServerMode final : public IServerMode {
 public:
  // An empty domain becomes "127.0.0.1"; the port is 443.
  explicit ServerMode(std::string domain);
  // The domain is kept as given, even when empty.
  ServerMode(std::string domain, int port);

  std::string GetBaseUrl() const override;
  int Port() const override { return port_; }
  const std::string& Domain() const override { return domain_; }
  std::string GetPath(const std::string& path) const override;

 private:
  std::string domain_;
  int port_;
};

// The plain web endpoint: always port 80, "http://{domain}:80" and
// "{base}{path}".
class WebServerMode final : public IServerMode {
 public:
  // The host used when no domain is given.
  static constexpr const char* kDefaultHost = "127.0.0.1";

  explicit WebServerMode(std::string domain);

  std::string GetBaseUrl() const override;
  int Port() const override { return 80; }
  const std::string& Domain() const override { return domain_; }
  std::string GetPath(const std::string& path) const override;

 private:
  std::string domain_;
};

// The engine settings' socket endpoint: "{domain}:{port}" and "{base}/{path}".
class EngineServerMode final : public IServerMode {
 public:
  // An empty domain becomes "127.0.0.1".
  EngineServerMode(std::string domain, int port);

  std::string GetBaseUrl() const override;
  int Port() const override { return port_; }
  const std::string& Domain() const override { return domain_; }
  std::string GetPath(const std::string& path) const override;

 private:
  std::string domain_;
  int port_;
};

// The engine settings' web endpoint: the domain carries its scheme;
// "{domain}:{port}" and "{base}{path}" (paths begin with "/").
class EngineWebServerMode final : public IServerMode {
 public:
  // An empty domain becomes "127.0.0.1".
  EngineWebServerMode(std::string domain, int port);

  std::string GetBaseUrl() const override;
  int Port() const override { return port_; }
  const std::string& Domain() const override { return domain_; }
  std::string GetPath(const std::string& path) const override;

 private:
  std::string domain_;
  int port_;
};

}  // namespace Orvane::Core
