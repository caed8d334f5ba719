/*
 * Turns the server's protobuf messages into the client's model records. The converters copy field
 * by field and pass repeated fields through ListOf, so the results own their data and do not
 * depend on the message afterwards. A missing text becomes none, while a missing number or flag
 * reads as its proto default. Converters that take a pointer accept null and still return a
 * record, with empty lists or default values inside; ConvertFreeCoin alone leaves nested records
 * null. Lists keep the wire order, except the jar histories, which are sorted.
 */
#include "network/payload/Converters.h"

#include <algorithm>
#include <optional>
#include <string>

namespace Orvane::Utils::Utility {

namespace {

// A proto2 text that the sender left out reads as none.
#define ORVANE_OPT_TEXT(message, field) \
  ((message).has_##field() ? std::optional<std::string>((message).field()) : std::optional<std::string>())

// Calls convert once per item, in wire order. Only Record has to be named at the call; Wire and Fn
// are deduced from the arguments. The returned optional holds a list in every case: three items
// give a list of three, and no items give an empty list, not none. That is why some callers below
// dereference the result with * without testing it, while others hand it on as an optional.
template <class Record, class Wire, class Fn>
std::optional<std::vector<std::shared_ptr<Record>>> ListOf(const RepeatedOf<Wire>& items, Fn convert) {
  std::vector<std::shared_ptr<Record>> list;
  list.reserve(static_cast<std::size_t>(items.size()));
  for (const Wire& item : items) list.push_back(convert(item));
  return list;
}

}  // namespace

// Copies the message section by section into one new record per game. No has_ test is needed,
// because protobuf returns a default instance for an absent section. A message with only tlconfig
// set therefore still yields all eight game records, seven of them filled with proto defaults, and
// none of the eight pointers is null.
std::shared_ptr<Model::DataGameConfig> ConvertGameConfigObject(const Push::PB_ConfigGame* cfgs) {
  // An absent message reads as one whose parts are all absent: every member
  // then carries its declared default.
  const Push::PB_ConfigGame& c = cfgs != nullptr ? *cfgs : Push::PB_ConfigGame::default_instance();
  auto config = std::make_shared<Model::DataGameConfig>();

  const auto& tl = c.tlconfig();
  config->tlmnConfig = std::make_shared<Model::TLMNConfig>();
  // turnseconds becomes giveUpSeconds here and in the Sam section, but turnTimeSeconds in the
  // Lieng section, so follow the assignments and not the names when changing a field.
  config->tlmnConfig->giveUpSeconds = tl.turnseconds();
  config->tlmnConfig->restartSeconds = tl.finishtorestartseconds();
  config->tlmnConfig->enableContinue = tl.enablecontinue();
  config->tlmnConfig->enableReady = tl.enableready();

  const auto& phom = c.phomconfig();
  config->phomConfig = std::make_shared<Model::PhomConfig>();
  config->phomConfig->pickOrTakeTurnSeconds = phom.pickortaketurnseconds();
  config->phomConfig->throwTurnSeconds = phom.throwturnseconds();
  config->phomConfig->revealPhomTurnSeconds = phom.revealphomturnseconds();
  config->phomConfig->sendCardSeconds = phom.sendcardseconds();
  config->phomConfig->restartSeconds = phom.restartseconds();
  config->phomConfig->enableContinue = phom.enablecontinue();
  config->phomConfig->enableReady = phom.enableready();

  const auto& sam = c.samconfig();
  config->samConfig = std::make_shared<Model::SamConfig>();
  config->samConfig->announceSamSeconds = sam.announcesamseconds();
  config->samConfig->giveUpSeconds = sam.turnseconds();
  config->samConfig->restartSeconds = sam.restartseconds();
  config->samConfig->enableContinue = sam.enablecontinue();
  config->samConfig->enableReady = sam.enableready();

  const auto& lieng = c.liengconfig();
  config->liengConfig = std::make_shared<Model::LiengConfig>();
  config->liengConfig->turnTimeSeconds = lieng.turnseconds();
  config->liengConfig->finishToRestartSeconds = lieng.finishtorestartseconds();
  config->liengConfig->enableContinue = lieng.enablecontinue();

  const auto& bacay = c.bacayconfig();
  config->bacayConfig = std::make_shared<Model::BacayConfig>();
  config->bacayConfig->dealToFinishSeconds = bacay.dealtofinishseconds();
  config->bacayConfig->betToDealSeconds = bacay.bettodealseconds();
  config->bacayConfig->finishToRestartSeconds = bacay.finishtorestartseconds();
  config->bacayConfig->selectChuongSeconds = bacay.selectchuongseconds();
  config->bacayConfig->enableContinue = bacay.enablecontinue();

  // The wire section xdconfig fills oeConfig; a search for either name alone misses half of this
  // mapping.
  const auto& xd = c.xdconfig();
  config->oeConfig = std::make_shared<Model::OEConfig>();
  config->oeConfig->startToBetSeconds = xd.starttobetseconds();
  config->oeConfig->betSeconds = xd.betseconds();
  config->oeConfig->masterTimeSeconds = xd.mastertimeseconds();
  config->oeConfig->finishToRestartSeconds = xd.finishtorestartseconds();
  config->oeConfig->enableContinue = xd.enablecontinue();

  const auto& tx = c.txconfig();
  config->txConfig = std::make_shared<Model::TaixiuConfig>();
  config->txConfig->startToFinishSeconds = tx.starttofinishseconds();
  config->txConfig->finishToRestartSeconds = tx.finishtorestartseconds();

  const auto& mb = c.mbconfig();
  config->mauBinhConfig = std::make_shared<Model::MauBinhConfig>();
  config->mauBinhConfig->playSeconds = mb.playseconds();
  config->mauBinhConfig->finishToRestartSeconds = mb.finishtorestartseconds();
  config->mauBinhConfig->enableReady = mb.enableready();

  // These two values sit directly on the config instead of in a record of their own. An absent
  // commonconfig reads as defaults like the game sections.
  config->startGameCountdownSeconds = c.commonconfig().startgamecountdownseconds();
  config->transferFeePercent = c.commonconfig().transferfeepercent();
  return config;
}

// The null path still puts an empty list into values, so a reader finds a list with or without a
// message. No message means no command, and that member then keeps its initial value.
std::shared_ptr<Model::TopupConfigSMS> ConvertConfigSMS(const Push::PB_Push_TopupConfigSMS* sms) {
  auto result = std::make_shared<Model::TopupConfigSMS>();
  if (sms == nullptr) {
    result->values.emplace();
    return result;
  }
  result->command = ORVANE_OPT_TEXT(*sms, command);
  result->values = ListOf<Model::TopupConfigSMSValue>(sms->values(), [](const Push::PB_Push_TopupConfigSMSValue& v) {
    auto value = std::make_shared<Model::TopupConfigSMSValue>();
    value->shortCode = ORVANE_OPT_TEXT(v, shortcode);
    value->gold = v.gold();
    return value;
  });
  return result;
}

// Null gives an empty text as the short code and an empty list of groups. A message that is
// present but has no short code gives none instead, so the two cases remain distinguishable.
std::shared_ptr<Model::TopupConfigSMSPlus> ConvertConfigSMSPlus(const Push::PB_SMSPlus* smsPlus) {
  if (smsPlus == nullptr) {
    return std::make_shared<Model::TopupConfigSMSPlus>(std::string(),
                                                       std::vector<std::shared_ptr<Model::TopupConfigSMSPlusTelco>>());
  }
  // Builds two levels of lists: the inner ListOf converts a group's values before the group's own
  // record is made. A message with two groups of three values gives two records, each holding its
  // own list of three. The ids are copied out of the wire field first, then moved into the record
  // together with the values.
  auto telcos = ListOf<Model::TopupConfigSMSPlusTelco>(smsPlus->telcos(), [](const Push::PB_SMSPlusTelco& group) {
    std::vector<std::int32_t> ids(group.telcos().begin(), group.telcos().end());
    auto values = ListOf<Model::TopupConfigSMSPlusValue>(group.values(), [](const Push::PB_SMSPlusValue& v) {
      return std::make_shared<Model::TopupConfigSMSPlusValue>(ORVANE_OPT_TEXT(v, command), v.smsvalue(), v.gamevalue());
    });
    return std::make_shared<Model::TopupConfigSMSPlusTelco>(std::move(ids), std::move(values));
  });
  return std::make_shared<Model::TopupConfigSMSPlus>(ORVANE_OPT_TEXT(*smsPlus, shortcode), std::move(telcos));
}

std::shared_ptr<Model::TopupConfigCard> ConvertConfigCard(const Push::PB_Push_TopupConfigCard* card) {
  auto result = std::make_shared<Model::TopupConfigCard>();
  // Filled before the null test so that both paths return a list: the empty one for null,
  // otherwise the one that replaces it below.
  result->values.emplace();
  if (card == nullptr) return result;
  result->values = ListOf<Model::TopupConfigCardValue>(card->values(), [](const Push::PB_Push_TopupConfigCardValue& v) {
    auto value = std::make_shared<Model::TopupConfigCardValue>();
    value->cardAmount = v.cardamount();
    value->goldAmount = v.goldamount();
    return value;
  });
  return result;
}

namespace {
// A template because the Google and Apple items are separate generated classes with no common base
// that has these fields. It compiles for a message type that offers item, itemcost and goldamount,
// so a field renamed in only one of them breaks that instantiation.
template <class Item>
std::shared_ptr<Model::TopupConfigIAPItem> IapItem(const Item& wire) {
  auto item = std::make_shared<Model::TopupConfigIAPItem>();
  item->item = ORVANE_OPT_TEXT(wire, item);
  item->itemCost = wire.itemcost();
  item->goldAmount = wire.goldamount();
  return item;
}
}  // namespace

std::shared_ptr<Model::TopupConfigIAPGoogle> ConfigIAPGoogle(const Push::PB_Push_TopupConfigIAPGoogle* iapGoogle) {
  auto result = std::make_shared<Model::TopupConfigIAPGoogle>();
  // The empty list is what a null message returns. IapItem is passed by name as the converter, so
  // its wire type has to be spelled out; there is no call from which it could be deduced at that
  // point.
  result->items.emplace();
  if (iapGoogle != nullptr)
    result->items = ListOf<Model::TopupConfigIAPItem>(iapGoogle->items(), IapItem<Push::PB_Push_TopupConfigIAPGoogleItem>);
  return result;
}

// Takes the same steps as ConfigIAPGoogle and gives the same item records, so a change to the null
// handling belongs in both.
std::shared_ptr<Model::TopupConfigIAPApple> ConfigIAPApple(const Push::PB_Push_TopupConfigIAPApple* iapApple) {
  auto result = std::make_shared<Model::TopupConfigIAPApple>();
  result->items.emplace();
  if (iapApple != nullptr)
    result->items = ListOf<Model::TopupConfigIAPItem>(iapApple->items(), IapItem<Push::PB_Push_TopupConfigIAPAppleItem>);
  return result;
}

std::shared_ptr<Model::TopupConfig> ConvertTopupConfig(const Push::PB_Push_TopupConfig* c) {
  // has must be tested before each has_ call, because c may be null. A part that is absent is
  // passed on as nullptr, not as its default instance, so it takes the null path of its converter.
  // With only the card part set, the other four converters receive nullptr and still return
  // records. For the SMS plus part this matters: null gives an empty short code, while a default
  // instance would give none.
  const bool has = c != nullptr;
  return std::make_shared<Model::TopupConfig>(ConvertConfigSMS(has && c->has_sms() ? &c->sms() : nullptr),
                                              ConvertConfigSMSPlus(has && c->has_smsplus() ? &c->smsplus() : nullptr),
                                              ConvertConfigCard(has && c->has_card() ? &c->card() : nullptr),
                                              ConfigIAPGoogle(has && c->has_iapgoogle() ? &c->iapgoogle() : nullptr),
                                              ConfigIAPApple(has && c->has_iapapple() ? &c->iapapple() : nullptr));
}

// Null gives an empty list and no marquee text. In a message that is present, a title, content or
// url left out by the sender becomes none, but its announcement still takes its place in the list.
std::shared_ptr<Model::DataAnnouncements> ConvertAnnoincement(const Push::PB_Push_Announcements* data) {
  if (data == nullptr)
    return std::make_shared<Model::DataAnnouncements>(std::vector<std::shared_ptr<Model::Announcement>>(), std::nullopt);
  auto list = ListOf<Model::Announcement>(data->announcements(), [](const Push::PB_Announcement& a) {
    return std::make_shared<Model::Announcement>(ORVANE_OPT_TEXT(a, title), ORVANE_OPT_TEXT(a, content),
                                                 ORVANE_OPT_TEXT(a, url));
  });
  return std::make_shared<Model::DataAnnouncements>(std::move(list), ORVANE_OPT_TEXT(*data, marquees));
}

std::shared_ptr<Model::DataChatMessage> ConverChatMessage(const Push::PB_ChatMessages* data) {
  if (data == nullptr)
    return std::make_shared<Model::DataChatMessage>(std::vector<std::shared_ptr<Model::ChatMessage>>());
  // Each entry pairs a game with its own copy of the texts. An entry without texts is kept with an
  // empty list, so the result has as many entries as the message.
  auto list = ListOf<Model::ChatMessage>(data->chatmessages(), [](const Push::PB_ChatMessage& m) {
    return std::make_shared<Model::ChatMessage>(m.game(),
                                                std::vector<std::string>(m.messages().begin(), m.messages().end()));
  });
  return std::make_shared<Model::DataChatMessage>(std::move(list));
}

// Here absence is kept visible: a part the server did not send stays a null pointer inside the
// returned record, so readers must test both parts before use. The has_ tests are what make this
// work, since the accessors alone would return default instances. Null for the whole message gives
// a record with both parts null.
std::shared_ptr<Model::DataFreeCoin> ConvertFreeCoin(const FreeCoin::PB_FreeCoinInfo* info) {
  std::shared_ptr<Model::FreeCoiinConfig> config;
  std::shared_ptr<Model::FreeCoinUserDetails> details;
  if (info != nullptr && info->has_freecoinconfig()) {
    const auto& c = info->freecoinconfig();
    // The arguments are matched by position only. Swapping two of the amounts would still compile
    // and silently mix up coins and gold, so check the constructor's order when adding one.
    config = std::make_shared<Model::FreeCoiinConfig>(
        c.fblikecoinamount(), c.fblikegoldamount(), c.fbsharecoinamount(), c.fbsharegoldamount(),
        ORVANE_OPT_TEXT(c, fbsharecaption), ORVANE_OPT_TEXT(c, fbsharedesciption), ORVANE_OPT_TEXT(c, fbsharelink),
        c.rateappcoinamount(), c.rateappgoldamount(), c.disablegiftcode(), c.disablerateapp(),
        c.rewardvidgoldamount(), c.mingoldshowads(), c.minbetshowads(), c.mindayshowads());
  }
  if (info != nullptr && info->has_freecoinuserdetails()) {
    const auto& d = info->freecoinuserdetails();
    details = std::make_shared<Model::FreeCoinUserDetails>(d.likedfb(), d.sharedfb(), d.ratedapp());
  }
  return std::make_shared<Model::DataFreeCoin>(std::move(config), std::move(details));
}

std::shared_ptr<Model::DataDailyGift> ConvertDailyGift(const Push::PB_DailyGift* gift) {
  // Reading null as the default instance lets one return statement serve both cases: no rewards,
  // the proto defaults for the day number and the show flag, and no message text.
  const Push::PB_DailyGift& g = gift != nullptr ? *gift : Push::PB_DailyGift::default_instance();
  return std::make_shared<Model::DataDailyGift>(std::vector<std::int32_t>(g.rewards().begin(), g.rewards().end()),
                                                g.daynumber(), g.show(), ORVANE_OPT_TEXT(g, message));
}

// The * is applied to a temporary optional, so the vector is moved out and not copied. It needs no
// test because ListOf fills its result in every case; an empty field gives an empty vector.
std::vector<std::shared_ptr<Model::DataAgency>> ConverAgency(const RepeatedOf<Push::PB_Agency>& agencies) {
  return *ListOf<Model::DataAgency>(agencies, [](const Push::PB_Agency& a) {
    return std::make_shared<Model::DataAgency>(ORVANE_OPT_TEXT(a, username), ORVANE_OPT_TEXT(a, fullname),
                                               ORVANE_OPT_TEXT(a, mobile), ORVANE_OPT_TEXT(a, facebook),
                                               ORVANE_OPT_TEXT(a, address));
  });
}

std::vector<std::shared_ptr<Model::DataCardItem>> ConvertCardItem(const RepeatedOf<Lucky::PB_LR_CardItem>& items) {
  return *ListOf<Model::DataCardItem>(items, [](const Lucky::PB_LR_CardItem& i) {
    return std::make_shared<Model::DataCardItem>(i.cardvalue(), i.goldcost());
  });
}

// A named function instead of a lambda, so that it can convert a single entry and also serve as
// the converter for the whole list in ConvertCardItemHistory.
std::shared_ptr<Model::CardHistory> ConvertCardHistory(const Lucky::PB_LR_History& h) {
  return std::make_shared<Model::CardHistory>(ORVANE_OPT_TEXT(h, code), ORVANE_OPT_TEXT(h, name), h.timestamp(),
                                              h.status(), h.cardtype(), ORVANE_OPT_TEXT(h, cardcode),
                                              ORVANE_OPT_TEXT(h, cardserial), h.cardvalue());
}

std::shared_ptr<Model::DataCardHistory> ConvertCardItemHistory(const RepeatedOf<Lucky::PB_LR_History>& histories) {
  return std::make_shared<Model::DataCardHistory>(*ListOf<Model::CardHistory>(histories, ConvertCardHistory));
}

std::shared_ptr<Model::JarHistories> ConvertJarHistories(const Jar::PB_Jar_Histories* jar) {
  // Stays empty when jar is null, so the caller gets a record with no entries instead of a null
  // pointer.
  std::vector<std::shared_ptr<Model::JarHistoriy>> list;
  if (jar != nullptr) {
    list = *ListOf<Model::JarHistoriy>(jar->histories(), [](const Jar::PB_Jar_History& h) {
      return std::make_shared<Model::JarHistoriy>(h.id(), ORVANE_OPT_TEXT(h, name), h.stakes(), h.win(), h.jar(),
                                                  h.game(), h.timestamp());
    });
    // Puts the newest entry first. The sort is stable, so entries with equal timestamps keep their
    // wire order: timestamps 5, 9, 5 become 9, 5, 5 with the two fives in the order they were
    // sent. The comparison must stay a strict >, since >= would break the ordering that the sort
    // requires. Reading through a and b needs no null test, as each entry was just made by
    // make_shared.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->timestamp > b->timestamp; });
  }
  return std::make_shared<Model::JarHistories>(std::move(list));
}

// Texts left out by the sender become none, but id, time, sender id and the two flags are read
// directly, so a missing one cannot be told from one sent with its default value.
std::vector<std::shared_ptr<Model::DataMessage>> ConvertMailboxData(const RepeatedOf<Mail::PB_Message>& messages) {
  return *ListOf<Model::DataMessage>(messages, [](const Mail::PB_Message& m) {
    auto message = std::make_shared<Model::DataMessage>();
    message->id = m.id();
    message->time = m.createdate();
    message->title = ORVANE_OPT_TEXT(m, title);
    message->content = ORVANE_OPT_TEXT(m, content);
    message->senderName = ORVANE_OPT_TEXT(m, sendername);
    message->senferFullName = ORVANE_OPT_TEXT(m, senderfullname);
    message->senderfbId = m.senderfbid();
    message->senderAvatar = ORVANE_OPT_TEXT(m, senderavatar);
    message->seen = m.seen();
    message->system = m.system();
    return message;
  });
}

// The rank is copied as sent and the list is not sorted by it, so the order of the rows is the
// server's. Equal or missing ranks leave that order untouched.
std::vector<std::shared_ptr<Model::DataLeaderBoardItem>> ConvertLeaderBoardItem(
    const RepeatedOf<Board::PB_LeaderBoardGoldCoinItem>& items) {
  return *ListOf<Model::DataLeaderBoardItem>(items, [](const Board::PB_LeaderBoardGoldCoinItem& i) {
    return std::make_shared<Model::DataLeaderBoardItem>(i.rank(), ORVANE_OPT_TEXT(i, username),
                                                        ORVANE_OPT_TEXT(i, fullname), ORVANE_OPT_TEXT(i, avatar),
                                                        i.gold());
  });
}

#undef ORVANE_OPT_TEXT

}  // namespace Orvane::Utils::Utility
