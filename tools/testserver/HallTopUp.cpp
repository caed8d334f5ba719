// The hall's top-ups: a phone scratch card ("+c") buys the gold the
// scenario's card list gives it, once per card, paid from the house; a
// store pack's sandbox receipt ("iapG": "r" purchase data, "s" signature)
// the gold of the scenario's store product, once per order.

#include <algorithm>

#include "game/web.pb.h"
#include "game/zone.pb.h"

#include <nlohmann/json.hpp>
#include "testserver/HallCore.h"

namespace Orvane::TestServer {

namespace {

constexpr const char* kBadCard = "Thẻ không hợp lệ hoặc đã được sử dụng";
constexpr const char* kCardDone = "Nạp thẻ thành công, bạn nhận được {} Vàng";
constexpr const char* kBadReceipt = "Giao dịch không hợp lệ";
constexpr const char* kStoreDone = "Mua gói thành công, bạn nhận được {} Vàng";
// What the desktop's sandbox store puts in its receipts.
constexpr const char* kSandboxSignature = "sandbox";
constexpr const char* kSandboxOrder = "SANDBOX.";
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
  jar = std::max<std::int64_t>(settings.jar, 0);
  Install("+c", &Core::TopUpCard);
  Install("iapG", &Core::StoreReceipt);
  hallCommands.insert("+c");
  hallCommands.insert("iapG");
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

void HallService::Core::StoreReceipt(SessionId session, const RequestRecord& request) {
  auto info = sessions.find(session);
  HallAccount* account = info != sessions.end() ? Account(info->second.userName) : nullptr;
  if (!account) return;
  // The desktop's sandbox store signs nothing: its receipts say so, and are
  // taken once per order. Nothing of a receipt is logged.
  const nlohmann::json data = nlohmann::json::parse(request.params.GetText("r").ValueOr(""), nullptr, false);
  const std::string order = data.is_object() ? data.value("orderId", std::string()) : std::string();
  const std::string product = data.is_object() ? data.value("productId", std::string()) : std::string();
  auto pack = std::find_if(settings.storeProducts.begin(), settings.storeProducts.end(),
                           [&](const StoreProduct& p) { return p.id == product; });
  if (request.params.GetText("s").ValueOr("") != kSandboxSignature || !order.starts_with(kSandboxOrder) ||
      pack == settings.storeProducts.end() || pack->gold <= 0 || !ordersTaken.insert(order).second) {
    Log("A store receipt from " + account->userName + " was refused");
    return Refuse(session, kBadReceipt, HallError::BadReceipt);
  }
  std::string text = kStoreDone;
  text.replace(text.find("{}"), 2, std::to_string(pack->gold));
  Credit(session, *account, pack->gold, text);
}

std::int64_t HallService::Treasury() const {
  std::lock_guard lock(core_->mutex);
  return core_->treasury;
}

std::int64_t HallService::Core::TakeFromJar(std::int64_t amount) {
  const std::int64_t paid = std::clamp<std::int64_t>(amount, 0, jar);
  jar -= paid;
  return paid;
}

std::int64_t HallService::Jar() const {
  std::lock_guard lock(core_->mutex);
  return core_->jar;
}

std::int64_t HallService::TotalGold() const {
  std::lock_guard lock(core_->mutex);
  std::int64_t total = core_->treasury + core_->fees + core_->jar;
  for (const auto& [name, account] : core_->accounts) total += account.gold;
  for (const auto& game : core_->zoneGames) total += game->GoldHeld();
  return total;
}

}  // namespace Orvane::TestServer
