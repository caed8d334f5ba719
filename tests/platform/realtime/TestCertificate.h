#pragma once

// Self-signed certificates made on the spot for TLS tests on loopback.

#include <string>
#include <vector>

namespace Orvane::Realtime::Testing {

struct TestCertificate {
  std::string certificatePem;
  std::string keyPem;
};

// A fresh P-256 key and a certificate valid for a day, naming the given DNS
// names and IP addresses as subject alternative names.
TestCertificate MakeSelfSignedCertificate(const std::vector<std::string>& dnsNames,
                                          const std::vector<std::string>& ipAddresses);

}  // namespace Orvane::Realtime::Testing
