/*
 * Connects the shared hand view to Sam: its rule questions (does a play win, can the hand only
 * pass, what to propose) and its requests all go through APISamGame. During the announcement phase
 * the give-up and unselect buttons are relabelled and given their own actions, which come back
 * through OnAction.
 */
#include "games/tienlen_sam/views/SamCardOnHand.h"

#include "engine/Node.h"
#include "games/tienlen_sam/logic/APISamGame.h"

namespace Orvane::Sam {

using API::APISamGame;

void SamCardOnHand::ActiveButtonAnnoumceSam() {
  SetShown(btnGaveup.Get(), true);
  SetButton(btnGaveup.Get(), true, Action::Announce, kAnnounceText);
  SetShown(btnUnselect.Get(), true);
  SetButton(btnUnselect.Get(), true, Action::CancelAnnounce, kCancelText);
}

void SamCardOnHand::DeacttiveButtonAnnoumceSam() {
  SetShown(btnGaveup.Get(), false);
  SetShown(btnUnselect.Get(), false);
}

void SamCardOnHand::SamAnounce() { APISamGame::SamAnounce(); }
void SamCardOnHand::SamCancelAnounce() { APISamGame::SamCancelAnounce(); }

// Only the two announcement actions are handled; any other one falls through without effect.
void SamCardOnHand::OnAction(Action action) {
  if (action == Action::Announce) return SamAnounce();
  if (action == Action::CancelAnnounce) return SamCancelAnounce();
}

bool SamCardOnHand::Beats(const CardList& picks, const CardList& table) const {
  return APISamGame::CardsOutComparator(picks, table);
}
bool SamCardOnHand::CannotBeat(const CardList& hand, const CardList& table) const {
  return APISamGame::IsFold(hand, table);
}
SamCardOnHand::CardList SamCardOnHand::Suggest(const CardList& hand, const CardList& table, const CardList& picks) const {
  return APISamGame::SamSuggestionBest(hand, table, picks);
}
void SamCardOnHand::SendThrow(const CardList& picks) { APISamGame::SamThrowCard(picks); }
void SamCardOnHand::SendGiveUp() { APISamGame::SamGiveUp(); }

const SamCardOnHand::CardList& SamCardOnHand::TableChallenge() const {
  // Static because the method returns a reference: a local empty list would be gone by the time
  // the caller reads it.
  static const CardList kNone;
  SamGameplay* game = APISamGame::GetSamGameplay();
  return game != nullptr ? game->Challenge() : kNone;
}

}  // namespace Orvane::Sam
