#pragma once

// What a local test server serves, read from a small JSON file
// (tools/testserver/scenarios/local.json):
//
//   {
//     "host": "127.0.0.1", "realtimePort": 9933, "httpPort": 8080,
//     "zone": "1w", "idleTimeoutSeconds": 300, "sessionKeepSeconds": 10,
//     "meta": { ... }
//   }
//
// Every key is optional. "hall" describes the hall (HallScenario.h); without
// it the server runs HallService::LocalPlay(). "meta" is the start-up meta data with the field
// names of PB_ServerMetaData ("mainternanceMessage", "server",
// "versionUpdate", ...), except that "ip" and "assetsIp" are dotted IPv4
// texts. Ports 0 mean any free port.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/web.pb.h"
#include "testserver/HallTypes.h"

namespace Orvane::TestServer {

struct Scenario {
  std::string host = "127.0.0.1";
  int realtimePort = 0;
  int httpPort = 0;
  std::string zone = "1w";
  int idleTimeoutSeconds = 0;
  int sessionKeepSeconds = 10;
  ::game::message::protobuf::web::PB_ServerMetaData meta;
  std::optional<HallSettings> hall;
};

// False, with the reason, when the text is not a scenario (bad JSON, a key
// of the wrong type, an unknown meta field, an address that is not IPv4).
bool ParseScenario(std::string_view json, Scenario& scenario, std::string& error);
bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error);

// The meta data to answer: the scenario's, with the game server's entry
// completed. A missing address reads 127.0.0.1 and a missing port the
// real-time port actually listened on.
::game::message::protobuf::web::PB_ServerMetaData MetaFor(const Scenario& scenario, int realtimePort);

// 10.0.0.1 is 10 * 2^24 + 1; a first octet of 128 or more gives a negative
// number. False when the text is not a dotted IPv4 address.
bool PackIpv4(std::string_view text, std::int32_t& packed);

}  // namespace Orvane::TestServer
