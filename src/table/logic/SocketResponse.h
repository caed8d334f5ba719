#pragma once

// The server event a game logic handles at the table. It belongs to the
// socket layer; the game logics only pass it on, so a declaration is enough
// here.
namespace Orvane::Core::Network {
class ISocketResponse;
}

namespace Orvane::Core::Model {
using ISocketResponse = Network::ISocketResponse;
}
