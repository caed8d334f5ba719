/*
 * Builds the surroundings a table view needs and records what leaves it. TableTest::SetUp installs
 * the settings, fills the engine with atlases and templates, loads a scene, adds the pools and
 * finally installs the fake services; a test then drives frames through Step, Advance or Click and
 * reads the fake's lists. Suites extend it through RegisterMoreTemplates, which runs before the
 * scene is loaded. Requests with callbacks are stored unanswered, so the test decides when, and
 * whether, an answer comes.
 */
#pragma once

// A headless table for tests: an engine with a loaded scene (canvas tagged
// "Canvas"), the interface and table templates, pixel-less atlases under
// the generated art's names, the table's pools and services that record
// what the table asks of the rest of the application.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs/DialogTemplates.h"
#include "core/pools/PoolManager.h"
#include "domain/cards/Card.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "foundation/TestSettings.h"
#include "foundation/settings/FoundationSettings.h"
#include "table/logic/IGameplay.h"
#include "table/logic/TableServices.h"
#include "table/view/TableTemplates.h"

namespace Orvane::Testing {

// The generated art's atlases without pixels.
inline void RegisterHeadlessTableArt(Engine::AtlasRegistry& atlases) {
  // All sprites of one call get the same size, so code that looks sprites up by name and measures
  // them works without image data.
  auto add = [&](const char* name, const std::vector<std::string>& sprites, Engine::Vector2 size) {
    auto atlas = std::make_shared<Engine::SpriteAtlas>(name);
    for (const auto& sprite : sprites) atlas->AddSprite(sprite, size);
    atlases.Register(atlas);
  };
  std::vector<std::string> cards;
  for (const auto* card : Core::Model::Card::cards) cards.push_back(card->getCardstring());
  // The card faces take their names from the game's own card list, so art and rules cannot drift
  // apart; the back is not in that list and is added by hand.
  cards.emplace_back("back_card");
  add("bobai", cards, {120, 168});
  std::vector<std::string> digits;
  for (int n = 0; n <= 99; ++n) digits.push_back(std::to_string(n));
  // Each tone has 16 sprites: the bare name, the decimal point spelled as cham because the string
  // below has no dot, and 14 characters. In the cong tone, 1.5M is thus drawn with cong1,
  // congcham, cong5 and congM.
  for (const char* tone : {"cong", "tru"}) {
    digits.emplace_back(tone);
    digits.push_back(std::string(tone) + "cham");
    for (char c : std::string("0123456789,KMB")) digits.push_back(std::string(tone) + c);
  }
  add("digits", digits, {26, 44});
  add("badges", {"bo_luot", "nhat", "nhi", "ba", "bet", "san_sang"}, {150, 48});
  add("ui", {"btn_green", "btn_orange", "btn_red", "btn_blue", "btn_grey", "panel", "panel_dark", "white", "circle",
             "avatar_default", "avatar_frame", "timer_ring", "highlight", "arrow", "card_frame", "input_field",
             "btn_close", "panel_header"},
      {64, 64});
  add("chips", {"chip1_nho", "coin_red", "coin_white"}, {40, 40});
  add("table", {"table_bg"}, {1280, 720});
}

// Services that keep what the table asks for.
class FakeTableServices : public Table::ITableServices {
 public:
  std::string gameName = "tlmn";
  std::int32_t gameCode = 8;
  std::shared_ptr<Core::Model::UserInfo> mainUser;
  std::shared_ptr<Core::Model::DataGameConfig> gameConfig;
  int finishToRestartSeconds = 10;
  std::shared_ptr<Core::Model::DataChatMessage> chatMessages;
  // Borrowed, as is preferences: the test owns the object and keeps it alive while the table uses
  // it.
  Core::Model::IGameplay* gameLogic = nullptr;
  std::shared_ptr<Core::Model::DataRoomInfo> room;
  Utils::Storage::IStorage* preferences = nullptr;

  // Pictures are answered when the test says so.
  std::vector<std::pair<std::string, std::function<void(Texture)>>> imageRequests;
  // Calls in the order they came, by method name; ShowRoomInfo and ShowShortProfile append their
  // arguments, as in ShowRoomInfo tlmn 12 500. GetImage, QuitGame and SendChat have lists of their
  // own and do not appear here.
  std::vector<std::string> calls;
  // An entry may hold an empty callback, when the table wants no answer, so test it before calling
  // it.
  std::vector<QuitCallback> quitRequests;
  std::vector<std::string> sentChat;
  std::vector<std::function<void()>> quitActions;

  std::string SelectedGameName() const override { return gameName; }
  std::int32_t SelectedGameCode() const override { return gameCode; }
  // Only the selected game's code has a name; other codes give an empty one.
  std::string GameNameOfCode(std::int32_t code) const override { return code == gameCode ? gameName : ""; }
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return mainUser; }
  std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const override { return gameConfig; }
  int FinishToRestartSeconds() const override { return finishToRestartSeconds; }
  std::shared_ptr<Core::Model::DataChatMessage> ChatMessages() const override { return chatMessages; }
  Core::Model::IGameplay* GameLogic() const override { return gameLogic; }
  std::shared_ptr<Core::Model::DataRoomInfo> SelectedRoomJoin() const override { return room; }
  Utils::Storage::IStorage& Preferences() const override {
    // Without a store set by the test, the interface's own default is used.
    return preferences != nullptr ? *preferences : ITableServices::Preferences();
  }

  void GetImage(const std::string& url, std::function<void(Texture)> callback) override {
    imageRequests.emplace_back(url, std::move(callback));
  }
  void CheckVersionAndMainT() override { calls.push_back("CheckVersionAndMainT"); }
  void QuitGame(QuitCallback callback) override { quitRequests.push_back(std::move(callback)); }
  void SendChat(const Core::Model::DataChat& line) override { sentChat.push_back(line.Content.value_or("")); }
  void ShowInGameplay(std::function<void()> onClickQuit) override {
    calls.push_back("ShowInGameplay");
    quitActions.push_back(std::move(onClickQuit));
  }
  void ShowFooterMenuInGame() override { calls.push_back("ShowFooterMenuInGame"); }
  void ShowRoomInfo(const std::string& game, std::int32_t roomNumber, std::int32_t gold) override {
    calls.push_back("ShowRoomInfo " + game + " " + std::to_string(roomNumber) + " " + std::to_string(gold));
  }
  void ShowBanner1() override { calls.push_back("ShowBanner1"); }
  void HideBanner1() override { calls.push_back("HideBanner1"); }
  void ShowBanner2() override { calls.push_back("ShowBanner2"); }
  void HideBanner2() override { calls.push_back("HideBanner2"); }
  void ShowShortProfile(std::shared_ptr<Core::Model::DataPlayerController> player, const Engine::Sprite*,
                        bool main) override {
    calls.push_back("ShowShortProfile " + player->userName.value_or("") + (main ? " main" : ""));
  }
  void ShowAnnouncements(std::shared_ptr<Core::Model::DataAnnouncements>) override {
    calls.push_back("ShowAnnouncements");
  }
  void ShowSetup() override { calls.push_back("ShowSetup"); }

  // Compares whole entries: ShowRoomInfo alone does not match an entry that carries arguments.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

// The fixture every table test starts from.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = std::make_shared<TestSettings>();
    Utils::FoundationSettings::Install(settings);
    engine = std::make_unique<Engine::Engine>();
    RegisterHeadlessTableArt(engine->Atlases());
    Table::EnsureEmoticonAtlas(*engine);
    Service::RegisterCoreUiTemplates(engine->Templates());
    Table::RegisterTablePieceTemplates(engine->Templates());
    RegisterMoreTemplates(engine->Templates());
    // The scene's builder adds no nodes; the pools are put in by hand after loading.
    engine->Scenes().Register("TableScene", [](Engine::SceneContext&) {});
    ASSERT_TRUE(engine->Scenes().LoadScene("TableScene"));
    Engine::Node* pools = engine->CreateNode("Pools");
    pools->AddComponent<Pool::PoolManager>(Table::TablePoolAsset());
    Table::TableServices::Install(&services);
  }

  void TearDown() override {
    Table::TableServices::Install(nullptr);
    // The engine destroys its nodes after the fake services are uninstalled but while the settings
    // are still in place.
    engine.reset();
    Utils::FoundationSettings::Install(nullptr);
  }

  // Templates a suite adds (the table scene, the dialogs ...).
  virtual void RegisterMoreTemplates(Engine::TemplateRegistry&) {}

  void Step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
  // Frames of `dt` until `seconds` of game time have passed.
  void Advance(double seconds, double dt = 0.01) {
    // The small slack absorbs rounding in the summed frame times; without it a sum just short of
    // the target would cost one frame more.
    const double until = engine->Time().time + seconds;
    while (engine->Time().time + 1e-9 < until) engine->Frame(dt);
  }
  double Now() const { return engine->Time().time; }

  Engine::Node* Canvas() const { return engine->FindWithTag("Canvas"); }
  Engine::Vector2 ScreenPoint(const Engine::Node* node) const { return node->LocalToWorld(node->LocalRect().Center()); }
  void Click(const Engine::Node* node) {
    // Aims at the centre of the node's rectangle; the frame that follows processes the input.
    engine->GetInput().InjectClick(ScreenPoint(node));
    Step();
  }

  std::shared_ptr<TestSettings> settings;
  std::unique_ptr<Engine::Engine> engine;
  // A new fixture object is made for each test, so the recorded lists start empty.
  FakeTableServices services;
};

}  // namespace Orvane::Testing
