#pragma once

#include "games/tienlen_sam/views/TLCardOnHand.h"

namespace Orvane::Sam {

// The own hand of Sam: the Tien Len hand with Sam's rules and requests, no
// chop by four consecutive pairs (the table never records an own pass for
// it), and the two buttons of the announcement phase after each deal:
// "Báo sâm" on the give-up button and "Hủy" on the unselect button.
class SamCardOnHand final : public TLDL::TLCardOnHand {
 public:
  static constexpr const char* kAnnounceText = "Báo sâm";
  static constexpr const char* kCancelText = "Hủy";

  explicit SamCardOnHand(Engine::Node* node) : TLCardOnHand(node) {}

  // After the own deal animation: the give-up button reads "Báo sâm" and
  // sends "2c", the unselect button "Hủy" and sends "2d"; the throw button
  // is not touched.
  void ActiveButtonAnnoumceSam();
  // Hides both; their actions stay attached.
  void DeacttiveButtonAnnoumceSam();
  void SamAnounce();
  void SamCancelAnounce();

 protected:
  bool Beats(const CardList& picks, const CardList& table) const override;
  bool CannotBeat(const CardList& hand, const CardList& table) const override;
  CardList Suggest(const CardList& hand, const CardList& table, const CardList& picks) const override;
  void SendThrow(const CardList& picks) override;
  void SendGiveUp() override;
  const CardList& TableChallenge() const override;
  void OnAction(Action action) override;
};

}  // namespace Orvane::Sam
