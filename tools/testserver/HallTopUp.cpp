// The hall's top-ups: a phone scratch card ("+c") buys the gold the
// scenario's card list gives it, once per card, paid from the house.

#include "game/web.pb.h"
#include "game/zone.pb.h"
#include "testserver/HallCore.h"

namespace Orvane::TestServer {

namespace {

constexpr const char* kBadCard = "Thẻ không hợp lệ hoặc đã được sử dụng";
constexpr const char* kCardDone = "Nạp thẻ thành công, bạn nhận được {} Vàng";
// PB_Topup.type of a scratch card.
constexpr std::int32_t kCardTopUp = 1;

template <class Message>
KvObject Payload(const std::string& key, const Message& message) {
  std::string text;
  message.SerializeToString(&text);
  return KvObject().PutByteArray(key, Realtime::KvBytes(text.begin(), text.end()));
}

}  // namespace

void HallService::Core::InstallTopUp() {
  treasury = settings.treasury;
  Install("+c", &Core::TopUpCard);
  hallCommands.insert("+c");
}

void HallService::Core::TopUpCard(SessionId session, const RequestRecord& request) {
  auto info = sessions.find(session);
  HallAccount* account = info != sessions.end() ? Account(info->second.userName) : nullptr;
  if (!account) return;
  const std::int32_t telco = request.params.GetByte("t").ValueOr(0);
  const std::string code = request.params.GetText("c").ValueOr("");
  const std::string serial = request.params.GetText("s").ValueOr("");
  auto card = std::find_if(settings.cards.begin(), settings.cards.end(), [&](const ScratchCard& c) {
    return c.telco == telco && c.code == code && c.serial == serial;
  });
  // Logged without the code or serial: they are worth money.
  if (card == settings.cards.end() || card->gold <= 0 || !cardsUsed.insert(code + "\n" + serial).second) {
    Log("A card top-up by " + account->userName + " was refused");
    return Refuse(session, kBadCard, HallError::BadCard);
  }
  std::string text = kCardDone;
  text.replace(text.find("{}"), 2, std::to_string(card->gold));
  Credit(session, *account, card->gold, text);
  ::game::message::protobuf::web::PB_Topup done;
  done.set_type(kCardTopUp);
  done.set_amount(static_cast<std::int32_t>(std::min<std::int64_t>(card->amount, INT32_MAX)));
  Send(session, "t1", Payload("m", done), std::nullopt);
}

std::int64_t HallService::Treasury() const {
  std::lock_guard lock(core_->mutex);
  return core_->treasury;
}

std::int64_t HallService::TotalGold() const {
  std::lock_guard lock(core_->mutex);
  std::int64_t total = core_->treasury + core_->fees;
  for (const auto& [name, account] : core_->accounts) total += account.gold;
  for (const auto& game : core_->zoneGames) total += game->GoldHeld();
  return total;
}

}  // namespace Orvane::TestServer
