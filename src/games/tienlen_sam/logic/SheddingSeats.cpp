/*
 * Answers who sits where, who is waiting and whose turn it is, and vets payloads before game logic
 * acts on them. The seat queries scan two shared lists, seated and waiting, and recognise the own
 * player by matching ids with userInfo. The wire checks keep no state: they log a reason and
 * return none or false, and the calling handler must then stop before changing anything.
 */
#include "games/tienlen_sam/logic/SheddingSeats.h"

#include <algorithm>

#include "core/app/OrvaneMain.h"
#include "domain/cards/CharCardEncryptor.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"
#include "platform/realtime/KvObject.h"

namespace Orvane::Shedding {

using Orvane::Logger;

// --- seats ------------------------------------------------------------------------

PlayerPtr SheddingSeats::MainPlayer() const { return userInfo ? GetPlayer(userInfo->id) : nullptr; }

// Seated players are searched before waiting ones, so an id in both lists gives the seated record.
// MainPlayer can therefore return a player who is still waiting; MainSeated tells the two apart.
PlayerPtr SheddingSeats::GetPlayer(std::int32_t id) const {
  for (const PlayerList* list : {&ListPlayerInGame, &PendingPlayer})
    for (const auto& p : *list)
      if (p && p->id == id) return p;
  return nullptr;
}

PlayerPtr SheddingSeats::GetPlayerWithPosition(std::int32_t position) const {
  for (const auto& p : ListPlayerInGame)
    if (p && p->position == position) return p;
  return nullptr;
}

// Reorders the member list itself and returns a reference to it, so indexes or iterators taken
// before the call may no longer match.
const PlayerList& SheddingSeats::listPlayerInGame() {
  std::stable_sort(ListPlayerInGame.begin(), ListPlayerInGame.end(),
                   [](const PlayerPtr& a, const PlayerPtr& b) { return a->position < b->position; });
  return ListPlayerInGame;
}

// The index is a place in seat order, not a seat number: with seats 0, 2 and 3 taken and the own
// player on 2, it is 1. It is -1 without user info or while the own player only waits.
int SheddingSeats::GetIndexMainPlayer() {
  const PlayerList& sorted = listPlayerInGame();
  if (!userInfo) return -1;
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i]->id == userInfo->id) return static_cast<int>(i);
  return -1;
}

// Without user info nobody counts as the own player, so the whole seated list comes back, in its
// present order.
PlayerList SheddingSeats::GetPlayerNotMain() const {
  PlayerList out;
  for (const auto& p : ListPlayerInGame)
    if (!IsMainPlayer(p->id)) out.push_back(p);
  return out;
}

bool SheddingSeats::IsMainPlayer(std::int32_t id) const { return userInfo && userInfo->id == id; }

bool SheddingSeats::IsPlayerInGame(std::int32_t id) const {
  return std::any_of(ListPlayerInGame.begin(), ListPlayerInGame.end(), [id](const PlayerPtr& p) { return p->id == id; });
}
bool SheddingSeats::IsPlayerInPending(std::int32_t id) const {
  return std::any_of(PendingPlayer.begin(), PendingPlayer.end(), [id](const PlayerPtr& p) { return p->id == id; });
}
bool SheddingSeats::MainSeated() const { return userInfo && IsPlayerInGame(userInfo->id); }
bool SheddingSeats::IsMainPlayerInPending() const { return userInfo && IsPlayerInPending(userInfo->id); }

// Compares ids, not pointers, so two records of the same player still match.
bool SheddingSeats::MainHasTurn() const {
  PlayerPtr main = MainPlayer();
  return CurrentPlayer && main && CurrentPlayer->id == main->id;
}

// --- payload checks ------------------------------------------------------------------

void SheddingWire::SortTL(CardList& cards) {
  std::stable_sort(cards.begin(), cards.end(), Orvane::Utils::ClientTLUtil::CARD_COMPARATOR);
}

std::optional<CardList> SheddingWire::DecodeCards(const char* game, const std::string& text, const std::string& cmd,
                                                  const char* what, std::size_t maxCards) {
  std::optional<CardList> cards = Orvane::Utils::CharCardEncryptor::tryDecode(text);
  if (!cards) {
    Logger::LogWarning("{0} {1}: unknown card character in {2}; message dropped",
                       {std::string(game), cmd, std::string(what)});
    return std::nullopt;
  }
  // The limit is inclusive: with maxCards 10, ten cards pass and eleven are refused.
  if (cards->size() > maxCards) {
    Logger::LogWarning("{0} {1}: {2} holds {3} cards; message dropped",
                       {std::string(game), cmd, std::string(what), static_cast<std::int32_t>(cards->size())});
    return std::nullopt;
  }
  // Sorting a copy brings equal cards side by side for adjacent_find, while the returned list
  // keeps the order of the text.
  CardList sorted = *cards;
  SortTL(sorted);
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    Logger::LogWarning("{0} {1}: {2} names a card twice; message dropped", {std::string(game), cmd, std::string(what)});
    return std::nullopt;
  }
  return cards;
}

// Only logs; the caller has to discard the message itself.
void SheddingWire::Drop(const char* game, const std::string& cmd, const std::string& why) {
  Logger::LogWarning("{0} {1}: {2}; message dropped", {std::string(game), cmd, why});
}

bool SheddingWire::ForJoinedRoom(const char* game, const Realtime::KvObject& params, const std::string& cmd) {
  // Only a proven mismatch fails: a message without a room, or one arriving with no joined room
  // known, passes.
  if (auto room = params.GetInt("room"); room) {
    auto joined = OrvaneMain::Instance().RoomInfo();
    if (joined && *room != joined->roomId) {
      Drop(game, cmd, "for room " + std::to_string(*room) + ", not the joined room " + std::to_string(joined->roomId));
      return false;
    }
  }
  return true;
}

}  // namespace Orvane::Shedding
