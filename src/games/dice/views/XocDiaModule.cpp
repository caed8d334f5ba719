/*
 * Plugs the game into four registries of factories, three keyed by GameType::OE and the event
 * source by the string "oe". The lambdas run when their registry calls them, so registering builds
 * no game module, hand script or controller. The hand and table factories add their component to
 * the node they are handed.
 */
#include "games/dice/views/XocDiaModule.h"

#include <memory>

#include "core/app/GameModules.h"
#include "domain/gametype/GameType.h"
#include "engine/Node.h"
#include "games/dice/logic/XocDiaGameObserver.h"
#include "games/dice/logic/XocDiaMain.h"
#include "games/dice/views/OECardOnHand.h"
#include "games/dice/views/XocDiaGameplayPlaymate.h"
#include "table/hand/CardOnHands.h"
#include "table/view/GameplayView.h"

namespace Orvane::Xocdia {

void RegisterXocDia() {
  Core::GameModules::Register(GameType::OE, [] { return std::make_shared<XocDiaMain>(); });
  Table::HandScripts::Register(GameType::OE, [](Engine::Node& holder, Table::CardOnHands& hand) -> Engine::Component* {
    auto* script = holder.AddComponent<OECardOnHand>();
    // The script is given its hand here, before the caller receives it.
    script->SetCardOnHands(&hand);
    return script;
  });
  Table::TableControllers::Register(GameType::OE, [](Engine::Node& handler, Table::GameplayView&) -> Engine::Component* {
    return handler.AddComponent<XocDiaGameplayPlaymate>();
  });
  // The table's gold receipts, start countdown and chat are the shared
  // table's; the rest of the hub is the controller's.
  Table::TableObservers::Register("oe", [] {
    auto& o = XocDiaGameObserver::Instance();
    return Table::TableEventSource{&o.onChatMessage, &o.onMGame, &o.onStartGame, nullptr, nullptr};
  });
}

}  // namespace Orvane::Xocdia
