#pragma once

// Conversion between KvObject and its wire form in the transport envelope.

#include <string>

#include "platform/realtime/KvObject.h"

namespace Orvane::Transport {
class KvObject;
}

namespace Orvane::Realtime {

void ToWire(const KvObject& object, Transport::KvObject& wire);

// False, with a reason in error, when an entry carries no value or a value
// lies outside its type (a byte over 255, a short over 16 bits). A key that
// comes twice keeps its first position and its last value, as a Put would.
bool FromWire(const Transport::KvObject& wire, KvObject& object, std::string& error);

}  // namespace Orvane::Realtime
