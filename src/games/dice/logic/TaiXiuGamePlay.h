#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "games/dice/logic/TaiXiuDatagram.h"
#include "network/model/UserInfo.h"
#include "platform/realtime/KvObject.h"
#include "table/logic/AbstractGameplay.h"

namespace Orvane::TaiXiu {

// The mini-game logic: installed once as the application's mini-game logic,
// it hears every extension response in every scene, beside the table's own
// logic, and turns the seven Tai Xiu events into datagrams for the window
// and the icon. It keeps no round state: the server drives every step.
class TaiXiuGamePlay final : public Core::Model::AbstractGameplay<Models::TaiXiuPlayerController> {
 public:
  using CardList = Core::Model::CardList;

  void EnterGameplay() override { ResetEventQueue(); }
  void ExitGameplay() override {}
  void ProcessEvents(const std::string& eventType, const Core::Model::ISocketResponse& response) override;

  // Card members of the table interface; Tai Xiu has no cards.
  bool IsUncategoryCards(const CardList& cards) override;
  CardList GetSuggestCard(const CardList& cards, const CardList& challenge, const CardList& picks) override;

  std::int32_t betAmount() const override { return betAmount_; }
  void SetBetAmount(std::int32_t amount) override { betAmount_ = amount; }
  bool IsMainTurn() const override { return isMainTurn_; }
  void SetIsMainTurn(bool value) override { isMainTurn_ = value; }
  bool IsMainPlayerInGame() const override { return false; }
  void SetIsMainPlayerInGame(bool) override {}

  std::shared_ptr<Core::Model::UserInfo> userInfo;

 private:
  using Payload = const Realtime::KvObject*;
  void OnJoin(const std::string& cmd, Payload payload);
  void OnUpdate(const std::string& cmd, Payload payload);
  void OnNewGame(const std::string& cmd, Payload payload);
  void OnFinish(const std::string& cmd, Payload payload);
  void OnBet(const std::string& cmd, Payload payload);
  void OnLogs(const std::string& cmd, Payload payload);
  void OnSoiCau(const std::string& cmd, Payload payload);

  std::int32_t betAmount_ = 0;
  bool isMainTurn_ = false;
};

}  // namespace Orvane::TaiXiu
