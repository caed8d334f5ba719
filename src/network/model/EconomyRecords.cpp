/*
 * Builds the economy records from ready-made values and applies the two in-place updates, one to
 * the card history and one to the jackpot amount. Most constructors only move their arguments into
 * the members; the card history constructor also drops null entries and orders the list. Both
 * updates store their data first and then call DispatchDataChanged, so a listener reads the new
 * state. SortByStatus dereferences every entry it compares, so nulls must be erased before it
 * runs.
 */
#include "network/model/EconomyRecords.h"

#include <algorithm>

namespace Orvane::Core::Model {

namespace {

// Status ascending; a stable sort keeps the existing order among equals.
void SortByStatus(DataCardHistory::Histories& histories) {
  std::stable_sort(histories.begin(), histories.end(),
                   [](const std::shared_ptr<CardHistory>& a, const std::shared_ptr<CardHistory>& b) {
                     return a->status < b->status;
                   });
}

}  // namespace

TopupConfigSMSPlusValue::TopupConfigSMSPlusValue(std::optional<std::string> command, std::int32_t smsValue,
                                                 std::int32_t gameValue)
    : command(std::move(command)), smsValue(smsValue), gameValue(gameValue) {}

TopupConfigSMSPlusTelco::TopupConfigSMSPlusTelco(
    std::optional<std::vector<std::int32_t>> telcos,
    std::optional<std::vector<std::shared_ptr<TopupConfigSMSPlusValue>>> values)
    : telcos(std::move(telcos)), values(std::move(values)) {}

TopupConfigSMSPlus::TopupConfigSMSPlus(std::optional<std::string> shortcode,
                                       std::optional<std::vector<std::shared_ptr<TopupConfigSMSPlusTelco>>> telcos)
    : shortcode(std::move(shortcode)), telcos(std::move(telcos)) {}

// smsPlus is the second parameter but the last member initialised, because members are initialised
// in declaration order. Each parameter has its own pointer type, so a swapped pair does not
// compile. buyCoin is not a parameter and stays null.
TopupConfig::TopupConfig(std::shared_ptr<TopupConfigSMS> sms, std::shared_ptr<TopupConfigSMSPlus> smsPlus,
                         std::shared_ptr<TopupConfigCard> card, std::shared_ptr<TopupConfigIAPGoogle> iapGoogle,
                         std::shared_ptr<TopupConfigIAPApple> iapApple)
    : sms(std::move(sms)),
      card(std::move(card)),
      iapGoogle(std::move(iapGoogle)),
      iapApple(std::move(iapApple)),
      smsPlus(std::move(smsPlus)) {}

DataCardItem::DataCardItem(std::int32_t cardValue, std::int32_t goldCost) : cardValue(cardValue), goldCost(goldCost) {}

CardHistory::CardHistory(std::optional<std::string> code, std::optional<std::string> name, std::int64_t timestamp,
                         std::int32_t status, std::int32_t cardType, std::optional<std::string> cardCode,
                         std::optional<std::string> cardSerial, std::int32_t cardValue)
    : code(std::move(code)),
      name(std::move(name)),
      timestamp(timestamp),
      status(status),
      cardType(cardType),
      cardCode(std::move(cardCode)),
      cardSerial(std::move(cardSerial)),
      cardValue(cardValue) {}

// The parameter is called list so that histories in the body means the member; a parameter of the
// same name would hide it and already be moved from. The optional holds a value even for an empty
// list, so dereferencing it here is valid.
DataCardHistory::DataCardHistory(Histories list) : histories(std::move(list)) {
  // A null entry has no status to sort by; a list from the converter has none.
  std::erase(*histories, nullptr);
  SortByStatus(*histories);
}

void DataCardHistory::UpdateCardHistory(const std::shared_ptr<CardHistory>& value,
                                        const std::function<void(const std::string&)>& callback) {
  // Returns before the list is created, so a null histories stays null. Listeners are still told,
  // even if newCard was already false.
  if (!value) {
    newCard = false;
    DispatchDataChanged();
    return;
  }
  if (!histories) histories.emplace();
  Histories& list = *histories;
  // Entries are matched by code alone, and two missing codes compare equal. The null test is
  // needed because nulls are erased only after the search.
  const auto found = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<CardHistory>& entry) {
    return entry && entry->code == value->code;
  });
  if (found != list.end()) {
    CardHistory& entry = **found;
    // The old status must be read before it is overwritten below. A change from 1 to 2 is
    // announced once; repeating the update finds 2 already stored and stays silent. The callback
    // runs while the entry still holds its old values.
    if (entry.status == CardHistory::kStatusPending && callback && value->status == CardHistory::kStatusDone) {
      callback(kApprovedText);
      newCard = true;
    }
    // Changes the existing object, so other holders of the pointer see the new values. Name,
    // timestamp, card type and card value are kept, while an update without a card code or serial
    // clears the stored one.
    entry.status = value->status;
    entry.cardCode = value->cardCode;
    entry.cardSerial = value->cardSerial;
  } else {
    // Inserting at the front makes the new entry first among those of equal status after the
    // stable sort. With statuses 1, 1, 2, a new entry of status 2 ends at index 2, ahead of the
    // older 2.
    list.insert(list.begin(), value);
  }
  std::erase(list, nullptr);
  SortByStatus(list);
  DispatchDataChanged();
}

// The two rate-application amounts share a type, so swapping them compiles silently: 5 and 100 as
// the eighth and ninth arguments give 5 coins and 100 gold.
FreeCoiinConfig::FreeCoiinConfig(std::int32_t fbLikeCoinAmount, std::int32_t fbLikeGoldAmount,
                                 std::int32_t fbShareCoinAmount, std::int32_t fbShareGoldAmount,
                                 std::optional<std::string> fbShareCaption,
                                 std::optional<std::string> fbShareDesciption, std::optional<std::string> fbShareLink,
                                 std::int32_t rateAppCoinAmount, std::int32_t rateAppGoldAmount, bool disableGiftCode,
                                 bool disableRateApp, std::int32_t rewardVidGoldAmount, std::int32_t minGoldShowAds,
                                 std::int32_t minBetShowAds, std::int32_t minDayShowAds)
    : fbLikeCoinAmount(fbLikeCoinAmount),
      fbLikeGoldAmount(fbLikeGoldAmount),
      fbShareCoinAmount(fbShareCoinAmount),
      fbShareGoldAmount(fbShareGoldAmount),
      fbShareCaption(std::move(fbShareCaption)),
      fbShareDesciption(std::move(fbShareDesciption)),
      fbShareLink(std::move(fbShareLink)),
      rateAppGoldAmount(rateAppGoldAmount),
      rateAppCoinAmount(rateAppCoinAmount),
      disableGiftCode(disableGiftCode),
      disableRateApp(disableRateApp),
      rewardVidGoldAmount(rewardVidGoldAmount),
      minGoldShowAds(minGoldShowAds),
      minBetShowAds(minBetShowAds),
      minDayShowAds(minDayShowAds) {}

FreeCoinUserDetails::FreeCoinUserDetails(bool likedFb, bool sharedFb, bool ratedApp)
    : likefb(likedFb), sharefb(sharedFb), ratedApp(ratedApp) {}

DataFreeCoin::DataFreeCoin(std::shared_ptr<FreeCoiinConfig> freeCoinConfig,
                           std::shared_ptr<FreeCoinUserDetails> freeCoinUserDetails)
    : freeCoinConfig(std::move(freeCoinConfig)), freeCoinUserDetails(std::move(freeCoinUserDetails)) {}

DataAgency::DataAgency(std::optional<std::string> username, std::optional<std::string> fullname,
                       std::optional<std::string> mobile, std::optional<std::string> facebook,
                       std::optional<std::string> address)
    : username(std::move(username)),
      fullname(std::move(fullname)),
      mobile(std::move(mobile)),
      facebook(std::move(facebook)),
      address(std::move(address)) {}

DataJar::DataJar(std::int32_t jar) : jar(jar) {}

// Raises the change even when the amount is the same, and stores a negative amount as given.
void DataJar::UpdateInbox(std::int32_t newJar) {
  jar = newJar;
  DispatchDataChanged();
}

// timestamp is the first member but the last parameter. The four amounts and codes before it are
// all 32-bit integers, so only their order tells them apart.
JarHistoriy::JarHistoriy(std::int32_t id, std::optional<std::string> name, std::int32_t stakes, std::int32_t win,
                         std::int32_t jar, std::int32_t game, std::int64_t timestamp)
    : timestamp(timestamp), id(id), name(std::move(name)), stakes(stakes), win(win), jar(jar), game(game) {}

JarHistories::JarHistories(std::optional<std::vector<std::shared_ptr<JarHistoriy>>> histories)
    : histories(std::move(histories)) {}

// gold comes last here, after avatar. coin and fbId are not parameters and keep their defaults, 0
// and null.
DataLeaderBoardItem::DataLeaderBoardItem(std::int32_t rank, std::optional<std::string> username,
                                         std::optional<std::string> fullname, std::optional<std::string> avatar,
                                         std::int64_t gold)
    : rank(rank), username(std::move(username)), fullname(std::move(fullname)), gold(gold), avatar(std::move(avatar)) {}

}  // namespace Orvane::Core::Model
