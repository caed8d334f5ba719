/*
 * Turns the protobuf messages for the banker contest, the finish and a side bet into the Models
 * values that BaCayGameplay puts in its events. Each converter checks the message as it reads it
 * and gives up at the first bad entry, returning none, so callers do not see partial results.
 * Reasons are logged here under the caller's command code, which lets the caller simply return.
 * Nothing is stored between calls.
 */
#include "games/lieng_bacay/logic/BacayUtility.h"

#include "table/logic/SeatedPlayers.h"

namespace Orvane::BaCay::Utils {

namespace {

constexpr const char* kGame = "Ba Cay";

struct Wire {
  static void Drop(const std::string& cmd, const std::string& why) { Table::PayloadChecks::Drop(kGame, cmd, why); }
  static std::optional<Core::Model::CardList> DecodeCards(const std::string& text, const std::string& cmd, const char* what,
                                                          std::size_t most) {
    return Table::PayloadChecks::DecodeCards(kGame, text, cmd, what, most);
  }
};
constexpr Wire kWire;

}  // namespace

std::optional<Models::BaCayChuong> BacayUtility::ConvertBaCayChuong(const PB_Bacay_SelectChuong& message,
                                                                    const std::string& cmd) {
  Models::BaCayChuong out;
  for (const auto& hand : message.hands()) {
    if (!OnTable(hand.position())) {
      kWire.Drop(cmd, "a contest card for seat " + std::to_string(hand.position()));
      return std::nullopt;
    }
    auto cards = kWire.DecodeCards(hand.card(), cmd, "a contest card", kHandCards);
    if (!cards) return std::nullopt;
    out.chuongHand.emplace_back(hand.position(), std::move(*cards));
  }
  out.chuongPosition = message.chuongposition();
  // A negative seat is kept and means no banker was chosen; only a seat past the end of the table
  // fails.
  if (out.chuongPosition >= 0 && !OnTable(out.chuongPosition)) {
    kWire.Drop(cmd, "the banker at seat " + std::to_string(out.chuongPosition));
    return std::nullopt;
  }
  return out;
}

std::optional<Models::BacayFinish> BacayUtility::ConvertBaCayFinish(const PB_Bacay_Finish& message, const std::string& cmd) {
  Models::BacayFinish out;
  for (const auto& hand : message.hands()) {
    if (!OnTable(hand.position())) {
      kWire.Drop(cmd, "a final hand for seat " + std::to_string(hand.position()));
      return std::nullopt;
    }
    // The size is only capped, because a hand whose cards were partly shown has fewer left.
    auto cards = kWire.DecodeCards(hand.remaincards(), cmd, "a final hand", kHandCards);
    if (!cards) return std::nullopt;
    out.hands.emplace_back(hand.position(), std::move(*cards));
  }
  out.chickenWin = message.chickenwin();
  return out;
}

std::optional<Models::BaCayBienGioi> BacayUtility::ConvertBienGioi(const PB_Bacay_BienGioi& message, const std::string& cmd) {
  // The seats must also differ: 2 and 5 pass, 2 and 2 are dropped.
  if (!OnTable(message.inviter()) || !OnTable(message.invitee()) || message.inviter() == message.invitee()) {
    kWire.Drop(cmd, "a side bet between seats " + std::to_string(message.inviter()) + " and " +
                        std::to_string(message.invitee()));
    return std::nullopt;
  }
  // An amount of 0 passes.
  if (message.amount() < 0) {
    kWire.Drop(cmd, "a side bet of " + std::to_string(message.amount()));
    return std::nullopt;
  }
  return Models::BaCayBienGioi(message.inviter(), message.invitee(), message.amount(), message.accepted());
}

}  // namespace Orvane::BaCay::Utils
