/*
 * Hooks Lieng into the application and the shared table through factories that each build or fetch
 * their object only when called. Three are keyed by the game type; the event source is keyed by
 * the text "lieng" instead. The two component factories attach their script to the node they are
 * handed and return it.
 */
#include "games/lieng_bacay/views/LiengModule.h"

#include <memory>

#include "core/app/GameModules.h"
#include "domain/gametype/GameType.h"
#include "engine/Node.h"
#include "games/lieng_bacay/logic/LiengGameObserver.h"
#include "games/lieng_bacay/logic/LiengGameplay.h"
#include "games/lieng_bacay/views/LiengCardOnHand.h"
#include "games/lieng_bacay/views/LiengGameplayPlaymate.h"
#include "table/hand/CardOnHands.h"
#include "table/view/GameplayView.h"

namespace Orvane::Lieng {

void RegisterLieng() {
  Core::GameModules::Register(GameType::LIENG, [] { return std::make_shared<LiengMain>(); });
  Table::HandScripts::Register(GameType::LIENG, [](Engine::Node& holder, Table::CardOnHands& hand) -> Engine::Component* {
    auto* script = holder.AddComponent<LiengCardOnHand>();
    script->SetCardOnHands(&hand);
    return script;
  });
  Table::TableControllers::Register(GameType::LIENG, [](Engine::Node& handler, Table::GameplayView&) -> Engine::Component* {
    return handler.AddComponent<LiengGameplayPlaymate>();
  });
  // The table view takes the start, cancel and receipt events; chat and
  // jackpots go to the Lieng table controller.
  Table::TableObservers::Register("lieng", [] {
    auto& o = LiengGameObserver::Instance();
    // The source holds only addresses of the hub's events, so the hub must outlive it; the slots
    // are positional.
    return Table::TableEventSource{nullptr, &o.onMCommand, &o.onStartGame, &o.onCancelGame, nullptr};
  });
}

}  // namespace Orvane::Lieng
