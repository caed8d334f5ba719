// The heaviest event of a Phom table: the last lay-down "1i", which carries
// the seat's melds and the final hands of all four seats, from the server's
// message through the game logic, the paced event hub and the table
// controller to every seat's melds, cards left, images and points laid out
// as card objects. Headless (sizes only, no pixels). The hub releases one
// event per frame, so the timing includes the frames until it has drained.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/shell/AppScenes.h"
#include "domain/cards/CharCardEncryptor.h"
#include "engine/Engine.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/phom.pb.h"
#include "games/HeadlessTable.h"
#include "games/phom/logic/PhomGameObserver.h"
#include "games/phom/logic/PhomGameplay.h"
#include "games/phom/views/PhomGameplayPlaymate.h"
#include "games/phom/views/PhomModule.h"
#include "network/model/DataGameConfig.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "table/hand/CardOnHands.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayView.h"

namespace {

using namespace Orvane;
using Core::Model::Card;
using Core::Model::CardList;
namespace phompb = ::v2::game::message::protobuf::ingame::phom;
namespace ingame = ::v2::game::message::protobuf::ingame::common;

// Answers the table's service queries from fixed public fields, so the benchmark can fill in the
// user and the config before the table is built.
class Services final : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user = std::make_shared<Core::Model::UserInfo>();
  std::shared_ptr<Core::Model::DataGameConfig> config = std::make_shared<Core::Model::DataGameConfig>();
  // Not owned: it is null until the benchmark points it at the game object that its own shared_ptr
  // keeps alive.
  Core::Model::IGameplay* logic = nullptr;
  std::string SelectedGameName() const override { return "phom"; }
  std::int32_t SelectedGameCode() const override { return 1; }
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override { return config; }
};

// Joins one encoded character run per card in list order, the form the hand and meld fields of the
// messages below carry; an empty list gives an empty string.
std::string Text(const CardList& cards) {
  std::string text;
  for (const Card* c : cards) text += Utils::CharCardEncryptor::cardChar(c);
  return text;
}

void BM_PhomLastLayDown(benchmark::State& state) {
  auto engine = Bench::OpenHeadlessTableScene();
  Services services;
  // Id 100 is the userId given to position 0 below, so the main user is the seat that is dealt to,
  // discards and lays down.
  services.user->id = 100;
  services.config->phomConfig = std::make_shared<Core::Model::PhomConfig>();
  services.config->phomConfig->throwTurnSeconds = 15;
  services.config->phomConfig->revealPhomTurnSeconds = 15;
  // Installed by address, so this local has to stay alive until the table is closed at the end.
  Table::TableServices::Install(&services);
  Phom::RegisterPhom();
  auto logic = std::make_shared<Phom::PhomGameplay>();
  services.logic = logic.get();
  logic->EnterGameplay();
  // A step of 0.02 s is 50 frames per second of scene time.
  Testing::FrameStepper step(*engine, 0.02);
  Table::GameplayView* view = Bench::BuildHeadlessTable(*engine, step);
  auto* table = view->scriptHandler->GetComponent<Phom::PhomGameplayPlaymate>();
  auto& hub = Phom::PhomGameObserver::Instance();
  // Steps frames until both the logic's queue and the hub are empty. The cap of 100 ends the wait
  // if a queue never empties, and two more frames run in every case, so one call costs from 2 to
  // 102 frames.
  auto drain = [&] {
    for (int i = 0; i < 100 && (logic->QueuedEventCount() > 0 || hub.Waiting() > 0); ++i) step.Frames(1);
    step.Frames(2);
  };

  std::string seats;
  for (int s = 0; s < 4; ++s)
    seats += "positions { position: " + std::to_string(s) + " userId: " + std::to_string(100 + s) + " } ";
  // Three sevens, the spade run 3-4-5 and four loose cards. The discard below takes the king of
  // hearts, which leaves the nine, jack and ace listed as seat 0's cards in the finish.
  const CardList mine = {&Card::SPADES_7, &Card::CLUBS_7, &Card::HEARTS_7, &Card::SPADES_3, &Card::SPADES_4,
                         &Card::SPADES_5, &Card::CLUBS_9, &Card::DIAMONDS_J, &Card::HEARTS_K, &Card::CLUBS_A};
  const auto restart = Testing::ServerEvent("1l", Testing::FromText<ingame::PBRestartGame>(seats));
  const auto deal = Testing::ServerEvent(
      "1a", Testing::FromText<phompb::PB_Phom_DealCards>("cards: '" + Text(mine) + "' firstPosition: 0"));
  const auto discard = Testing::ServerEvent(
      "1e", Testing::FromText<phompb::PB_Phom_ThrowCard>("throwCard: '" + Text({&Card::HEARTS_K}) +
                                                         "' throwPosition: 0 revealTurn: true"));
  // Every seat's melds and cards left: the own two melds, three other seats
  // with a meld each and nine or so cards left.
  const std::string own7 = Text({&Card::SPADES_7, &Card::CLUBS_7, &Card::HEARTS_7});
  const std::string own3 = Text({&Card::SPADES_3, &Card::SPADES_4, &Card::SPADES_5});
  // The finish block opened here stays open while the loop below appends the other seats, and is
  // closed after it.
  std::string finish = "finish { players { position: 0 rank: 0 onHandCards: '" +
                       Text({&Card::CLUBS_9, &Card::DIAMONDS_J, &Card::CLUBS_A}) + "' phoms { phomId: 1 cards: '" + own7 +
                       "' } phoms { phomId: 2 cards: '" + own3 + "' } } ";
  // Row s - 1 belongs to seat s: first its meld of three, then its six cards left. No card occurs
  // twice across the four hands, so keep that when changing one.
  const CardList others[3][2] = {
      {{&Card::HEARTS_2, &Card::HEARTS_3, &Card::HEARTS_4}, {&Card::CLUBS_2, &Card::DIAMONDS_5, &Card::CLUBS_6, &Card::DIAMONDS_8, &Card::SPADES_10, &Card::CLUBS_Q}},
      {{&Card::DIAMONDS_9, &Card::HEARTS_9, &Card::SPADES_9}, {&Card::DIAMONDS_2, &Card::HEARTS_5, &Card::HEARTS_6, &Card::SPADES_8, &Card::HEARTS_10, &Card::SPADES_Q}},
      {{&Card::CLUBS_J, &Card::HEARTS_J, &Card::SPADES_J}, {&Card::SPADES_2, &Card::DIAMONDS_3, &Card::CLUBS_4, &Card::DIAMONDS_6, &Card::CLUBS_8, &Card::DIAMONDS_K}},
  };
  // Seat 2, for example, reads others[1] and gets rank 2 and phomId 12; the ids 11 to 13 stay
  // clear of the own melds' 1 and 2.
  for (int s = 1; s <= 3; ++s)
    finish += "players { position: " + std::to_string(s) + " rank: " + std::to_string(s) + " onHandCards: '" +
              Text(others[s - 1][1]) + "' phoms { phomId: " + std::to_string(10 + s) + " cards: '" + Text(others[s - 1][0]) +
              "' } } ";
  finish += "}";
  // Seat 0's melds appear twice, as the lay-down itself and inside the finish, both built from the
  // same strings so they agree.
  const auto reveal = Testing::ServerEvent(
      "1i", Testing::FromText<phompb::PB_Phom_Reveal>("revealPosition: 0 phoms { phomId: 1 cards: '" + own7 +
                                                      "' } phoms { phomId: 2 cards: '" + own3 + "' } " + finish));

  for (auto _ : state) {
    state.PauseTiming();
    // Each pass replays the round up to the lay-down. Draining after each event keeps their order
    // and leaves no set-up work queued for the timed part.
    for (const auto* event : {&restart, &deal, &discard}) {
      logic->ProcessEvents(event->Type(), *event);
      drain();
    }
    state.ResumeTiming();
    logic->ProcessEvents(reveal.Type(), reveal);
    // Timed on purpose: the event may still be waiting in a queue when ProcessEvents returns.
    drain();
    state.PauseTiming();
    // Checked with the clock stopped. Four results means one per seat, and six is the number of
    // cards left in each row of others.
    if (table->results.size() != 4 || table->Objects(1)->remaining.size() != 6) {
      // SkipWithError does not leave the loop by itself, hence the break, which still reaches the
      // clean-up below.
      state.SkipWithError("the last lay-down did not reach the table");
      break;
    }
    state.ResumeTiming();
  }
  // The hub is a shared instance that outlives this call, and the library may call the function
  // several times while it settles the iteration count.
  Phom::PhomGameObserver::Instance().EndGame();
  Bench::CloseHeadlessTable(engine);
}
BENCHMARK(BM_PhomLastLayDown)->Unit(benchmark::kMicrosecond);

}  // namespace
