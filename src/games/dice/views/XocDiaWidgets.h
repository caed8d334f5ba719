#pragma once

// The interactive pieces of the Xoc Dia canvas: the bet area (AreaBet), the
// flying chip (XengOE), the sprite names (OESprite), the widget panel
// (XD_UI) and the canvas's layers (CanvasOE), and the canvas template.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/pools/PoolManager.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "games/dice/rules/XocDiaTypes.h"

namespace Orvane::Engine {
class Button;
class CanvasGroup;
class Image;
class Node;
class Text;
class TemplateRegistry;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Xocdia {

using Utils::BetType;
using Utils::BetValue;
using Utils::ResultType;

// The sprite names of chips and results.
class OESprite {
 public:
  static constexpr const char* kAtlas = "chips";
  // 1 "chip1_nho" ... 4 "chip4_nho"; "" for any other value (X50 has none).
  static std::string ChipSpriteName(BetValue value);
  // 1 "trang_ls", 2 "3trang_ls", 3 "2trang_ls", 4 "3do_ls", 5 "do_ls"; "" otherwise.
  static std::string ResultSpriteName(ResultType value);
  static const Engine::Sprite* GetSpriteChipGameOE(BetValue value);
  static const Engine::Sprite* GetSpriteResultGameOE(ResultType value);
};

// The chips of an amount, greedy and largest first (X20, X10, X5, X1), at
// most `most` of them; none for a zero or negative amount or stake. In 64
// bits: an area's total may pass what 32 bits hold.
std::vector<BetValue> ChipsOfAmount(std::int64_t amount, std::int32_t stake, std::size_t most);

// Pools of chips the panel owns: one per chip value ("X1" ... "X50") and one
// of stack images ("XengViewZone"). Objects go back, never destroyed.
class XocDiaPools {
 public:
  explicit XocDiaPools(Engine::Node* holder);
  Engine::Node* RentChip(BetValue value);
  void ReturnChip(Engine::Node* chip, BetValue value);
  Engine::Node* RentStackImage();
  void ReturnStackImage(Engine::Node* image);
  std::size_t IdleChips(BetValue value) const;
  std::size_t IdleStackImages() const { return stack_.IdleCount(); }

  static std::string ChipTemplate(BetValue value);
  static constexpr const char* kStackTemplate = "Prefabs/GamePlay/XocDia/XengViewZone";

 private:
  std::array<std::unique_ptr<Pool::Pool<Engine::Node>>, 5> chips_;
  Pool::Pool<Engine::Node> stack_;
};

// One bet area: the table's total, the own stake, the chip stack and the
// winner highlight.
class AreaBet : public Engine::Component {
 public:
  static constexpr int kCountXeng = 20;

  explicit AreaBet(Engine::Node* node) : Component(node) {}

  BetType betType{};
  std::int64_t totalGold = 0;
  std::int64_t gold = 0;
  Engine::Ref<Engine::Text> totalGoldUI, goldUI;
  Engine::Ref<Engine::Node> zoneXeng;
  Engine::Ref<Engine::Node> highlight;
  Engine::Vector2 offset{60, 30};
  int CountXeng = kCountXeng;
  XocDiaPools* pools = nullptr;
  // The table stake the stack is counted in.
  std::int32_t stake = 0;

  void SetTotalGold(std::int64_t delta);
  void SetGold(std::int64_t delta);
  void ResetBetGoldMain();
  void BankSell();
  void XengView();
  Engine::Vector2 RandomPosition() const;
  void ResetGame();
  void StartHighlight();
  void StopHighlight();
  bool Highlighted() const;
  // The stack's images, bottom first.
  std::vector<const Engine::Sprite*> StackSprites() const;

 private:
  Engine::Tween spin_, pulse_;
};

// A flying chip: from where it stands to a target, then back to its pool.
class XengOE : public Engine::Component {
 public:
  explicit XengOE(Engine::Node* node) : Component(node) {}
  BetValue rate = BetValue::X1;
  float animationDuration = 1;
  XocDiaPools* pools = nullptr;

  void StartThrowChipAnimation(Engine::Vector2 target, const AreaBet* area);
  void Move(Engine::Vector2 destination);
  void CallDestroy();

 protected:
  void OnDestroy() override { mySequence.Kill(false); }

 private:
  Engine::Tween mySequence;
};

// The widget panel: chip row, areas, banker buttons, coins under the bowl,
// sale badges, history strip and message box. It sends the player's bets
// and banker requests; the rest is driven by the table controller through
// the hand script.
class XD_UI : public Engine::Component {
 public:
  static constexpr const char* kNoChip = "Bạn chưa chọn mức tiền đặt cược!";
  static constexpr const char* kNoGold = "Tiền bạn không đủ để đặt cược!";
  static constexpr std::size_t kHistoryCells = 24;

  struct AreaBetGroup {
    BetType betType{};
    Engine::Ref<AreaBet> areaBet;
  };

  explicit XD_UI(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::Node> xengGroup, plate, bowl, sellOdd, sellEven;
  std::vector<Engine::Ref<Engine::Image>> nuts;
  // Which coins show their white face, by coin.
  std::vector<bool> whiteFaces;
  std::array<const Engine::Sprite*, 2> sNut{};
  std::vector<AreaBetGroup> areaBet;
  std::vector<Engine::Ref<Engine::Button>> chips;
  std::vector<const Engine::Sprite*> spNormalChip, spActiveChip;
  std::vector<Engine::Ref<Engine::Button>> buttons;
  std::vector<Engine::Ref<Engine::Node>> hsTransform;
  std::int64_t goldSelect = -1;
  BetValue betvalue = BetValue::X1;
  std::vector<std::int64_t> chipValues;
  std::unique_ptr<XocDiaPools> pools;
  // The messages shown, oldest first.
  std::vector<std::string> messages;

  void GoldViewChip(const std::vector<std::string>& values);
  void OnClickSelectChip(std::int64_t gold, int index, BetValue bet);
  void ChipsView(bool show);
  void OnBetOE(BetType type);
  // Null for a bet type without an area.
  AreaBet* GetAreaBet(BetType type) const;
  void TheBankRequest(bool show);
  void CancelTheBank(bool show);
  void NoGoldRequestTheBank();
  void TheBankSell(bool isODD);
  void StartAnimXeng(Engine::Vector2 point, BetValue value, BetType type);
  void ActionBet(Engine::Vector2 point, BetValue value, BetType type) { StartAnimXeng(point, value, type); }
  void ActionResetBet(Engine::Vector2 point, BetValue value, AreaBet* area);
  void EndGame();
  void OnResult(ResultType result);
  void AddHistoryXocDia(ResultType result);
  void RoomStateHistoryResult(const std::vector<ResultType>& results);
  void StartAnimPlate();
  void Message(const std::string& text);
  void OnRequestTheBank();
  void OnLeaveTheBank();
  // The stake the stacks count in.
  void SetStake(std::int32_t stake);

  // Binds the banker buttons and the areas' taps; the template calls it once
  // it has made them.
  void Bind();

  // --- what the panel shows ---
  int WhiteCoins() const;
  // Per history column, the result each cell shows (0 for a blank cell), oldest first.
  std::vector<std::vector<int>> HistoryCells() const;

 private:
  Engine::Tween plateShake_;
};

// The Xoc Dia canvas's layers ("Prefabs/GamePlay/CanvasXocDia").
class CanvasOE : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlay/CanvasXocDia";
  static constexpr const char* kTurnAtlas = "badges";

  explicit CanvasOE(Engine::Node* node) : Component(node) {}

  Engine::Ref<XD_UI> UIView;
  Engine::Ref<Engine::Node> canvasThrowChip, canvasPlayer, canvasButtonGame, canvasMCommand, groupButtonChip;
  Engine::Ref<Engine::Node> clock;
  Engine::Ref<Engine::Image> turn;
};

// Registers the canvas, chip and stack templates once.
void RegisterXocDiaTemplates(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Xocdia
