/*
 * Reads a scenario's JSON text into a Scenario and completes the meta data the server answers
 * with. LoadScenario reads a file and hands its text to ParseScenario, which checks the plain
 * keys, lets protobuf read "meta" and passes "hall" on to ParseHall. Failures travel back as false
 * with a reason in error, and the caller's Scenario is replaced only after every step has
 * succeeded. MetaFor runs later, once the listening port is known.
 */
#include "testserver/Scenario.h"

#include <arpa/inet.h>
#include <google/protobuf/util/json_util.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "testserver/HallScenario.h"
#include "testserver/HallService.h"

namespace Orvane::TestServer {

namespace {

using Json = nlohmann::json;

// A missing key is a success that leaves out untouched, so the initialisers in Scenario act as the
// defaults. 5 is accepted; 5.0 and "5" are refused.
bool ReadInt(const Json& root, const char* key, int& out, std::string& error) {
  if (!root.contains(key)) return true;
  const Json& value = root[key];
  if (!value.is_number_integer()) {
    error = std::string("\"") + key + "\" must be a whole number";
    return false;
  }
  out = value.get<int>();
  return true;
}

bool ReadText(const Json& root, const char* key, std::string& out, std::string& error) {
  if (!root.contains(key)) return true;
  const Json& value = root[key];
  if (!value.is_string()) {
    error = std::string("\"") + key + "\" must be a text";
    return false;
  }
  out = value.get<std::string>();
  return true;
}

// The dotted address texts of the file become the packed integers of the
// message.
bool PackAddresses(Json& server, std::string& error) {
  // Works in place, because the message's fields are integers. Values that are not texts are
  // skipped and left for protobuf to judge.
  for (const char* key : {"ip", "assetsIp"}) {
    if (!server.contains(key) || !server[key].is_string()) continue;
    std::int32_t packed = 0;
    if (!PackIpv4(server[key].get<std::string>(), packed)) {
      error = std::string("meta.server.") + key + " is not an IPv4 address";
      return false;
    }
    server[key] = packed;
  }
  return true;
}

}  // namespace

bool PackIpv4(std::string_view text, std::int32_t& packed) {
  in_addr address{};
  // inet_pton needs a terminated string, which a string_view does not promise.
  std::string copy(text);
  if (inet_pton(AF_INET, copy.c_str(), &address) != 1) return false;
  packed = static_cast<std::int32_t>(ntohl(address.s_addr));
  return true;
}

bool ParseScenario(std::string_view text, Scenario& scenario, std::string& error) {
  // With exceptions switched off, bad JSON comes back as a discarded value, tested next.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "the scenario is not a JSON object";
    return false;
  }
  Scenario result;
  if (!ReadText(root, "host", result.host, error) || !ReadInt(root, "realtimePort", result.realtimePort, error) ||
      !ReadInt(root, "httpPort", result.httpPort, error) || !ReadText(root, "zone", result.zone, error) ||
      !ReadInt(root, "idleTimeoutSeconds", result.idleTimeoutSeconds, error) ||
      !ReadInt(root, "sessionKeepSeconds", result.sessionKeepSeconds, error)) {
    return false;
  }
  for (int port : {result.realtimePort, result.httpPort}) {
    if (port < 0 || port > 65535) {
      error = "a port must be 0 to 65535";
      return false;
    }
  }
  if (root.contains("meta")) {
    // A copy, since PackAddresses rewrites the address texts.
    Json meta = root["meta"];
    if (!meta.is_object()) {
      error = "\"meta\" must be an object";
      return false;
    }
    if (meta.contains("server") && meta["server"].is_object() && !PackAddresses(meta["server"], error)) return false;
    // The default parse options refuse unknown fields, so a misspelt key fails here instead of
    // being ignored.
    auto status = google::protobuf::util::JsonStringToMessage(meta.dump(), &result.meta);
    if (!status.ok()) {
      error = "\"meta\" does not read as the meta data: " + std::string(status.message());
      return false;
    }
  }
  if (root.contains("hall")) {
    HallSettings hall;
    hall.config = HallService::DefaultConfig();
    if (!ParseHall(root["hall"].dump(), hall, error)) return false;
    result.hall = std::move(hall);
  }
  scenario = std::move(result);
  return true;
}

bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (!ParseScenario(text.str(), scenario, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

::game::message::protobuf::web::PB_ServerMetaData MetaFor(const Scenario& scenario, int realtimePort) {
  auto meta = scenario.meta;
  auto* server = meta.mutable_server();
  if (server->ip() == 0) {
    std::int32_t loopback = 0;
    PackIpv4("127.0.0.1", loopback);
    server->set_ip(loopback);
  }
  if (server->port() == 0) server->set_port(realtimePort);
  return meta;
}

}  // namespace Orvane::TestServer
