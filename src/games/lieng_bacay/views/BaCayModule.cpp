/*
 * Hooks Ba Cay into the application's shared registries under its game type: factories for the
 * game module, the hand script and the table controller, a source of table-wide events, and the
 * handler for side-bet answers given on the seats.
 */
#include "games/lieng_bacay/views/BaCayModule.h"

#include <memory>

#include "core/app/GameModules.h"
#include "domain/gametype/GameType.h"
#include "engine/Node.h"
#include "games/lieng_bacay/logic/APIBaCay.h"
#include "games/lieng_bacay/logic/BaCayGameObserver.h"
#include "games/lieng_bacay/logic/BaCayMain.h"
#include "games/lieng_bacay/views/BaCayCardOnHand.h"
#include "games/lieng_bacay/views/BaCayGameplayPlaymate.h"
#include "table/hand/CardOnHands.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::BaCay {

void RegisterBaCay() {
  Core::GameModules::Register(GameType::BACAY, [] { return std::make_shared<BaCayMain>(); });
  Table::HandScripts::Register(GameType::BACAY, [](Engine::Node& holder, Table::CardOnHands& hand) -> Engine::Component* {
    auto* script = holder.AddComponent<BaCayCardOnHand>();
    script->SetCardOnHands(&hand);
    return script;
  });
  Table::TableControllers::Register(GameType::BACAY, [](Engine::Node& handler, Table::GameplayView&) -> Engine::Component* {
    return handler.AddComponent<BaCayGameplayPlaymate>();
  });
  // The table view handles the game start and chat; the controller the
  // receipts and the jackpot, which wait for the winner's third card.
  Table::TableObservers::Register("bacay", [] {
    // The source holds plain pointers into the observer, so the observer must outlive whoever
    // keeps them. The null slots leave those events out of the shared table.
    auto& o = BaCayGameObserver::Instance();
    return Table::TableEventSource{&o.onChatMessage, nullptr, &o.onStartGame, nullptr, nullptr};
  });
  // The answer goes straight to the API, without passing through the table controller.
  Table::PlayerView::SetReplyBoderHandler([](int position, bool accept) { API::APIBaCay::ReplyBoder(position, accept); });
}

}  // namespace Orvane::BaCay
