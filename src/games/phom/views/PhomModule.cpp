/*
 * Connects Phom to the shared game, hand and table registries through callbacks, so registering
 * builds no game object, hand script or controller; each is made when its callback runs. Most
 * entries are keyed by GameType::PHOM, but the observer source uses the string "phom".
 */
#include "games/phom/views/PhomModule.h"

#include <memory>

#include "core/app/GameModules.h"
#include "domain/gametype/GameType.h"
#include "engine/Node.h"
#include "games/phom/logic/APIPhomGame.h"
#include "games/phom/logic/PhomGameObserver.h"
#include "games/phom/logic/PhomMain.h"
#include "games/phom/views/PhomCardOnHand.h"
#include "games/phom/views/PhomGameplayPlaymate.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/view/GameplayView.h"

namespace Orvane::Phom {

void RegisterPhom() {
  Core::GameModules::Register(GameType::PHOM, [] { return std::make_shared<PhomMain>(); });
  Table::HandScripts::Register(GameType::PHOM, [](Engine::Node& holder, Table::CardOnHands& hand) -> Engine::Component* {
    auto* script = holder.AddComponent<PhomCardOnHand>();
    // Passes the address of the caller's hand, so the script is given that same object and not a
    // copy.
    script->SetCardOnHands(&hand);
    return script;
  });
  Table::TableControllers::Register(GameType::PHOM, [](Engine::Node& handler, Table::GameplayView&) -> Engine::Component* {
    // The view argument is ignored, so this callback leaves the controller's gpView unset.
    return handler.AddComponent<PhomGameplayPlaymate>();
  });
  Table::TableObservers::Register("phom", [] {
    // Must bind by reference: the addresses returned below point into this instance, and would
    // dangle if taken from a local copy.
    auto& o = PhomGameObserver::Instance();
    return Table::TableEventSource{&o.onChatMessage, &o.onMCommand, &o.onStartGame, &o.onCancelGame, &o.onJarBurn};
  });
  // A tap on the takeable discard takes it.
  Table::CardSelect::SetTakeCardHandler([](const Core::Model::CardList& cards) { API::APIPhomGame::TakeCard(cards); });
}

}  // namespace Orvane::Phom
