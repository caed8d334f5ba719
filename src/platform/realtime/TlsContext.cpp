/*
 * Builds the TLS settings that client and server streams are created from. Each function makes a
 * context, limits the protocol versions and loads certificates, giving back null with a text in
 * error at the first load that fails; on success error is left as it was. The client side picks
 * whom to trust, while the server side presents a chain and its key.
 */
#include "platform/realtime/TlsContext.h"

#include <asio/buffer.hpp>

namespace Orvane::Realtime {

namespace {

constexpr long kContextOptions = static_cast<long>(asio::ssl::context::default_workarounds) |
                                 static_cast<long>(asio::ssl::context::no_sslv2) |
                                 static_cast<long>(asio::ssl::context::no_sslv3) |
                                 static_cast<long>(asio::ssl::context::no_tlsv1) |
                                 static_cast<long>(asio::ssl::context::no_tlsv1_1);

}  // namespace

std::shared_ptr<asio::ssl::context> MakeClientTlsContext(const TlsOptions& options, std::string& error) {
  auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
  std::error_code ec;
  context->set_options(kContextOptions, ec);
  context->set_verify_mode(asio::ssl::verify_peer, ec);
  if (!options.caPem.empty()) {
    context->add_certificate_authority(asio::buffer(options.caPem), ec);
    if (ec) {
      error = "the trusted certificate text does not load: " + ec.message();
      return nullptr;
    }
  }
  if (!options.caFile.empty()) {
    context->load_verify_file(options.caFile, ec);
    if (ec) {
      error = "the trusted certificate file does not load: " + ec.message();
      return nullptr;
    }
  }
  // The system's authorities are the fallback when neither a certificate text nor a file is given.
  // Giving either one replaces them, and giving both trusts the two together.
  if (options.caPem.empty() && options.caFile.empty()) {
    context->set_default_verify_paths(ec);
    if (ec) {
      error = "the system's trusted certificates do not load: " + ec.message();
      return nullptr;
    }
  }
  return context;
}

std::shared_ptr<asio::ssl::context> MakeServerTlsContext(std::string_view certificateChainPem,
                                                         std::string_view privateKeyPem, std::string& error) {
  auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
  std::error_code ec;
  context->set_options(kContextOptions, ec);
  context->use_certificate_chain(asio::buffer(certificateChainPem.data(), certificateChainPem.size()), ec);
  if (ec) {
    error = "the server certificate does not load: " + ec.message();
    return nullptr;
  }
  // The chain goes in first: OpenSSL compares the key with the certificate already loaded, so a
  // key that belongs to another certificate is refused here and not at the first handshake.
  context->use_private_key(asio::buffer(privateKeyPem.data(), privateKeyPem.size()), asio::ssl::context::pem, ec);
  if (ec) {
    error = "the server key does not load: " + ec.message();
    return nullptr;
  }
  return context;
}

}  // namespace Orvane::Realtime
