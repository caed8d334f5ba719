// The hall's reward exchange: the price list and the account's history
// after each login ("lr1", "lrh"), an exchange ("co": carrier "t", face
// value "v") paid to the house and delivered later as a phone card the
// hall then takes as a scratch card, and the cancellation of a pending one
// ("lrc": code "c"), which gives the gold back; and gold sent to another
// account ("tg": "$" gold, "n" receiver, "m" reason) for the configuration's
// transfer fee, which the hall keeps with its table fees.

#include <cstdio>

#include "game/common.pb.h"
#include "game/lucky.pb.h"
#include "game/zone.pb.h"
#include "testserver/HallCore.h"

namespace Orvane::TestServer {

namespace {

namespace Lucky = ::game::message::protobuf::lucky;
namespace Zone = ::game::message::protobuf::zone;

// These texts go to the client as they are in the "er" answer, next to the HallError code that
// Refuse sets.
constexpr const char* kBadCarrier = "Nhà mạng không hợp lệ";
constexpr const char* kBadValue = "Mệnh giá thẻ không hợp lệ";
constexpr const char* kNoGold = "Bạn không đủ Vàng để đổi thẻ này";
constexpr const char* kNotPending = "Yêu cầu đổi thẻ không thể hủy";
// The index is the carrier number from the request, so slot 0 is a blank that is not meant to be
// reached. Cashout's 1 to 3 range check keeps RecordOf's lookup inside the array; another carrier
// means changing both.
constexpr const char* kCarrierNames[] = {"", "Viettel", "Mobifone", "Vinaphone"};
// Request times count from the hall's clock, from 2026-01-01 00:00 UTC.
constexpr std::int64_t kEpochMs = 1767225600000;
// Deliver and CancelCashout both act on a pending record only, so whichever comes first settles
// the exchange and the other leaves it alone.
constexpr std::int32_t kPending = 1, kDelivered = 2, kCancelled = 3;

template <class Message>
KvObject Payload(const std::string& key, const Message& message) {
  std::string text;
  message.SerializeToString(&text);
  return KvObject().PutByteArray(key, Realtime::KvBytes(text.begin(), text.end()));
}

// Digits in groups of four joined by dashes, as phone cards print them.
std::string Grouped(std::uint64_t value, int digits) {
  // Filled from the right over a row of zeros, so short values keep leading zeros and the length
  // never varies: 12345 with 10 digits becomes 0000012345, then "0000-0123-45". Digits of the
  // value beyond that length are dropped.
  std::string plain(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value /= 10) plain[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  std::string grouped;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // Groups are counted from the left, so a length that is no multiple of four ends in a shorter
    // group.
    if (i > 0 && i % 4 == 0) grouped += '-';
    grouped += plain[i];
  }
  return grouped;
}

// Deliver stores the scratch card as plain digits, while the exchange record and the client keep
// the dashed form.
std::string WithoutDashes(std::string text) {
  std::erase(text, '-');
  return text;
}

}  // namespace

// The HallService constructor calls this before it makes the first table. The names must be in
// hallCommands by then, because InstallMoves checks that set to stop a referee from claiming one
// of them as a move.
void HallService::Core::InstallExchange() {
  Install("co", &Core::Cashout);
  Install("lrc", &Core::CancelCashout);
  Install("tg", &Core::TransferGold);
  hallCommands.insert("co");
  hallCommands.insert("lrc");
  hallCommands.insert("tg");
}

namespace {

// A record as the client reads it (the card only once delivered).
template <class Record>
Lucky::PB_LR_History RecordOf(const std::string& code, const Record& record) {
  Lucky::PB_LR_History out;
  out.set_code(code);
  // For carrier 1 and value 50000 this reads "Thẻ Viettel 50000".
  out.set_name("Thẻ " + std::string(kCarrierNames[record.telco]) + " " + std::to_string(record.cardValue));
  out.set_timestamp(record.timestamp);
  out.set_status(record.status);
  out.set_cardtype(record.telco);
  out.set_cardvalue(record.cardValue);
  if (record.status == kDelivered) {
    out.set_cardcode(record.cardCode);
    out.set_cardserial(record.cardSerial);
  }
  return out;
}

}  // namespace

// The last data of a login, sent by SendAuth after the pushes. Without a price list the exchange
// counts as switched off, and the history is not sent either.
void HallService::Core::SendExchange(SessionId session, const HallAccount& account) {
  if (settings.exchange.empty()) return;
  Lucky::PB_LR_Config config;
  for (const ExchangeCard& card : settings.exchange) {
    auto* item = config.add_cards();
    item->set_cardvalue(card.cardValue);
    item->set_goldcost(card.goldCost);
  }
  Send(session, "lr1", Payload("m", config), std::nullopt);
  Lucky::PB_LR_Histories histories;
  // exchangeOrder keeps the codes as they were made, so walking it backwards lists the newest
  // exchange first. Cashout adds a code to both containers together, which is what at() relies on.
  for (auto code = exchangeOrder.rbegin(); code != exchangeOrder.rend(); ++code) {
    const ExchangeRecord& record = exchanges.at(*code);
    if (record.userName == account.userName) *histories.add_histories() = RecordOf(*code, record);
  }
  Send(session, "lrh", Payload("m", histories), std::nullopt);
}

// Each check comes before the first change, so a refused request moves no gold and uses up no
// code. After that the gold moves, the record is made, the client gets its receipt and the pending
// record, and the delivery timer starts.
void HallService::Core::Cashout(SessionId session, const RequestRecord& request) {
  auto info = sessions.find(session);
  HallAccount* account = info != sessions.end() ? Account(info->second.userName) : nullptr;
  if (!account) return;
  const std::int32_t telco = request.params.GetByte("t").ValueOr(0);
  const std::int32_t value = request.params.GetInt("v").ValueOr(0);
  if (telco < 1 || telco > 3) return Refuse(session, kBadCarrier, HallError::BadExchange);
  // A missing "v" was read as 0, and the test for a positive value keeps that from matching a
  // price list entry.
  auto card = std::find_if(settings.exchange.begin(), settings.exchange.end(),
                           [&](const ExchangeCard& c) { return value > 0 && c.cardValue == value; });
  if (card == settings.exchange.end()) return Refuse(session, kBadValue, HallError::BadExchange);
  // Settings built in code do not pass ParseHall's price check. A negative cost would add gold to
  // the account in the subtraction below, so it is refused here too.
  if (card->goldCost <= 0 || account->gold < card->goldCost) return Refuse(session, kNoGold, HallError::NotEnoughGold);

  // The price changes hands and the sum stays the same: 250000 gold less a cost of 120000 leaves
  // 130000, and the treasury grows by 120000.
  account->gold -= card->goldCost;
  treasury += card->goldCost;
  char code[16];
  // The counter moves on with each exchange, so codes do not repeat within a hall: number 7 gives
  // "LR000007".
  std::snprintf(code, sizeof code, "LR%06d", nextExchange++);
  ExchangeRecord& record = exchanges[code];
  record.userName = account->userName;
  record.telco = telco;
  record.cardValue = card->cardValue;
  // The price paid is kept with the record so that a cancellation returns this amount, whatever
  // the price list says by then.
  record.goldCost = card->goldCost;
  record.timestamp = kEpochMs + timers->Now().count();
  exchangeOrder.push_back(code);
  Log("An exchange " + std::string(code) + " by " + account->userName + " waits for its card");

  ::game::message::protobuf::common::PBReceiptList receipts;
  auto* receipt = receipts.add_receipts();
  receipt->set_userid(account->userId);
  // A receipt carries the balance after the change and the signed change itself, so it must be
  // filled once the gold has moved.
  receipt->set_gold(account->gold);
  receipt->set_goldamount(-card->goldCost);
  Send(session, "$", Payload("m", receipts), std::nullopt);
  Send(session, "co", Payload("m", RecordOf(code, record)), std::nullopt);
  // The timer needs its own string, since the local code buffer is gone when it fires. The handle
  // stays in the record for CancelCashout to stop.
  record.delivery = After(settings.exchangeDelivery, [this, key = std::string(code)] { Deliver(key); });
}

// Runs from the timer that Cashout started, with the hall's mutex held by After. The record is
// looked up again by code and its status checked, so an exchange cancelled in the meantime
// produces no card.
void HallService::Core::Deliver(const std::string& code) {
  auto found = exchanges.find(code);
  if (found == exchanges.end() || found->second.status != kPending) return;
  ExchangeRecord& record = found->second;
  record.status = kDelivered;
  // The same seed, the same cards: a run can be replayed.
  const std::uint64_t mix = settings.seed * 6364136223846793005ULL + static_cast<std::uint64_t>(nextExchange) * 1442695040888963407ULL;
  // The remainders fit the digit counts, so Grouped cuts nothing off: the code prints as 4-4-4 and
  // the serial as 4-4-2.
  record.cardCode = Grouped(mix % 1'000'000'000'000ULL, 12);
  record.cardSerial = Grouped((mix / 7) % 10'000'000'000ULL, 10);
  // The card is worth its face value here, paid from the house like any.
  settings.cards.push_back({record.telco, WithoutDashes(record.cardCode), WithoutDashes(record.cardSerial),
                            record.cardValue, record.cardValue});
  Log("The exchange " + code + " is delivered");
  // The player may have left or logged in again since the request, so the session is searched by
  // user name now. If there is none, the card waits in the record and shows in the history at a
  // later login.
  if (auto session = [&]() -> std::optional<SessionId> {
        for (const auto& [id, info] : sessions)
          if (info.userName == record.userName) return id;
        return std::nullopt;
      }())
    Send(*session, "co", Payload("m", RecordOf(code, record)), std::nullopt);
}

// An unknown code, another account's code and an exchange already settled all get the same
// refusal. A missing "c" is looked up as empty text.
void HallService::Core::CancelCashout(SessionId session, const RequestRecord& request) {
  auto info = sessions.find(session);
  HallAccount* account = info != sessions.end() ? Account(info->second.userName) : nullptr;
  if (!account) return;
  auto found = exchanges.find(request.params.GetText("c").ValueOr(""));
  if (found == exchanges.end() || found->second.userName != account->userName || found->second.status != kPending)
    return Refuse(session, kNotPending, HallError::BadExchange);
  ExchangeRecord& record = found->second;
  record.status = kCancelled;
  // Deliver would skip a cancelled record anyway; this also drops the timer that is no longer
  // needed.
  record.delivery.Cancel();
  treasury -= record.goldCost;
  account->gold += record.goldCost;
  ::game::message::protobuf::common::PBReceiptList receipts;
  auto* receipt = receipts.add_receipts();
  receipt->set_userid(account->userId);
  receipt->set_gold(account->gold);
  receipt->set_goldamount(record.goldCost);
  Send(session, "$", Payload("m", receipts), std::nullopt);
  Send(session, "lrc", Payload("m", RecordOf(found->first, record)), std::nullopt);
}

namespace {

// This is the amount before the fee. It also turns away a missing, zero or negative amount, which
// would otherwise pull gold from the receiver. The number is repeated in kTooLittle, so change
// both together.
constexpr std::int64_t kTransferMinimum = 200000;
constexpr const char* kNoReceiver = "Tài khoản nhận không tồn tại";
constexpr const char* kToSelf = "Bạn không thể chuyển vàng cho chính mình";
constexpr const char* kTooLittle = "Số vàng chuyển tối thiểu là 200,000";
constexpr const char* kNoGoldToSend = "Bạn không đủ Vàng để chuyển";

}  // namespace

// Moves gold between two accounts and charges the sender the fee on top. Unlike the exchange, a
// refusal comes back on "tg" itself under "e", and a success on "tg" with the receiver's name
// under "n".
void HallService::Core::TransferGold(SessionId session, const RequestRecord& request) {
  auto info = sessions.find(session);
  HallAccount* sender = info != sessions.end() ? Account(info->second.userName) : nullptr;
  if (!sender) return;
  const std::int64_t gold = request.params.GetInt("$").ValueOr(0);
  const std::string name = request.params.GetText("n").ValueOr("");
  HallAccount* receiver = Account(name);
  // A negative percentage in the configuration counts as no fee.
  const std::int32_t percent = std::max(0, settings.config.commonconfig().transferfeepercent());
  // Whole-number division rounds the fee down: 200001 at 2 percent gives 4000.
  const std::int64_t fee = gold * percent / 100;
  // The first reason that applies wins. The sender must cover amount and fee together, so sending
  // 200000 at 2 percent takes 204000 gold.
  const char* refusal = receiver == nullptr                ? kNoReceiver
                        : receiver == sender               ? kToSelf
                        : gold < kTransferMinimum          ? kTooLittle
                        : sender->gold < gold + fee        ? kNoGoldToSend
                                                           : nullptr;
  if (refusal != nullptr) {
    Zone::PB_Error error;
    error.set_errormessage(refusal);
    Send(session, "tg", Payload("e", error), std::nullopt);
    return;
  }
  // With those numbers a sender holding 250000 is left with 46000, the receiver gains 200000 and
  // the fees 4000, so no gold appears or vanishes.
  sender->gold -= gold + fee;
  receiver->gold += gold;
  fees += fee;
  Log("A transfer from " + sender->userName + " to " + receiver->userName);
  // Reads the balance when called, so both uses have to come after the gold has moved.
  auto receipt = [&](HallAccount& account, std::int64_t change) {
    ::game::message::protobuf::common::PBReceiptList receipts;
    auto* entry = receipts.add_receipts();
    entry->set_userid(account.userId);
    entry->set_gold(account.gold);
    entry->set_goldamount(change);
    return Payload("m", receipts);
  };
  Send(session, "$", receipt(*sender, -(gold + fee)), std::nullopt);
  // Each session logged in under the receiver's name hears of it. With none, the gold is in the
  // account all the same.
  for (const auto& [id, other] : sessions)
    if (other.userName == receiver->userName) Send(id, "$", receipt(*receiver, gold), std::nullopt);
  Send(session, "tg", KvObject().PutText("n", receiver->userName), std::nullopt);
}

}  // namespace Orvane::TestServer
