/*
 * Registers Sam with the app under its game type: the game logic, the script for the own hand, the
 * table controller and the event source. Each entry is a factory, so a table can be built without
 * naming Sam's classes. It must run before a Sam table is opened.
 */
#include "games/tienlen_sam/views/SamModule.h"

#include <memory>

#include "core/app/GameModules.h"
#include "domain/gametype/GameType.h"
#include "engine/Node.h"
#include "games/tienlen_sam/logic/SamGameObserver.h"
#include "games/tienlen_sam/logic/SamMain.h"
#include "games/tienlen_sam/views/SamCardOnHand.h"
#include "games/tienlen_sam/views/SamGameplayPlaymate.h"
#include "table/hand/CardOnHands.h"
#include "table/view/GameplayView.h"

namespace Orvane::Sam {

void RegisterSam() {
  Core::GameModules::Register(GameType::SAM, [] { return std::make_shared<SamMain>(); });
  Table::HandScripts::Register(GameType::SAM, [](Engine::Node& holder, Table::CardOnHands& hand) -> Engine::Component* {
    auto* script = holder.AddComponent<SamCardOnHand>();
    // The script is given its hand before it is returned, so callers receive it already connected.
    script->SetCardOnHands(&hand);
    return script;
  });
  Table::TableControllers::Register(GameType::SAM, [](Engine::Node& handler, Table::GameplayView&) -> Engine::Component* {
    return handler.AddComponent<SamGameplayPlaymate>();
  });
  Table::TableObservers::Register("sam", [] {
    // Bound by reference on purpose: the addresses returned below must point into the shared
    // observer, not into a local copy.
    auto& o = SamGameObserver::Instance();
    // The Sam table shows jackpot bursts itself: another player's waits for the result.
    return Table::TableEventSource{&o.onChatMessage, &o.onMCommand, &o.onStartGame, &o.onCancelGame, nullptr};
  });
}

}  // namespace Orvane::Sam
