#pragma once

// The local hall's own scenario file (tools/testserver/scenarios/local.json)
// as an E2eOptions hall: its accounts, cards, gift codes, rewards and
// pushes, with only the pushes a test names kept (the daily gift and the
// announcements open dialogs of their own over the chooser).

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "testserver/HallTypes.h"

namespace Orvane::Testing {

// `keepPushes`: the commands of the after-login pushes to keep ("cfg",
// "p3" ...). `gold`: when set, every account starts with it.
TestServer::HallSettings LocalScenarioHall(std::initializer_list<const char*> keepPushes,
                                           std::optional<std::int64_t> gold = std::nullopt);

}  // namespace Orvane::Testing
