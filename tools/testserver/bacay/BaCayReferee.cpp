// The Ba Cay referee.
//
//   rules ............. points, the comparison of hands and cards
//   round ............. contest or banker, betting, bots, deal, finish
//   moves ............. stakes, side bets, the pot, reveals
//   settlement ........ the gold of a round
//   room state ........ what a player who comes back is told
#include "testserver/bacay/BaCayReferee.h"

#include <algorithm>
#include <limits>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/bacay.pb.h"
#include "game/ingame/common.pb.h"
#include "games/lieng_bacay/rules/BaCayCardResolver.h"

namespace Orvane::TestServer {

namespace {

namespace ingame = ::v2::game::message::protobuf::ingame::common;
namespace pb = ::v2::game::message::protobuf::ingame::bacay;
using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::Rank;
using Core::Model::Suit;

// Wraps a serialized protobuf message as a byte array under "m", the envelope for the protobuf
// messages this referee sends. Events that carry a single number go through Byte instead.
KvObject Message(const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializeToString(&bytes);
  KvObject params;
  params.PutByteArray("m", Realtime::KvBytes(bytes.begin(), bytes.end()));
  return params;
}

// The cast keeps the low eight bits, so a value outside 0 to 255 would wrap: 300 would go out as
// 44. StartBetting clamps its seconds before calling this.
KvObject Byte(int value) {
  KvObject params;
  params.PutByte("", static_cast<std::uint8_t>(value));
  return params;
}

// Both name fields get userName. For entries of players_ the gold is the amount at the start of
// the round, since bets are not taken off it while the round runs.
void Fill(ingame::PBPlayerPosition* out, const RoundPlayer& player) {
  out->set_position(player.seat);
  out->set_userid(player.userId);
  out->set_username(player.userName);
  out->set_fullname(player.userName);
  out->set_gold(player.gold);
}

// Adds one character per card in list order. No cards give an empty text, which is how
// SendTableState reports a hand that is not dealt yet.
std::string Encode(const CardList& cards) {
  std::string text;
  for (const Card* c : cards) text += Orvane::Utils::CharCardEncryptor::cardChar(c);
  return text;
}

// Compares pointers, not suit and rank, so both sides must point at the shared cards in
// Card::cards, where the dealt hands come from.
bool Holds(const CardList& cards, const Card* card) { return std::find(cards.begin(), cards.end(), card) != cards.end(); }

}  // namespace

// --- rules ------------------------------------------------------------------------------

int BaCayReferee::Points(const CardList& hand) { return BaCay::Utils::BaCayCardResolver::mark(hand); }

int BaCayReferee::CardStrength(const Card* card) {
  // Diamonds over hearts over spades over clubs, then the rank with the ace high.
  const Suit* const order[] = {&Suit::CLUBS, &Suit::SPADES, &Suit::HEARTS, &Suit::DIAMONDS};
  const int suit = static_cast<int>(std::find(std::begin(order), std::end(order), card->suit) - std::begin(order));
  // The step of 100 lets the suit outweigh the rank as long as rank numbers stay below 100. A
  // diamond sits at index 3 and scores from 300 up, so even a low one beats the highest heart,
  // which stays below 300.
  return suit * 100 + static_cast<int>(card->rank);
}

// Callers use only the sign. Ten points against nine gives 1 and the cards are not looked at;
// equal points fall through to the strongest single card of each hand.
int BaCayReferee::Compare(const CardList& a, const CardList& b) {
  if (int d = Points(a) - Points(b); d != 0) return d;
  // Starting at -1 puts an empty hand below a hand with any card in it.
  auto best = [](const CardList& hand) {
    int strength = -1;
    for (const Card* c : hand) strength = std::max(strength, CardStrength(c));
    return strength;
  };
  return best(a) - best(b);
}

// The position found here indexes players_, hands_, shown_, bets_, betPlaced_ and chicken_ alike.
// A seat outside the round gives -1, which must be ruled out before the cast to size_t.
int BaCayReferee::Index(int seat) const {
  auto it = std::find(seats_.begin(), seats_.end(), seat);
  return it == seats_.end() ? -1 : static_cast<int>(it - seats_.begin());
}

// An offer counts against the inviter from the moment it is made, but against the invitee only
// once accepted. With a stake of 100, a bet of 300, a place in the pot (500) and an unanswered
// offer of 200, the inviter has 1000 committed. The seat must belong to the round.
std::int64_t BaCayReferee::Exposure(int seat) const {
  const auto i = static_cast<std::size_t>(Index(seat));
  std::int64_t total = bets_[i] + (chicken_[i] ? kChickenStakes * stake_ : 0);
  for (const SideBet& bet : sideBets_)
    if (bet.inviter == seat || (bet.invitee == seat && bet.accepted)) total += bet.amount;
  return total;
}

// Gold at the start of the round less the commitments. Each new commitment is checked against
// this, so the same gold cannot back two of them.
std::int64_t BaCayReferee::Free(int seat) const { return players_[static_cast<std::size_t>(Index(seat))].gold - Exposure(seat); }

// Looks at both directions, because a pair may have one side bet at a time, whoever offered it.
// The pointer goes stale as soon as sideBets_ grows or shrinks.
const BaCayReferee::SideBet* BaCayReferee::BetBetween(int a, int b) const {
  for (const SideBet& bet : sideBets_)
    if ((bet.inviter == a && bet.invitee == b) || (bet.inviter == b && bet.invitee == a)) return &bet;
  return nullptr;
}

// --- round ------------------------------------------------------------------------------

void BaCayReferee::StartRound(ITable& table) {
  // Takes a copy of the players for the whole round. seats_ is filled in the same order and the
  // other vectors are sized to match, so one index serves them all.
  players_ = table.Players();
  stake_ = table.Stake();
  seats_.clear();
  for (const RoundPlayer& p : players_) seats_.push_back(p.seat);
  const std::size_t n = seats_.size();
  hands_.assign(n, {});
  shown_.assign(n, {});
  bets_.assign(n, 0);
  betPlaced_.assign(n, false);
  chicken_.assign(n, false);
  sideBets_.clear();
  contest_.clear();
  lastResult_.reset();
  // Timers capture this number and compare it when they fire, so one left over from an earlier
  // round does nothing.
  ++round_;

  ingame::PBRestartGame restart;
  for (const RoundPlayer& p : players_) Fill(restart.add_positions(), p);
  table.SendToAll("3i", Message(restart));

  // A banker who left gives way to a contest; one who lost the bank to a
  // ten gives it to that player.
  if (nextBanker_ >= 0 && IsPlayer(nextBanker_) && nextBanker_ != banker_) {
    banker_ = nextBanker_;
    pb::PB_Bacay_NewChuong named;
    named.set_position(banker_);
    table.SendToAll("3d", Message(named));
  }
  // Cleared whether or not it was used, so a claim to the bank is good for one round only.
  nextBanker_ = -1;
  // This also covers the first round, where banker_ is still -1. A banker who is still playing
  // keeps the bank and the contest is skipped.
  if (!IsPlayer(banker_)) return StartContest(table);
  StartBetting(table);
}

void BaCayReferee::StartContest(ITable& table) {
  phase_ = Phase::Contest;
  // Mixing a constant into the seed gives the contest its own shuffle. Deal uses the plain seed,
  // so with the same one here the contest would show cards of the coming hands.
  const std::vector<int> deck = ShuffledDeck(table.Seed() ^ 0x5bd1e995u);
  pb::PB_Bacay_SelectChuong contest;
  std::size_t best = 0;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    contest_.push_back(Card::cards[static_cast<std::size_t>(deck[i])]);
    // Draws are added in seat order, so contest_[i] belongs to seats_[i]. best starts at index 0
    // and moves only to a strictly stronger card.
    if (CardStrength(contest_[i]) > CardStrength(contest_[best])) best = i;
  }
  banker_ = seats_[best];
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    auto* hand = contest.add_hands();
    hand->set_position(seats_[i]);
    hand->set_card(Encode({contest_[i]}));
  }
  contest.set_chuongposition(banker_);
  table.SendToAll("3f", Message(contest));
  const int round = round_;
  // The table sees the drawn cards for timing_.contest before betting opens. The phase check sits
  // beside the round check so that betting cannot be opened twice in one round.
  table.Schedule(timing_.contest, [this, round](ITable& t) {
    if (round == round_ && phase_ == Phase::Contest) StartBetting(t);
  });
}

void BaCayReferee::StartBetting(ITable& table) {
  phase_ = Phase::Betting;
  // The draws matter only during the contest, so ContestCards is empty from here on.
  contest_.clear();
  // Every player but the banker starts with one table stake.
  for (std::size_t i = 0; i < seats_.size(); ++i) bets_[i] = seats_[i] == banker_ ? 0 : std::min<std::int64_t>(stake_, players_[i].gold);
  // Whole seconds, held to what one byte can carry: 10000 ms goes out as 10, and a limit of five
  // minutes would go out as 255.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timing_.betting).count();
  table.SendToAll("3b", Byte(static_cast<int>(std::clamp<std::int64_t>(seconds, 0, 255))));
  const int round = round_;
  table.Schedule(table.BotThink(), [this, round](ITable& t) {
    if (round == round_ && phase_ == Phase::Betting) BotsBet(t, round);
  });
  // This timer is what ends the betting. The phase runs its full length even when all the players
  // have already bet.
  table.Schedule(timing_.betting, [this, round](ITable& t) {
    if (round == round_ && phase_ == Phase::Betting) Deal(t);
  });
}

// Bots raise now and then, join the pot now and then, and offer one side
// bet now and then to a person (so a person sees offers; bots never offer
// to bots). A bot answers an offer at its think time (Offer).
void BaCayReferee::BotsBet(ITable& table, int round) {
  // Seeded from the table's seed with an offset, so the bots' choices follow from the round's
  // seed.
  SeededRandom random(table.Seed() + 77);
  // The round check stops the loop if a new round starts meanwhile, since players_ would then hold
  // other players.
  for (std::size_t i = 0; i < players_.size() && round == round_; ++i) {
    const RoundPlayer& bot = players_[i];
    if (!bot.bot) continue;
    // One chance in three to bet two or four stakes: 200 or 400 at a stake of 100. The verdict is
    // ignored, because a refused bet simply leaves the opening stake standing.
    if (bot.seat != banker_ && random.Below(3) == 0) PlaceBet(table, bot.seat, 2 * stake_ * (1 + random.Below(2)));
    if (random.Below(3) == 0) JoinChicken(table, bot.seat);
    if (bot.seat != banker_ && random.Below(3) == 0) {
      // Picks the first person in seat order who is not the banker and has no side bet with this
      // bot. The break holds the bot to one attempt, even if Offer refuses it.
      for (const RoundPlayer& other : players_)
        if (!other.bot && other.seat != banker_ && BetBetween(bot.seat, other.seat) == nullptr) {
          Offer(table, bot.seat, other.seat, 5 * stake_);
          break;
        }
    }
  }
}

void BaCayReferee::Deal(ITable& table) {
  // Set before anything else, because PlaceBet, Offer, Answer and JoinChicken all refuse outside
  // the betting phase. Commitments are therefore fixed before the first card goes out.
  phase_ = Phase::Dealt;
  // Offers nobody answered lapse.
  std::erase_if(sideBets_, [](const SideBet& b) { return !b.accepted; });
  const std::vector<int> deck = ShuffledDeck(table.Seed());
  // Each hand is a run of three cards from the deck: index 0 takes entries 0 to 2, index 2 takes 6
  // to 8. Cards are appended to hands that StartRound emptied, so this must run once per round.
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    for (int k = 0; k < kHandCards; ++k)
      hands_[i].push_back(Card::cards[static_cast<std::size_t>(deck[i * kHandCards + static_cast<std::size_t>(k)])]);
    pb::PB_Bacay_DealCards deal;
    deal.set_onhandcards(Encode(hands_[i]));
    // Sent to the one seat only; the others learn these cards through Reveal or Finish.
    table.SendTo(seats_[i], "3e", Message(deal));
  }
  const int round = round_;
  // Bots turn over their whole hand after one think time. If the finish comes first, the phase
  // check drops this.
  table.Schedule(table.BotThink(), [this, round](ITable& t) {
    if (round != round_ || phase_ != Phase::Dealt) return;
    for (const RoundPlayer& p : players_)
      if (p.bot) Reveal(t, p.seat, {}, true);
  });
  table.Schedule(timing_.dealToFinish, [this, round](ITable& t) {
    if (round == round_ && phase_ == Phase::Dealt) Finish(t);
  });
}

void BaCayReferee::Finish(ITable& table) {
  phase_ = Phase::Ended;
  pb::PB_Bacay_Finish finish;
  std::int64_t pot = 0;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    // Collects the cards still face down. This has to come before shown_ is overwritten with the
    // full hand, or the list would always be empty.
    CardList rest;
    for (const Card* c : hands_[i])
      if (!Holds(shown_[i], c)) rest.push_back(c);
    shown_[i] = hands_[i];
    auto* hand = finish.add_hands();
    hand->set_position(seats_[i]);
    hand->set_remaincards(Encode(rest));
    if (chicken_[i]) pot += kChickenStakes * stake_;
  }
  // The cap applies only to the number on the wire, which is 32 bits wide. Settle adds up the pot
  // again without it.
  finish.set_chickenwin(static_cast<std::int32_t>(std::min<std::int64_t>(pot, std::numeric_limits<std::int32_t>::max())));
  table.SendToAll("3h", Message(finish));
  // A ten that beats the banker takes the bank next round; the best such hand.
  const auto banker = static_cast<std::size_t>(Index(banker_));
  // Holds an index, not a seat, with -1 for nobody. The banker may have ten points too; a
  // challenger then needs the higher best card to qualify.
  int best = -1;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (i == banker || Points(hands_[i]) != 10 || Compare(hands_[i], hands_[banker]) <= 0) continue;
    if (best < 0 || Compare(hands_[i], hands_[static_cast<std::size_t>(best)]) > 0) best = static_cast<int>(i);
  }
  // Stored apart from banker_, because Settle still needs the banker of this round. StartRound
  // makes the change.
  nextBanker_ = best < 0 ? -1 : seats_[static_cast<std::size_t>(best)];
  lastResult_ = Settle(table);
  table.EndRound(*lastResult_);
}

// --- moves --------------------------------------------------------------------------------

MoveVerdict BaCayReferee::Move(ITable& table, int seat, const std::string& cmd, const KvObject& params) {
  // The handlers below turn Index(seat) into an array position without checking it, so a seat
  // outside the round has to be stopped here.
  if (!IsPlayer(seat)) return MoveVerdict::Refuse("Bạn không chơi ván này");
  if (cmd == kBet) {
    auto amount = params.GetInt("$");
    if (!amount) return MoveVerdict::Refuse("Thiếu số tiền cược");
    return PlaceBet(table, seat, *amount);
  }
  if (cmd == kInvite) {
    auto invitee = params.GetByte("i");
    auto amount = params.GetInt("$");
    if (!invitee || !amount) return MoveVerdict::Refuse("Thiếu thông tin biên");
    return Offer(table, seat, *invitee, *amount);
  }
  // The sender is the invitee here, and "i" names the seat that made the offer.
  if (cmd == kReply) {
    auto inviter = params.GetByte("i");
    auto accepted = params.GetBool("a");
    if (!inviter || !accepted) return MoveVerdict::Refuse("Thiếu thông tin biên");
    return Answer(table, seat, *inviter, *accepted);
  }
  if (cmd == kChicken) return JoinChicken(table, seat);
  if (cmd == kRevealAll) return Reveal(table, seat, {}, true);
  if (cmd == kRevealOne) {
    // Text that cannot be decoded, or decodes to no cards, is refused here. Reveal then checks
    // that there is exactly one card and that the player holds it.
    auto text = params.GetText("c");
    auto cards = text ? Orvane::Utils::CharCardEncryptor::tryDecode(*text) : std::nullopt;
    if (!cards || cards->empty()) return MoveVerdict::Refuse("Lá bài không hợp lệ");
    return Reveal(table, seat, *cards, false);
  }
  return MoveVerdict::Refuse("Lệnh không hợp lệ");
}

// A player may replace the opening stake once per round, and only with one to ten table stakes:
// 100 to 1000 at a stake of 100.
MoveVerdict BaCayReferee::PlaceBet(ITable& table, int seat, std::int64_t amount) {
  if (phase_ != Phase::Betting) return MoveVerdict::Refuse("Chưa đến lúc đặt cược");
  if (seat == banker_) return MoveVerdict::Refuse("Chương không đặt cược");
  const auto i = static_cast<std::size_t>(Index(seat));
  if (betPlaced_[i]) return MoveVerdict::Refuse("Bạn đã đặt cược");
  if (amount < stake_ || amount > kMaxBetStakes * stake_) return MoveVerdict::Refuse("Mức cược không hợp lệ");
  // The opening stake is already counted in Free, so only the increase has to be covered. With
  // 1000 gold and 100 already in, Free is 900 and a bet of 1000 just passes.
  if (amount - bets_[i] > Free(seat)) return MoveVerdict::Refuse("Bạn không đủ tiền");
  bets_[i] = amount;
  betPlaced_[i] = true;
  pb::PB_Bacay_Bet bet;
  bet.set_position(seat);
  bet.set_amount(static_cast<std::int32_t>(amount));
  table.SendToAll("3c", Message(bet));
  return MoveVerdict::Accept();
}

// Offers and answers share this message and go to the whole table; the command and the accepted
// flag tell them apart.
void BaCayReferee::SendSideBet(ITable& table, const char* cmd, const SideBet& bet) {
  pb::PB_Bacay_BienGioi wire;
  wire.set_inviter(bet.inviter);
  wire.set_invitee(bet.invitee);
  wire.set_amount(static_cast<std::int32_t>(bet.amount));
  wire.set_accepted(bet.accepted);
  table.SendToAll(cmd, Message(wire));
}

// Side bets are between two players who both face the banker, so neither may hold the bank. Only
// the inviter's gold is checked here; the invitee's is checked when the answer comes.
MoveVerdict BaCayReferee::Offer(ITable& table, int inviter, int invitee, std::int64_t amount) {
  if (phase_ != Phase::Betting) return MoveVerdict::Refuse("Chưa đến lúc đánh biên");
  if (!IsPlayer(invitee) || invitee == inviter || inviter == banker_ || invitee == banker_)
    return MoveVerdict::Refuse("Không thể đánh biên với người chơi này");
  if (BetBetween(inviter, invitee) != nullptr) return MoveVerdict::Refuse("Đã có biên với người chơi này");
  if (amount <= 0 || amount > kMaxBetStakes * stake_) return MoveVerdict::Refuse("Mức biên không hợp lệ");
  if (amount > Free(inviter)) return MoveVerdict::Refuse("Bạn không đủ tiền");
  sideBets_.push_back({inviter, invitee, amount, false});
  SendSideBet(table, "3k", sideBets_.back());
  // A bot asked answers at its think time: yes when the side bet costs it
  // under a quarter of its gold.
  if (players_[static_cast<std::size_t>(Index(invitee))].bot) {
    const int round = round_;
    // Captures seats and the amount rather than a reference to the side bet, because sideBets_ may
    // have moved its elements by the time the timer fires.
    table.Schedule(table.BotThink(), [this, round, inviter, invitee, amount](ITable& t) {
      if (round != round_ || phase_ != Phase::Betting) return;
      // An offer of 500 is declined at 2000 gold and accepted at 2001. This looks at the bot's
      // whole gold; Answer still turns a yes into a no if too little of it is free.
      Answer(t, invitee, inviter, amount * 4 < players_[static_cast<std::size_t>(Index(invitee))].gold);
    });
  }
  return MoveVerdict::Accept();
}

MoveVerdict BaCayReferee::Answer(ITable& table, int invitee, int inviter, bool accepted) {
  if (phase_ != Phase::Betting) return MoveVerdict::Refuse("Chưa đến lúc đánh biên");
  // Matches the direction of the offer and skips accepted ones, so an inviter cannot accept their
  // own offer and a standing side bet cannot be answered again.
  auto it = std::find_if(sideBets_.begin(), sideBets_.end(), [&](const SideBet& b) {
    return b.inviter == inviter && b.invitee == invitee && !b.accepted;
  });
  if (it == sideBets_.end()) return MoveVerdict::Refuse("Không có lời mời biên");
  // An invitee who cannot cover the side bet refuses it.
  if (accepted && it->amount > Free(invitee)) accepted = false;
  // From here an accepted side bet counts in the invitee's Exposure. The verdict is Accept even
  // when a yes was turned into a no; the invitee learns that from the flag in the message.
  it->accepted = accepted;
  SendSideBet(table, "3l", *it);
  // Erased only after the message is sent, since the iterator is read for it. Removing the entry
  // frees the inviter's gold and lets the pair make a new offer.
  if (!accepted) sideBets_.erase(it);
  return MoveVerdict::Accept();
}

// Open to the banker as well, unlike the bets. At a stake of 100 it takes 500 free gold, and a
// player who has joined stays in for the round.
MoveVerdict BaCayReferee::JoinChicken(ITable& table, int seat) {
  if (phase_ != Phase::Betting) return MoveVerdict::Refuse("Chưa đến lúc góp gà");
  const auto i = static_cast<std::size_t>(Index(seat));
  if (chicken_[i]) return MoveVerdict::Refuse("Bạn đã góp gà");
  if (kChickenStakes * stake_ > Free(seat)) return MoveVerdict::Refuse("Bạn không đủ tiền");
  chicken_[i] = true;
  table.SendToAll("3p", Byte(seat));
  return MoveVerdict::Accept();
}

MoveVerdict BaCayReferee::Reveal(ITable& table, int seat, const CardList& cards, bool all) {
  if (phase_ != Phase::Dealt) return MoveVerdict::Refuse("Chưa chia bài");
  const auto i = static_cast<std::size_t>(Index(seat));
  if (all) {
    // Comparing sizes is enough, because shown_ takes only cards of this hand and none of them
    // twice. Turning over the third single card therefore also rules out a later reveal of all.
    if (shown_[i].size() == hands_[i].size()) return MoveVerdict::Refuse("Bài đã lật");
    shown_[i] = hands_[i];
    pb::PB_Bacay_Reveal reveal;
    reveal.set_position(seat);
    reveal.set_cards(Encode(hands_[i]));
    table.SendToAll("3g", Message(reveal));
    return MoveVerdict::Accept();
  }
  // Requires exactly one card that is in the hand and still face down.
  if (cards.size() != 1 || !Holds(hands_[i], cards[0]) || Holds(shown_[i], cards[0]))
    return MoveVerdict::Refuse("Lá bài không hợp lệ");
  shown_[i].push_back(cards[0]);
  pb::PB_Bacay_Reveal reveal;
  reveal.set_position(seat);
  reveal.set_cards(Encode(cards));
  table.SendToAll("3j", Message(reveal));
  return MoveVerdict::Accept();
}

// --- settlement ---------------------------------------------------------------------------

// Losers pay first; the banker then pays the players who beat it in seat
// order, as far as its gold reaches. Side bets and the pot move between
// players whose commitments were checked against their gold when they made
// them, so nobody ends below zero. The house takes its percentage of each
// player's net win.
RoundResult BaCayReferee::Settle(ITable& table) const {
  const std::size_t n = seats_.size();
  const auto b = static_cast<std::size_t>(Index(banker_));
  std::vector<std::int64_t> net(n, 0);
  // Winners are set aside so that the losers' stakes are in net[b] before the first payment.
  // Paying in a single pass would make the banker's means depend on who sits where. An equal hand
  // goes to the banker.
  std::vector<std::size_t> owed;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == b) continue;
    if (Compare(hands_[i], hands_[b]) > 0) {
      owed.push_back(i);
    } else {
      net[i] -= bets_[i];
      net[b] += bets_[i];
    }
  }
  for (std::size_t i : owed) {
    // A banker with 500 gold who has collected 200 can pay out 700. Owing 400 and then 500, it
    // pays 400 to the first winner and the remaining 300 to the second.
    const std::int64_t pay = std::min(bets_[i], players_[b].gold + net[b]);
    net[b] -= pay;
    net[i] += pay;
  }
  for (const SideBet& bet : sideBets_) {
    if (!bet.accepted) continue;
    const auto x = static_cast<std::size_t>(Index(bet.inviter));
    const auto y = static_cast<std::size_t>(Index(bet.invitee));
    // The invitee wins unless the inviter's hand is strictly better. The banker's hand plays no
    // part in this.
    const bool inviterWins = Compare(hands_[x], hands_[y]) > 0;
    net[inviterWins ? x : y] += bet.amount;
    net[inviterWins ? y : x] -= bet.amount;
  }
  // The best hand among those who joined takes the pot, whether or not it beat the banker. With
  // three joined at a stake of 100, the winner gains 1000 net and the other two lose 500 each.
  std::optional<std::size_t> potWinner;
  std::int64_t pot = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!chicken_[i]) continue;
    pot += kChickenStakes * stake_;
    net[i] -= kChickenStakes * stake_;
    if (!potWinner || Compare(hands_[i], hands_[*potWinner]) > 0) potWinner = i;
  }
  if (potWinner) net[*potWinner] += pot;

  RoundResult result;
  for (std::size_t i = 0; i < n; ++i) {
    // The fee is taken after bets, side bets and pot are added together, so losses in one lower
    // the fee on another. Division rounds down: 5 percent of 250 is 12.
    if (net[i] > 0) {
      const std::int64_t fee = net[i] * table.FeePercent() / 100;
      net[i] -= fee;
      result.fee += fee;
    }
    // Every player of the round gets an entry, even one whose gold does not change.
    result.changes.push_back({seats_[i], net[i]});
  }
  return result;
}

// --- room state ---------------------------------------------------------------------------

bool BaCayReferee::SendTableState(ITable& table, int seat) {
  pb::PB_Bacay_RoomState state;
  state.mutable_roomdata()->set_roomstakes(table.Stake());
  state.set_chuongposition(banker_);
  // The remaining phases, None and Ended, count as between rounds. The seats then come from the
  // table, since players_ may be empty or describe the last round.
  const bool playing = phase_ == Phase::Contest || phase_ == Phase::Betting || phase_ == Phase::Dealt;
  if (!playing) {
    // Between rounds: the seats and the stake.
    state.set_state(1);
    for (const RoundPlayer& p : table.Seated()) Fill(state.add_positions(), p);
    table.SendTo(seat, "30", Message(state));
    return true;
  }
  state.set_state(3);
  std::int64_t pot = 0;
  const auto seconds = [](std::chrono::milliseconds d) {
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::seconds>(d).count());
  };
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    Fill(state.add_positions(), players_[i]);
    auto* player = state.add_players();
    Fill(player->mutable_position(), players_[i]);
    player->set_betamount(static_cast<std::int32_t>(bets_[i]));
    // Only the receiver gets their own hand; the others appear through their revealed cards.
    // Comparing seats instead of calling Index also works for a receiver who is not in the round.
    if (seats_[i] == seat) player->set_onhandcards(Encode(hands_[i]));
    player->set_revealedcards(Encode(shown_[i]));
    if (phase_ == Phase::Contest && i < contest_.size()) player->set_selectchuongcards(Encode({contest_[i]}));
    if (seats_[i] == seat)
      for (const SideBet& bet : sideBets_) {
        // A player is told only of the side bets they are part of, including offers still waiting
        // for an answer.
        if (bet.inviter != seat && bet.invitee != seat) continue;
        auto* wire = player->add_biengiois();
        wire->set_inviter(bet.inviter);
        wire->set_invitee(bet.invitee);
        wire->set_amount(static_cast<std::int32_t>(bet.amount));
        wire->set_accepted(bet.accepted);
      }
    if (chicken_[i]) pot += kChickenStakes * stake_;
  }
  state.set_chickens(static_cast<std::int32_t>(std::min<std::int64_t>(pot, std::numeric_limits<std::int32_t>::max())));
  if (phase_ == Phase::Contest) state.set_selectchuongcountdown(seconds(timing_.contest));
  if (phase_ == Phase::Betting) state.set_betcountdown(seconds(timing_.betting));
  if (phase_ == Phase::Dealt) state.set_dealcardtofinishcountdown(seconds(timing_.dealToFinish));
  table.SendTo(seat, "30", Message(state));
  return true;
}

}  // namespace Orvane::TestServer
