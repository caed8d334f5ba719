#pragma once

#include <memory>
#include <vector>

#include "game/freecoin.pb.h"
#include "game/jar.pb.h"
#include "game/leaderboard.pb.h"
#include "game/lucky.pb.h"
#include "game/message.pb.h"
#include "game/push.pb.h"
#include "network/model/ContentRecords.h"
#include "network/model/DataGameConfig.h"
#include "network/model/EconomyRecords.h"

// The pushed protobuf messages as the records kept in the global state. Each
// converter makes fresh records; lists keep the message's order unless said
// otherwise. A text the message leaves out reads as none; a missing message
// (null) gives the empty result.
namespace Orvane::Utils::Utility {

namespace Push = ::game::message::protobuf::push;
namespace FreeCoin = ::game::message::protobuf::freecoin;
namespace Lucky = ::game::message::protobuf::lucky;
namespace Mail = ::game::message::protobuf::message;
namespace Jar = ::game::message::protobuf::jar;
namespace Board = ::game::message::protobuf::leaderboard;
namespace Model = Core::Model;

template <class T>
using RepeatedOf = google::protobuf::RepeatedPtrField<T>;

// "cfg": every per-game part, an absent one read with its declared defaults.
std::shared_ptr<Model::DataGameConfig> ConvertGameConfigObject(const Push::PB_ConfigGame* cfgs);

// "p3" parts.
std::shared_ptr<Model::TopupConfigSMS> ConvertConfigSMS(const Push::PB_Push_TopupConfigSMS* sms);
std::shared_ptr<Model::TopupConfigSMSPlus> ConvertConfigSMSPlus(const Push::PB_SMSPlus* smsPlus);
std::shared_ptr<Model::TopupConfigCard> ConvertConfigCard(const Push::PB_Push_TopupConfigCard* card);
std::shared_ptr<Model::TopupConfigIAPGoogle> ConfigIAPGoogle(const Push::PB_Push_TopupConfigIAPGoogle* iapGoogle);
std::shared_ptr<Model::TopupConfigIAPApple> ConfigIAPApple(const Push::PB_Push_TopupConfigIAPApple* iapApple);
// The whole "p3" push.
std::shared_ptr<Model::TopupConfig> ConvertTopupConfig(const Push::PB_Push_TopupConfig* config);

// "p4", "p6", "p5".
std::shared_ptr<Model::DataAnnouncements> ConvertAnnoincement(const Push::PB_Push_Announcements* data);
std::shared_ptr<Model::DataChatMessage> ConverChatMessage(const Push::PB_ChatMessages* data);
std::shared_ptr<Model::DataFreeCoin> ConvertFreeCoin(const FreeCoin::PB_FreeCoinInfo* freecoinInfo);
// "p7".
std::shared_ptr<Model::DataDailyGift> ConvertDailyGift(const Push::PB_DailyGift* gift);

// "ag", "lr1", "lrh", "co"/"lrc", "jh", "mm"/"mw", "-1".
std::vector<std::shared_ptr<Model::DataAgency>> ConverAgency(const RepeatedOf<Push::PB_Agency>& agencies);
std::vector<std::shared_ptr<Model::DataCardItem>> ConvertCardItem(const RepeatedOf<Lucky::PB_LR_CardItem>& items);
std::shared_ptr<Model::DataCardHistory> ConvertCardItemHistory(const RepeatedOf<Lucky::PB_LR_History>& histories);
std::shared_ptr<Model::CardHistory> ConvertCardHistory(const Lucky::PB_LR_History& history);
// Newest first; equal times keep the message's order.
std::shared_ptr<Model::JarHistories> ConvertJarHistories(const Jar::PB_Jar_Histories* jar);
std::vector<std::shared_ptr<Model::DataMessage>> ConvertMailboxData(const RepeatedOf<Mail::PB_Message>& messages);
std::vector<std::shared_ptr<Model::DataLeaderBoardItem>> ConvertLeaderBoardItem(
    const RepeatedOf<Board::PB_LeaderBoardGoldCoinItem>& items);

}  // namespace Orvane::Utils::Utility
