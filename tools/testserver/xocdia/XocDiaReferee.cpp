// The Xoc Dia referee.
//
//   wire ............. bet bytes, action records, seat blocks, the room state
//   rules ............ payouts, winners, results
//   round ............ banker changes, shaking, betting, the close
//   moves ............ bets, resets, the bank's requests and choices
//   settlement ....... hand-backs, coins, gold
#include "testserver/xocdia/XocDiaReferee.h"

#include <algorithm>
#include <map>

#include "game/ingame/common.pb.h"
#include "game/ingame/oe.pb.h"
#include "games/dice/rules/OEEncode.h"

namespace Orvane::TestServer {

namespace {

namespace ingame = ::v2::game::message::protobuf::ingame::common;
namespace oe = ::v2::game::message::protobuf::ingame::oe;
using Xocdia::Utils::Actiontype;
using Xocdia::Utils::BetType;
using Xocdia::Utils::BetValue;
using Xocdia::Utils::ChipTimes;
using Xocdia::Utils::ResultType;
using Bytes = Realtime::KvBytes;

// --- wire --------------------------------------------------------------------

KvObject Value(Bytes bytes) { return KvObject().PutByteArray("", std::move(bytes)); }
KvObject Value(std::uint8_t byte) { return KvObject().PutByte("", byte); }

KvObject Message(const std::string& key, const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializeToString(&bytes);
  return KvObject().PutByteArray(key, Bytes(bytes.begin(), bytes.end()));
}

// The action goes in the high four bits and the seat in the low four, so action 2 by seat 3 is
// 0x23. Seats must stay within 0 to 15.
std::uint8_t ActionByte(Actiontype type, int seat) {
  return static_cast<std::uint8_t>((static_cast<int>(type) << 4) | (seat & 15));
}

void Fill(ingame::PBPlayerPosition* out, const RoundPlayer& player) {
  out->set_position(player.seat);
  out->set_userid(player.userId);
  out->set_username(player.userName);
  out->set_fullname(player.userName);
  out->set_gold(player.gold);
}

// Seat blocks: [seat][count][word high, word low]..., the word holding the
// stakes above the bet type's three bits.
Bytes SeatBlocks(const std::map<int, std::vector<std::pair<BetType, std::int32_t>>>& bySeat) {
  // The count byte is the number of entries in the list, so callers merge a seat's bets with AddTo
  // first to send one word for each bet type.
  Bytes out;
  for (const auto& [seat, bets] : bySeat) {
    out.push_back(static_cast<std::uint8_t>(seat & 15));
    out.push_back(static_cast<std::uint8_t>(bets.size()));
    for (const auto& [type, times] : bets) {
      // Thirteen bits are left for the stakes, hence the cap at 8191. Five stakes on type 2 give 5
      // * 8 + 2 = 42, sent as the bytes 0 and 42.
      const std::uint32_t word = (static_cast<std::uint32_t>(std::min(times, 8191)) << 3) | static_cast<std::uint32_t>(type);
      out.push_back(static_cast<std::uint8_t>(word >> 8));
      out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
  }
  return out;
}

// Keeps one entry for each bet type, in the order in which the types first appear.
void AddTo(std::vector<std::pair<BetType, std::int32_t>>& list, BetType type, std::int32_t times) {
  for (auto& entry : list)
    if (entry.first == type) {
      entry.second += times;
      return;
    }
  list.emplace_back(type, times);
}

}  // namespace

// --- rules -------------------------------------------------------------------

std::int64_t XocDiaReferee::Payout(BetType type) {
  // Winnings for one stake, not counting the stake itself, which Settle never takes from a winner.
  switch (type) {
    case BetType::ODD:
    case BetType::EVEN: return 1;
    case BetType::THREE_WHITE:
    case BetType::THREE_RED: return 3;
    case BetType::ALL_WHITE:
    case BetType::ALL_RED: return 12;
  }
  return 0;
}

// One outcome can win two areas: four whites win EVEN and ALL_WHITE, three win ODD and
// THREE_WHITE. Two whites win EVEN alone.
bool XocDiaReferee::Wins(BetType type, int whites) {
  switch (type) {
    case BetType::ODD: return whites % 2 == 1;
    case BetType::EVEN: return whites % 2 == 0;
    case BetType::ALL_WHITE: return whites == 4;
    case BetType::ALL_RED: return whites == 0;
    case BetType::THREE_WHITE: return whites == 3;
    case BetType::THREE_RED: return whites == 1;
  }
  return false;
}

ResultType XocDiaReferee::ResultOf(int whites) {
  // Indexed by the number of whites, so nothing depends on how the enum is numbered. Settle holds
  // the reverse mapping, and the two must agree.
  static constexpr ResultType kByWhites[] = {ResultType::ALL_RED, ResultType::THREE_RED, ResultType::TWO_WHITE,
                                             ResultType::THREE_WHITE, ResultType::ALL_WHITE};
  return kByWhites[std::clamp(whites, 0, 4)];
}

// --- queries -----------------------------------------------------------------

const RoundPlayer* XocDiaReferee::Player(int seat) const {
  // Searches the players as they were when the round started; someone who sat down later is not
  // found. The pointer is good until the next StartRound replaces the list.
  auto it = std::find_if(players_.begin(), players_.end(), [&](const RoundPlayer& p) { return p.seat == seat; });
  return it != players_.end() ? &*it : nullptr;
}

bool XocDiaReferee::IsBot(int seat) const {
  const RoundPlayer* p = Player(seat);
  return p != nullptr && p->bot;
}

std::int64_t XocDiaReferee::AreaTotal(BetType type) const {
  std::int64_t total = 0;
  // Widened to 64 bits before the multiplication, so large stakes do not overflow.
  for (const Bet& bet : bets_)
    if (bet.type == type) total += std::int64_t{bet.times} * stake_;
  return total;
}

std::vector<std::pair<BetType, std::int32_t>> XocDiaReferee::SeatBets(int seat) const {
  std::vector<std::pair<BetType, std::int32_t>> out;
  for (const Bet& bet : bets_)
    if (bet.seat == seat) AddTo(out, bet.type, bet.times);
  return out;
}

// Bets are not taken from the player's gold until the round ends, so they are subtracted here:
// 1000 gold with three stakes of 100 placed leaves 700. A seat outside the round has 0.
std::int64_t XocDiaReferee::FreeGold(int seat) const {
  const RoundPlayer* p = Player(seat);
  if (p == nullptr) return 0;
  std::int64_t staked = 0;
  for (const Bet& bet : bets_)
    if (bet.seat == seat) staked += std::int64_t{bet.times} * stake_;
  return p->gold - staked;
}

// The banker's gain or loss if this many whites fall. At a stake of 100, two stakes on ODD and one
// on ALL_WHITE give 200 - 1200 = -1000 for four whites.
std::int64_t XocDiaReferee::BankerNet(int whites, std::int32_t stake) const {
  std::int64_t net = 0;
  for (const Bet& bet : bets_) {
    const std::int64_t gold = std::int64_t{bet.times} * stake;
    net += Wins(bet.type, whites) ? -gold * Payout(bet.type) : gold;
  }
  return net;
}

// Three bits for each result with the oldest lowest, so results a then b pack to a + 8 * b.
// kHistory must stay small enough for the bits to fit in 64.
std::int64_t XocDiaReferee::PackedHistory() const {
  std::int64_t packed = 0;
  for (std::size_t i = 0; i < history_.size() && i < kHistory; ++i)
    packed |= static_cast<std::int64_t>(static_cast<int>(history_[i]) & 7) << (3 * i);
  return packed;
}

bool XocDiaReferee::SendTableState(ITable& table, int seat) {
  oe::PB_OE_RoomState state;
  state.set_stakes(table.Stake());
  state.set_state(static_cast<int>(phase_));
  const Ms left = phase_ == Phase::Betting          ? timings_.bet
                  : phase_ == Phase::BankerDeciding ? timings_.master
                  : phase_ == Phase::Result         ? timings_.result
                                                    : Ms(-1000);
  // Phases without a countdown come out as -1.
  state.set_countdown(static_cast<std::int32_t>(left.count() / 1000));
  for (const RoundPlayer& player : table.Seated()) Fill(state.add_positions(), player);
  std::map<int, std::vector<std::pair<BetType, std::int32_t>>> bySeat;
  // A settled round's bets are no longer on the table.
  if (phase_ != Phase::Ended && phase_ != Phase::None)
    for (const Bet& bet : bets_) AddTo(bySeat[bet.seat], bet.type, bet.times);
  const Bytes blocks = SeatBlocks(bySeat);
  state.set_players(std::string(blocks.begin(), blocks.end()));
  state.set_result(PackedHistory());
  state.set_masterposition(banker_);
  table.SendTo(seat, "50", Message("", state));
  return true;
}

// --- round -------------------------------------------------------------------

void XocDiaReferee::StartRound(ITable& table) {
  // The round works on this copy of players and stake; the gold checks below and all later bets
  // use it, so it must be taken first.
  players_ = table.Players();
  stake_ = table.Stake();
  seed_ = table.Seed();
  // All chance in the round is drawn from this one generator: bot choices, then coins. A draw
  // added or moved changes every draw after it for the same seed.
  random_ = SeededRandom(seed_);
  bets_.clear();
  lastResult_.reset();
  decided_ = false;
  ++rounds_;

  ingame::PBRestartGame restart;
  for (const RoundPlayer& player : players_) Fill(restart.add_positions(), player);
  table.SendToAll("5k", Message("m", restart));

  const std::int64_t needed = kBankerStakes * std::int64_t{stake_};
  auto eligible = [&](int seat) {
    const RoundPlayer* p = Player(seat);
    return p != nullptr && p->gold >= needed;
  };
  // Kept so that a change of banker is announced once after all the steps below, also when the
  // bank passes straight from one seat to another.
  const int before = banker_;
  // A banker who asked to leave, is no longer among the players or holds too little gold loses the
  // bank here, between rounds and not during one.
  if (banker_ >= 0 && (bankerLeaves_ || !eligible(banker_))) banker_ = -1;
  bankerLeaves_ = false;
  if (banker_ < 0 && pending_ >= 0 && eligible(pending_)) banker_ = pending_;
  // The request ends when it is granted or when its seat can no longer afford the bank. Otherwise
  // it stays: if seat 2 keeps the bank, seat 5 goes on waiting for the next round.
  if (banker_ == pending_ || !eligible(pending_)) pending_ = -1;
  if (banker_ != before) {
    if (banker_ >= 0) {
      table.SendToAll("5q", Value(static_cast<std::uint8_t>(banker_)));
    } else {
      table.SendToAll("5t", KvObject());
    }
  }

  phase_ = Phase::Shaking;
  table.SendToAll("5a", KvObject());
  table.Schedule(timings_.shake, [this](ITable& t) { OpenBetting(t); });
}

void XocDiaReferee::OpenBetting(ITable& table) {
  phase_ = Phase::Betting;
  table.SendToAll("5b", KvObject());
  const std::int64_t needed = kBankerStakes * std::int64_t{stake_};
  for (const RoundPlayer& player : players_) {
    if (!player.bot) continue;
    // A bot without the bank asks for it now and then, and a bot banker
    // gives it up now and then, so the bank changes hands over a session.
    if (banker_ < 0 && pending_ < 0 && player.gold >= needed && random_.Below(2) == 0) pending_ = player.seat;
    // The banker places no bets, and giving up the bank takes effect at the next StartRound, so
    // this round is still played with the same banker.
    if (player.seat == banker_) {
      if (random_.Below(4) == 0) bankerLeaves_ = true;
      continue;
    }
    BotBets(table, player.seat, 1 + static_cast<int>(random_.Below(3)), rounds_);
  }
  table.Schedule(timings_.bet, [this](ITable& t) { StopBetting(t); });
}

void XocDiaReferee::BotBets(ITable& table, int seat, int count, int round) {
  // The floor of 50 ms keeps the bets apart even when bots do not think. With one second and three
  // bets they fall at 1, 2 and 3 seconds, and the chance to take them back comes at 4.
  const Ms think = std::max(table.BotThink(), Ms(50));
  for (int i = 0; i < count; ++i) {
    const Ms at = think * (i + 1);
    if (at >= timings_.bet) break;
    // Four draws in ten go to ODD, four to EVEN, and the last two to one of the types numbered 3
    // to 6. Area and chip are drawn now, not in the callback, so the timing of the bets does not
    // change the sequence.
    const std::uint32_t area = random_.Below(10);
    const BetType type = area < 4 ? BetType::ODD : area < 8 ? BetType::EVEN : static_cast<BetType>(3 + random_.Below(4));
    const auto chip = static_cast<std::int32_t>(1 + random_.Below(4));
    table.Schedule(at, [this, seat, type, chip, round](ITable& t) {
      // The phase alone is not enough, as a later round may also be in betting; the round number
      // tells them apart.
      if (phase_ != Phase::Betting || rounds_ != round) return;
      // Steps down to a chip the bot can afford. It stops at the smallest one, and PlaceBet
      // refuses that too if the gold does not reach.
      std::int32_t value = chip;
      while (value > 1 && FreeGold(seat) < std::int64_t{ChipTimes(static_cast<BetValue>(value))} * stake_) --value;
      PlaceBet(t, seat, Xocdia::Utils::OEEncode::EncodeBetData(value, static_cast<std::int32_t>(type)));
    });
  }
  // Now and then a bot takes its chips back before the close.
  const Ms resetAt = think * (count + 1);
  if (resetAt < timings_.bet && random_.Below(6) == 0)
    table.Schedule(resetAt, [this, seat, round](ITable& t) {
      if (phase_ == Phase::Betting && rounds_ == round) ResetBets(t, seat);
    });
}

void XocDiaReferee::StopBetting(ITable& table) {
  // Leaving the Betting phase is what closes the table: PlaceBet and the reset move refuse from
  // here on, so the stakes can be balanced or covered.
  phase_ = Phase::BankerDeciding;
  table.SendToAll("5g", KvObject());
  if (banker_ < 0) {
    Balance(table);
    table.Schedule(timings_.reveal, [this](ITable& t) { Reveal(t); });
    return;
  }
  // If the bot thinks longer than the banker's time, the timer below gathers first and BotDecides
  // then finds the decision made.
  if (IsBot(banker_)) table.Schedule(std::max(table.BotThink(), Ms(50)), [this](ITable& t) { BotDecides(t); });
  // A banker who lets the time run out gathers all.
  table.Schedule(timings_.master, [this](ITable& t) {
    if (phase_ == Phase::BankerDeciding && !decided_) GatherAll(t);
  });
}

void XocDiaReferee::BotDecides(ITable& table) {
  if (phase_ != Phase::BankerDeciding || decided_) return;
  // One chance in four to sell odd, one in four to sell even, and half to gather all.
  const std::uint32_t choice = random_.Below(4);
  if (choice < 2) return Sell(table, choice == 0);
  GatherAll(table);
}

// --- moves -------------------------------------------------------------------

MoveVerdict XocDiaReferee::Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) {
  if (cmd == kBet) {
    auto value = params.GetByte("");
    if (!value) return MoveVerdict::Refuse("Cược không hợp lệ");
    return PlaceBet(table, seat, *value);
  }
  if (cmd == kReset) {
    // ResetBets does not check the phase itself, so each caller has to: here for players, in the
    // scheduled callback for bots.
    if (phase_ != Phase::Betting) return MoveVerdict::Refuse("Hết thời gian đặt cược");
    ResetBets(table, seat);
    return MoveVerdict::Accept();
  }
  if (cmd == kSellOdd || cmd == kSellEven || cmd == kGatherAll) {
    if (seat != banker_) return MoveVerdict::Refuse("Bạn không phải nhà cái");
    // decided_ allows one decision in a round; a second one would schedule a second Reveal.
    if (phase_ != Phase::BankerDeciding || decided_) return MoveVerdict::Refuse("Chưa đến lúc nhà cái quyết định");
    if (cmd == kGatherAll) {
      GatherAll(table);
    } else {
      Sell(table, cmd == kSellOdd);
    }
    return MoveVerdict::Accept();
  }
  if (cmd == kRequestBank) {
    // The gold is that of the round's start, and StartRound checks it again before it gives out
    // the bank.
    const RoundPlayer* p = Player(seat);
    if (seat == banker_) return MoveVerdict::Refuse("Bạn đang làm nhà cái");
    if (p == nullptr || p->gold < kBankerStakes * std::int64_t{stake_})
      return MoveVerdict::Refuse("Bạn không đủ tiền làm nhà cái");
    // One seat waits at a time; the same seat asking again is accepted and changes nothing.
    if (pending_ >= 0 && pending_ != seat) return MoveVerdict::Refuse("Đã có người chờ làm nhà cái");
    pending_ = seat;
    table.SendTo(seat, "5r", KvObject());
    return MoveVerdict::Accept();
  }
  if (cmd == kCancelBank) {
    // A sitting banker is only marked to leave, as the bets of this round still need one. A
    // waiting seat drops out at once.
    if (seat == banker_) {
      bankerLeaves_ = true;
    } else if (seat == pending_) {
      pending_ = -1;
    } else {
      return MoveVerdict::Refuse("Bạn không làm nhà cái");
    }
    table.SendTo(seat, "5s", KvObject());
    return MoveVerdict::Accept();
  }
  return MoveVerdict::Refuse("Không hỗ trợ");
}

MoveVerdict XocDiaReferee::PlaceBet(ITable& table, int seat, std::uint8_t value) {
  if (phase_ != Phase::Betting) return MoveVerdict::Refuse("Hết thời gian đặt cược");
  if (seat == banker_) return MoveVerdict::Refuse("Nhà cái không đặt cược");
  // The low three bits are the bet type and the upper five the chip: 17 is type 1 with chip 2.
  // ChipTimes turns the chip into a number of stakes, and a chip without a positive value is
  // refused.
  const int type = value & 7;
  const std::int32_t times = ChipTimes(static_cast<BetValue>(value >> 3));
  if (type < 1 || type > kAreas || times <= 0) return MoveVerdict::Refuse("Cược không hợp lệ");
  // Checked against what earlier bets have left free, so a seat's total stakes cannot exceed the
  // gold it started the round with.
  if (FreeGold(seat) < std::int64_t{times} * stake_) return MoveVerdict::Refuse("Tiền bạn không đủ để đặt cược!");
  // Each placement is an entry of its own, even on the same area. The order matters, since
  // HandBack returns the latest bets first.
  bets_.push_back({seat, static_cast<BetType>(type), times});
  table.SendTo(seat, "5c", Value(Bytes{value}));
  // Everyone seated is told, including those not in the round. The bettor gets the plain byte
  // back, the others the same byte after the action and seat.
  for (const RoundPlayer& other : table.Seated())
    if (other.seat != seat) table.SendTo(other.seat, "5u", Value(Bytes{ActionByte(Actiontype::Bet, seat), value}));
  return MoveVerdict::Accept();
}

void XocDiaReferee::ResetBets(ITable& table, int seat) {
  bets_.erase(std::remove_if(bets_.begin(), bets_.end(), [&](const Bet& b) { return b.seat == seat; }), bets_.end());
  const Bytes action{ActionByte(Actiontype::Bet_Reset, seat)};
  table.SendTo(seat, "5e", Value(action));
  for (const RoundPlayer& other : table.Seated())
    if (other.seat != seat) table.SendTo(other.seat, "5u", Value(action));
}

void XocDiaReferee::Sell(ITable& table, bool odd) {
  // Set before anything else so that the banker's timer, which still fires later, finds the
  // decision made.
  decided_ = true;
  ++sales_;
  table.SendToAll(odd ? "5h" : "5i", KvObject());
  // The bets on a sold side go back to their seats; every client hands them
  // back itself on the sale.
  const BetType side = odd ? BetType::ODD : BetType::EVEN;
  // Must come before Cover: bets already handed back are no risk to the banker, and counting them
  // could return more of the others than needed.
  bets_.erase(std::remove_if(bets_.begin(), bets_.end(), [&](const Bet& b) { return b.type == side; }), bets_.end());
  Cover(table);
  table.Schedule(timings_.reveal, [this](ITable& t) { Reveal(t); });
}

void XocDiaReferee::GatherAll(ITable& table) {
  decided_ = true;
  table.SendToAll("5v", KvObject());
  // All bets stand, so this is where Cover has the full risk to weigh against the banker's gold.
  Cover(table);
  table.Schedule(timings_.reveal, [this](ITable& t) { Reveal(t); });
}

// --- settlement --------------------------------------------------------------

template <class Pick>
std::int64_t XocDiaReferee::HandBack(std::int64_t stakes, Pick pick, std::vector<Bet>& returned) {
  // Goes from the latest bet back and splits the last one if needed: with bets of 5 and then 3
  // stakes, handing back 4 returns all 3 and leaves 4 of the 5. The return value can be less than
  // asked when too few bets match.
  std::int64_t done = 0;
  for (auto it = bets_.rbegin(); it != bets_.rend() && done < stakes; ++it) {
    if (!pick(*it)) continue;
    const auto take = static_cast<std::int32_t>(std::min<std::int64_t>(it->times, stakes - done));
    it->times -= take;
    done += take;
    returned.push_back({it->seat, it->type, take});
  }
  // Emptied bets are removed after the walk, because erasing during it would upset the iterators.
  // Iterators held by a caller are not valid after this either.
  bets_.erase(std::remove_if(bets_.begin(), bets_.end(), [](const Bet& b) { return b.times <= 0; }), bets_.end());
  return done;
}

void XocDiaReferee::SendBalance(ITable& table, const std::vector<Bet>& returned) {
  // No message when nothing went back.
  if (returned.empty()) return;
  std::map<int, std::vector<std::pair<BetType, std::int32_t>>> bySeat;
  // Several pieces of one seat on the same area are added up into one entry.
  for (const Bet& bet : returned) AddTo(bySeat[bet.seat], bet.type, bet.times);
  table.SendToAll("5x", Value(SeatBlocks(bySeat)));
}

void XocDiaReferee::Balance(ITable& table) {
  // Without a banker the players play odd against even only: the exact
  // outcomes go back, and so does what the larger side holds beyond the
  // smaller one.
  std::vector<Bet> returned;
  HandBack(INT64_MAX, [](const Bet& b) { return b.type != BetType::ODD && b.type != BetType::EVEN; }, returned);
  // Gold divided by the stake gives stakes, the unit HandBack counts in; the floor of 1 avoids
  // dividing by zero.
  const std::int64_t odd = AreaTotal(BetType::ODD) / std::max(stake_, 1);
  const std::int64_t even = AreaTotal(BetType::EVEN) / std::max(stake_, 1);
  const BetType larger = odd > even ? BetType::ODD : BetType::EVEN;
  // With 7 stakes on odd and 4 on even, the latest 3 on odd go back. Equal sides give 0 and
  // nothing moves. Both sides then match, so what one loses the other wins.
  HandBack(odd > even ? odd - even : even - odd, [&](const Bet& b) { return b.type == larger; }, returned);
  SendBalance(table, returned);
}

void XocDiaReferee::Cover(ITable& table) {
  // The banker pays out of the gold held: what it could not pay in the worst
  // outcome goes back to the bettors, the latest bets first.
  const RoundPlayer* bank = Player(banker_);
  const std::int64_t gold = bank != nullptr ? bank->gold : 0;
  std::vector<Bet> returned;
  for (;;) {
    // Tries all five outcomes and keeps the one that costs the banker most; on a tie the fewest
    // whites stay.
    int worst = 0;
    for (int whites = 1; whites <= 4; ++whites)
      if (BankerNet(whites, stake_) < BankerNet(worst, stake_)) worst = whites;
    // Positive when the banker's gold and the losing bets together do not cover the payouts of
    // that outcome. The loop runs again after each hand-back, since another outcome may now be the
    // worst or one bet may not have been enough.
    const std::int64_t deficit = -(gold + BankerNet(worst, stake_));
    if (deficit <= 0 || bets_.empty()) break;
    // Each stake handed back of a bet that wins there spares its payout.
    std::int64_t spared = 0;
    // Only a bet that wins in the worst outcome lowers the loss there; returning a losing one
    // would take income from the banker.
    for (auto it = bets_.rbegin(); it != bets_.rend(); ++it)
      if (Wins(it->type, worst)) {
        const std::int64_t perStake = Payout(it->type) * stake_;
        // Rounded up to whole stakes: with 2000 gold, a stake of 100 and three stakes on
        // ALL_WHITE, 1600 is short and each stake spares 1200, so 2 go back and the last costs
        // 1200. The address comparison picks this very bet, and the loop must break afterwards
        // because HandBack may have erased it.
        spared = HandBack((deficit + perStake - 1) / perStake, [&](const Bet& b) { return &b == &*it; }, returned);
        break;
      }
    // Without a winning bet to return, another pass would find the same deficit and never end.
    if (spared == 0) break;
  }
  SendBalance(table, returned);
}

void XocDiaReferee::Reveal(ITable& table) {
  int whites = 0;
  // Four separate coins, so two whites come up in 6 of 16 cases and four whites in 1 of 16.
  for (int coin = 0; coin < 4; ++coin) whites += static_cast<int>(random_.Below(2));
  const ResultType result = ResultOf(whites);
  lastResult_ = result;
  history_.push_back(result);
  // Drops the oldest result, which keeps the list in the order PackedHistory expects.
  if (history_.size() > kHistory) history_.erase(history_.begin());
  phase_ = Phase::Result;
  table.SendToAll("5j", Value(static_cast<std::uint8_t>(result)));
  table.Schedule(timings_.result, [this](ITable& t) { Settle(t); });
}

void XocDiaReferee::Settle(ITable& table) {
  int whites = 0;
  // The number of whites is rebuilt from the stored result, undoing ResultOf.
  switch (lastResult_.value_or(ResultType::ALL_RED)) {
    case ResultType::ALL_WHITE: whites = 4; break;
    case ResultType::THREE_WHITE: whites = 3; break;
    case ResultType::TWO_WHITE: whites = 2; break;
    case ResultType::THREE_RED: whites = 1; break;
    case ResultType::ALL_RED: whites = 0; break;
  }
  // Summed for each seat first, because the fee is taken on what a seat wins over the whole round
  // and not on each winning bet.
  std::map<int, std::int64_t> net;
  std::int64_t bankerNet = 0;
  for (const Bet& bet : bets_) {
    const std::int64_t gold = std::int64_t{bet.times} * stake_;
    const std::int64_t change = Wins(bet.type, whites) ? gold * Payout(bet.type) : -gold;
    net[bet.seat] += change;
    bankerNet -= change;
  }
  // Whatever the bettors gain the banker loses, and the reverse. Without a banker the sum is
  // dropped; Balance has made the two sides equal, so it is zero.
  if (banker_ >= 0) net[banker_] += bankerNet;
  RoundResult result;
  for (const auto& [seat, amount] : net) {
    if (amount == 0) continue;
    // A seat that wins 300 and loses 100 nets 200; at 5 percent it pays 10 and receives 190. The
    // division rounds the fee down, and losers pay none.
    const std::int64_t fee = amount > 0 ? amount * table.FeePercent() / 100 : 0;
    result.changes.push_back({seat, amount - fee});
    result.fee += fee;
  }
  // Set before the round is handed over, so that a table state sent from now on leaves out the
  // settled bets, which stay in bets_ until the next StartRound.
  phase_ = Phase::Ended;
  lastRound_ = result;
  table.SendToAll("5l", KvObject());
  table.EndRound(result);
}

}  // namespace Orvane::TestServer
