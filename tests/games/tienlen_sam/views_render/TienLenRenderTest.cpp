/*
 * Plays one Tien Len round against the real software drawing and checks the pixels, so it catches
 * cards that exist in the table's data but are not visible. The fixture wires an engine, generated
 * art and an off-screen renderer together, then feeds server events written as text into the game
 * logic and runs frames so the animations finish. The test captures the picture in mid-round and
 * again at the result, writes both as PNG files, and samples small squares where cards should show
 * their faces.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/shell/AppScenes.h"
#include "core/app/GameModules.h"
#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/GeneratedArt.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlRuntime.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"
#include "foundation/settings/FoundationSettings.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/tlmn.pb.h"
#include "games/tienlen_sam/logic/TLDLGameObserver.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "games/tienlen_sam/views/TLCardOnHand.h"
#include "games/tienlen_sam/views/TienLenModule.h"
#include "support/protocol/ProtoFixtures.h"
#include "support/table/ServerFakes.h"
#include "domain/cards/CharCardEncryptor.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/logic/TableServices.h"
#include "table/view/GameplayTable.h"
#include "table/view/GameplayView.h"
#include "table/view/TableTemplates.h"

namespace Orvane::Testing {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Engine::Sdl::Pixmap;
using Engine::Sdl::Rgba;
namespace tlmn = ::v2::game::message::protobuf::ingame::tlmn;
namespace ingame = ::v2::game::message::protobuf::ingame::common;

// Created on first use and shared by the whole process. The headless drivers must be chosen before
// the runtime starts, so both steps sit in the one initialiser.
Engine::Sdl::SdlRuntime& Runtime() {
  static std::unique_ptr<Engine::Sdl::SdlRuntime> runtime = [] {
    Engine::Sdl::SdlRuntime::PreferHeadlessDrivers();
    return std::make_unique<Engine::Sdl::SdlRuntime>(Engine::Sdl::SdlRuntime::Options{.video = true, .audio = false});
  }();
  return *runtime;
}

// Uses ORVANE_TEST_OUTPUT as the folder if it is set and not empty, else the system's temporary
// folder. With "/out" the round's picture becomes "/out/tienlen_round.png". The folder is not
// created here.
std::string OutputPath(const std::string& name) {
  const char* dir = std::getenv("ORVANE_TEST_OUTPUT");
  const std::string base =
      dir != nullptr && *dir != '\0' ? std::string(dir) : std::filesystem::temp_directory_path().string();
  return base + "/" + name;
}

// Encodes the cards in the order given, as the server messages carry them.
std::string CardText(const CardList& cards) {
  std::string text;
  for (const Card* card : cards) text += Utils::CharCardEncryptor::cardChar(card);
  return text;
}

// The least a table needs from its surroundings: a fixed game name, a default configuration, the
// own user and the game logic.
class Services : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::DataGameConfig> config = std::make_shared<Core::Model::DataGameConfig>();
  std::shared_ptr<Core::Model::UserInfo> user = std::make_shared<Core::Model::UserInfo>();
  // Not owned: points at the fixture's logic and is null until SetUp fills it in.
  Core::Model::IGameplay* logic = nullptr;
  std::string SelectedGameName() const override { return "tlmn"; }
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override { return config; }
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

// A Tien Len round drawn off-screen with the generated art, fed by fake
// server events: the round in progress, then the result.
class TienLenRenderTest : public ::testing::Test {
 protected:
  // Order matters here. Renderer, art and templates come first, then the global registries are
  // emptied, and only after that is the game registered, since clearing later would wipe its
  // entries. Entering the gameplay comes last, when the services and the scene are in place.
  void SetUp() override {
    Utils::FoundationSettings::Install(
        std::make_shared<Utils::PlainSettings>(Utils::FoundationConfig{}, [](std::string_view) {}));
    ASSERT_TRUE(Runtime().Ok());
    // Static, so the art is generated once per process; each engine then registers the same set.
    static const Engine::Sdl::ArtSet art = Engine::Sdl::GeneratedArt::Build(*text);
    Engine::Sdl::RegisterAtlases(engine.Atlases(), art);
    engine.SetTextMeasurer(std::make_shared<Engine::Sdl::SdlTextMeasurer>(text));
    engine.SetGraphicsDevice(std::make_shared<Engine::Sdl::SdlGraphicsDevice>());
    Table::EnsureEmoticonAtlas(engine);
    ASSERT_TRUE(screen.Ok());
    engine.SetRenderBackend(&screen.Backend());
    Service::RegisterCoreUiTemplates(engine.Templates());
    Table::RegisterTableTemplates(engine.Templates());
    Core::ResetApplicationState();
    Table::TableObservers::Clear();
    Table::TableControllers::Clear();
    Table::HandScripts::Clear();
    TLDL::RegisterTienLen();
    // Must match the userId of seat 0 in the test's seat list, or the table would not know which
    // seat is the player's.
    services.user->id = 100;
    services.logic = &logic;
    Table::TableServices::Install(&services);
    // The scene itself is empty; the test builds the table on the canvas.
    engine.Scenes().Register("GameplayScene", [](Engine::SceneContext&) {});
    ASSERT_TRUE(engine.Scenes().LoadScene("GameplayScene"));
    logic.EnterGameplay();
  }
  // Globals outlive a test, while the renderer, the services and the logic die with the fixture.
  // Every pointer to them is therefore dropped here, starting with the engine's render backend,
  // because the screen is destroyed before the engine.
  void TearDown() override {
    engine.SetRenderBackend(nullptr);
    TLDL::TLDLGameObserver::Instance().EndGame();
    Table::TableObservers::Clear();
    Table::TableControllers::Clear();
    Table::HandScripts::Clear();
    Core::GameModules::Clear();
    Table::TableServices::Install(nullptr);
    Core::ResetApplicationState();
    Utils::FoundationSettings::Install(nullptr);
  }

  // Parses the text into the message type, hands it to the logic as a server event and runs 90
  // frames, so a capture taken right after shows a settled table.
  template <class T>
  void Send(const std::string& cmd, const std::string& message) {
    auto response = ServerEvent(cmd, FromText<T>(message));
    logic.ProcessEvents(response.Type(), response);
    Frames(90);
  }
  // At 60 frames a second, 90 frames are 1.5 seconds of game time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  // World y grows upwards from the bottom and picture rows count downwards from the top, so y =
  // 700 is read from row 20. The 720 must equal the screen's height.
  static Rgba At(const Pixmap& p, Engine::Vector2 world) {
    return p.At(static_cast<int>(world.x), static_cast<int>(720.0f - world.y));
  }
  // Counts the matching pixels in a square of 2 * half + 1 a side: half 6 looks at 169 pixels, 5
  // at 121 and 4 at 81. The limits in the test are shares of these totals.
  template <class Pred>
  static int CountAround(const Pixmap& p, Engine::Vector2 world, int half, Pred pred) {
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) n += pred(At(p, world + Engine::Vector2(dx, dy))) ? 1 : 0;
    return n;
  }
  // Near white: all three channels must be above 200, so a red or green area does not count.
  static bool Paper(Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }

  // Declared before the screen because the screen's initialiser takes it, and members are built in
  // this order.
  std::shared_ptr<Engine::Sdl::TextRenderer> text =
      std::make_shared<Engine::Sdl::TextRenderer>(Engine::Sdl::FontLocator::FindDejaVuSans());
  Engine::Engine engine;
  Engine::Sdl::OffscreenRenderer screen{1280, 720, text};
  Services services;
  TLDL::TLDLGameplay logic;
};

TEST_F(TienLenRenderTest, ARoundInProgressAndItsResultRenderToPng) {
  Table::GameplayView* view = Table::BuildGameplayTable(*engine.FindWithTag("Canvas"));
  ASSERT_NE(view, nullptr);
  Frames(90);
  std::string seats;
  const char* names[] = {"Tôi", "Lan Anh", "Minh", "Bình"};
  // Four players with ids 100 to 103 and 50000 to 200000 gold; names with accents also put
  // Vietnamese letters through the font.
  for (int s = 0; s < 4; ++s)
    seats += "positions { position: " + std::to_string(s) + " userId: " + std::to_string(100 + s) + " username: 'u" +
             std::to_string(s) + "' fullname: '" + names[s] + "' gold: " + std::to_string(50000 * (s + 1)) + " } ";
  Send<ingame::PBRestartGame>("2", seats);
  const CardList mine = {&Card::SPADES_3, &Card::CLUBS_4, &Card::SPADES_5, &Card::HEARTS_6, &Card::SPADES_7,
                         &Card::DIAMONDS_8, &Card::CLUBS_9, &Card::HEARTS_10, &Card::SPADES_J, &Card::CLUBS_Q,
                         &Card::DIAMONDS_K, &Card::HEARTS_A, &Card::HEARTS_2};
  Send<tlmn::PB_TLMN_DealCards>("0d", "cards: '" + CardText(mine) + "' nextPosition: 0");
  Send<tlmn::PB_TLMN_ThrowCards>("0t", "throwCards: '" + CardText({&Card::SPADES_3}) + "' throwPosition: 0 nextPosition: 1");
  Send<tlmn::PB_TLMN_ThrowCards>("0t", "throwCards: '" + CardText({&Card::HEARTS_9}) + "' throwPosition: 1 nextPosition: 2");
  Send<tlmn::PB_TLMN_GiveUp>("0g", "giveUpPosition: 2 nextPosition: 3");

  auto* hand = view->cardOnHand->ScriptHandGame->GetComponent<TLDL::TLCardOnHand>();
  // Thirteen dealt less the 3♠ that the server confirmed as thrown.
  ASSERT_EQ(hand->_cardsPlayer.size(), 12u);
  Pixmap round = screen.Capture();
  EXPECT_TRUE(screen.WritePng(OutputPath("tienlen_round.png")));
  // The hand's faces: light paper in the middle of the last card.
  const Engine::Vector2 last = hand->_cardsPlayer.back()->GetNode().LocalToWorld({0, 0});
  // More than 100 of 169 pixels must be paper, which leaves room for the card's printed marks.
  EXPECT_GT(CountAround(round, last, 6, Paper), 100);
  // The last play, face up on the table.
  const Engine::Vector2 thrown = hand->dictThrowCard[0].back()->GetNode().LocalToWorld({0, 0});
  EXPECT_GT(CountAround(round, thrown, 5, Paper), 60);

  Send<tlmn::PB_TLMN_ThrowCards>(
      "0t", "throwCards: '" + CardText({&Card::HEARTS_2}) + "' throwPosition: 3 finishedHands { position: 3 rank: 1 } "
            "finish { hands { position: 3 rank: 1 } hands { position: 0 rank: 2 cards: '" + CardText({&Card::CLUBS_4}) +
            "' } hands { position: 1 rank: 3 cards: '" + CardText({&Card::DIAMONDS_3, &Card::CLUBS_5, &Card::HEARTS_J}) +
            "' } hands { position: 2 rank: 4 cards: '" + CardText({&Card::SPADES_6, &Card::CLUBS_6, &Card::DIAMONDS_9, &Card::SPADES_Q}) + "' } }");
  Pixmap result = screen.Capture();
  EXPECT_TRUE(screen.WritePng(OutputPath("tienlen_result.png")));
  // The two other losers hold 3 and 4 cards. The own seat's remaining 4♣ is not laid out, so the
  // total is 7.
  ASSERT_EQ(hand->_ThrowCard.size(), 7u);
  // The losers' remaining cards show their faces beside their seats.
  for (const auto& card : hand->_ThrowCard) {
    // Samples 20 units left of the card's origin, with a smaller square and a lower limit than for
    // the hand.
    const Engine::Vector2 at = card->GetNode().LocalToWorld({-20, 0});
    EXPECT_GT(CountAround(result, at, 4, Paper), 30) << card->card->getCardstring();
  }
  // The result changed the picture of the round.
  int changed = 0;
  // Compares every eighth pixel both ways, 160 * 90 = 14400 samples, of which more than 200 must
  // differ. This shows that the result really was drawn and is not the round's picture again.
  for (int y = 0; y < 720; y += 8)
    for (int x = 0; x < 1280; x += 8) changed += !(round.At(x, y) == result.At(x, y)) ? 1 : 0;
  EXPECT_GT(changed, 200);
}

}  // namespace
}  // namespace Orvane::Testing
