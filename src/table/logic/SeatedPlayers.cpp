/*
 * Keeps the seat queries and payload checks that the game logics share. The seat queries read one
 * shared list, ListPlayerInGame, by user id or by position, and answer for the own user through
 * userInfo, so they report no own seat while it is null. Asking for the seat order sorts that same
 * list in place, which later callers then see. The payload checks change no game state: they log a
 * refused message and hand the refusal back to the caller, who must stop there.
 */
#include "table/logic/SeatedPlayers.h"

#include <algorithm>
#include <set>

#include "core/app/OrvaneMain.h"
#include "domain/cards/CharCardEncryptor.h"
#include "foundation/logging/Logger.h"
#include "platform/realtime/KvObject.h"

namespace Orvane::Table {

// --- seats ----------------------------------------------------------------------------

SeatedPlayers::PlayerPtr SeatedPlayers::MainPlayer() const { return userInfo ? GetPlayer(userInfo->id) : nullptr; }

// Skips empty entries, and with a duplicate id the first entry in the present list order wins.
SeatedPlayers::PlayerPtr SeatedPlayers::GetPlayer(std::int32_t id) const {
  for (const auto& p : ListPlayerInGame)
    if (p && p->id == id) return p;
  return nullptr;
}

SeatedPlayers::PlayerPtr SeatedPlayers::GetPlayerWithPosition(std::int32_t position) const {
  for (const auto& p : ListPlayerInGame)
    if (p && p->position == position) return p;
  return nullptr;
}

// The comparator reads both entries, so the list must hold no null pointer here. The reference is
// to the member itself and follows later changes to it.
const SeatedPlayers::PlayerList& SeatedPlayers::listPlayerInGame() {
  std::stable_sort(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                   [](const PlayerPtr& a, const PlayerPtr& b) { return a->position < b->position; });
  return ListPlayerInGame;
}

// The sort runs before the userInfo check, so the list is reordered even when the answer is -1.
// With positions 3, 0, 2 and the own user at 2, the order becomes 0, 2, 3 and the index is 1.
int SeatedPlayers::GetIndexMainPlayer() {
  const PlayerList& sorted = listPlayerInGame();
  if (!userInfo) return -1;
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i]->id == userInfo->id) return static_cast<int>(i);
  return -1;
}

SeatedPlayers::PlayerList SeatedPlayers::GetPlayerNotMain() const {
  PlayerList out;
  for (const auto& p : ListPlayerInGame)
    if (!IsMainPlayer(p->id)) out.push_back(p);
  return out;
}

bool SeatedPlayers::IsMainPlayer(std::int32_t id) const { return userInfo && userInfo->id == id; }

bool SeatedPlayers::IsPlayerInGame(std::int32_t id) const {
  return std::any_of(ListPlayerInGame.begin(), ListPlayerInGame.end(), [id](const PlayerPtr& p) { return p->id == id; });
}

bool SeatedPlayers::MainSeated() const { return userInfo && IsPlayerInGame(userInfo->id); }

// Compares ids rather than pointers, so CurrentPlayer may be another object for the same user. An
// own user missing from the list has no turn.
bool SeatedPlayers::MainHasTurn() const {
  PlayerPtr main = MainPlayer();
  return CurrentPlayer && main && CurrentPlayer->id == main->id;
}

// --- payload checks -----------------------------------------------------------------------

void PayloadChecks::Drop(const char* game, const std::string& cmd, const std::string& why) {
  Logger::LogWarning("{0} {1}: {2}; message dropped", {std::string(game), cmd, why});
}

std::optional<PayloadChecks::CardList> PayloadChecks::DecodeCards(const char* game, const std::string& text,
                                                                  const std::string& cmd, const char* what,
                                                                  std::size_t maxCards) {
  std::optional<CardList> cards = Orvane::Utils::CharCardEncryptor::tryDecode(text);
  if (!cards) {
    Drop(game, cmd, "unknown card character in " + std::string(what));
    return std::nullopt;
  }
  if (cards->size() > maxCards) {
    Drop(game, cmd, std::string(what) + " holds " + std::to_string(cards->size()) + " cards");
    return std::nullopt;
  }
  // The set compares card pointers, so a repeated pointer shrinks it: 13 entries with one repeated
  // give 12, and the text is refused.
  const std::set<const Core::Model::Card*> distinct(cards->begin(), cards->end());
  if (distinct.size() != cards->size()) {
    Drop(game, cmd, std::string(what) + " names a card twice");
    return std::nullopt;
  }
  return cards;
}

// Refuses only a proven mismatch: a message without "room", or one arriving while no room is
// joined, passes.
bool PayloadChecks::ForJoinedRoom(const char* game, const Realtime::KvObject& params, const std::string& cmd) {
  if (auto room = params.GetInt("room"); room) {
    auto joined = OrvaneMain::Instance().RoomInfo();
    if (joined && *room != joined->roomId) {
      Drop(game, cmd, "for room " + std::to_string(*room) + ", not the joined room " + std::to_string(joined->roomId));
      return false;
    }
  }
  return true;
}

}  // namespace Orvane::Table
