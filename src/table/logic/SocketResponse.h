#pragma once

// The server event a game logic handles at the table; it belongs to the
// socket layer and is only passed on here.
namespace Orvane::Core::Network::Socket {
class ISocketResponse;
}

namespace Orvane::Core::Model {
using ISocketResponse = Network::Socket::ISocketResponse;
}
