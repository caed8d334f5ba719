/*
 * Gives the pictures of the hand kinds and runs the raise slider. The slider turns its bar's value
 * into money through one static function, used both for the label and for the amount sent, so the
 * two cannot differ. The stake is read from the table's game logic at start and again at each
 * enabling, then multiplied by whole steps.
 */
#include "games/lieng_bacay/views/LiengTableWidgets.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/util/NumberFormat.h"
#include "games/lieng_bacay/views/LiengGameplayPlaymate.h"
#include "table/logic/IGameplay.h"
#include "table/logic/TableServices.h"

namespace Orvane::Lieng {

// --- hand kinds -------------------------------------------------------------------------

const char* LiengRank::ConvertNameSprite(int index) {
  switch (index) {
    case 1: return "sap";
    case 2: return "lieng";
    case 3: return "anh";
    default: return "";
  }
}

const Engine::Sprite* LiengRank::GetSpriteRankGameLieng(int index) {
  const char* name = ConvertNameSprite(index);
  Engine::Engine* engine = Engine::Engine::Current();
  if (*name == '\0' || engine == nullptr) return nullptr;
  return engine->Atlases().GetSprite("badges", name);
}

// --- raise slider -----------------------------------------------------------------------

std::int64_t SliderBetLieng::MoneyFor(std::int64_t stake, float value) {
  if (value == 0) return stake;
  // The value counts in whole steps; the product is 64-bit so that a high
  // stake never wraps.
  const double steps = std::trunc(static_cast<double>(value));
  // Written as a negated test so that NaN, which fails every comparison, also returns the stake
  // before the integer cast.
  if (!(steps >= 0) || steps > 1e6) return stake;
  // A stake of 500 at value 3.7 gives 500 x 3 x 2 = 3000.
  return stake * static_cast<std::int64_t>(steps) * 2;
}

std::int64_t SliderBetLieng::GetCurrentMoney() const { return MoneyFor(betAmount, sliderBar ? sliderBar->Value() : 0); }

void SliderBetLieng::Start() {
  Bind();
  if (!liengGameplay) {
    // Without a controller set beforehand, climbs to the topmost node and searches down from
    // there.
    Engine::Node* root = &GetNode();
    while (root->Parent() != nullptr) root = root->Parent();
    if (auto* found = root->GetComponentInChildren<LiengGameplayPlaymate>()) liengGameplay = found;
  }
  if (Core::Model::IGameplay* game = Table::TableServices::Current().GameLogic()) betAmount = game->betAmount();
  OnSliderChange(sliderBar ? sliderBar->Value() : 0);
}

void SliderBetLieng::Bind() {
  // Start and OnEnable both come here; the active subscription keeps the handler from being
  // attached twice.
  if (valueChanged_.IsActive() || !sliderBar) return;
  Engine::Ref<SliderBetLieng> self(this);
  valueChanged_ = sliderBar->onValueChanged.Subscribe([self](float value) {
    if (self) self->OnSliderChange(value);
  });
}

void SliderBetLieng::OnEnable() {
  Bind();
  // The stake may have changed since the last showing.
  if (Core::Model::IGameplay* game = Table::TableServices::Current().GameLogic()) betAmount = game->betAmount();
  if (sliderBar) sliderBar->SetValue(1, false);
  // Writes the label directly, so it is right even without a change event from the bar.
  OnSliderChange(1);
}

void SliderBetLieng::OnDisable() {
  if (sliderBar) sliderBar->SetValue(1, false);
}

void SliderBetLieng::OnSliderChange(float value) {
  if (labelMoney) labelMoney->SetText(Orvane::Utils::NumberFormat::Format(MoneyFor(betAmount, value), "#,###").value_or(""));
}

void SliderBetLieng::OnClickRaise() {
  if (liengGameplay) liengGameplay->OnClickRaise(GetCurrentMoney());
}

void SliderBetLieng::Hide() { GetNode().SetActive(false); }

}  // namespace Orvane::Lieng
