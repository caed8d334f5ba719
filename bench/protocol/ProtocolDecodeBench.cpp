// Decoding throughput of the largest messages the server pushes: the strict
// read (wire check, then protobuf's parser) against protobuf's parser alone,
// and the wire check by itself. Items are messages; bytes are payload bytes.

#include <benchmark/benchmark.h>
#include <google/protobuf/text_format.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/ingame/bacay.pb.h"
#include "game/ingame/maubinh.pb.h"
#include "game/ingame/phom.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "game/leaderboard.pb.h"
#include "game/message.pb.h"
#include "game/push.pb.h"
#include "game/web.pb.h"
#include "network/protocol/ProtoUtility.h"
#include "network/protocol/WireTypeCheck.h"

namespace {

using google::protobuf::Message;
using Orvane::Utils::ByteArray;
using Orvane::Utils::ProtoUtility;

namespace push = ::game::message::protobuf::push;
namespace ingame = ::v2::game::message::protobuf::ingame;

// Builds protobuf messages from text-format fixtures, serialises them and times three ways of
// handling the same bytes. Repeat and Player assemble the text, Payload turns it into wire bytes,
// and one function per message keeps those bytes in a static local. Register ties a message type
// to its payload function under three benchmark names, and the initialiser at the end does this
// before main. A benchmark fetches its bytes ahead of its timed loop, so fixture work is not
// measured. Numbering starts at 1: Repeat(2, "a: #") gives "a: 1 a: 2 ".
std::string Repeat(int count, const std::string& pattern) {
  // Each "#" in `pattern` becomes the element's number, from 1.
  std::string out;
  for (int i = 0; i < count; ++i) {
    for (char c : pattern) {
      // Calls can be nested because the inner Repeat is evaluated first: its marks are already
      // digits when the outer call scans the text, so only marks still left take the outer number.
      // There is no escape, so a pattern cannot produce a literal #.
      if (c == '#') {
        out += std::to_string(i + 1);
      } else {
        out += c;
      }
    }
    // The trailing space separates the last token of one element from the first of the next, and
    // from whatever text the caller appends.
    out += ' ';
  }
  return out;
}

// T must be the message type that the text describes, since field names are looked up in its
// descriptor. The result holds plain message bytes with no length or type in front.
template <class T>
ByteArray Payload(const std::string& text) {
  T message;
  // An unknown field or a syntax error stops the program here; carrying on would time a partly
  // filled message and report a misleading figure.
  if (!google::protobuf::TextFormat::ParseFromString(text, &message)) {
    std::fprintf(stderr, "benchmark fixture does not parse as %s\n", T::descriptor()->full_name().c_str());
    std::abort();
  }
  std::string bytes = message.SerializeAsString();
  return ByteArray(bytes.begin(), bytes.end());
}

// The result still holds # marks and must pass through Repeat. Outside quotes, text format treats
// # as the start of a comment, so an unexpanded userId would swallow the rest of its line. For
// element 4, userId becomes 10400 and username "player_4". The caller picks the field name because
// room messages hold players under different ones.
std::string Player(const char* field) {
  return std::string(field) +
         R"( { position: # userId: 10#00 username: "player_#" gold: 123456789# avatar: "avatar_#" )"
         R"(fbId: 10000000000# fullname: "Nguyễn Văn #" winCount: 1# loseCount: 2# })";
}

const ByteArray& ConfigGame() {
  static const ByteArray bytes = Payload<push::PB_ConfigGame>(R"(
    commonConfig { startGameCountdownSeconds: 5 transferFeePercent: 3 agencyTransferFeePercent: 1 }
    phomConfig { pickOrTakeTurnSeconds: 15 throwTurnSeconds: 15 revealPhomTurnSeconds: 10 sendCardSeconds: 10
                 restartSeconds: 5 enableContinue: true enableReady: true }
    tlConfig { turnSeconds: 20 finishToRestartSeconds: 5 enableContinue: true enableReady: true }
    liengConfig { turnSeconds: 15 finishToRestartSeconds: 5 enableContinue: true }
    samConfig { announceSamSeconds: 10 turnSeconds: 20 restartSeconds: 5 enableContinue: true enableReady: true }
    bacayConfig { dealToFinishSeconds: 10 betToDealSeconds: 10 finishToRestartSeconds: 5 selectChuongSeconds: 5
                  enableContinue: true }
    txConfig { startToFinishSeconds: 60 finishToRestartSeconds: 15 }
    xdConfig { startToBetSeconds: 3 betSeconds: 20 masterTimeSeconds: 5 finishToRestartSeconds: 5
               enableContinue: true }
    mbConfig { playSeconds: 60 finishToRestartSeconds: 10 enableReady: true })");
  return bytes;
}

// Inner lists are numbered before outer ones: each of the three telcos groups holds values 1 to 5,
// while its own two telcos numbers follow the group, so group 2 gets 2 and 12. That makes 15
// smsPlus values in all.
const ByteArray& TopupConfig() {
  static const ByteArray bytes = Payload<push::PB_Push_TopupConfig>(
      "sms { command: \"NAP G\" " + Repeat(6, R"(values { shortCode: "87#7" gold: #0000 })") + "} " +
      "card { " + Repeat(8, "values { cardAmount: #0000 goldAmount: #00000 }") + "} " + "iapGoogle { " +
      Repeat(6, R"(items { item: "com.example.gold.#" itemCost: #9000 goldAmount: #90000 })") + "} " +
      "iapApple { " +
      Repeat(6, R"(items { item: "com.example.ios.gold.#" itemCost: #9000 goldAmount: #90000 })") + "} " +
      "smsPlus { shortcode: \"8777\" " +
      Repeat(3, "telcos { telcos: # telcos: 1# " +
                    Repeat(5, R"(values { command: "NAP #" smsValue: #000 gameValue: #0000 })") + "}") +
      "}");
  return bytes;
}

const ByteArray& MetaData() {
  static const ByteArray bytes = Payload<::game::message::protobuf::web::PB_ServerMetaData>(R"(
    server { id: 1 name: "Máy chủ 1" ip: -1062731510 assetsIp: 167772161 port: 9933 }
    promotion { webUrl: "https://example.com/promo" iconUrl: "https://example.com/promo.png" eventName: "Tết" }
    versionUpdate { versionString: "10702" versionUpdateMessage: "Đã có phiên bản mới, vui lòng cập nhật."
                    updateUrl: "com.example.app" forceUpdate: false }
    supportInfo { phone: "19001234" fbSupport: "https://example.com/support" }
    forgetPasswordSMS { shorcode: "8077" command: "MK" })");
  return bytes;
}

// Player entries occur at three levels of use: four under positions, one nested in each of the
// four players, and two under pendingPositions. Numbering restarts with each Repeat, so the same
// player numbers recur across the lists.
const ByteArray& TienLenRoom() {
  static const ByteArray bytes = Payload<ingame::tlmn::PB_TLMN_RoomState>(
      "roomData { ownerPosition: 0 roomStakes: 1000 gameRule: 1 } state: 3 " +
      Repeat(4, Player("positions")) +
      "readyPlayers: 0 readyPlayers: 1 onHandCards: \"abcdefghijklm\" lastThrownCards: \"xyz\" "
      "countdown { position: 2 seconds: 14 } " +
      Repeat(4, "players { " + Player("position") + " cardNum: 1# giveUp: false rank: 0 }") +
      Repeat(2, Player("pendingPositions")));
  return bytes;
}

// The inner Repeat gives every player revealedPhoms 1 and 2, whatever the player's own number. The
// nine letters in onHandCards agree with numOfCards, so change both together.
const ByteArray& PhomRoom() {
  static const ByteArray bytes = Payload<ingame::phom::PB_Phom_RoomState>(
      "roomData { ownerPosition: 0 roomStakes: 1000 gameRule: 1 } state: 3 " +
      Repeat(4, Player("positions")) +
      Repeat(4, "players { " + Player("position") + R"( thrownCards: "abc" takenCards: "d" rank: 0 )" +
                    Repeat(2, R"(revealedPhoms { phomId: # cards: "efg" })") +
                    R"( numOfCards: 9 onHandCards: "hijklmnop" })") +
      R"(countDown { position: 1 seconds: 12 } turnType: 2 canSendCards: "qr" chicken: 5000 nocSize: 12)");
  return bytes;
}

// Six entries for each chi equal the number of pairs among four players, 4 * 3 / 2. The shared
// line has no # mark, so those entries are identical; the chiAt entries do vary, from -10 to -40.
const ByteArray& MauBinhRoom() {
  std::string lines2 = "{ winnerPosition: 1 loserPosition: 2 chiCount: 3 }";
  static const ByteArray bytes = Payload<ingame::maubinh::PB_MauBinh_RoomState>(
      "roomData { ownerPosition: 0 roomStakes: 1000 gameRule: 1 } state: 4 " +
      Repeat(4, Player("positions")) + "onHandCards: \"abcdefghijklm\" countdown: 30 result { " +
      Repeat(4, R"(players { position: # onHandCards: "abcdefghijklm" })") +
      "maubinh { position: 1 chiCount: 6 } binhlung { position: 3 chiCount: -6 } " +
      Repeat(6, "chi1 " + lines2) + Repeat(6, "chi2 " + lines2) + Repeat(6, "chi3 " + lines2) +
      Repeat(2, "sapHo " + lines2) + "sapLang { position: 2 chiCount: 12 } " +
      Repeat(4, "chiAt { position: # chiCount: -#0 }") + "}");
  return bytes;
}

// With eight players and two bienGiois each, the message carries 16 of those nested entries. Their
// inviter is 1 or 2 from the inner Repeat and does not follow the player's number.
const ByteArray& BaCayRoom() {
  static const ByteArray bytes = Payload<ingame::bacay::PB_Bacay_RoomState>(
      "roomData { ownerPosition: 0 roomStakes: 1000 gameRule: 1 } state: 3 " +
      Repeat(8, Player("positions")) +
      Repeat(8, "players { " + Player("position") +
                    R"( betAmount: 5000 onHandCards: "abc" selectChuongCards: "d" revealedCards: "ab" )" +
                    Repeat(2, "bienGiois { inviter: # invitee: 3 amount: 2000 accepted: true }") + " }") +
      "chuongPosition: 2 betCountdown: 8 dealCardToFinishCountdown: 10 selectChuongCountdown: 0 "
      "finishedToRestartCountDown: 0 chickens: 12000");
  return bytes;
}

// The mark is appended as digits, not added, so values jump in size with the element's number:
// gold is 5000000009 for entry 9 and 50000000010 for entry 10. The count of 100 also appears in
// the registered benchmark name.
const ByteArray& Leaderboard() {
  static const ByteArray bytes = Payload<::game::message::protobuf::leaderboard::PB_LeaderBoardGoldCoin>(
      Repeat(100, R"(golds { rank: # username: "user_#" fullname: "Người chơi #" gold: 500000000# coin: 0 )"
                  R"(avatar: "https://example.com/avatar/#.png" fbId: 10000000000# })"));
  return bytes;
}

// The content value spans two raw string literals that the language joins into one quoted string,
// so the space ending the first literal is what separates the words. The count of 50 also appears
// in the registered name.
const ByteArray& Inbox() {
  static const ByteArray bytes = Payload<::game::message::protobuf::message::PB_Messages>(
      Repeat(50, R"(messages { id: # title: "Thông báo #" content: "Chúc mừng bạn đã nhận được phần thưởng )"
                 R"(đăng nhập hằng ngày. Hãy quay lại vào ngày mai để nhận thêm nhiều quà hơn nữa." )"
                 R"(createDate: 170000000000# seen: false system: true senderName: "admin" )"
                 R"(senderFullname: "Quản trị viên" senderAvatar: "admin" senderFbId: 0 })"));
  return bytes;
}

// The payload arrives as a function, not as bytes, so that it is built only when the benchmark
// runs.
template <class T>
void StrictDecode(benchmark::State& state, const ByteArray& (*payload)()) {
  const ByteArray& bytes = payload();
  for (auto _ : state) {
    // The result is created and destroyed within the iteration, so its allocation and release
    // count towards the time.
    auto message = ProtoUtility::ProtobufBinaryToObject<T>(bytes);
    benchmark::DoNotOptimize(message);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  // A plain counter is reported as it stands, not divided by time, which lets throughput be read
  // against message size.
  state.counters["payload_bytes"] = static_cast<double>(bytes.size());
}

template <class T>
void ProtobufParseOnly(benchmark::State& state, const ByteArray& (*payload)()) {
  const ByteArray& bytes = payload();
  for (auto _ : state) {
    // A fresh message for each pass keeps allocation in the measurement; one declared outside the
    // loop could reuse memory from the previous parse.
    T message;
    bool ok = message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(message);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

template <class T>
void WireCheckOnly(benchmark::State& state, const ByteArray& (*payload)()) {
  const ByteArray& bytes = payload();
  // The descriptor is fetched once outside the loop, and no message object is built, so the loop
  // holds the check alone.
  const auto& type = *T::descriptor();
  for (auto _ : state) {
    auto status = Orvane::Utils::WireTypeCheck::Check(type, bytes);
    benchmark::DoNotOptimize(status);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// T and payload must belong together. Every payload function has the same signature, so a
// mismatched pair still compiles and would measure the wrong type against the bytes.
template <class T>
void Register(const std::string& name, const ByteArray& (*payload)()) {
  benchmark::RegisterBenchmark(("StrictDecode/" + name).c_str(), StrictDecode<T>, payload);
  benchmark::RegisterBenchmark(("ProtobufParseOnly/" + name).c_str(), ProtobufParseOnly<T>, payload);
  benchmark::RegisterBenchmark(("WireCheckOnly/" + name).c_str(), WireCheckOnly<T>, payload);
}

// The flag exists for its initialiser's side effect: registration has to happen before the
// benchmark runner starts. Payload functions are passed here without being called, so no fixture
// is parsed during static initialisation.
const bool kRegistered = [] {
  Register<push::PB_ConfigGame>("ConfigGame", ConfigGame);
  Register<push::PB_Push_TopupConfig>("TopupConfig", TopupConfig);
  Register<::game::message::protobuf::web::PB_ServerMetaData>("MetaData", MetaData);
  Register<ingame::tlmn::PB_TLMN_RoomState>("TienLenRoom", TienLenRoom);
  Register<ingame::phom::PB_Phom_RoomState>("PhomRoom", PhomRoom);
  Register<ingame::maubinh::PB_MauBinh_RoomState>("MauBinhRoom", MauBinhRoom);
  Register<ingame::bacay::PB_Bacay_RoomState>("BaCayRoom", BaCayRoom);
  Register<::game::message::protobuf::leaderboard::PB_LeaderBoardGoldCoin>("Leaderboard100", Leaderboard);
  Register<::game::message::protobuf::message::PB_Messages>("Inbox50", Inbox);
  return true;
}();

}  // namespace
