#pragma once

// TLS contexts for the real-time connection: TLS 1.2 or newer; a client
// always verifies the server's chain (and, on the stream, its name).

#include <asio/ssl/context.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/realtime/ClientSettings.h"

namespace Orvane::Realtime {

// Null, with the reason in error, when the trusted authorities cannot be
// loaded.
std::shared_ptr<asio::ssl::context> MakeClientTlsContext(const TlsOptions& options, std::string& error);

// A server context from a PEM certificate chain and its PEM private key.
std::shared_ptr<asio::ssl::context> MakeServerTlsContext(std::string_view certificateChainPem,
                                                         std::string_view privateKeyPem, std::string& error);

}  // namespace Orvane::Realtime
