// The Xoc Dia table widgets.
//
//   sprites and chips ....... OESprite, ChipsOfAmount, XocDiaPools
//   area .................... AreaBet
//   flying chip ............. XengOE
//   panel ................... XD_UI
//   canvas template ......... RegisterXocDiaTemplates
#include "games/dice/views/XocDiaWidgets.h"

#include <algorithm>

#include "core/app/GameUtil.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "games/dice/logic/APIXocDiaGame.h"
#include "games/dice/logic/XocDiaGameObserver.h"
#include "games/dice/rules/OEEncode.h"

namespace Orvane::Xocdia {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Node;
using Engine::Text;
using Engine::Vector2;

// The order matters: the constructor of XocDiaPools fills chips_ by position in this array, while
// RentChip and ReturnChip index chips_ by the numeric value minus one. A value moved here would be
// rented from another value's pool.
constexpr BetValue kChipValues[] = {BetValue::X1, BetValue::X5, BetValue::X10, BetValue::X20, BetValue::X50};

std::string Amount(std::int64_t gold) { return Orvane::Utils::StringFormat("{0:0,0.##}", {gold}); }

void SetShown(const Engine::Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

// --- sprites and chips --------------------------------------------------------------

std::string OESprite::ChipSpriteName(BetValue value) {
  const int v = static_cast<int>(value);
  // There are small chip names for values 1 to 4 only. X50 yields an empty name, which
  // GetSpriteChipGameOE turns into a null sprite.
  return v >= 1 && v <= 4 ? "chip" + std::to_string(v) + "_nho" : "";
}

std::string OESprite::ResultSpriteName(ResultType value) {
  // Ordered from all white to all red, the same order OnResult relies on when it takes 5 - r as
  // the number of white coins.
  static constexpr const char* kNames[] = {"trang_ls", "3trang_ls", "2trang_ls", "3do_ls", "do_ls"};
  const int v = static_cast<int>(value);
  return v >= 1 && v <= 5 ? kNames[v - 1] : "";
}

const Engine::Sprite* OESprite::GetSpriteChipGameOE(BetValue value) {
  const std::string name = ChipSpriteName(value);
  Engine::Engine* engine = Engine::Engine::Current();
  return engine != nullptr && !name.empty() ? engine->Atlases().GetSprite(kAtlas, name) : nullptr;
}

const Engine::Sprite* OESprite::GetSpriteResultGameOE(ResultType value) {
  const std::string name = ResultSpriteName(value);
  Engine::Engine* engine = Engine::Engine::Current();
  return engine != nullptr && !name.empty() ? engine->Atlases().GetSprite(kAtlas, name) : nullptr;
}

// Splits an amount into chips, largest first, and drops what is less than one stake. 38,000 at a
// stake of 1,000 is 38 stakes: 20, 10, 5, 1, 1, 1. With most = 5 the last chip is left out, so the
// result can stand for less than the amount. A zero or negative amount or stake gives no chips,
// which also keeps the division from dividing by zero.
std::vector<BetValue> ChipsOfAmount(std::int64_t amount, std::int32_t stake, std::size_t most) {
  std::vector<BetValue> out;
  if (amount <= 0 || stake <= 0) return out;
  std::int64_t stakes = amount / stake;
  struct Chip {
    BetValue value;
    std::int64_t times;
  };
  static constexpr Chip kGreedy[] = {{BetValue::X20, 20}, {BetValue::X10, 10}, {BetValue::X5, 5}, {BetValue::X1, 1}};
  for (const Chip& chip : kGreedy) {
    while (stakes >= chip.times && out.size() < most) {
      out.push_back(chip.value);
      stakes -= chip.times;
    }
  }
  return out;
}

std::string XocDiaPools::ChipTemplate(BetValue value) {
  return "Prefabs/GamePlay/XocDia/" + Utils::ToString(value);
}

XocDiaPools::XocDiaPools(Node* holder) : stack_(kStackTemplate, holder) {
  for (std::size_t i = 0; i < chips_.size(); ++i)
    chips_[i] = std::make_unique<Pool::Pool<Node>>(ChipTemplate(kChipValues[i]), holder);
}

// Gives null for a value outside 1 to 5 or when the pool has no chip to give, so callers must
// check. The chip is told its pools here so that XengOE::CallDestroy can bring it back when the
// flight ends.
Node* XocDiaPools::RentChip(BetValue value) {
  const int v = static_cast<int>(value);
  if (v < 1 || v > 5) return nullptr;
  Node* chip = chips_[static_cast<std::size_t>(v - 1)]->Rent();
  if (chip != nullptr)
    if (auto* xeng = chip->GetComponent<XengOE>()) xeng->pools = this;
  return chip;
}

// The value picks the pool, so it must be the one the chip was rented with. A null chip or an
// out-of-range value is ignored.
void XocDiaPools::ReturnChip(Node* chip, BetValue value) {
  const int v = static_cast<int>(value);
  if (chip != nullptr && v >= 1 && v <= 5) chips_[static_cast<std::size_t>(v - 1)]->Return(chip);
}

Node* XocDiaPools::RentStackImage() { return stack_.Rent(); }
void XocDiaPools::ReturnStackImage(Node* image) {
  if (image != nullptr) stack_.Return(image);
}

std::size_t XocDiaPools::IdleChips(BetValue value) const {
  const int v = static_cast<int>(value);
  return v >= 1 && v <= 5 ? chips_[static_cast<std::size_t>(v - 1)]->IdleCount() : 0;
}

// --- area -------------------------------------------------------------------------------

void AreaBet::SetTotalGold(std::int64_t delta) {
  // The argument is a signed change, not a new total: a bet adds and a negative delta takes away.
  // The pile is redrawn from the new total afterwards.
  totalGold += delta;
  if (totalGoldUI) totalGoldUI->SetText(Amount(totalGold));
  XengView();
}

void AreaBet::SetGold(std::int64_t delta) {
  gold += delta;
  if (goldUI) goldUI->SetText(Amount(gold));
}

// Clears the own stake alone; totalGold and the pile keep their values.
void AreaBet::ResetBetGoldMain() {
  gold = 0;
  if (goldUI) goldUI->SetText(Amount(gold));
}

void AreaBet::BankSell() {
  totalGold = 0;
  if (totalGoldUI) totalGoldUI->SetText(Amount(totalGold));
}

// Brings the children of zoneXeng in line with the chips of totalGold. Images already there are
// reused by index and keep their place, so the pile does not jump on each bet; missing ones are
// rented and scattered, and surplus ones go back. It depends on stake being set, since a stake of
// 0 gives an empty pile. A negative CountXeng is raised to 0 before the cast, which would
// otherwise make it a huge limit.
void AreaBet::XengView() {
  if (!zoneXeng) return;
  const std::vector<BetValue> chips =
      ChipsOfAmount(totalGold, stake, static_cast<std::size_t>(std::max(CountXeng, 0)));
  const std::size_t n = chips.size();
  for (std::size_t i = 0; i < n; ++i) {
    Node* image = i < zoneXeng->ChildCount() ? zoneXeng->Child(i) : nullptr;
    if (image == nullptr) {
      image = pools != nullptr ? pools->RentStackImage() : nullptr;
      if (image == nullptr) return;
      image->SetParent(zoneXeng.Get(), false);
      const Vector2 at = RandomPosition();
      image->SetLocalPosition({at.x, at.y, 0});
      image->SetLocalScale({1, 1, 1});
      image->SetActive(true);
    }
    if (auto* picture = image->GetComponent<Image>()) picture->SetSprite(OESprite::GetSpriteChipGameOE(chips[i]));
  }
  // The child at index n is looked up anew on each pass, so the loop relies on the pool's return
  // taking the image out of zoneXeng.
  while (zoneXeng->ChildCount() > n) {
    Node* extra = zoneXeng->Child(n);
    if (pools == nullptr) {
      extra->Destroy();
      break;
    }
    pools->ReturnStackImage(extra);
  }
}

Vector2 AreaBet::RandomPosition() const {
  Engine::IRandom& random = const_cast<AreaBet*>(this)->GetEngine().Random();
  // Maps a draw of 0 to -offset and a draw of 1 to +offset on each axis. A draw of 0.25 with
  // offset.x at 40 gives -20.
  return {(random.Value() * 2 - 1) * offset.x, (random.Value() * 2 - 1) * offset.y};
}

// The totals are assigned directly because SetTotalGold and SetGold add to what is there.
void AreaBet::ResetGame() {
  StopHighlight();
  totalGold = 0;
  gold = 0;
  if (totalGoldUI) totalGoldUI->SetText("0");
  if (goldUI) goldUI->SetText("0");
  while (zoneXeng && zoneXeng->ChildCount() > 0) {
    if (pools == nullptr) break;
    pools->ReturnStackImage(zoneXeng->Child(0));
  }
}

void AreaBet::StartHighlight() {
  if (!highlight) return;
  // Ends tweens of an earlier call so that two spins or pulses never run on the same node. The
  // scale is then put back to 1, because a pulse killed halfway leaves it enlarged and the new one
  // would swing from there.
  StopHighlight();
  highlight->SetLocalScale({1, 1, 1});
  highlight->SetActive(true);
  // A steady spin of 50 degrees a second while the scale breathes to 1.2.
  spin_ = Engine::Tweens::LocalRotate(highlight.Get(), 360, 7.2f).SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Incremental);
  pulse_ = Engine::Tweens::Scale(highlight.Get(), 1.2f, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo);
}

void AreaBet::StopHighlight() {
  spin_.Kill(false);
  pulse_.Kill(false);
  if (highlight) highlight->SetActive(false);
}

bool AreaBet::Highlighted() const { return highlight && highlight->ActiveSelf(); }

std::vector<const Engine::Sprite*> AreaBet::StackSprites() const {
  std::vector<const Engine::Sprite*> out;
  if (!zoneXeng) return out;
  for (const auto& child : zoneXeng->Children())
    if (auto* image = child->GetComponent<Image>()) out.push_back(image->GetSprite());
  return out;
}

// --- flying chip --------------------------------------------------------------------------

void XengOE::StartThrowChipAnimation(Vector2 target, const AreaBet* area) {
  Vector2 to = target;
  if (area != nullptr) {
    // Over an area the landing point is spread around the target so that chips do not land on one
    // spot. A null area, as in a refund, means the exact point.
    const Vector2 scatter = area->RandomPosition();
    to = {to.x + scatter.x, to.y + scatter.y};
  }
  Move(to);
}

void XengOE::Move(Vector2 destination) {
  // A chip still in flight drops its old sequence without completing it; otherwise the old path
  // would go on pulling at the chip.
  mySequence.Kill(false);
  Engine::Ref<XengOE> self(this);
  mySequence = Engine::Tweens::Sequence(this);
  mySequence.Append(Engine::Tweens::LocalMove(&GetNode(), {destination.x, destination.y, 0}, animationDuration)
                        .SetEase(Engine::Ease::OutFlash))
      .OnComplete([self] {
        // The reference is tested because the component may be gone by the time the flight
        // completes.
        if (self) self->CallDestroy();
      });
}

// Ends the chip's flight and gives it up. The sequence is stopped first so that it cannot move a
// chip already rented again. Since rate selects the pool, it must equal the value the chip was
// rented with; without pools the node is just hidden.
void XengOE::CallDestroy() {
  mySequence.Kill(false);
  if (pools != nullptr) {
    pools->ReturnChip(&GetNode(), rate);
  } else {
    GetNode().SetActive(false);
  }
}

// --- panel --------------------------------------------------------------------------------

void XD_UI::Bind() {
  // Button 0 asks for the bank and button 1 gives it up, the same indexes that TheBankRequest and
  // CancelTheBank show and hide. Handlers are added without clearing earlier ones, unlike in
  // GoldViewChip.
  if (buttons.size() >= 2) {
    if (buttons[0]) buttons[0]->onClick.Add(this, [] { APIs::APIXocDiaGame::RequestTheBankXocDia(); });
    if (buttons[1]) buttons[1]->onClick.Add(this, [] { APIs::APIXocDiaGame::CancelTheBankXocDia(); });
  }
  for (const AreaBetGroup& group : areaBet) {
    if (!group.areaBet) continue;
    if (auto* button = group.areaBet->GetNode().GetComponent<Engine::Button>()) {
      const BetType type = group.betType;
      button->onClick.Add(this, [this, type] { OnBetOE(type); });
    }
  }
}

// Does not redraw the piles; a new stake shows at the next SetTotalGold.
void XD_UI::SetStake(std::int32_t stake) {
  for (const AreaBetGroup& group : areaBet)
    if (group.areaBet) group.areaBet->stake = stake;
}

void XD_UI::GoldViewChip(const std::vector<std::string>& values) {
  // A negative goldSelect means no chip is chosen, and OnBetOE then refuses to bet. An empty list
  // still clears the choice but keeps the former values and handlers.
  goldSelect = -1;
  if (values.empty()) return;
  chipValues.clear();
  for (std::size_t i = 0; i < values.size() && i < chips.size(); ++i) {
    std::int64_t value = 0;
    try {
      value = std::stoll(values[i]);
    } catch (const std::exception&) {
      Logger::LogWarning("Xoc Dia chip value \"{0}\" is not a number", {values[i]});
    }
    // Text that failed to parse is stored as 0, so that chipValues keeps the same indexes as
    // chips.
    chipValues.push_back(value);
    if (!chips[i]) continue;
    if (auto* caption = chips[i]->Caption()) caption->SetText(Util::Convert::ConvertShortcutM_Money(value));
    const int index = static_cast<int>(i);
    const auto bet = static_cast<BetValue>(index + 1);
    // A new list of values replaces the old one, so the earlier handler must go or a click would
    // also select the former value.
    chips[i]->onClick.RemoveAll();
    chips[i]->onClick.Add(this, [this, value, index, bet] { OnClickSelectChip(value, index, bet); });
  }
}

// Stores the choice twice: betvalue is the code sent to the server, goldSelect the gold checked
// against the player's balance. The chip at index gets its active sprite and the others their
// normal one, resized because the sprites can differ in size.
void XD_UI::OnClickSelectChip(std::int64_t gold, int index, BetValue bet) {
  betvalue = bet;
  goldSelect = gold;
  for (std::size_t i = 0; i < chips.size(); ++i) {
    if (!chips[i]) continue;
    auto* image = chips[i]->GetNode().GetComponent<Image>();
    if (image == nullptr) continue;
    const bool selected = static_cast<int>(i) == index;
    const auto& sprites = selected ? spActiveChip : spNormalChip;
    if (i < sprites.size()) image->SetSprite(sprites[i]);
    image->SetNativeSize();
  }
}

void XD_UI::ChipsView(bool show) {
  for (std::size_t i = 0; i < chips.size(); ++i) {
    if (!chips[i]) continue;
    chips[i]->GetNode().SetActive(show);
    if (!show)
      if (auto* image = chips[i]->GetNode().GetComponent<Image>(); image != nullptr && i < spNormalChip.size())
        image->SetSprite(spNormalChip[i]);
  }
  // Runs on hiding as well as showing, so the first chip is chosen again whenever values are
  // known, even after EndGame has set goldSelect to -1. It comes last because the loop above puts
  // back the normal sprites.
  if (!chipValues.empty()) OnClickSelectChip(chipValues[0], 0, BetValue::X1);
}

// Checks the chosen chip locally, then sends just the codes of chip and area; no gold amount is
// sent and no total changes here. Without a running game the player's gold counts as 0, so a chip
// worth anything is refused. A chip equal to the whole balance is allowed.
void XD_UI::OnBetOE(BetType type) {
  if (static_cast<std::int32_t>(goldSelect) < 0) return Message(kNoChip);
  XocDiaGameplay* game = XocDiaGameObserver::Game();
  const std::int64_t own = game != nullptr ? game->GoldMainPlayer() : 0;
  if (goldSelect > own) return Message(kNoGold);
  APIs::APIXocDiaGame::BetXocDia(
      Utils::OEEncode::EncodeBetData(static_cast<std::int32_t>(betvalue), static_cast<std::int32_t>(type)));
}

// Gives null when no group has this type, so callers have to check the result.
AreaBet* XD_UI::GetAreaBet(BetType type) const {
  for (const AreaBetGroup& group : areaBet)
    if (group.betType == type) return group.areaBet.Get();
  return nullptr;
}

void XD_UI::TheBankRequest(bool show) {
  if (!buttons.empty() && buttons[0]) buttons[0]->GetNode().SetActive(show);
}

void XD_UI::CancelTheBank(bool show) {
  if (buttons.size() > 1 && buttons[1]) buttons[1]->GetNode().SetActive(show);
}

void XD_UI::NoGoldRequestTheBank() {
  TheBankRequest(false);
  CancelTheBank(false);
}

// Shows one side's sign and hides the other; EndGame hides both.
void XD_UI::TheBankSell(bool isODD) {
  SetShown(sellOdd, isODD);
  SetShown(sellEven, !isODD);
}

// Flies a chip from a point to an area; ActionResetBet does the reverse. The area's local position
// is used as the target for a chip parented to xengGroup or the panel, so area and chip must share
// the same coordinate origin. The chip is activated after it is placed, so it does not show at the
// spot where it was last used.
void XD_UI::StartAnimXeng(Vector2 point, BetValue value, BetType type) {
  AreaBet* area = GetAreaBet(type);
  if (area == nullptr || !pools) return;
  Node* chip = pools->RentChip(value);
  if (chip == nullptr) return;
  chip->SetParent(xengGroup ? xengGroup.Get() : &GetNode(), false);
  chip->SetLocalScale({1, 1, 1});
  chip->SetLocalPosition({point.x, point.y, 0});
  chip->SetActive(true);
  const Engine::Vector3 at = area->GetNode().LocalPosition();
  if (auto* xeng = chip->GetComponent<XengOE>()) xeng->StartThrowChipAnimation({at.x, at.y}, area);
}

void XD_UI::ActionResetBet(Vector2 point, BetValue value, AreaBet* area) {
  if (area == nullptr || !pools) return;
  Node* chip = pools->RentChip(value);
  if (chip == nullptr) return;
  chip->SetParent(xengGroup ? xengGroup.Get() : &GetNode(), false);
  chip->SetLocalScale({1, 1, 1});
  const Engine::Vector3 at = area->GetNode().LocalPosition();
  // The scatter is applied to the start here, as the chip leaves from somewhere in the pile and
  // lands on the exact point.
  const Vector2 scatter = area->RandomPosition();
  chip->SetLocalPosition({at.x + scatter.x, at.y + scatter.y, 0});
  chip->SetActive(true);
  if (auto* xeng = chip->GetComponent<XengOE>()) xeng->StartThrowChipAnimation(point, nullptr);
}

void XD_UI::EndGame() {
  goldSelect = -1;
  ChipsView(false);
  for (auto& nut : nuts)
    if (nut) nut->SetSprite(sNut[0]);
  // OnResult only sets faces to true, so this clearing is what keeps the white coins of one round
  // out of the next.
  whiteFaces.assign(nuts.size(), false);
  SetShown(bowl, true);
  for (const AreaBetGroup& group : areaBet)
    if (group.areaBet) group.areaBet->ResetGame();
  SetShown(sellOdd, false);
  SetShown(sellEven, false);
}

// Lifts the bowl, turns the coins and lights the winning areas. The bowl is lifted even for a
// result outside 1 to 5, but then no coin or area changes.
void XD_UI::OnResult(ResultType result) {
  const int r = static_cast<int>(result);
  SetShown(bowl, false);
  if (r < 1 || r > 5) return;
  std::vector<std::size_t> order(nuts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Shuffling the coin indexes varies which coins turn white, while their number is fixed by the
  // result.
  Util::ShuffleArray(order, static_cast<std::uint32_t>(GetEngine().Random().Range(1, 999)));
  whiteFaces.resize(nuts.size(), false);
  const int whites = 5 - r;  // ALL_WHITE 4 ... ALL_RED 0
  for (int i = 0; i < whites && i < static_cast<int>(order.size()); ++i) {
    const std::size_t coin = order[static_cast<std::size_t>(i)];
    whiteFaces[coin] = true;
    if (nuts[coin]) nuts[coin]->SetSprite(sNut[1]);
  }
  struct Winners {
    BetType side;
    std::optional<BetType> exact;
  };
  // Row r - 1 holds the winning side and the exact bet, if there is one. Result 4 gives 5 - 4 = 1
  // white coin, so ODD and THREE_RED light up. Result 3 is two of each colour and has no exact
  // bet, so EVEN lights up alone.
  static constexpr Winners kWinners[] = {
      {BetType::EVEN, BetType::ALL_WHITE}, {BetType::ODD, BetType::THREE_WHITE}, {BetType::EVEN, std::nullopt},
      {BetType::ODD, BetType::THREE_RED},  {BetType::EVEN, BetType::ALL_RED},
  };
  const Winners& w = kWinners[r - 1];
  if (AreaBet* side = GetAreaBet(w.side)) side->StartHighlight();
  if (w.exact)
    if (AreaBet* exact = GetAreaBet(*w.exact)) exact->StartHighlight();
}

// Adds one cell to each existing column, a mark in column result - 1 and a faint circle in the
// rest, so the columns stay level and a position means the same round in all of them. Old cells
// are destroyed at once because the trimming loop reads the child count again on each pass.
void XD_UI::AddHistoryXocDia(ResultType result) {
  Engine::Engine& engine = GetEngine();
  for (std::size_t i = 0; i < hsTransform.size(); ++i) {
    Node* column = hsTransform[i].Get();
    if (column == nullptr) continue;
    while (column->ChildCount() >= kHistoryCells) column->Child(0)->DestroyImmediate();
    const bool mark = static_cast<int>(i) + 1 == static_cast<int>(result);
    // HistoryCells tells marks from blanks by this name, so the two must change together.
    Node* cell = column->AddChild(mark ? "Result" : "Blank");
    cell->SetSize({11, 11});
    auto* image = cell->AddComponent<Image>(mark ? OESprite::GetSpriteResultGameOE(result)
                                                 : engine.Atlases().GetSprite("ui", "circle"));
    image->SetRaycastTarget(false);
    if (!mark) image->SetColor(Color{1, 1, 1, 0.15f});
    cell->SetLocalScale({1, 1, 1});
  }
  // The cells of a column run from left to right, newest last.
  for (auto& column : hsTransform) {
    if (!column) continue;
    // Dropping the oldest cell shifts the indexes, so the whole column is placed again. Cells 11
    // wide sit 12 apart: the first at -138, the second at -126.
    for (std::size_t k = 0; k < column->ChildCount(); ++k)
      column->Child(k)->SetAnchoredPosition({static_cast<float>(k) * 12.f - 138.f, 0});
  }
}

void XD_UI::RoomStateHistoryResult(const std::vector<ResultType>& results) {
  // Results must come oldest first, as each is appended at the end. Cells already shown are kept
  // until the limit pushes them out.
  for (ResultType r : results) AddHistoryXocDia(r);
}

void XD_UI::StartAnimPlate() {
  if (!plate) return;
  // The running shake is completed rather than cut off, so the plate is back at rest before the
  // next one takes its position as the base.
  plateShake_.Kill(true);
  plateShake_ = Engine::Tweens::ShakePosition(plate.Get(), 5, {20, 20, 0}, 5, 0, true);
}

void XD_UI::Message(const std::string& text) {
  messages.push_back(text);
  Service::DialogService::Show(std::make_shared<Service::DialogMessage>("", text));
}

void XD_UI::OnRequestTheBank() { APIs::APIXocDiaGame::RequestTheBankXocDia(); }
void XD_UI::OnLeaveTheBank() { APIs::APIXocDiaGame::CancelTheBankXocDia(); }

// Counts the faces set by OnResult, so it is 0 after EndGame.
int XD_UI::WhiteCoins() const {
  return static_cast<int>(std::count(whiteFaces.begin(), whiteFaces.end(), true));
}

// Reads the history back from the nodes: in row i a mark is i + 1 and a blank is 0. A null column
// gives an empty row, so rows keep the indexes of hsTransform.
std::vector<std::vector<int>> XD_UI::HistoryCells() const {
  std::vector<std::vector<int>> out;
  for (std::size_t i = 0; i < hsTransform.size(); ++i) {
    std::vector<int> cells;
    if (hsTransform[i])
      for (const auto& cell : hsTransform[i]->Children()) cells.push_back(cell->Name() == "Result" ? static_cast<int>(i) + 1 : 0);
    out.push_back(std::move(cells));
  }
  return out;
}

}  // namespace Orvane::Xocdia
