/*
 * Builds the Ba Cay requests as a command code plus keyed parameters for the current room. Values
 * that must fit a narrower wire field first pass through WireAmount or WireSeat; an empty result
 * there ends the builder with no request. The command passed to these helpers only labels the
 * warning.
 */
#include "games/lieng_bacay/logic/BaCayDatagram.h"

#include <limits>
#include <string>

#include "domain/cards/CardEncryptors.h"
#include "foundation/logging/Logger.h"
#include "games/lieng_bacay/logic/BaCayCommand.h"

namespace Orvane::BaCay::Datagram {

namespace {

using Utils::BaCayCommand;
using C2S = BaCayCommand::ClientToServer;
using Pool = Core::Network::Socket::RequestPool;

// The explicit copy is needed because a string_view does not convert to std::string by itself.
std::string Key(std::string_view key) { return std::string(key); }

// The amount as the wire's 32-bit field, or none (logged).
std::optional<std::int32_t> WireAmount(std::int64_t gold, std::string_view cmd) {
  // Compared in 64 bits, before the cast: 2147483647 passes, while 2147483648 is refused instead
  // of wrapping to a negative stake.
  if (gold <= 0 || gold > std::numeric_limits<std::int32_t>::max()) {
    Logger::LogWarning("Ba Cay {0}: an amount of {1} cannot be sent; request not sent", {std::string(cmd), gold});
    return std::nullopt;
  }
  return static_cast<std::int32_t>(gold);
}

std::optional<std::uint8_t> WireSeat(std::int32_t seat, std::string_view cmd) {
  // The seat travels as one unsigned byte; unchecked, 256 would become 0 and name another seat.
  if (seat < 0 || seat > 255) {
    Logger::LogWarning("Ba Cay {0}: seat {1} cannot be sent; request not sent", {std::string(cmd), seat});
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(seat);
}

}  // namespace

BaCayRequestPool::Request BaCayRequestPool::GetSendRevealAll() {
  return Pool::RoomRequest(Key(C2S::BaCay_SendRevealAll), {});
}

// The cards travel as one encoded text. Their number is not checked here, so the caller must pass
// the one card to reveal.
BaCayRequestPool::Request BaCayRequestPool::GetSendRevealOne(const CardList& cards) {
  Realtime::KvObject params;
  params.PutText(Key(BaCayCommand::CARDS_KEY), Orvane::Utils::CardEncryptors::getCharCardEncryptor().encode(cards));
  return Pool::RoomRequest(Key(C2S::BaCay_SendRevealOne), std::move(params));
}

BaCayRequestPool::Request BaCayRequestPool::GetSendBet(std::int64_t gold) {
  auto amount = WireAmount(gold, C2S::BaCay_SendBet);
  if (!amount) return std::nullopt;
  Realtime::KvObject params;
  params.PutInt(Key(BaCayCommand::GOLD_KEY), *amount);
  return Pool::RoomRequest(Key(C2S::BaCay_SendBet), std::move(params));
}

BaCayRequestPool::Request BaCayRequestPool::GetSendInviteBoder(std::int32_t index, std::int64_t gold) {
  // Both values are converted before either is tested, so a bad seat together with a bad amount
  // logs two warnings.
  auto seat = WireSeat(index, C2S::BaCay_SendInviteBoder);
  auto amount = WireAmount(gold, C2S::BaCay_SendInviteBoder);
  if (!seat || !amount) return std::nullopt;
  Realtime::KvObject params;
  params.PutByte(Key(BaCayCommand::INDEX_KEY), *seat);
  params.PutInt(Key(BaCayCommand::GOLD_KEY), *amount);
  return Pool::RoomRequest(Key(C2S::BaCay_SendInviteBoder), std::move(params));
}

// A refusal is sent too, with accept false; only a seat outside 0 to 255 stops the reply.
BaCayRequestPool::Request BaCayRequestPool::GetReplyBoder(std::int32_t index, bool accept) {
  auto seat = WireSeat(index, C2S::BaCay_ReplyBoder);
  if (!seat) return std::nullopt;
  Realtime::KvObject params;
  params.PutByte(Key(BaCayCommand::INDEX_KEY), *seat);
  params.PutBool(Key(BaCayCommand::ACCEPT_KEY), accept);
  return Pool::RoomRequest(Key(C2S::BaCay_ReplyBoder), std::move(params));
}

// Carries no amount or seat, so nothing is validated.
BaCayRequestPool::Request BaCayRequestPool::GetSendBetChiken() {
  return Pool::RoomRequest(Key(C2S::BaCay_SendBetChicken), {});
}

}  // namespace Orvane::BaCay::Datagram
