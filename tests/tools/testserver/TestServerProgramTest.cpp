// The orvane-testserver program itself, run as a child process: with a
// certificate and key from files both of its ports speak TLS, the web port
// carrying the game client's tunnel too.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/http/CurlTransport.h"
#include "platform/realtime/RealtimeTestSupport.h"
#include "platform/realtime/TestCertificate.h"
#include "support/http/HttpTestSupport.h"

extern char** environ;

namespace Orvane::TestServer {
namespace {

using namespace std::chrono_literals;

// The program with its arguments; stdout is read through a pipe.
class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    args.insert(args.begin(), ORVANE_TESTSERVER_PROGRAM);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    output_ = out[0];
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (output_ >= 0) close(output_);
  }

  // The first line it prints; empty when it ends without one.
  std::string FirstLine() {
    std::string line;
    char c = 0;
    while (read(output_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }

  // Waits for the program to end after SIGTERM; its exit status.
  int Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(TestServerProgramTest, WithACertificateAndKeyBothPortsSpeakTls) {
  const auto certificate = Realtime::Testing::MakeSelfSignedCertificate({"localhost"}, {"127.0.0.1"});
  const std::string dir = Testing::FreshDirectory("testserver_program");
  Write(dir + "/cert.pem", certificate.certificatePem);
  Write(dir + "/key.pem", certificate.keyPem);

  Program program({"--port", "0", "--http-port", "0", "--tls-cert", dir + "/cert.pem", "--tls-key", dir + "/key.pem"});
  const std::string line = program.FirstLine();
  int gamePort = 0;
  int webPort = 0;
  ASSERT_EQ(std::sscanf(line.c_str(),
                        "orvane-testserver: game server on 127.0.0.1:%d (zone 1w, TLS), web server on "
                        "https://127.0.0.1:%d/zq/meta",
                        &gamePort, &webPort),
            2)
      << line;

  // The game port: a client that checks the certificate connects and logs in.
  {
    Realtime::Testing::TestClient client(nullptr);
    Realtime::ConnectConfig config = Realtime::Testing::LocalConfig(gamePort);
    config.tls.enabled = true;
    config.tls.caPem = certificate.certificatePem;
    client->Connect(config);
    ASSERT_TRUE(client.WaitForEvent(Realtime::EventType::Connection));
    ASSERT_TRUE(client.Last(Realtime::EventType::Connection)->params.GetBool("success").ValueOr(false))
        << client.Last(Realtime::EventType::Connection)->params.Dump();
    // Without TLS the same port gives no handshake.
    Realtime::Testing::TestClient plain(nullptr);
    plain->Connect(Realtime::Testing::LocalConfig(gamePort));
    ASSERT_TRUE(plain.WaitForEvent(Realtime::EventType::Connection));
    EXPECT_FALSE(plain.Last(Realtime::EventType::Connection)->params.GetBool("success").ValueOr(true));
    // Tunnelled, the same game goes through the web port over HTTPS.
    Realtime::Testing::TestClient tunnelled(nullptr);
    tunnelled->SetUseHttpTunnel(true);
    config.webPort = webPort;
    tunnelled->Connect(config);
    ASSERT_TRUE(tunnelled.WaitForEvent(Realtime::EventType::Connection));
    ASSERT_TRUE(tunnelled.Last(Realtime::EventType::Connection)->params.GetBool("success").ValueOr(false))
        << tunnelled.Last(Realtime::EventType::Connection)->params.Dump();
    EXPECT_TRUE(tunnelled.LogContains("tunnelling over HTTPS"));
  }

  // The web port: the meta data over HTTPS, and nothing over plain HTTP.
  Platform::Http::CurlTransportOptions options;
  options.trustedCaPem = certificate.certificatePem;
  Platform::Http::CurlTransport transport(options);
  auto fetch = [&](const std::string& url) {
    std::promise<Platform::Http::TransferResult> done;
    Platform::Http::TransferRequest request;
    request.url = url;
    request.timeLimit = 10s;
    transport.Start(request, [&](Platform::Http::TransferResult result) { done.set_value(std::move(result)); });
    return done.get_future().get();
  };
  EXPECT_TRUE(fetch("https://127.0.0.1:" + std::to_string(webPort) + "/zq/meta").IsSuccessStatus());
  EXPECT_FALSE(fetch("http://127.0.0.1:" + std::to_string(webPort) + "/zq/meta").IsSuccessStatus());
  EXPECT_EQ(program.Stop(), 0);
}

TEST(TestServerProgramTest, ACertificateWithoutItsKeyOrAnUnreadableFileIsRefused) {
  const std::string dir = Testing::FreshDirectory("testserver_program_refused");
  Write(dir + "/cert.pem", "not a certificate");
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  for (const Case& c : {Case{"certificate alone", {"--tls-cert", dir + "/cert.pem"}},
                        Case{"missing key file", {"--tls-cert", dir + "/cert.pem", "--tls-key", dir + "/none.pem"}},
                        Case{"broken certificate", {"--port", "0", "--http-port", "0", "--tls-cert", dir + "/cert.pem",
                                                    "--tls-key", dir + "/cert.pem"}}}) {
    SCOPED_TRACE(c.name);
    Program program(c.args);
    EXPECT_EQ(program.FirstLine(), "");  // ends without serving
    EXPECT_NE(program.Stop(), 0);
  }
}

}  // namespace
}  // namespace Orvane::TestServer
