// TLS on loopback with a certificate made by the test.

#include <gtest/gtest.h>

#include "RealtimeTestSupport.h"
#include "TestCertificate.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::Realtime {
namespace {

using Testing::LocalConfig;
using Testing::MakeSelfSignedCertificate;
using Testing::TestCertificate;
using Testing::TestClient;
using TestServer::RealtimeServer;
using TestServer::RequestRecord;
using TestServer::ServerSettings;
using TestServer::Session;

// Runs a client against in-process servers on loopback and checks that a TLS connection succeeds
// only when the server's certificate matches both the trusted PEM and the expected name.
// SetUpTestSuite makes one self-signed certificate that the tests share through a static pointer,
// and StartServer gives it to servers asked to use TLS. Being self-signed, its PEM also serves as
// the authority the clients trust. Servers and clients run on the fixture's one manual clock.
class ClientTlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certificate = new TestCertificate(MakeSelfSignedCertificate({"localhost"}, {"127.0.0.1"}));
  }
  static void TearDownTestSuite() {
    delete certificate;
    certificate = nullptr;
  }

  std::unique_ptr<RealtimeServer> StartServer(bool tls) {
    ServerSettings settings;
    settings.timers = clock;
    settings.log = [](const std::string&) {};
    // Without the two PEM fields the server speaks plain TCP, which the mismatch test needs for
    // one of its rows.
    if (tls) {
      settings.tlsCertificatePem = certificate->certificatePem;
      settings.tlsKeyPem = certificate->keyPem;
    }
    auto server = std::make_unique<RealtimeServer>(settings);
    std::string error;
    // ASSERT_TRUE returns void and cannot be used in a function with a result, so a failed start
    // is recorded but the caller still gets the server.
    EXPECT_TRUE(server->Start(&error)) << error;
    return server;
  }

  static TestCertificate* certificate;
  std::shared_ptr<ManualTimerSource> clock = std::make_shared<ManualTimerSource>();
};

TestCertificate* ClientTlsTest::certificate = nullptr;

TEST_F(ClientTlsTest, AVerifiedServerIsReachedAndSpokenTo) {
  auto server = StartServer(true);
  server->OnExtension("echo", [](Session& session, const RequestRecord& request) {
    session.Send("echo", request.params);
  });
  // The certificate lists the address and the name, so both must verify.
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    TestClient client(clock);
    ConnectConfig config = LocalConfig(server->Port());
    config.host = host;
    config.tls.enabled = true;
    config.tls.caPem = certificate->certificatePem;
    client->Connect(config);
    ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
    // A missing flag reads as false and so counts as a failed connection.
    ASSERT_TRUE(client.Last(EventType::Connection)->params.GetBool("success").ValueOr(false))
        << client.Last(EventType::Connection)->params.Dump();
    client->Send(ExtensionRequest{"echo", KvObject().PutText("t", "bí mật"), std::nullopt});
    ASSERT_TRUE(client.WaitForEvent(EventType::ExtensionResponse));
    EXPECT_EQ(client.Last(EventType::ExtensionResponse)->params.GetObject("params")->GetText("t").ValueOr(""),
              "bí mật");
  }
}

TEST_F(ClientTlsTest, UnverifiableOrMismatchedPeersAreRefused) {
  auto tlsServer = StartServer(true);
  auto plainServer = StartServer(false);
  // Same name and address but another key pair, so only the trust check can tell the two
  // certificates apart.
  auto other = MakeSelfSignedCertificate({"localhost"}, {"127.0.0.1"});
  struct Case {
    const char* name;
    RealtimeServer* server;
    bool tls;
    std::string caPem;
    std::string serverName;
    // Text that must occur somewhere in the event's errorMessage.
    const char* why;
  };
  const std::vector<Case> cases = {
      {"certificate from an unknown authority", tlsServer.get(), true, "", "", "TLS handshake failed"},
      {"another certificate trusted", tlsServer.get(), true, other.certificatePem, "", "TLS handshake failed"},
      {"name not in the certificate", tlsServer.get(), true, certificate->certificatePem, "game.example",
       "TLS handshake failed"},
      {"plain client, TLS server", tlsServer.get(), false, "", "", "ended before the handshake"},
      {"TLS client, plain server", plainServer.get(), true, certificate->certificatePem, "",
       "TLS handshake failed"},
      {"unreadable trusted certificate", tlsServer.get(), true, "not a certificate", "", "TLS set-up failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestClient client(clock);
    ConnectConfig config = LocalConfig(c.server->Port());
    config.tls.enabled = c.tls;
    config.tls.caPem = c.caPem;
    config.tls.serverName = c.serverName;
    client->Connect(config);
    ASSERT_TRUE(client.WaitForEvent(EventType::Connection));
    const Event* event = client.Last(EventType::Connection);
    // The fallback is true here, so an event without the flag fails the check instead of passing
    // as a refusal.
    EXPECT_FALSE(event->params.GetBool("success").ValueOr(true));
    EXPECT_NE(event->params.GetText("errorMessage").ValueOr("").find(c.why), std::string::npos)
        << event->params.Dump();
    // The servers outlive the loop, so this also covers the earlier rows run against the same
    // server.
    EXPECT_TRUE(c.server->Requests().empty());
  }
}

}  // namespace
}  // namespace Orvane::Realtime
