/*
 * Turns one-line test calls into server traffic and reads the table back as plain values. The
 * message helpers build a payload and pass it through Raw(), which delivers it and then calls
 * Settle(), so a test can check the table on its next line. Deal() runs a further second, because
 * cards in flight are not yet where a drag would look for them. The reading helpers answer a
 * missing node, text or request with a marker such as "none" or "?", so a failed expectation
 * prints a value instead of dereferencing null. A test seats players first, then deals, then sends
 * results.
 */
#pragma once

// The real table with Mau Binh registered, headless: the game logic is fed
// fake server events, requests land in a recording socket, and the test
// drags cards and presses the hand's buttons by name through injected input.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/maubinh.pb.h"
#include "games/maubinh/logic/MBGameObserver.h"
#include "games/maubinh/logic/MBGameplay.h"
#include "games/maubinh/views/MBCardOnHand.h"
#include "games/maubinh/views/MBGameplayPlaymate.h"
#include "games/maubinh/views/MBModule.h"
#include "support/table/GameTableFixture.h"
#include "table/view/PlayerView.h"

namespace Orvane::Testing {

namespace mbpb = ::v2::game::message::protobuf::ingame::maubinh;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;
using MB::MBCardOnHand;
using MB::MBGameplayPlaymate;

// The badge names the Mau Binh table shows (the headless art carries only a few).
inline void AddMauBinhBadges(Engine::Engine& engine) {
  Engine::SpriteAtlas* badges = engine.Atlases().Get("badges");
  ASSERT_NE(badges, nullptr);
  // A name the atlas already holds keeps its sprite, and the others get one of 150 by 48.
  // SpriteOf() compares names, so a badge left out here could not be recognised in a test.
  for (const char* name : {"dang_xep", "xep_xong", "thang", "thua", "hoa", "binh_lung", "sap_ca_3_chi", "sap_ca_lang",
                           "thang_ca_3_chi", "thang_ca_lang", "mau_thau", "doi", "thu", "sam_co", "sanh", "thung", "cu_lu",
                           "tu_quy", "thung_pha_sanh", "sochi1", "sochi2", "sochi3", "sochiat", "rong_cuon", "sanh_rong",
                           "13_cay_dong_mau", "12_cay_dong_mau", "5_doi_xam", "luc_phe_bon", "3_cai_thung", "3_cai_sanh",
                           "mau_binh"})
    if (badges->GetSprite(name) == nullptr) badges->AddSprite(name, {150, 48});
}

class MBTableTest : public GameTableFixture<MB::MBGameplay, MBCardOnHand, MBGameplayPlaymate> {
 protected:
  static constexpr std::int32_t kRoom = 11;
  static constexpr int kPlaySeconds = 30;

  // The own user id and name both follow OwnSeat(), so a subclass moves the player by overriding
  // that one method.
  GameTableRoom Room() const override { return {kRoom, 11, kMe + OwnSeat(), "p" + std::to_string(OwnSeat())}; }
  void RegisterGame() override { MB::RegisterMauBinh(); }
  // The observer is reached through a static Instance() and is not owned by the fixture, so it has
  // to be ended explicitly.
  void EndGame() override { MB::MBGameObserver::Instance().EndGame(); }
  void AddArt(Engine::Engine& art) override { AddMauBinhBadges(art); }
  void ConfigureServices(FakeTableServices& table) override {
    table.gameName = "mb";
    table.gameCode = 11;
    table.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
    // Both config objects are held by pointer, so the outer and the inner one must exist before
    // playSeconds can be set.
    table.gameConfig->mauBinhConfig = std::make_shared<Core::Model::MauBinhConfig>();
    table.gameConfig->mauBinhConfig->playSeconds = kPlaySeconds;
  }
  virtual int OwnSeat() const { return 0; }

  void Raw(const std::string& cmd, Realtime::KvObject payload) {
    DeliverRaw(cmd, std::move(payload));
    Settle();
  }
  template <class T>
  void SendM(const std::string& cmd, const std::string& text) {
    Raw(cmd, MessagePayload(FromText<T>(text)));
  }
  // The serialised message goes in as raw bytes under the empty key, whereas SendM() leaves the
  // wrapping to MessagePayload(). The helper has to suit the command: the tests send "60" and "6d"
  // this way, but "1" and "6f" through SendM().
  template <class T>
  void SendEmptyKey(const std::string& cmd, const std::string& text) {
    std::string bytes;
    FromText<T>(text).SerializeToString(&bytes);
    Realtime::KvObject payload;
    payload.PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()));
    Raw(cmd, std::move(payload));
  }
  // The seat travels as one unsigned byte, so it must lie in 0 to 255; -1 would arrive as 255.
  void SendSeat(const std::string& cmd, int seat) {
    Realtime::KvObject payload;
    payload.PutByte("", static_cast<std::uint8_t>(seat));
    Raw(cmd, std::move(payload));
  }
  // Cards are given in data order, back row first; the hand shows them reversed.
  void Deal(const CardList& cards) {
    Realtime::KvObject payload;
    payload.PutText("", CardText(cards));
    DeliverRaw("6a", std::move(payload));
    Settle();
    Advance(1.0, 0.02);  // the deal's moves land
  }
  // Queued events run before the two frames, so those frames already draw their outcome. The
  // frames add 0.04 s to the table's clock, which tests with timed checks must allow for.
  void Settle() {
    RunOutEvents(200);
    Step(2, 0.02);
  }
  static std::string Seats(std::initializer_list<int> seats) { return SeatsText(seats, 50000); }
  void SeatPlayers(std::initializer_list<int> seats) {
    SendEmptyKey<mbpb::PB_MauBinh_RoomState>("60", "state: 1 roomData { roomStakes: 1000 } " + Seats(seats));
  }
  // Null when nobody sits at the position. Tests that dereference the result directly must have
  // seated that player first.
  Table::PlayerView* Seat(int position) const {
    Table::GroupUser* seat = view->GetPlayerInGameWithPosition(position);
    return seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
  }
  Table::location PlaceOf(int position) const {
    Table::GroupUser* seat = view->GetPlayerInGameWithPosition(position);
    return seat != nullptr ? seat->location : Table::location::none;
  }
  static std::string SpriteOf(const Engine::Node* node) {
    if (node == nullptr) return "none";
    const auto* image = node->GetComponent<Engine::Image>();
    return image != nullptr && image->GetSprite() != nullptr ? image->GetSprite()->name : "none";
  }
  static bool Shown(const Engine::Ref<Engine::Node>& node) { return node && node->ActiveSelf(); }
  std::string Label(const Engine::Ref<Engine::Text>& text) const { return text ? text->GetText() : "?"; }
  void Press(const Engine::Node* node) {
    ASSERT_NE(node, nullptr);
    Click(node);
    Step(2, 0.02);
  }
  void PressButton() { Press(hand->btn1.Get()); }
  // Indexes are screen positions, 0 to 12. Both points are read before the drag starts, and the
  // offset shifts only the drop point, so from == to with an offset drops a card away from its own
  // place.
  void DragCard(int from, int to, Engine::Vector2 offset = {}) {
    Engine::Node* a = hand->GetCardMain(from);
    Engine::Node* b = hand->GetCardMain(to);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const Engine::Vector2 start = ScreenPoint(a);
    const Engine::Vector2 end = ScreenPoint(b) + offset;
    engine->GetInput().InjectDrag(start, end, 6);
    Step(3, 0.02);
  }
  // "none" means the command was never sent, while "?" means it was sent without text under the
  // empty key.
  std::string LastCards(const std::string& cmd) const {
    const Realtime::ExtensionRequest* request = LastSentRequest(cmd);
    return request != nullptr ? request->params.GetText("").ValueOr("?") : "none";
  }
};

}  // namespace Orvane::Testing
