#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"

// What the server tells the client about money: top-up offers, phone-card
// exchange, free gold, agents, the jackpot and the gold leaderboard. Amounts
// are gold unless named otherwise.
namespace Orvane::Core::Model {

// ---- top-up offers -------------------------------------------------------------

// One SMS price point: the short code to send to and the gold it credits.
class TopupConfigSMSValue : public DataModel {
 public:
  std::optional<std::string> shortCode;
  std::int32_t gold = 0;

  ORVANE_MEMBERS(TopupConfigSMSValue, DataModel,
                 ORVANE_PROPERTY(shortCode),
                 ORVANE_PROPERTY(gold))

  TopupConfigSMSValue() = default;
};

// SMS top-up: the message text is command, one blank and the user name.
class TopupConfigSMS : public DataModel {
 public:
  std::optional<std::string> command;
  std::optional<std::vector<std::shared_ptr<TopupConfigSMSValue>>> values;

  ORVANE_MEMBERS(TopupConfigSMS, DataModel,
                 ORVANE_PROPERTY(command),
                 ORVANE_LIST_PROPERTY(values))

  TopupConfigSMS() = default;
};

// One carrier SMS price point: the message text is command directly followed
// by the user name.
class TopupConfigSMSPlusValue : public DataModel {
 public:
  std::optional<std::string> command;
  std::int32_t smsValue = 0;
  std::int32_t gameValue = 0;

  ORVANE_MEMBERS(TopupConfigSMSPlusValue, DataModel,
                 ORVANE_PROPERTY(command),
                 ORVANE_PROPERTY(smsValue),
                 ORVANE_PROPERTY(gameValue))

  TopupConfigSMSPlusValue() = default;
  TopupConfigSMSPlusValue(std::optional<std::string> command, std::int32_t smsValue, std::int32_t gameValue);
};

// One carrier price list and the carrier codes it applies to.
class TopupConfigSMSPlusTelco : public DataModel {
 public:
  std::optional<std::vector<std::int32_t>> telcos;
  std::optional<std::vector<std::shared_ptr<TopupConfigSMSPlusValue>>> values;

  ORVANE_MEMBERS(TopupConfigSMSPlusTelco, DataModel,
                 ORVANE_PROPERTY(telcos),
                 ORVANE_PROPERTY(values))

  TopupConfigSMSPlusTelco() = default;
  TopupConfigSMSPlusTelco(std::optional<std::vector<std::int32_t>> telcos,
                          std::optional<std::vector<std::shared_ptr<TopupConfigSMSPlusValue>>> values);
};

// Carrier SMS top-up: one short code, price lists by carrier.
class TopupConfigSMSPlus : public DataModel {
 public:
  std::optional<std::string> shortcode;
  std::optional<std::vector<std::shared_ptr<TopupConfigSMSPlusTelco>>> telcos;

  ORVANE_MEMBERS(TopupConfigSMSPlus, DataModel,
                 ORVANE_PROPERTY(shortcode),
                 ORVANE_PROPERTY(telcos))

  TopupConfigSMSPlus() = default;
  TopupConfigSMSPlus(std::optional<std::string> shortcode,
                     std::optional<std::vector<std::shared_ptr<TopupConfigSMSPlusTelco>>> telcos);
};

// A scratch card's face value and the gold it credits.
class TopupConfigCardValue : public DataModel {
 public:
  std::int32_t cardAmount = 0;
  std::int32_t goldAmount = 0;

  ORVANE_MEMBERS(TopupConfigCardValue, DataModel,
                 ORVANE_PROPERTY(cardAmount),
                 ORVANE_PROPERTY(goldAmount))

  TopupConfigCardValue() = default;
};

class TopupConfigCard : public DataModel {
 public:
  std::optional<std::vector<std::shared_ptr<TopupConfigCardValue>>> values;

  ORVANE_MEMBERS(TopupConfigCard, DataModel,
                 ORVANE_LIST_PROPERTY(values))

  TopupConfigCard() = default;
};

// A store product: its id, the price shown and the gold it credits.
class TopupConfigIAPItem : public DataModel {
 public:
  std::optional<std::string> item;
  std::int32_t itemCost = 0;
  std::int32_t goldAmount = 0;

  ORVANE_MEMBERS(TopupConfigIAPItem, DataModel,
                 ORVANE_PROPERTY(item),
                 ORVANE_PROPERTY(itemCost),
                 ORVANE_PROPERTY(goldAmount))

  TopupConfigIAPItem() = default;
};

class TopupConfigIAPGoogle : public DataModel {
 public:
  std::optional<std::vector<std::shared_ptr<TopupConfigIAPItem>>> items;

  ORVANE_MEMBERS(TopupConfigIAPGoogle, DataModel,
                 ORVANE_LIST_PROPERTY(items))

  TopupConfigIAPGoogle() = default;
};

class TopupConfigIAPApple : public DataModel {
 public:
  std::optional<std::vector<std::shared_ptr<TopupConfigIAPItem>>> items;

  ORVANE_MEMBERS(TopupConfigIAPApple, DataModel,
                 ORVANE_LIST_PROPERTY(items))

  TopupConfigIAPApple() = default;
};

// Buying coins: never offered by the server, so never built; it only holds
// the place of TopupConfig.buyCoin.
class BuyCoin : public DataModel {
 public:
  ORVANE_MEMBERS(BuyCoin, DataModel)

  BuyCoin() = default;
};

class TopupConfig : public DataModel {
 public:
  std::shared_ptr<TopupConfigSMS> sms;
  std::shared_ptr<TopupConfigCard> card;
  std::shared_ptr<TopupConfigIAPGoogle> iapGoogle;
  std::shared_ptr<TopupConfigIAPApple> iapApple;
  std::shared_ptr<TopupConfigSMSPlus> smsPlus;
  std::shared_ptr<BuyCoin> buyCoin;  // never filled

  ORVANE_MEMBERS(TopupConfig, DataModel,
                 ORVANE_PROPERTY(sms),
                 ORVANE_PROPERTY(card),
                 ORVANE_PROPERTY(iapGoogle),
                 ORVANE_PROPERTY(iapApple),
                 ORVANE_PROPERTY(smsPlus),
                 ORVANE_PROPERTY(buyCoin))

  TopupConfig() = default;
  TopupConfig(std::shared_ptr<TopupConfigSMS> sms, std::shared_ptr<TopupConfigSMSPlus> smsPlus,
              std::shared_ptr<TopupConfigCard> card, std::shared_ptr<TopupConfigIAPGoogle> iapGoogle,
              std::shared_ptr<TopupConfigIAPApple> iapApple);
};

// ---- phone-card exchange ---------------------------------------------------------

// A phone card that gold can be exchanged for.
class DataCardItem : public DataModel {
 public:
  std::int32_t cardValue = 0;
  std::int32_t goldCost = 0;

  ORVANE_MEMBERS(DataCardItem, DataModel,
                 ORVANE_PROPERTY(cardValue),
                 ORVANE_PROPERTY(goldCost))

  DataCardItem() = default;
  DataCardItem(std::int32_t cardValue, std::int32_t goldCost);
};

// One exchange request.
class CardHistory : public DataModel {
 public:
  static constexpr std::int32_t kStatusPending = 1;
  static constexpr std::int32_t kStatusDone = 2;

  std::optional<std::string> code;  // the request's key
  std::optional<std::string> name;  // the card's name
  std::int64_t timestamp = 0;       // milliseconds since 1970-01-01 UTC
  std::int32_t status = 0;          // 1 pending, 2 done, anything else cancelled
  std::int32_t cardType = 0;        // carrier: 1 Viettel, 2 Mobi, else Vina
  std::optional<std::string> cardCode;
  std::optional<std::string> cardSerial;
  std::int32_t cardValue = 0;

  ORVANE_MEMBERS(CardHistory, DataModel,
                 ORVANE_PROPERTY(code),
                 ORVANE_PROPERTY(name),
                 ORVANE_PROPERTY(timestamp),
                 ORVANE_PROPERTY(status),
                 ORVANE_PROPERTY(cardType),
                 ORVANE_SECRET(ORVANE_PROPERTY(cardCode)),
                 ORVANE_SECRET(ORVANE_PROPERTY(cardSerial)),
                 ORVANE_PROPERTY(cardValue))

  CardHistory() = default;
  CardHistory(std::optional<std::string> code, std::optional<std::string> name, std::int64_t timestamp,
              std::int32_t status, std::int32_t cardType, std::optional<std::string> cardCode,
              std::optional<std::string> cardSerial, std::int32_t cardValue);
};

// The reward-card history, changed in place as exchanges progress.
class DataCardHistory : public DataModel {
 public:
  using Histories = std::vector<std::shared_ptr<CardHistory>>;

  static constexpr const char* kApprovedText =
      "Thẻ điện thoại đổi thưởng của bạn đã được duyệt thành công!\nVui lòng kiểm tra lại tại lịch sử đổi thưởng!";

  std::optional<Histories> histories;  // null until the first history push or update
  bool newCard = false;  // an exchange was approved since the user last opened the history

  ORVANE_MEMBERS(DataCardHistory, DataModel,
                 ORVANE_LIST_PROPERTY(histories),
                 ORVANE_FIELD(newCard))

  DataCardHistory() = default;
  // Keeps the list ordered by status, the given order among equal statuses.
  explicit DataCardHistory(Histories histories);

  // Merges one exchange update (a null value only clears newCard), keeps the
  // list ordered by status and raises onDataChanged. A pending entry that
  // becomes done calls callback, when given, with kApprovedText.
  void UpdateCardHistory(const std::shared_ptr<CardHistory>& value,
                         const std::function<void(const std::string&)>& callback);
};

// ---- free gold ------------------------------------------------------------------------

class FreeCoiinConfig : public DataModel {
 public:
  std::int32_t fbLikeCoinAmount = 0;
  std::int32_t fbLikeGoldAmount = 0;
  std::int32_t fbShareCoinAmount = 0;
  std::int32_t fbShareGoldAmount = 0;
  std::optional<std::string> fbShareCaption;
  std::optional<std::string> fbShareDesciption;
  std::optional<std::string> fbShareLink;
  std::int32_t rateAppGoldAmount = 0;
  std::int32_t rateAppCoinAmount = 0;
  bool disableGiftCode = false;
  bool disableRateApp = false;
  std::int32_t rewardVidGoldAmount = 0;
  std::int32_t minGoldShowAds = 0;  // full-screen adverts only below this gold
  std::int32_t minBetShowAds = 0;
  std::int32_t minDayShowAds = 0;  // full-screen adverts only for accounts older than this

  ORVANE_MEMBERS(FreeCoiinConfig, DataModel,
                 ORVANE_PROPERTY(fbLikeCoinAmount),
                 ORVANE_PROPERTY(fbLikeGoldAmount),
                 ORVANE_PROPERTY(fbShareCoinAmount),
                 ORVANE_PROPERTY(fbShareGoldAmount),
                 ORVANE_PROPERTY(fbShareCaption),
                 ORVANE_PROPERTY(fbShareDesciption),
                 ORVANE_PROPERTY(fbShareLink),
                 ORVANE_PROPERTY(rateAppGoldAmount),
                 ORVANE_PROPERTY(rateAppCoinAmount),
                 ORVANE_PROPERTY(disableGiftCode),
                 ORVANE_PROPERTY(disableRateApp),
                 ORVANE_PROPERTY(rewardVidGoldAmount),
                 ORVANE_PROPERTY(minGoldShowAds),
                 ORVANE_PROPERTY(minBetShowAds),
                 ORVANE_PROPERTY(minDayShowAds))

  FreeCoiinConfig() = default;
  // Note the order: the rate-application coins come before its gold here,
  // unlike the members.
  FreeCoiinConfig(std::int32_t fbLikeCoinAmount, std::int32_t fbLikeGoldAmount, std::int32_t fbShareCoinAmount,
                  std::int32_t fbShareGoldAmount, std::optional<std::string> fbShareCaption,
                  std::optional<std::string> fbShareDesciption, std::optional<std::string> fbShareLink,
                  std::int32_t rateAppCoinAmount, std::int32_t rateAppGoldAmount, bool disableGiftCode,
                  bool disableRateApp, std::int32_t rewardVidGoldAmount, std::int32_t minGoldShowAds,
                  std::int32_t minBetShowAds, std::int32_t minDayShowAds);
};

class FreeCoinUserDetails : public DataModel {
 public:
  bool likefb = false;
  bool sharefb = false;
  bool ratedApp = false;

  ORVANE_MEMBERS(FreeCoinUserDetails, DataModel,
                 ORVANE_PROPERTY(likefb),
                 ORVANE_PROPERTY(sharefb),
                 ORVANE_PROPERTY(ratedApp))

  FreeCoinUserDetails() = default;
  FreeCoinUserDetails(bool likedFb, bool sharedFb, bool ratedApp);
};

class DataFreeCoin : public DataModel {
 public:
  std::shared_ptr<FreeCoiinConfig> freeCoinConfig;  // null when the push lacks it
  std::shared_ptr<FreeCoinUserDetails> freeCoinUserDetails;

  ORVANE_MEMBERS(DataFreeCoin, DataModel,
                 ORVANE_PROPERTY(freeCoinConfig),
                 ORVANE_PROPERTY(freeCoinUserDetails))

  DataFreeCoin() = default;
  DataFreeCoin(std::shared_ptr<FreeCoiinConfig> freeCoinConfig,
               std::shared_ptr<FreeCoinUserDetails> freeCoinUserDetails);
};

// ---- agents, jackpot, leaderboard ------------------------------------------------------

class DataAgency : public DataModel {
 public:
  std::optional<std::string> username;  // the recipient of a transfer to the agent
  std::optional<std::string> fullname;
  std::optional<std::string> mobile;
  std::optional<std::string> facebook;  // link to the agent's social page
  std::optional<std::string> address;

  ORVANE_MEMBERS(DataAgency, DataModel,
                 ORVANE_PROPERTY(username),
                 ORVANE_PROPERTY(fullname),
                 ORVANE_PROPERTY(mobile),
                 ORVANE_PROPERTY(facebook),
                 ORVANE_PROPERTY(address))

  DataAgency() = default;
  DataAgency(std::optional<std::string> username, std::optional<std::string> fullname,
             std::optional<std::string> mobile, std::optional<std::string> facebook,
             std::optional<std::string> address);
};

// The current jackpot; negative means there is none.
class DataJar : public DataModel {
 public:
  std::int32_t jar = 0;

  ORVANE_MEMBERS(DataJar, DataModel,
                 ORVANE_PROPERTY(jar))

  DataJar() = default;
  explicit DataJar(std::int32_t jar);

  // Sets the amount and raises onDataChanged.
  void UpdateInbox(std::int32_t jar);
};

// One jackpot win.
class JarHistoriy : public DataModel {
 public:
  std::int64_t timestamp = 0;  // milliseconds since 1970-01-01 UTC
  std::int32_t id = 0;
  std::optional<std::string> name;  // the winner
  std::int32_t stakes = 0;
  std::int32_t win = 0;
  std::int32_t jar = 0;
  std::int32_t game = 0;

  ORVANE_MEMBERS(JarHistoriy, DataModel,
                 ORVANE_PROPERTY(timestamp),
                 ORVANE_PROPERTY(id),
                 ORVANE_PROPERTY(name),
                 ORVANE_PROPERTY(stakes),
                 ORVANE_PROPERTY(win),
                 ORVANE_PROPERTY(jar),
                 ORVANE_PROPERTY(game))

  JarHistoriy() = default;
  JarHistoriy(std::int32_t id, std::optional<std::string> name, std::int32_t stakes, std::int32_t win,
              std::int32_t jar, std::int32_t game, std::int64_t timestamp);
};

// Jackpot wins, newest first (the converter orders them).
class JarHistories : public DataModel {
 public:
  std::optional<std::vector<std::shared_ptr<JarHistoriy>>> histories;

  ORVANE_MEMBERS(JarHistories, DataModel,
                 ORVANE_LIST_PROPERTY(histories))

  JarHistories() = default;
  explicit JarHistories(std::optional<std::vector<std::shared_ptr<JarHistoriy>>> histories);
};

class DataLeaderBoardItem : public DataModel {
 public:
  std::int32_t rank = 0;
  std::optional<std::string> username;
  std::optional<std::string> fullname;
  std::int64_t gold = 0;
  std::int32_t coin = 0;  // never filled
  std::optional<std::string> avatar;
  std::optional<std::string> fbId;  // never filled

  ORVANE_MEMBERS(DataLeaderBoardItem, DataModel,
                 ORVANE_PROPERTY(rank),
                 ORVANE_PROPERTY(username),
                 ORVANE_PROPERTY(fullname),
                 ORVANE_PROPERTY(gold),
                 ORVANE_PROPERTY(coin),
                 ORVANE_PROPERTY(avatar),
                 ORVANE_PROPERTY(fbId))

  DataLeaderBoardItem() = default;
  DataLeaderBoardItem(std::int32_t rank, std::optional<std::string> username, std::optional<std::string> fullname,
                      std::optional<std::string> avatar, std::int64_t gold);
};

}  // namespace Orvane::Core::Model
