// orvane-testserver: a local game server (the client's real-time envelope)
// and web server (the start-up meta data, the social kit's token) for local
// play, with the hall of the scenario file.
//
//   orvane-testserver [--scenario FILE] [--port N] [--http-port N]
//                     [--tls-cert FILE --tls-key FILE]
//
// Without --scenario it reads scenarios/local.json beside its sources. Port
// 0 takes any free port; the line printed at start-up names the ports. With
// a certificate and its key (PEM files) both servers speak TLS only.
// Stops on SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "testserver/HallService.h"
#include "testserver/MetaHttpServer.h"
#include "testserver/RealtimeServer.h"
#include "testserver/Scenario.h"

#ifndef ORVANE_TESTSERVER_SCENARIO
#define ORVANE_TESTSERVER_SCENARIO "scenarios/local.json"
#endif

namespace {

bool ReadPort(const char* text, int& port) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: orvane-testserver [--scenario FILE] [--port N] [--http-port N]"
               " [--tls-cert FILE --tls-key FILE]\n");
  return 2;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Orvane::TestServer;

  std::string scenarioPath = ORVANE_TESTSERVER_SCENARIO;
  int port = -1;
  int httpPort = -1;
  std::string certificateFile;
  std::string keyFile;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--scenario") {
      scenarioPath = argv[++i];
    } else if (arg == "--port") {
      if (!ReadPort(argv[++i], port)) return Usage();
    } else if (arg == "--http-port") {
      if (!ReadPort(argv[++i], httpPort)) return Usage();
    } else if (arg == "--tls-cert") {
      certificateFile = argv[++i];
    } else if (arg == "--tls-key") {
      keyFile = argv[++i];
    } else {
      return Usage();
    }
  }

  Scenario scenario;
  std::string error;
  if (!LoadScenario(scenarioPath, scenario, error)) {
    std::fprintf(stderr, "orvane-testserver: %s\n", error.c_str());
    return 1;
  }
  if (port >= 0) scenario.realtimePort = port;
  if (httpPort >= 0) scenario.httpPort = httpPort;
  if (certificateFile.empty() != keyFile.empty()) {
    std::fprintf(stderr, "orvane-testserver: --tls-cert and --tls-key go together\n");
    return Usage();
  }
  std::string certificatePem;
  std::string keyPem;
  const bool tls = !certificateFile.empty();
  for (const auto& [path, text] : {std::pair{&certificateFile, &certificatePem}, std::pair{&keyFile, &keyPem}}) {
    if (tls && !ReadFile(*path, *text)) {
      std::fprintf(stderr, "orvane-testserver: cannot read %s\n", path->c_str());
      return 1;
    }
  }

  // Blocked before any thread starts, so that only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  ServerSettings settings;
  settings.host = scenario.host;
  settings.port = scenario.realtimePort;
  settings.zone = scenario.zone;
  settings.idleTimeout = std::chrono::seconds(scenario.idleTimeoutSeconds);
  settings.sessionKeep = std::chrono::seconds(scenario.sessionKeepSeconds);
  settings.tlsCertificatePem = certificatePem;
  settings.tlsKeyPem = keyPem;
  RealtimeServer realtime(settings);
  HallService hall(realtime, scenario.hall ? *scenario.hall : HallService::LocalPlay());
  if (!realtime.Start(&error)) {
    std::fprintf(stderr, "orvane-testserver: %s\n", error.c_str());
    return 1;
  }
  MetaHttpServer web(MetaFor(scenario, realtime.Port()));
  if (tls && !web.EnableTls(certificatePem, keyPem, &error)) {
    std::fprintf(stderr, "orvane-testserver: web server: %s\n", error.c_str());
    return 1;
  }
  // The game client's HTTP tunnel comes in on the web port.
  web.AttachTunnel(realtime.Tunnels());
  web.SetSocialTokenSource([&hall] {
    SocialToken issued = hall.IssueSocialToken();
    return std::make_pair(issued.id, issued.token);
  });
  if (!web.Start(scenario.host, scenario.httpPort, &error)) {
    std::fprintf(stderr, "orvane-testserver: %s\n", error.c_str());
    return 1;
  }
  std::printf("orvane-testserver: game server on %s:%d (zone %s%s), web server on %s://%s:%d/zq/meta\n",
              scenario.host.c_str(), realtime.Port(), scenario.zone.c_str(), tls ? ", TLS" : "",
              tls ? "https" : "http", scenario.host.c_str(), web.Port());
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  std::printf("orvane-testserver: stopping\n");
  web.Stop();
  realtime.Stop();
  return 0;
}
