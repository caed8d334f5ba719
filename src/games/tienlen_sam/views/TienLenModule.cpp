/*
 * Plugs Tien Len into the application and the shared table by registering factories; nothing is
 * built until one of them is called.
 */
#include "games/tienlen_sam/views/TienLenModule.h"

#include <memory>

#include "core/app/GameModules.h"
#include "domain/gametype/GameType.h"
#include "engine/Node.h"
#include "games/tienlen_sam/logic/TLDLGameObserver.h"
#include "games/tienlen_sam/logic/TLDLMain.h"
#include "games/tienlen_sam/views/TLCardOnHand.h"
#include "games/tienlen_sam/views/TLDLGameplayPlaymate.h"
#include "table/hand/CardOnHands.h"
#include "table/view/GameplayView.h"

namespace Orvane::TLDL {

void RegisterTienLen() {
  // Both game types share the factory, and each call makes a new TLDLMain.
  for (const GameType* type : {&GameType::TLMN, &GameType::TLDL})
    Core::GameModules::Register(*type, [] { return std::make_shared<TLDLMain>(); });
  Table::HandScripts::RegisterDefault([](Engine::Node& holder, Table::CardOnHands& hand) -> Engine::Component* {
    auto* script = holder.AddComponent<TLCardOnHand>();
    // The script learns here which hand it belongs to, since AddComponent is given no arguments.
    script->SetCardOnHands(&hand);
    return script;
  });
  Table::TableControllers::RegisterDefault([](Engine::Node& handler, Table::GameplayView&) -> Engine::Component* {
    return handler.AddComponent<TLDLGameplayPlaymate>();
  });
  Table::TableObservers::Register("tlmn", [] {
    // The source holds addresses of the hub's events, not copies.
    auto& o = TLDLGameObserver::Instance();
    return Table::TableEventSource{&o.onChatMessage, &o.onMCommand, &o.onStartGame, &o.onCancelGame, &o.onJarBurn};
  });
}

}  // namespace Orvane::TLDL
