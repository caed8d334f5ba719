/*
 * Fills four registries that tie Mau Binh to the application, each with a factory lambda: the game
 * module, the hand script, the table controller and the event source of the shared table. The
 * first three are keyed by the game type, the last by its game name. The two view factories add
 * their component to the node they are given and return it.
 */
#include "games/maubinh/views/MBModule.h"

#include <memory>

#include "core/app/GameModules.h"
#include "domain/gametype/GameType.h"
#include "engine/Node.h"
#include "games/maubinh/logic/MBGameObserver.h"
#include "games/maubinh/logic/MBMain.h"
#include "games/maubinh/views/MBCardOnHand.h"
#include "games/maubinh/views/MBGameplayPlaymate.h"
#include "table/hand/CardOnHands.h"
#include "table/view/GameplayView.h"

namespace Orvane::MB {

void RegisterMauBinh() {
  Core::GameModules::Register(GameType::MB, [] { return std::make_shared<MBMain>(); });
  Table::HandScripts::Register(GameType::MB, [](Engine::Node& holder, Table::CardOnHands& hand) -> Engine::Component* {
    auto* script = holder.AddComponent<MBCardOnHand>();
    script->SetCardOnHands(&hand);
    return script;
  });
  Table::TableControllers::Register(GameType::MB, [](Engine::Node& handler, Table::GameplayView&) -> Engine::Component* {
    return handler.AddComponent<MBGameplayPlaymate>();
  });
  // Chat, receipts and the start countdown are the shared table's; the
  // jackpot waits for the result show.
  Table::TableObservers::Register(GameType::MB.getGameName(), [] {
    // The pointers refer to events inside the observer singleton, not to copies. The null slot
    // keeps the jackpot event from the shared table; MBGameplayPlaymate holds jackpot data in
    // dataJar instead.
    auto& o = MBGameObserver::Instance();
    return Table::TableEventSource{&o.onChatMessage, &o.onMCommand, &o.onStartGame, &o.onCancelGame, nullptr};
  });
}

}  // namespace Orvane::MB
