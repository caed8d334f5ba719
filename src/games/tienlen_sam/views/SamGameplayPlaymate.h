#pragma once

#include <optional>

#include "games/tienlen_sam/logic/SamDatagram.h"
#include "games/tienlen_sam/views/TLDLGameplayPlaymate.h"
#include "network/model/TableEvents.h"

namespace Orvane::Sam {

class SamCardOnHand;

// The result pictures of Sam.
class SamRank {
 public:
  // 1 "hoa", 10 and 11 "thang_sam", 12 "thang", 20 "thua", 21 and 22
  // "thua_sam"; "" (no picture) for any other rank.
  static const char* ConvertNameSprite(int rank);
  static const Engine::Sprite* GetSpriteRankGameSam(int rank);
};

// The table controller of Sam: the Tien Len table (seats, turn clock, plays,
// passes, round ends, the result with the losers' cards) for the events of
// the Sam hub, plus the announcement phase after each deal (the ring, the
// "Báo sâm" and "Hủy" buttons, the badges), the one-card warning and the Sam
// result pictures, and a jackpot burst of another player held back until the
// result shows the hand that won it.
class SamGameplayPlaymate final : public TLDL::TLDLGameplayPlaymate {
 public:
  static constexpr const char* kOneCardText = "Còn một quân bài";
  static constexpr const char* kAnnounceBadge = "bao_sam";
  static constexpr const char* kCancelBadge = "huy_sam";

  explicit SamGameplayPlaymate(Engine::Node* node) : TLDLGameplayPlaymate(node) {}

  // A jackpot burst for another seat, held back until the result shows a
  // won Sam (rank 10); an announcement, the end of the announcement phase or
  // that seat's cancellation drops it. No seat: the name matched nobody.
  std::optional<Table::GroupUser> userJar;
  std::optional<Core::Model::ResponseJarBurn> dataJar;

  SamCardOnHand* SamHand() const;

  void Instance_onRoomStateGame(const Datagram::ResponseRoomStateGameSam& data);
  void Instance_onRestartGame(const Datagram::ResponseRestartGameSam& data);
  void Instance_onDealCard(const Datagram::ResponseDealCardGameSam& data);
  void Instance_onAnnoumceSam(const Datagram::ResponseSamAnnounceGame& data);
  void Instance_onCancelAnnoumceSam(const Datagram::ResponseSamCancelAnnounceGame& data);
  void Instance_onNextAnnoumceSam(const Datagram::ResponseSamNextAnnoumce& data);
  void Instance_CountDown(const Datagram::ResponseCountDownGameSam& data);
  void Instance_onThrowCard(const Datagram::ResponseThrowCardGameSam& data);
  void Instance_onGaveupGame(const Datagram::ResponseGaveupGameSam& data);
  void Instance_FinishedGameSam(const Datagram::ResponseFinishGameSam& data);
  void Instance_onJarBurn(const Core::Model::ResponseJarBurn& data);
  void Instance_onThrowRefused(const Datagram::ResponseThrowRefusedSam& data);

 protected:
  Shedding::SheddingSeats* Seats() const override;
  void SubscribeHub() override;
  void StartHub() override;
  void EndHub() override;
  const Engine::Sprite* RankSprite(int rank) const override { return SamRank::GetSpriteRankGameSam(rank); }
  bool ChopsByFourPairs() const override { return false; }
  void OnFinalHand(const Core::Model::DataPlayerController& hand, Table::GroupUser& group,
                   Table::PlayerView& seat) override;

 private:
  // The own hand leaves the announcement phase and shows its three buttons.
  void EndOwnAnnouncement(int leadSeat);
  void OpenAnnounceDialog(float remainingSeconds);
  void RebuildSeats();
  void DropHeldJar();
};

}  // namespace Orvane::Sam
