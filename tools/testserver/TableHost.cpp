/*
 * Runs one table as a small state machine: Waiting, Countdown, Playing and back to Waiting.
 * TakeSeat is the way in for players and arriving bots, and it may start the countdown; its timer
 * calls StartRoundNow, which hands control to the referee until that calls EndRound. EndRound
 * settles the gold, empties the seats of those leaving and may begin the next countdown. Seats say
 * who is at the table now, while players_ is the list taken at the round's start, so someone who
 * sits down mid-round is seated but not in the round. Timer callbacks compare generation counters,
 * so one that was overtaken by events does nothing.
 */
#include "testserver/TableHost.h"

#include <algorithm>
#include <limits>

#include "game/common.pb.h"
#include "game/ingame/common.pb.h"
#include "game/zone.pb.h"

namespace Orvane::TestServer {

namespace {

namespace InGame = ::v2::game::message::protobuf::ingame::common;
using Realtime::Milliseconds;

template <class Message>
KvObject Payload(const std::string& key, const Message& message) {
  std::string text;
  message.SerializeToString(&text);
  return KvObject().PutByteArray(key, Realtime::KvBytes(text.begin(), text.end()));
}

}  // namespace

TableHost::TableHost(TableEnv& env, RoomSetup setup, std::unique_ptr<ITableReferee> referee)
    : env_(env), setup_(std::move(setup)), referee_(std::move(referee)) {
  // Full() compares against this, so a size below 1 would leave the table permanently full and
  // empty.
  if (setup_.size < 1) setup_.size = 1;
  if (referee_) moveCommands_ = referee_->MoveCommands();
  // Seats are filled directly instead of through TakeSeat, so nothing is announced and no timer
  // starts. Five bots at a table of four seat only four.
  for (std::int32_t i = 0; i < setup_.bots && !Full(); ++i) {
    const auto& names = env_.Settings().bots.names;
    Seat bot;
    bot.bot = true;
    bot.resident = true;
    bot.userId = env_.NextBotId();
    // Names are dealt in a cycle: with three names, the fourth bot gets the first one again.
    bot.userName = names.empty() ? "Bot" : names[static_cast<std::size_t>(botsSeated_) % names.size()];
    bot.fullName = bot.userName;
    bot.botGold = env_.Settings().bots.gold;
    ++botsSeated_;
    bot.position = FreePosition();
    seats_.push_back(bot);
  }
}

TableHost::~TableHost() = default;

// --- queries -----------------------------------------------------------------

bool TableHost::HasPlayers() const {
  // A player whose session ended does not count, even while its seat is kept for the round.
  return std::any_of(seats_.begin(), seats_.end(), [](const Seat& s) { return !s.bot && !s.gone; });
}

std::int64_t TableHost::GoldOf(const Seat& seat) const {
  // A bot's purse is in its seat, but a player's gold is in the hall account and is looked up
  // afresh, so it cannot go stale here.
  if (seat.bot) return seat.botGold;
  const HallAccount* account = env_.Account(seat.userName);
  return account ? account->gold : 0;
}

TableHost::Seat* TableHost::Find(SessionId session) {
  auto it = std::find_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return !s.bot && s.session == session; });
  return it != seats_.end() ? &*it : nullptr;
}
const TableHost::Seat* TableHost::Find(SessionId session) const {
  // The other Find only reads, so casting const away changes nothing, and the result is const
  // again.
  return const_cast<TableHost*>(this)->Find(session);
}
TableHost::Seat* TableHost::AtPosition(int position) {
  auto it = std::find_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.position == position; });
  return it != seats_.end() ? &*it : nullptr;
}

bool TableHost::InRound(int position) const {
  // Asks the round's own list, not seats_. A player who sat down during the round is therefore not
  // bound by it and can leave at once.
  return phase_ == Phase::Playing && std::any_of(players_.begin(), players_.end(),
                                                 [&](const RoundPlayer& p) { return p.seat == position; });
}

// The lowest unused number: with 0, 1 and 3 taken it is 2. The loop ends because seats_ is finite.
int TableHost::FreePosition() const {
  for (int position = 0;; ++position) {
    if (std::none_of(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.position == position; }))
      return position;
  }
}

std::int32_t TableHost::FeePercent() const { return env_.Settings().feePercent; }

// Hall seed 1, room 2 and round 3 give 1000003 + 20014 + 3 = 1020020. The unsigned arithmetic
// wraps on overflow.
std::uint64_t TableHost::Seed() const {
  // Distinct per room and round, the same for the same hall seed.
  return env_.Seed() * 1'000'003ULL + static_cast<std::uint64_t>(setup_.roomId) * 10'007ULL +
         static_cast<std::uint64_t>(rounds_);
}

// --- sending -----------------------------------------------------------------

void TableHost::SendTo(int seat, const std::string& cmd, const KvObject& params) {
  Seat* target = AtPosition(seat);
  if (target && !target->bot && !target->gone) env_.Send(target->session, cmd, params, setup_.roomId);
}

// Positions start at 0, so -1 leaves nobody out.
void TableHost::SendToAll(const std::string& cmd, const KvObject& params) { SendAllBut(-1, cmd, params); }

void TableHost::SendAllBut(int position, const std::string& cmd, const KvObject& params) {
  for (const Seat& seat : seats_) {
    if (seat.position != position && !seat.bot && !seat.gone) env_.Send(seat.session, cmd, params, setup_.roomId);
  }
}

// Gold is passed in because the seat itself holds only a bot's purse.
static InGame::PBPlayerPosition Wire(const TableHost::Seat& seat, std::int64_t gold) {
  InGame::PBPlayerPosition wire;
  wire.set_position(seat.position);
  wire.set_userid(seat.userId);
  wire.set_username(seat.userName);
  wire.set_fullname(seat.fullName);
  wire.set_gold(gold);
  return wire;
}

void TableHost::SendSeatsTo(const Seat& newcomer) {
  // A referee that returns true has sent the table itself. Otherwise the newcomer gets one "1" per
  // seat, its own included, as it is already in seats_.
  if (referee_ && referee_->SendTableState(*this, newcomer.position)) return;
  for (const Seat& seat : seats_) {
    InGame::PBNewPlayer entered;
    *entered.mutable_position() = Wire(seat, GoldOf(seat));
    env_.Send(newcomer.session, "1", Payload("m", entered), setup_.roomId);
  }
}

// --- seats -------------------------------------------------------------------

int TableHost::TakeSeat(Seat seat) {
  // Any position the caller set is overwritten.
  seat.position = FreePosition();
  seats_.push_back(seat);
  std::sort(seats_.begin(), seats_.end(), [](const Seat& a, const Seat& b) { return a.position < b.position; });
  // Looked up again by position, since the sort may have moved the new seat away from the end.
  const Seat& placed = *AtPosition(seat.position);
  InGame::PBNewPlayer entered;
  *entered.mutable_position() = Wire(placed, GoldOf(placed));
  SendAllBut(placed.position, "1", Payload("m", entered));
  if (!placed.bot) SendSeatsTo(placed);
  env_.RoomChanged(setup_.game);
  // Both calls count the seats, so they must come after the newcomer is in.
  MaybeStartCountdown();
  ScheduleBot();
  return seat.position;
}

int TableHost::Sit(SessionId session, const HallAccount& account) {
  Seat seat;
  seat.session = session;
  seat.userName = account.userName;
  seat.userId = account.userId;
  seat.fullName = account.fullName;
  return TakeSeat(seat);
}

void TableHost::Remove(int position) {
  Seat* seat = AtPosition(position);
  if (!seat) return;
  // A copy, because the erase below makes the pointer invalid. The "pe" goes out after the erase,
  // so the one leaving does not get it; a player still connected is told through LeftTable.
  const Seat left = *seat;
  std::erase_if(seats_, [&](const Seat& s) { return s.position == position; });
  InGame::PBPlayerExit exit;
  exit.set_position(position);
  SendToAll("pe", Payload("m", exit));
  if (!left.bot && !left.gone) env_.LeftTable(left.session);
}

void TableHost::RemoveBotsIfAlone() {
  if (HasPlayers()) return;
  botTimer_.Cancel();
  // Raising the generation as well stops a callback that the cancel came too late for.
  ++botGen_;
  // Positions are gathered first, since Remove changes seats_ and would break the loop over it.
  std::vector<int> bots;
  for (const Seat& seat : seats_) {
    if (seat.bot && !seat.resident) bots.push_back(seat.position);
  }
  for (int position : bots) Remove(position);
}

TableHost::LeaveAnswer TableHost::RequestLeave(SessionId session) {
  Seat* seat = Find(session);
  if (!seat) return LeaveAnswer::NotSeated;
  if (InRound(seat->position)) {
    // During a round the request is a switch: the first registers the leave, a second takes it
    // back. EndRound acts on whatever stands then.
    seat->leaving = !seat->leaving;
    return seat->leaving ? LeaveAnswer::Registered : LeaveAnswer::Cancelled;
  }
  Remove(seat->position);
  // The order matters: bots go only once the last player is out, and the countdown is judged by
  // the seats that remain.
  RemoveBotsIfAlone();
  MaybeCancelCountdown();
  env_.RoomChanged(setup_.game);
  return LeaveAnswer::Left;
}

void TableHost::SessionEnded(SessionId session) {
  Seat* seat = Find(session);
  if (!seat) return;
  // Set before Remove, so that no LeftTable is sent for a session that has ended.
  seat->gone = true;
  if (InRound(seat->position)) {
    seat->leaving = true;  // its turns run out on the timer
    seat->session = 0;     // the session may log in again and sit anew
    return;
  }
  Remove(seat->position);
  RemoveBotsIfAlone();
  MaybeCancelCountdown();
  env_.RoomChanged(setup_.game);
}

void TableHost::Ready(SessionId session, bool ready) {
  Seat* seat = Find(session);
  if (!seat) return;
  // Set before the list is built, so the sender's seat is already in it, or already out of it. The
  // flag is only passed on to the table; the countdown does not look at it, and StartRoundNow
  // clears it.
  seat->ready = ready;
  std::vector<std::int32_t> readySeats;
  for (const Seat& s : seats_) {
    if (s.ready) readySeats.push_back(s.position);
  }
  if (ready) {
    InGame::PBUserReady message;
    message.set_position(seat->position);
    for (auto p : readySeats) message.add_positions(p);
    SendToAll("ry", Payload("m", message));
  } else {
    InGame::PBUserUnReady message;
    message.set_position(seat->position);
    for (auto p : readySeats) message.add_positions(p);
    SendToAll("uy", Payload("m", message));
  }
}

void TableHost::Chat(SessionId session, const std::string& text) {
  const Seat* seat = Find(session);
  if (!seat) return;
  ::game::message::protobuf::common::PBPublicMessage line;
  line.set_position(seat->position);
  line.set_message(text);
  // The sender gets its own line back as well.
  SendToAll("pm", Payload("m", line));
}

// --- moves and turns ---------------------------------------------------------

bool TableHost::HandlesMove(const std::string& cmd) const {
  // Without a referee the list stays empty, so no command is a move.
  return std::find(moveCommands_.begin(), moveCommands_.end(), cmd) != moveCommands_.end();
}

void TableHost::Move(SessionId session, const std::string& cmd, const KvObject& params) {
  const Seat* seat = Find(session);
  if (!seat) return;
  // Only the sender hears of a refusal.
  auto refuse = [&](const std::string& reason) {
    ::game::message::protobuf::zone::PB_Error error;
    error.set_errormessage(reason);
    error.set_errorcode(static_cast<std::int32_t>(HallError::MoveRefused));
    env_.Send(session, "er", Payload("m", error), setup_.roomId);
  };
  // Seated players outside the round are refused here. Whose turn it is gets no check; that
  // judgement is left to the referee's verdict.
  if (!referee_ || !InRound(seat->position)) {
    refuse("Ván chơi chưa bắt đầu");
    return;
  }
  MoveVerdict verdict = referee_->Move(*this, seat->position, cmd, params);
  if (!verdict.accepted) refuse(verdict.reason);
}

// Arming a slot voids its earlier timer. Armed twice from 0, the callbacks hold 1 and 2; the first
// finds 2 in the counter and returns.
Realtime::TimerHandle TableHost::Arm(Milliseconds delay, std::uint64_t& generation, std::function<void()> fn) {
  const std::uint64_t mine = ++generation;
  // The counter is captured by reference and is a member of the table, so alive must be tested
  // before generation is read.
  return env_.After(delay, [alive = std::weak_ptr<int>(alive_), &generation, mine, fn = std::move(fn)] {
    // The hall's lock is held: the table cannot go away meanwhile.
    if (alive.expired() || generation != mine) return;
    fn();
  });
}

void TableHost::StartTurn(int seat, std::chrono::milliseconds limit) {
  if (phase_ != Phase::Playing) return;
  turnSeat_ = seat;
  // The previous turn's bot must not act in this one. Arm below raises turnGen_, which also voids
  // a bot callback that has already come due.
  botTurnTimer_.Cancel();
  turnTimer_ = Arm(limit, turnGen_, [this, seat] {
    botTurnTimer_.Cancel();
    referee_->TurnTimedOut(*this, seat);
  });
  const Seat* player = AtPosition(seat);
  const Milliseconds think = env_.Settings().bots.think;
  // A bot whose thinking time reaches the limit gets no move of its own: with 1500 ms against a
  // limit of 1000 ms, the turn simply times out.
  if (player && player->bot && think < limit) {
    // Shares the generation that Arm has just set. Using Arm for this timer too would raise
    // turnGen_ again and void the turn's own time limit.
    const std::uint64_t turn = turnGen_;
    botTurnTimer_ = env_.After(think, [alive = std::weak_ptr<int>(alive_), this, turn, seat] {
      if (alive.expired() || turnGen_ != turn) return;
      referee_->BotTurn(*this, seat);
    });
  }
}

// Everyone at the table now with their present gold, including those who sat down after the round
// began.
std::vector<RoundPlayer> TableHost::Seated() const {
  std::vector<RoundPlayer> seated;
  for (const Seat& seat : seats_) seated.push_back({seat.position, seat.userId, seat.userName, GoldOf(seat), seat.bot});
  return seated;
}

void TableHost::Schedule(std::chrono::milliseconds delay, std::function<void(ITable&)> fn) {
  if (phase_ != Phase::Playing) return;
  // Bound to the round instead of going through Arm, so several scheduled calls can wait side by
  // side. EndRound raises roundGen_, which voids them together.
  const std::uint64_t round = roundGen_;
  refereeTimers_.push_back(env_.After(delay, [alive = std::weak_ptr<int>(alive_), this, round, fn = std::move(fn)] {
    if (alive.expired() || roundGen_ != round || phase_ != Phase::Playing) return;
    fn(*this);
  }));
}

std::chrono::milliseconds TableHost::BotThink() const { return env_.Settings().bots.think; }

// --- rounds ------------------------------------------------------------------

Milliseconds TableHost::CountdownLength() const {
  const HallSettings& settings = env_.Settings();
  // Zero is a real setting and starts the round without a wait; only a negative value falls
  // through to the hall's configuration, where 3 seconds become 3000 ms.
  if (settings.countdown.count() >= 0) return settings.countdown;
  const auto& common = settings.config.commonconfig();
  if (settings.config.has_commonconfig() && common.startgamecountdownseconds() >= 0)
    return Milliseconds(common.startgamecountdownseconds() * 1000);
  return Milliseconds(5000);
}

void TableHost::MaybeStartCountdown() {
  // Bots alone never start a countdown, and neither does a table without a referee.
  if (!referee_ || phase_ != Phase::Waiting || !HasPlayers()) return;
  if (static_cast<int>(seats_.size()) < std::max(referee_->MinPlayers(), 1)) return;
  phase_ = Phase::Countdown;
  SendToAll("3n", KvObject());
  countdownTimer_ = Arm(CountdownLength(), countdownGen_, [this] { StartRoundNow(); });
}

void TableHost::MaybeCancelCountdown() {
  if (phase_ != Phase::Countdown) return;
  // The same test as for starting. With a minimum of two, a table of three that loses one player
  // counts on; losing another cancels. referee_ is set here, since Countdown is not entered
  // without one.
  if (HasPlayers() && static_cast<int>(seats_.size()) >= std::max(referee_->MinPlayers(), 1)) return;
  countdownTimer_.Cancel();
  ++countdownGen_;
  phase_ = Phase::Waiting;
  SendToAll("3m", KvObject());
}

void TableHost::StartRoundNow() {
  if (phase_ != Phase::Countdown) return;
  phase_ = Phase::Playing;
  // ShownPlaying also reads this flag, so leaving it set would show the room as playing after the
  // round is over.
  setup_.playing = false;
  // Raised before the referee starts, because Seed() uses it to give each round its own value.
  ++rounds_;
  players_.clear();
  for (Seat& seat : seats_) {
    seat.ready = false;
    // The gold noted here is what EndRound checks a result against.
    players_.push_back({seat.position, seat.userId, seat.userName, GoldOf(seat), seat.bot});
  }
  SendToAll("3a", KvObject());
  env_.RoomChanged(setup_.game);
  // Last, because StartTurn, Schedule and EndRound do nothing outside Playing, and the referee may
  // call them straight away.
  referee_->StartRound(*this);
}

void TableHost::EndRound(const RoundResult& proposed) {
  // A second call for the same round is ignored, so gold cannot move twice.
  if (phase_ != Phase::Playing) return;
  RoundResult result = proposed;
  std::string problem;
  // A refused result is replaced by an empty one: the round still ends and the table goes on, but
  // no change is applied.
  if (!IsBalanced(result, players_, &problem)) {
    env_.Log("room " + std::to_string(setup_.roomId) + ": a round result was refused (" + problem +
             "); no gold moved");
    result = {};
  }
  ::game::message::protobuf::common::PBReceiptList receipts;
  for (const GoldChange& change : result.changes) {
    Seat* seat = AtPosition(change.seat);
    const RoundPlayer& player =
        *std::find_if(players_.begin(), players_.end(), [&](const RoundPlayer& p) { return p.seat == change.seat; });
    std::int64_t after = player.gold + change.amount;
    if (player.bot) {
      // A bot may have been removed during the round, leaving no purse to update.
      if (seat) seat->botGold = after;
    } else if (HallAccount* account = env_.Account(player.userName)) {
      // The change is added to the account's present gold, which may have moved since the round
      // began. If 1000 was noted, the account now holds 1200 and the change is 100, both account
      // and receipt end at 1300.
      account->gold += change.amount;
      after = account->gold;
    }
    auto* receipt = receipts.add_receipts();
    receipt->set_userid(player.userId);
    receipt->set_gold(after);
    receipt->set_goldamount(change.amount);
  }
  env_.FeeCollected(result.fee);
  // From here InRound is false for everyone, and MaybeStartCountdown below can act.
  phase_ = Phase::Waiting;
  turnSeat_.reset();
  turnTimer_.Cancel();
  botTurnTimer_.Cancel();
  // Raising both counters voids turn and referee callbacks left over from this round.
  ++turnGen_;
  ++roundGen_;
  refereeTimers_.clear();
  players_.clear();
  // Sent before the seats are emptied, so players who are leaving still get their receipt.
  if (receipts.receipts_size() > 0) SendToAll("$", Payload("m", receipts));

  std::vector<int> leaving;
  for (const Seat& seat : seats_) {
    if (seat.leaving) leaving.push_back(seat.position);
  }
  for (int position : leaving) Remove(position);
  RemoveBotsIfAlone();
  env_.RoomChanged(setup_.game);
  // Comes after the removals, so the next round is judged by those who stay.
  MaybeStartCountdown();
  ScheduleBot();
}

std::int64_t TableHost::BurstJar(int position, std::int64_t amount) {
  if (phase_ != Phase::Playing) return 0;
  auto player = std::find_if(players_.begin(), players_.end(), [&](const RoundPlayer& p) { return p.seat == position; });
  if (player == players_.end()) return 0;
  // The jar may hold less than asked, so everything below works with what was paid.
  const std::int64_t paid = env_.TakeFromJar(amount);
  if (paid <= 0) return 0;
  // The round's gold counts from here: a result paid later starts from the jar's gold too.
  player->gold += paid;
  // A bot that began with 1000 and is paid 300 has 1300; a change of -200 at the round's end then
  // leaves it 1100. For a player the account's own total replaces this figure.
  std::int64_t after = player->gold;
  if (player->bot) {
    if (Seat* seat = AtPosition(position)) seat->botGold = after;
  } else if (HallAccount* account = env_.Account(player->userName)) {
    account->gold += paid;
    after = account->gold;
  }
  // "je" carries 32-bit numbers, so 3000000000 is sent as 2147483647.
  auto clampInt = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
  };
  SendToAll("je", KvObject().PutText("u", player->userName).PutInt("+", clampInt(paid)).PutInt("j", clampInt(env_.Jar())));
  ::game::message::protobuf::common::PBReceiptList receipts;
  auto* receipt = receipts.add_receipts();
  receipt->set_userid(player->userId);
  receipt->set_gold(after);
  receipt->set_goldamount(paid);
  SendToAll("$", Payload("m", receipts));
  env_.Log("room " + std::to_string(setup_.roomId) + ": the jackpot pays " + std::to_string(paid) + " to " +
           player->userName);
  return paid;
}

// --- bots --------------------------------------------------------------------

void TableHost::ScheduleBot() {
  const BotSettings& bots = env_.Settings().bots;
  // A delay of zero or less turns arriving bots off. One timer waits at a time, and none while no
  // player is there.
  if (bots.delay.count() <= 0 || botTimer_.IsActive() || !HasPlayers()) return;
  // At a table of four, fillTo 3 stops at three seats, while 0 or 6 both mean four.
  const int limit = bots.fillTo > 0 ? std::min(bots.fillTo, setup_.size) : setup_.size;
  if (static_cast<int>(seats_.size()) >= limit) return;
  botTimer_ = Arm(bots.delay, botGen_, [this] { BotArrives(); });
}

void TableHost::BotArrives() {
  const BotSettings& bots = env_.Settings().bots;
  const int limit = bots.fillTo > 0 ? std::min(bots.fillTo, setup_.size) : setup_.size;
  // Checked again, since players may have come or gone during the delay.
  if (!HasPlayers() || static_cast<int>(seats_.size()) >= limit) return;
  // resident stays false, so RemoveBotsIfAlone takes this bot away once no player is left.
  Seat bot;
  bot.bot = true;
  bot.userId = env_.NextBotId();
  bot.userName = bots.names.empty() ? "Bot" : bots.names[static_cast<std::size_t>(botsSeated_) % bots.names.size()];
  bot.fullName = bot.userName;
  bot.botGold = bots.gold;
  ++botsSeated_;
  // TakeSeat calls ScheduleBot in its turn, so bots come one by one, and this arrival may complete
  // the number needed for a countdown.
  TakeSeat(bot);
}

}  // namespace Orvane::TestServer
