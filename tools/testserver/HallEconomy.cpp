// The hall's economy and account requests: gift codes, free coin, the
// jackpot history, the inbox's read and delete, the password change.

#include "game/common.pb.h"
#include "game/jar.pb.h"
#include "game/zone.pb.h"
#include "testserver/HallCore.h"

namespace Orvane::TestServer {

namespace {

namespace Zone = ::game::message::protobuf::zone;

// Works for any protobuf message: its serialized bytes become one byte array under the given key.
template <class Message>
KvObject Payload(const std::string& key, const Message& message) {
  std::string text;
  message.SerializeToString(&text);
  return KvObject().PutByteArray(key, Realtime::KvBytes(text.begin(), text.end()));
}

struct FreeCoinRow {
  const char* cmd;
  // Points to a field of the settings' rewards, so the amount is looked up at the time of the
  // request.
  std::int64_t FreeCoinRewards::*gold;
  bool once;  // once per account
  const char* text;
};

// Both the installation and the handler walk this table, so a new row is enough to add a reward.
constexpr FreeCoinRow kFreeCoin[] = {
    {"fcl", &FreeCoinRewards::like, true, "Cảm ơn bạn đã thích trang. Bạn nhận được {} Vàng"},
    {"fcs", &FreeCoinRewards::share, true, "Cảm ơn bạn đã chia sẻ. Bạn nhận được {} Vàng"},
    {"fcr", &FreeCoinRewards::rate, true, "Cảm ơn bạn đã đánh giá. Bạn nhận được {} Vàng"},
    {"frwdV", &FreeCoinRewards::video, false, "Bạn nhận được {} Vàng"},
    {"fbanner", &FreeCoinRewards::banner, false, "Bạn nhận được {} Vàng"},
};

std::string WithGold(std::string text, std::int64_t gold) {
  // Replaces the first marker only; a text without one comes back unchanged.
  if (auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(gold));
  return text;
}

}  // namespace

void HallService::Core::InstallEconomy() {
  const std::pair<const char*, Handler> routes[] = {
      {"gc", &Core::GiftCode},    {"jh", &Core::JarHistories}, {"mn", &Core::MessageSeen},
      {"me", &Core::MessageSeen}, {"pp", &Core::ChangePassword},
  };
  for (const auto& [cmd, handler] : routes) {
    Install(cmd, handler);
    hallCommands.insert(cmd);
  }
  for (const FreeCoinRow& row : kFreeCoin) {
    Install(row.cmd, &Core::FreeCoin);
    hallCommands.insert(row.cmd);
  }
}

void HallService::Core::Credit(SessionId session, HallAccount& account, std::int64_t gold, const std::string& message) {
  // Gold is moved, not made: a credit of 500 lowers the treasury by 500. There is no check here,
  // so callers must settle the claim first.
  treasury -= gold;
  account.gold += gold;
  ::game::message::protobuf::common::PBReceiptList receipts;
  auto* receipt = receipts.add_receipts();
  receipt->set_userid(account.userId);
  // Read after the addition, so the receipt carries the new balance next to the amount added.
  receipt->set_gold(account.gold);
  receipt->set_goldamount(gold);
  Send(session, "$", Payload("m", receipts), std::nullopt);
  Zone::PB_Error notice;
  notice.set_errormessage(message);
  Send(session, "am", Payload("m", notice), std::nullopt);
}

void HallService::Core::GiftCode(SessionId session, const RequestRecord& request) {
  auto info = sessions.find(session);
  HallAccount* account = info != sessions.end() ? Account(info->second.userName) : nullptr;
  // A session without an account gets no answer at all.
  if (!account) return;
  const std::string code = request.params.GetText("").ValueOr("");
  // An empty code matches nothing, not even an entry whose code is empty. Inside Core the plain
  // name GiftCode means the handler, so the lambda writes struct to reach the type.
  auto gift = std::find_if(settings.giftCodes.begin(), settings.giftCodes.end(),
                           [&](const struct GiftCode& g) { return !code.empty() && g.code == code; });
  if (gift == settings.giftCodes.end()) return Refuse(session, "Mã quà tặng không hợp lệ", HallError::BadGiftCode);
  // The insert both checks and records the claim, so a second use fails here before any gold
  // moves. The prefix keeps codes apart from free-coin commands in the same set.
  if (!rewardsTaken.insert({account->userName, "gc:" + code}).second)
    return Refuse(session, "Bạn đã dùng mã quà tặng này", HallError::RewardTaken);
  // A message from the settings goes out as written; only the default text has the amount put in.
  Credit(session, *account, gift->gold,
         gift->message.empty() ? WithGold("Bạn nhận được {} Vàng", gift->gold) : gift->message);
}

void HallService::Core::FreeCoin(SessionId session, const RequestRecord& request) {
  auto info = sessions.find(session);
  HallAccount* account = info != sessions.end() ? Account(info->second.userName) : nullptr;
  if (!account) return;
  for (const FreeCoinRow& row : kFreeCoin) {
    if (request.cmd != row.cmd) continue;
    const std::int64_t gold = settings.freeCoin.*row.gold;
    // The amount is tested first, so a reward set to 0 is refused without being recorded as taken.
    // Rows that are not once skip the record and pay on each request.
    if (gold <= 0 || (row.once && !rewardsTaken.insert({account->userName, row.cmd}).second))
      return Refuse(session, "Bạn đã nhận phần thưởng này", HallError::RewardTaken);
    return Credit(session, *account, gold, WithGold(row.text, gold));
  }
}

void HallService::Core::JarHistories(SessionId session, const RequestRecord&) {
  // With no history configured the client still gets a reply, holding an empty message.
  if (settings.jarHistories.Keys().empty()) {
    Send(session, "jh", Payload("", ::game::message::protobuf::jar::PB_Jar_Histories()), std::nullopt);
    return;
  }
  Send(session, "jh", settings.jarHistories, std::nullopt);
}

void HallService::Core::MessageSeen(SessionId session, const RequestRecord& request) {
  // Serves two commands and answers under the one that came in. The id arrives as "m", returns as
  // "i", and is 0 if missing; nothing is stored.
  Send(session, request.cmd, KvObject().PutInt("i", request.params.GetInt("m").ValueOr(0)), std::nullopt);
}

void HallService::Core::ChangePassword(SessionId session, const RequestRecord& request) {
  auto info = sessions.find(session);
  HallAccount* account = info != sessions.end() ? Account(info->second.userName) : nullptr;
  if (!account) return;
  const std::string newPassword = request.params.GetText("n").ValueOr("");
  // An account without a password cannot set one here. An empty new password gets the same refusal
  // as a wrong old one.
  if (account->password.empty() || request.params.GetText("o").ValueOr("") != account->password || newPassword.empty())
    return Refuse(session, "Mật khẩu cũ không đúng", HallError::WrongOldPassword);
  account->password = newPassword;
  Send(session, "pp", KvObject(), std::nullopt);
}

}  // namespace Orvane::TestServer
