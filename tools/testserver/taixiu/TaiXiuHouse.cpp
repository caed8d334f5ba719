/*
 * Runs dice betting rounds without end: Start opens the first, then two timers alternate, NewRound
 * arming EndBetting and EndBetting arming NewRound. Bets from players and bots both go through
 * Place, which takes the gold at once and adds it to the stakes and running totals. EndBetting
 * rolls the dice, has Settle work out the payouts from those stakes, credits the gold, writes the
 * history and only then clears the stakes. A bet counts only while the shared phase_ is Betting.
 */
#include "testserver/taixiu/TaiXiuHouse.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "testserver/HallTypes.h"

namespace Orvane::TestServer {

namespace {

namespace pb = ::v2::game::message::protobuf::ingame::taixiu;
using Milliseconds = Realtime::Milliseconds;

// BotBet hands these straight to Place, past the kMinBet check in Bet, so each must stay at 20 or
// more.
constexpr std::int64_t kBotStakes[] = {100, 500, 1000, 2000, 5000, 10000, 20000};

KvObject Under(const google::protobuf::Message& message) {
  const std::string bytes = message.SerializeAsString();
  KvObject params;
  params.PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()));
  return params;
}

// The wire's integers are 32-bit.
std::int32_t Clamp(std::int64_t value) { return static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX)); }

// Three bits a die, the first lowest: 3, 5, 6 gives 3 + 40 + 384 = 427.
std::int32_t PackDice(const std::array<int, 3>& dice) { return dice[0] | (dice[1] << 3) | (dice[2] << 6); }

// 5 bits a sum, most significant first; the client reads floor(8n / 5)
// values from n bytes, so a count whose padding holds 5 bits or more would
// show a phantom 0: the oldest sums go until the padding is shorter.
Realtime::KvBytes PackTrend(const std::deque<std::int32_t>& sums) {
  // Two sums take 10 bits and leave 6 of padding, so one is dropped; 100 sums take 500 bits with 4
  // of padding, and all stay.
  std::size_t skip = 0;
  while ((sums.size() - skip) > 0 && (8 - (5 * (sums.size() - skip)) % 8) % 8 >= 5) ++skip;
  Realtime::KvBytes bytes;
  int used = 0;
  for (std::size_t i = skip; i < sums.size(); ++i) {
    for (int bit = 4; bit >= 0; --bit) {
      if (used % 8 == 0) bytes.push_back(0);
      if ((sums[i] >> bit) & 1) bytes.back() |= static_cast<std::uint8_t>(0x80 >> (used % 8));
      ++used;
    }
  }
  return bytes;
}

}  // namespace

// --- settlement ---------------------------------------------------------------

std::map<std::string, TaiXiuHouse::Settlement> TaiXiuHouse::Settle(const std::map<std::string, Stakes>& stakes,
                                                                   const std::vector<std::string>& order,
                                                                   Side winner, std::int32_t feePercent,
                                                                   std::int64_t* fee) {
  // Say A bets 100 and B 200 on Tai, C 100 on Xiu, and Tai wins at a 2 percent fee. The matched
  // sum is 100: A gets 33 of it, B 66, and the odd 1 goes to A. A wins 34 with no fee, B wins 65
  // after a fee of 1, C loses 100. The credits 134 and 265 plus the fee make up the 400 staked.
  std::int64_t total[2] = {0, 0};
  for (const auto& [name, s] : stakes) {
    total[0] += s.tai;
    total[1] += s.xiu;
  }
  const std::int64_t matched = std::min(total[0], total[1]);
  auto betOf = [&](const std::string& name, int side) {
    auto it = stakes.find(name);
    return it == stakes.end() ? 0 : side == 0 ? it->second.tai : it->second.xiu;
  };
  // The matched part of each stake, side by side.
  std::map<std::string, std::int64_t> part[2];
  for (int side = 0; side < 2; ++side) {
    std::int64_t given = 0;
    // A name missing from `order` would count in the totals but get no settlement, so it must hold
    // every bettor, once.
    for (const std::string& name : order) {
      const std::int64_t bet = betOf(name, side);
      if (bet <= 0) continue;
      // The product of two 64-bit amounts can pass 64 bits, hence the 128-bit step. When one side
      // has no bets, matched is 0, so the other side's parts are 0 and its bets come back whole.
      const std::int64_t m =
          total[side] == matched ? bet
                                 : static_cast<std::int64_t>(static_cast<__int128>(bet) * matched / total[side]);
      part[side][name] = m;
      given += m;
    }
    // Rounding down loses less than one gold per bettor whose share had a fraction, and such a
    // bettor is still below the bet, so one pass covers the shortfall.
    for (const std::string& name : order) {
      if (given >= matched) break;
      auto it = part[side].find(name);
      if (it != part[side].end() && it->second < betOf(name, side)) {
        ++it->second;
        ++given;
      }
    }
  }
  const int won = winner == Side::Tai ? 0 : 1;
  std::int64_t fees = 0;
  std::map<std::string, Settlement> result;
  for (const std::string& name : order) {
    Settlement& out = result[name];
    for (int side = 0; side < 2; ++side) {
      const std::int64_t bet = betOf(name, side);
      if (bet <= 0) continue;
      const std::int64_t m = part[side][name];
      std::int64_t& win = side == 0 ? out.winTai : out.winXiu;
      std::int64_t& back = side == 0 ? out.returnTai : out.returnXiu;
      if (side == won) {
        const std::int64_t cut = m * feePercent / 100;
        fees += cut;
        win = m - cut;
        back = bet;
        out.credited += bet + win;
      } else if (bet > m) {
        // A fully matched losing bet gets nothing back and leaves this field at -1, which
        // EndBetting takes as nothing to send.
        back = bet - m;
        out.credited += back;
      }
    }
  }
  if (fee != nullptr) *fee = fees;
  return result;
}

// --- rounds ----------------------------------------------------------------------

void TaiXiuHouse::Start(IZoneEnv& env) {
  env_ = &env;
  random_.emplace(env.Seed() ^ 0x7a1c1u);
  static const char* kNames[] = {"Bot Tai", "Bot Xiu", "Bot Lan", "Bot Minh", "Bot Nga", "Bot Phuc", "Bot Quan",
                                 "Bot Son"};
  for (std::int32_t i = 0; i < settings_.bots && i < 8; ++i) {
    botNames_.push_back(kNames[i]);
    botGold_[kNames[i]] = settings_.botGold;
  }
  // NewRound counts up first, so the first round gets firstRound itself.
  round_ = settings_.firstRound - 1;
  NewRound();
}

void TaiXiuHouse::NewRound() {
  ++round_;
  phase_ = Phase::Betting;
  totalTai_ = totalXiu_ = 0;
  stakes_.clear();
  order_.clear();
  phaseEnd_ = env_->Now() + settings_.betting;
  phaseTimer_ = env_->After(settings_.betting, [this] { EndBetting(); });
  botTimers_.clear();
  const auto window = static_cast<std::uint32_t>(std::max<std::int64_t>(settings_.betting.count() - 2000, 1));
  for (std::size_t bot = 0; bot < botNames_.size(); ++bot) {
    const int bets = 1 + static_cast<int>(random_->Below(2));
    for (int i = 0; i < bets; ++i) {
      // With 30000 ms of betting the window is 28000, so bots bet from 500 ms on. With only 300 ms
      // the window falls to 1 and the min brings the moment to 299, still inside the phase.
      const Milliseconds at{std::min<std::int64_t>(500 + random_->Below(window), settings_.betting.count() - 1)};
      botTimers_.push_back(env_->After(at, [this, bot] { BotBet(bot); }));
    }
  }
  for (const auto& [session, name] : joined_) SendState(session, "n", false);
}

void TaiXiuHouse::EndBetting() {
  botTimers_.clear();
  for (int& die : dice_) die = 1 + static_cast<int>(random_->Below(6));
  const int sum = dice_[0] + dice_[1] + dice_[2];
  const Side winner = sum > 10 ? Side::Tai : Side::Xiu;
  std::int64_t fee = 0;
  const auto settled = Settle(stakes_, order_, winner, settings_.feePercent, &fee);
  // Credits come before any Finish is built below, since that message reads the account's gold and
  // must show the payout.
  for (const auto& [name, s] : settled) {
    if (std::int64_t* gold = GoldOf(name)) *gold += s.credited;
  }
  env_->FeeCollected(fee);
  rounds_.push_back({round_, dice_, totalTai_, totalXiu_, fee});
  const std::int64_t moment = settings_.epochMillis + env_->Now().count();
  for (const auto& [name, s] : settled) {
    // Reads the bets back, so stakes_ must not be cleared before this loop ends.
    const Stakes& st = stakes_[name];
    pb::PB_TX_Log log;
    log.set_id(round_);
    log.set_date(moment);
    log.set_result(winner == Side::Xiu);
    if (st.tai > 0) log.set_tai(Clamp(st.tai));
    if (st.xiu > 0) log.set_xiu(Clamp(st.xiu));
    if (s.returnTai >= 0 && winner != Side::Tai) log.set_returntai(Clamp(s.returnTai));
    if (s.returnXiu >= 0 && winner != Side::Xiu) log.set_returnxiu(Clamp(s.returnXiu));
    // Net change over both sides: 134 credited on a stake of 100 logs a win of 34, and breaking
    // even logs a win of 0.
    const std::int64_t net = s.credited - st.tai - st.xiu;
    if (net >= 0) log.set_win(Clamp(net));
    else log.set_lose(Clamp(-net));
    auto& rows = logs_[name];
    rows.push_front(log);
    if (rows.size() > kLogLength) rows.pop_back();
  }
  trend_.push_back(sum);
  if (trend_.size() > kTrendLength) trend_.pop_front();
  outcomes_.push_back(winner == Side::Xiu);
  if (outcomes_.size() > 18) outcomes_.pop_front();

  // The bets are settled: nothing is held any more until the next bet.
  totalTai_ = totalXiu_ = 0;
  // From here a join during the result phase shows zero totals. Totals left standing would also
  // make GoldHeld count gold already paid out.
  stakes_.clear();
  phase_ = Phase::Result;
  phaseEnd_ = env_->Now() + settings_.result;
  ++balanceSequence_;
  for (const auto& [session, name] : joined_) {
    pb::PB_TX_Finish finish;
    finish.set_dices(PackDice(dice_));
    finish.set_balancesequence(balanceSequence_);
    if (const HallAccount* account = env_->AccountOf(session)) finish.set_balance(account->gold);
    if (auto it = settled.find(name); it != settled.end()) {
      const Settlement& s = it->second;
      if (s.winTai >= 0) finish.set_wintai(Clamp(s.winTai));
      if (s.winXiu >= 0) finish.set_winxiu(Clamp(s.winXiu));
      if (s.returnTai >= 0) finish.set_returntai(Clamp(s.returnTai));
      if (s.returnXiu >= 0) finish.set_returnxiu(Clamp(s.returnXiu));
    }
    env_->Send(session, "f", Under(finish));
  }
  phaseTimer_ = env_->After(settings_.result, [this] { NewRound(); });
}

// --- requests ----------------------------------------------------------------------

void TaiXiuHouse::OnRequest(SessionId session, const std::string& cmd, const KvObject& params) {
  const std::string user = UserOf(session);
  if (user.empty()) return;
  if (cmd == "j") {
    // Joining only adds the session to the broadcasts; bets, history and trend are answered
    // without it.
    joined_[session] = user;
    SendState(session, "j", true);
  } else if (cmd == "l") {
    joined_.erase(session);
  } else if (cmd == "t" || cmd == "x") {
    Bet(session, cmd == "t" ? Side::Tai : Side::Xiu, params);
  } else if (cmd == "o") {
    pb::PB_TX_Logs logs;
    if (auto it = logs_.find(user); it != logs_.end()) {
      for (const pb::PB_TX_Log& log : it->second) *logs.add_logs() = log;
    }
    env_->Send(session, "o", Under(logs));
  } else if (cmd == "s") {
    KvObject trend;
    trend.PutByteArray("", PackTrend(trend_));
    env_->Send(session, "s", trend);
  }
}

void TaiXiuHouse::Bet(SessionId session, Side side, const KvObject& params) {
  const std::string user = UserOf(session);
  auto value = params.GetLong("");
  if (!value) return env_->Log("taixiu: a bet without its value");
  // The high half is the round and the low half the amount: 500 on round 7 arrives as 30064771572.
  // An amount with its top bit set turns negative here and fails the minimum below.
  const auto id = static_cast<std::int32_t>(*value >> 32);
  const std::int64_t amount = static_cast<std::int32_t>(*value & 0xFFFFFFFF);
  // A bet that arrives after its round closed is refused even if the next round is already open,
  // since the id no longer matches.
  if (phase_ != Phase::Betting || id != round_) return env_->Refuse(session, kBettingClosed);
  if (amount < kMinBet) return env_->Refuse(session, kTooSmall);
  if (!Place(user, side, amount)) return env_->Refuse(session, kTooMuch);
  pb::PB_TX_BetResult bet;
  if (side == Side::Tai) bet.set_plustai(Clamp(amount));
  else bet.set_plusxiu(Clamp(amount));
  bet.set_taiusercount(UserCount(Side::Tai));
  bet.set_xiuusercount(UserCount(Side::Xiu));
  bet.set_totaltai(Clamp(totalTai_));
  bet.set_totalxiu(Clamp(totalXiu_));
  if (const HallAccount* account = env_->AccountOf(session)) bet.set_balance(account->gold);
  bet.set_balancesequence(++balanceSequence_);
  env_->Send(session, "b", Under(bet));
  SendToJoined("u", false, session);
}

bool TaiXiuHouse::Place(const std::string& userName, Side side, std::int64_t amount) {
  std::int64_t* gold = GoldOf(userName);
  if (gold == nullptr || *gold < amount) return false;
  *gold -= amount;
  Stakes& s = stakes_[userName];
  // Both sides at zero means the first bet of the round, which keeps each name in order_ once;
  // this needs amounts above zero.
  if (s.tai == 0 && s.xiu == 0) order_.push_back(userName);
  (side == Side::Tai ? s.tai : s.xiu) += amount;
  (side == Side::Tai ? totalTai_ : totalXiu_) += amount;
  return true;
}

void TaiXiuHouse::BotBet(std::size_t bot) {
  if (phase_ != Phase::Betting || bot >= botNames_.size()) return;
  const Side side = random_->Below(2) == 0 ? Side::Tai : Side::Xiu;
  const std::int64_t amount = kBotStakes[random_->Below(std::size(kBotStakes))];
  if (!Place(botNames_[bot], side, amount)) return;
  SendToJoined("u", false);
}

// --- state ------------------------------------------------------------------------

pb::PB_TX_State TaiXiuHouse::State(const std::string& userName, bool full) const {
  pb::PB_TX_State state;
  state.set_id(round_);
  state.set_totaltai(Clamp(totalTai_));
  state.set_totalxiu(Clamp(totalXiu_));
  state.set_taiusercount(UserCount(Side::Tai));
  state.set_xiuusercount(UserCount(Side::Xiu));
  state.set_remainseconds(RemainSeconds());
  const Stakes mine = StakesOf(userName);
  state.set_tai(Clamp(mine.tai));
  state.set_xiu(Clamp(mine.xiu));
  if (full) {
    // While betting is open dice_ does not yet hold this round's roll, so dice are given only in
    // the result phase.
    if (phase_ == Phase::Result) state.set_dices(PackDice(dice_));
    std::int32_t bits = 0;
    // Bit 0 is the oldest outcome and a set bit is Xiu; EndBetting keeps at most 18, which fit the
    // 32-bit field.
    for (std::size_t i = 0; i < outcomes_.size(); ++i) bits |= outcomes_[i] ? (1 << i) : 0;
    state.set_histories(bits);
  }
  return state;
}

void TaiXiuHouse::SendState(SessionId session, const std::string& cmd, bool full) {
  auto it = joined_.find(session);
  if (it == joined_.end()) return;
  env_->Send(session, cmd, Under(State(it->second, full)));
}

void TaiXiuHouse::SendToJoined(const std::string& cmd, bool full, std::optional<SessionId> except) {
  for (const auto& [session, name] : joined_) {
    if (except && *except == session) continue;
    SendState(session, cmd, full);
  }
}

std::int32_t TaiXiuHouse::RemainSeconds() const {
  const std::int64_t left = (phaseEnd_ - env_->Now()).count();
  // Rounds up, so 14001 ms shows 15 and the last millisecond still shows 1.
  return left <= 0 ? 0 : static_cast<std::int32_t>((left + 999) / 1000);
}

std::int32_t TaiXiuHouse::UserCount(Side side) const {
  std::int32_t n = 0;
  for (const auto& [name, s] : stakes_) n += (side == Side::Tai ? s.tai : s.xiu) > 0 ? 1 : 0;
  return n;
}

TaiXiuHouse::Stakes TaiXiuHouse::StakesOf(const std::string& userName) const {
  auto it = stakes_.find(userName);
  return it == stakes_.end() ? Stakes{} : it->second;
}

// Open stakes plus the bots' purses. Players' own balances are left out, as they sit in the hall's
// accounts.
std::int64_t TaiXiuHouse::GoldHeld() const {
  std::int64_t held = totalTai_ + totalXiu_;
  for (const auto& [name, gold] : botGold_) held += gold;
  return held;
}

std::string TaiXiuHouse::UserOf(SessionId session) {
  const HallAccount* account = env_->AccountOf(session);
  return account != nullptr ? account->userName : std::string();
}

// Looks among the bots first, then the hall accounts. The pointer leads to the stored balance, so
// callers change it in place; null means no such bettor.
std::int64_t* TaiXiuHouse::GoldOf(const std::string& userName) {
  if (auto it = botGold_.find(userName); it != botGold_.end()) return &it->second;
  HallAccount* account = env_->AccountNamed(userName);
  return account != nullptr ? &account->gold : nullptr;
}

}  // namespace Orvane::TestServer
