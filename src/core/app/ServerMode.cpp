/*
 * Builds the addresses of four kinds of endpoint by joining a domain, a port and a path as plain
 * text. The classes differ in whether a scheme is put in front, whether GetPath adds a slash, and
 * whether an empty domain is replaced. Nothing is parsed or checked, so each class has to be given
 * the form of path it expects.
 */
#include "core/app/ServerMode.h"

namespace Orvane::Core {

namespace {
std::string OrLocal(std::string domain) {
  return domain.empty() ? std::string("127.0.0.1") : domain;
}
std::string HostPort(const std::string& domain, int port) {
  return domain + ":" + std::to_string(port);
}
}  // namespace

ServerMode::ServerMode(std::string domain) : domain_(OrLocal(std::move(domain))), port_(443) {}
ServerMode::ServerMode(std::string domain, int port) : domain_(std::move(domain)), port_(port) {}
std::string ServerMode::GetBaseUrl() const { return "https://" + HostPort(domain_, port_); }
// The slash is added here, so a path that begins with one would get two.
std::string ServerMode::GetPath(const std::string& path) const { return GetBaseUrl() + "/" + path; }

WebServerMode::WebServerMode(std::string domain)
    : domain_(domain.empty() ? std::string(kDefaultHost) : std::move(domain)) {}
std::string WebServerMode::GetBaseUrl() const { return "http://" + HostPort(domain_, 80); }
// No slash is added: the path has to bring its own.
std::string WebServerMode::GetPath(const std::string& path) const { return GetBaseUrl() + path; }

EngineServerMode::EngineServerMode(std::string domain, int port) : domain_(OrLocal(std::move(domain))), port_(port) {}
std::string EngineServerMode::GetBaseUrl() const { return HostPort(domain_, port_); }
std::string EngineServerMode::GetPath(const std::string& path) const { return GetBaseUrl() + "/" + path; }

EngineWebServerMode::EngineWebServerMode(std::string domain, int port)
    : domain_(OrLocal(std::move(domain))), port_(port) {}
std::string EngineWebServerMode::GetBaseUrl() const { return HostPort(domain_, port_); }
std::string EngineWebServerMode::GetPath(const std::string& path) const { return GetBaseUrl() + path; }

}  // namespace Orvane::Core
