#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/common.pb.h"
#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"

// The view events that every game table shares, and the channel through
// which game logics hand their events to the table's observers.
namespace Orvane::Core::Model {

// One gold change of one player.
class DataReceipt : public DataModel {
 public:
  std::int32_t userId = 0;
  std::int64_t gold = 0;        // the new balance
  std::int64_t goldAmount = 0;  // the signed change

  ORVANE_MEMBERS(DataReceipt, DataModel,
                 ORVANE_PROPERTY(userId),
                 ORVANE_PROPERTY(gold),
                 ORVANE_PROPERTY(goldAmount))

  DataReceipt() = default;
  DataReceipt(std::int32_t userId, std::int64_t gold, std::int64_t goldAmount);
};

// Gold receipts ("$").
class ResponseMCommand : public DataModel {
 public:
  std::optional<std::vector<std::shared_ptr<DataReceipt>>> myReceipts;

  ORVANE_MEMBERS(ResponseMCommand, DataModel,
                 ORVANE_LIST_PROPERTY(myReceipts))

  using WireReceipts = google::protobuf::RepeatedPtrField<::game::message::protobuf::common::PBReceipt>;

  ResponseMCommand() = default;
  // The receipts of the wire list, in their order.
  explicit ResponseMCommand(const WireReceipts& receipts);
};

// A public chat message ("pm").
class ResponseChat : public DataModel {
 public:
  std::int32_t position = 0;
  std::optional<std::string> content;

  ORVANE_MEMBERS(ResponseChat, DataModel,
                 ORVANE_PROPERTY(position),
                 ORVANE_PROPERTY(content))

  ResponseChat() = default;
  ResponseChat(std::int32_t position, std::optional<std::string> content);
};

// The start countdown began ("3n").
class ResponseStartGame : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseStartGame, DataModel)

  ResponseStartGame() = default;
};

// The start was cancelled ("3m").
class ResponseCancelGame : public DataModel {
 public:
  ORVANE_MEMBERS(ResponseCancelGame, DataModel)

  ResponseCancelGame() = default;
};

// Ready ("ry", isReady true) or unready ("uy", false).
class ResponseUserReady : public DataModel {
 public:
  bool isReady = false;
  std::int32_t position = 0;
  std::optional<std::vector<std::int32_t>> positions;

  ORVANE_MEMBERS(ResponseUserReady, DataModel,
                 ORVANE_PROPERTY(isReady),
                 ORVANE_PROPERTY(position),
                 ORVANE_LIST_FIELD(positions))

  ResponseUserReady() = default;
  ResponseUserReady(std::int32_t position, std::optional<std::vector<std::int32_t>> positions, bool isReady);
};

// A jackpot burst ("je").
class ResponseJarBurn : public DataModel {
 public:
  std::optional<std::string> name;
  std::int32_t gold = 0;

  ORVANE_MEMBERS(ResponseJarBurn, DataModel,
                 ORVANE_FIELD(name),
                 ORVANE_FIELD(gold))

  ResponseJarBurn() = default;
  ResponseJarBurn(std::optional<std::string> name, std::int32_t gold);
};

// The turn clock of one seat, carried by several games' room states.
struct CountDownInfo {
  std::int32_t position = 0;
  std::int32_t remainSeconds = 0;

  CountDownInfo() = default;
  CountDownInfo(std::int32_t position, std::int32_t remainSeconds) : position(position), remainSeconds(remainSeconds) {}
};

// The static channel from the game logics to the table observers. Main
// thread only.
class ServerEventDispatcher {
 public:
  using GameEvent = Engine::Event<const std::string&, const std::shared_ptr<DataModel>&>;

  // Observers add themselves when their table starts and remove themselves
  // when it ends.
  inline static GameEvent onGameEvent;

  // Calls every listener with (command, data), in the order they were added.
  static void SetGameEvent(const std::string& command, const std::shared_ptr<DataModel>& data) {
    onGameEvent.Invoke(command, data);
  }

  ServerEventDispatcher() = delete;
};

}  // namespace Orvane::Core::Model
