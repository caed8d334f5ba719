// Feeds arbitrary bytes to the strict protocol reader for the largest
// messages the server pushes. The first byte picks the message type.
//
// Besides "no crash, no leak, no undefined behaviour", every input checks:
// - the strict read never accepts what the protobuf parser refuses, and reads
//   the same message when both accept;
// - a refused payload leaves the target message empty;
// - an accepted message written again (by either kind of sender) reads back
//   strictly, and the full writer's bytes read back as the same message.

#include <google/protobuf/util/message_differencer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "game/freecoin.pb.h"
#include "game/ingame/bacay.pb.h"
#include "game/ingame/lieng.pb.h"
#include "game/ingame/maubinh.pb.h"
#include "game/ingame/oe.pb.h"
#include "game/ingame/phom.pb.h"
#include "game/ingame/sam.pb.h"
#include "game/ingame/taixiu.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "game/leaderboard.pb.h"
#include "game/push.pb.h"
#include "game/web.pb.h"
#include "game/zone.pb.h"
#include "network/protocol/ProtoUtility.h"

namespace {

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using Orvane::Utils::ProtoUtility;

const Message* const kTypes[] = {
    &::v2::game::message::protobuf::ingame::tlmn::PB_TLMN_RoomState::default_instance(),
    &::v2::game::message::protobuf::ingame::sam::PB_Sam_RoomState::default_instance(),
    &::v2::game::message::protobuf::ingame::phom::PB_Phom_RoomState::default_instance(),
    &::v2::game::message::protobuf::ingame::maubinh::PB_MauBinh_RoomState::default_instance(),
    &::v2::game::message::protobuf::ingame::lieng::PB_Lieng_RoomState::default_instance(),
    &::v2::game::message::protobuf::ingame::bacay::PB_Bacay_RoomState::default_instance(),
    &::v2::game::message::protobuf::ingame::oe::PB_OE_RoomState::default_instance(),
    &::v2::game::message::protobuf::ingame::taixiu::PB_TX_State::default_instance(),
    &::game::message::protobuf::push::PB_ConfigGame::default_instance(),
    &::game::message::protobuf::push::PB_Push_TopupConfig::default_instance(),
    &::game::message::protobuf::web::PB_ServerMetaData::default_instance(),
    &::game::message::protobuf::freecoin::PB_FreeCoinInfo::default_instance(),
    &::game::message::protobuf::zone::PB_Auth_Response::default_instance(),
    &::game::message::protobuf::zone::PBRoomList::default_instance(),
    &::game::message::protobuf::leaderboard::PB_LeaderBoardGoldCoin::default_instance(),
};

void Require(bool condition) {
  if (!condition) std::abort();
}

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Message& prototype = *kTypes[data[0] % std::size(kTypes)];
  std::span<const std::uint8_t> payload(data + 1, size - 1);

  std::unique_ptr<Message> strict(prototype.New());
  bool accepted = ProtoUtility::TryReadInto(payload, *strict).ok();

  std::unique_ptr<Message> lenient(prototype.New());
  bool parsed = lenient->ParseFromArray(payload.data(), static_cast<int>(payload.size()));

  if (!accepted) {
    Require(strict->ByteSizeLong() == 0);
    return 0;
  }
  Require(parsed);
  Require(MessageDifferencer::Equals(*strict, *lenient));

  std::string full = strict->SerializeAsString();
  std::unique_ptr<Message> again(prototype.New());
  Require(ProtoUtility::TryReadInto(Bytes(full), *again).ok());
  Require(MessageDifferencer::Equals(*strict, *again));

  auto omitted = ProtoUtility::ProtoSerialize(*strict);
  Require(ProtoUtility::TryReadInto(omitted, *again).ok());
  Require(omitted.size() <= full.size());

  (void)ProtoUtility::RedactedText(*strict);
  return 0;
}
