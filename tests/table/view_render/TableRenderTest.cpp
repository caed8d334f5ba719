/*
 * Draws a complete card table into an off-screen 1280 by 720 picture and judges it by sampling
 * pixels. The fixture starts SDL, builds the art, connects text, graphics and render backends to
 * an engine and loads an empty scene. The test then builds the table in it, seats four players
 * parsed from protobuf text, lays out thirteen cards and starts the timed effects last, shortly
 * before the capture. Frames advance by a fixed 1/60 s, so the moment of the capture is known. The
 * colour checks count pixels above loose thresholds and need no reference image; a PNG copy goes
 * to the output folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/GeneratedArt.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlRuntime.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"
#include "foundation/settings/FoundationSettings.h"
#include "game/ingame/tlmn.pb.h"
#include "support/output/TestOutput.h"
#include "support/protocol/ProtoFixtures.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/logic/Helper.h"
#include "table/logic/TableServices.h"
#include "table/view/GameplayTable.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "table/view/TableTemplates.h"

namespace Orvane::Testing {
namespace {

using Engine::Sdl::Pixmap;
using Engine::Sdl::Rgba;

Engine::Sdl::SdlRuntime& Runtime() {
  // One runtime serves the whole process and is created on the first call. The headless drivers
  // have to be chosen before the constructor runs, because SDL picks its video driver when video
  // is initialised.
  static std::unique_ptr<Engine::Sdl::SdlRuntime> runtime = [] {
    Engine::Sdl::SdlRuntime::PreferHeadlessDrivers();
    return std::make_unique<Engine::Sdl::SdlRuntime>(Engine::Sdl::SdlRuntime::Options{.video = true, .audio = false});
  }();
  return *runtime;
}

std::string OutputPath(const std::string& name) {
  const std::string base = ::Orvane::Testing::OutputDir().string();
  return base + "/" + name;
}

class RenderServices : public Table::ITableServices {
 public:
  // The pointer is public and not const, so the fixture can set values on the same object that the
  // table reads through the const accessor.
  std::shared_ptr<Core::Model::DataGameConfig> config = std::make_shared<Core::Model::DataGameConfig>();
  std::string SelectedGameName() const override { return "tlmn"; }
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override { return config; }
};

// One table scene drawn off-screen with the generated art: four seats
// filled from the wire, the own hand, a chat bubble, an emoticon, a gold
// change and the new-game countdown.
class TableRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Utils::FoundationSettings::Install(
        std::make_shared<Utils::PlainSettings>(Utils::FoundationConfig{}, [](std::string_view) {}));
    // A fatal failure in SetUp skips the test body but not TearDown, which then just passes null
    // to the places that were set or would have been.
    ASSERT_TRUE(Runtime().Ok());
    // The art is built once and reused by later tests. Its static is initialised after the
    // runtime's, so at exit it is destroyed first, while SDL is still up.
    static const Engine::Sdl::ArtSet art = Engine::Sdl::GeneratedArt::Build(*text);
    Engine::Sdl::RegisterAtlases(engine.Atlases(), art);
    engine.SetTextMeasurer(std::make_shared<Engine::Sdl::SdlTextMeasurer>(text));
    engine.SetGraphicsDevice(std::make_shared<Engine::Sdl::SdlGraphicsDevice>());
    Table::EnsureEmoticonAtlas(engine);
    ASSERT_TRUE(screen.Ok());
    engine.SetRenderBackend(&screen.Backend());
    Service::RegisterCoreUiTemplates(engine.Templates());
    Table::RegisterTableTemplates(engine.Templates());
    // Twelve gives the countdown two digits, and it still has two when the picture is taken half a
    // second after the dialog opens.
    services.config->startGameCountdownSeconds = 12;
    Table::TableServices::Install(&services);
    // The scene's own builder adds nothing; the test builds the table itself under the node tagged
    // Canvas.
    engine.Scenes().Register("GameplayScene", [](Engine::SceneContext&) {});
    ASSERT_TRUE(engine.Scenes().LoadScene("GameplayScene"));
  }
  void TearDown() override {
    // The screen and the services are declared after the engine and are destroyed before it, so
    // the pointers to them are withdrawn here while everything is still alive.
    engine.SetRenderBackend(nullptr);
    Table::TableServices::Install(nullptr);
    Utils::FoundationSettings::Install(nullptr);
  }

  // World y grows upwards and picture rows grow downwards, hence 720 - y: the world point (940,
  // 380) is read from row 340. The point is not clamped, so callers have to stay inside the frame.
  static Rgba At(const Pixmap& p, Engine::Vector2 world) {
    return p.At(static_cast<int>(world.x), static_cast<int>(720.0f - world.y));
  }
  // Tests a square of (2 x half + 1) pixels a side, one sample per world unit. A half of 6 means
  // 13 x 13 = 169 samples and a half of 40 means 6561, so a threshold only makes sense together
  // with its half.
  template <class Pred>
  static int CountAround(const Pixmap& p, Engine::Vector2 world, int half, Pred pred) {
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) n += pred(At(p, world + Engine::Vector2(dx, dy))) ? 1 : 0;
    return n;
  }

  // Declared before the screen because the screen's initialiser takes it, and members are
  // initialised in order of declaration.
  std::shared_ptr<Engine::Sdl::TextRenderer> text =
      std::make_shared<Engine::Sdl::TextRenderer>(Engine::Sdl::FontLocator::FindDejaVuSans());
  Engine::Engine engine;
  Engine::Sdl::OffscreenRenderer screen{1280, 720, text};
  RenderServices services;
};

TEST_F(TableRenderTest, ATableWithSeatsHandAndCountdownRendersToPng) {
  Table::GameplayView* view = Table::BuildGameplayTable(*engine.FindWithTag("Canvas"));
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);  // the background fades in

  // Seats from the room state's player list.
  auto positions = FromText<::v2::game::message::protobuf::ingame::tlmn::PB_TLMN_RoomState>(R"(
      positions { position: 0 userId: 1 username: "toi" fullname: "Tôi" gold: 1250000 }
      positions { position: 1 userId: 2 username: "lan" fullname: "Lan Anh" gold: 54000 }
      positions { position: 2 userId: 3 username: "minh" gold: 980 }
      positions { position: 3 userId: 4 username: "an" fullname: "An Nguyễn Văn Bình" gold: 25000000 })");
  const auto players = Utils::Helper::parseGameUser(positions.positions());
  ASSERT_EQ(players.size(), 4u);
  Engine::Node* seatLayer = view->GetNode().Parent()->Find("canvasPlayer");
  // Player i of the parsed list sits at places[i]. The later checks depend on this order: seats[1]
  // is the right seat with the running ring and seats[3] the left one with the emoticon.
  const Table::location places[] = {Table::location::main, Table::location::right, Table::location::top,
                                    Table::location::left};
  std::vector<Table::PlayerView*> seats;
  for (std::size_t i = 0; i < players.size(); ++i) {
    Engine::Node* node = Pool::PoolManager::Instance()->GetObjectFromPool("Player", true);
    node->SetParent(seatLayer, false);
    // The place is worked out for the seat layer and set as a local position, so the node has to
    // be a child of that layer first.
    node->SetLocalPosition(Engine::Vector3(view->GetPositionPlayer(places[i], seatLayer)));
    auto* seat = node->GetComponent<Table::PlayerView>();
    seat->SetDataPlayerController(players[i]);
    view->listUser.emplace_back(places[i], node);
    seats.push_back(seat);
  }
  // At the capture only half a second of the 12 s has run, so most of the green ring is still
  // there to be counted.
  seats[1]->StartTimer(20, 12);
  seats[1]->ShowHighlight(true);
  seats[3]->ShowActionPlayer(true, "bo_luot");

  // The own hand along the hand row.
  Table::CardOnHands* hand = view->cardOnHand.Get();
  Engine::Node* row = &hand->GetNode();
  hand->startHold = view->DataPosition.GetPositionByName("Start Card", *row).XY();
  hand->endHold = view->DataPosition.GetPositionByName("End Card", *row).XY();
  // The loop below runs over these points and uses the same index for the card names. The 13 asked
  // for here and the 13 names have to change together.
  const auto points = hand->calDistanceCard(13);
  const char* cards[] = {"c3", "s4", "h5", "d6", "s7", "h8", "c9", "dt", "sj", "hq", "ck", "d1", "h2"};
  std::vector<Engine::Node*> handCards;
  for (std::size_t i = 0; i < points.size(); ++i) {
    Engine::Node* card = Pool::PoolManager::Instance()->GetObjectFromPool("Card", true);
    card->SetParent(row, false);
    card->SetLocalScale({0.8f, 0.8f, 1});
    card->SetLocalPosition(Engine::Vector3(points[i]));
    auto* select = card->GetComponent<Table::CardSelect>();
    select->UpdateUI(engine.Atlases().GetSprite("bobai", "back_card"), engine.Atlases().GetSprite("bobai", cards[i]));
    select->SetHand(hand);
    handCards.push_back(card);
  }
  // Chat, emoticon and gold change disappear after a short time, so they are started last. The 30
  // frames that follow are 0.5 s, enough to draw them and too short for them to expire.
  seats[2]->ShowChat({}, {}, "Chơi hay quá!", nullptr);
  seats[3]->ShowChat({}, {}, "icon1", nullptr);
  seats[0]->ShowMCommand("1300000", "50K", seats[0]->GetNode().LocalPosition().XY(), nullptr);
  Service::DialogService::Show(std::make_shared<Service::DialogNewGame>());
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);

  const Pixmap frame = screen.Capture();
  ASSERT_EQ(frame.Width(), 1280);
  EXPECT_TRUE(screen.WritePng(OutputPath("table_scene.png")));

  // The felt in the middle of the table, beside the countdown.
  const Rgba felt = At(frame, {640 + 300, 380});
  EXPECT_GT(felt.g, felt.r + 20);
  EXPECT_GT(felt.g, felt.b);
  // The hand's faces: light paper in the middle of the last card.
  const Engine::Vector2 lastCard = handCards.back()->LocalToWorld({0, 0});
  EXPECT_GT(CountAround(frame, lastCard, 6, [](Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 100);
  // The countdown's two digits, white in the middle of the screen.
  EXPECT_GT(CountAround(frame, {640, 360}, 40, [](Rgba c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 150);
  // The emoticon over the left seat: a yellow face.
  const Engine::Vector2 left = seats[3]->GetNode().LocalToWorld({0, 0});
  EXPECT_GT(CountAround(frame, left, 30, [](Rgba c) { return c.r > 220 && c.g > 170 && c.b < 110; }), 200);
  // The right seat's turn ring runs (green).
  const Engine::Vector2 right = seats[1]->GetNode().LocalToWorld({0, 10});
  EXPECT_GT(CountAround(frame, right, 60, [](Rgba c) { return c.g > 180 && c.r < 140 && c.b < 160; }), 100);
}

}  // namespace
}  // namespace Orvane::Testing
