/*
 * Looks up badge and number sprites for a seat and builds two short-lived effects over it: an
 * emoticon and a floating gold amount. The lookups read an atlas through a temporary copy of a
 * template. The emoticon is instantiated fresh and removed by its own timer. The gold amount comes
 * from a pool, so its row of characters is rebuilt on each use, and the end of its rise animation
 * removes it.
 */
#include "table/view/SeatWidgets.h"

#include "core/pools/PoolManager.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Table {

namespace {
// Reads one sprite from the atlas of a template's component, then drops the
// copy of the template.
template <class Source>
const Engine::Sprite* SpriteFromTemplate(const char* path, const Engine::SpriteAtlas* Source::*atlas,
                                         const std::string& name) {
  Engine::Engine* engine = Engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  Engine::Node* copy = engine->Templates().Instantiate(path);
  if (copy == nullptr) return nullptr;
  const Engine::Sprite* sprite = nullptr;
  // The member pointer lets one function serve components whose atlas fields have different names.
  // A missing component or atlas gives a null sprite.
  if (auto* source = copy->GetComponent<Source>(); source != nullptr && source->*atlas != nullptr) {
    sprite = (source->*atlas)->GetSprite(name);
  }
  // The sprite pointer is returned after the copy is gone, so the sprite must belong to the atlas
  // and not to the copy.
  copy->DestroyImmediate();
  return sprite;
}

// A chat code from another player names a sprite and nothing else.
bool IsPlainSpriteName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}
}  // namespace

const Engine::Sprite* ActionPlayer::GetSpriteActionPlayer(const std::string& nameSprite) {
  return SpriteFromTemplate<ActionPlayer>(kTemplate, &ActionPlayer::atlasAction, nameSprite);
}

const Engine::Sprite* NumberSprite::GetSpriteNumber(int index) {
  return SpriteFromTemplate<NumberSprite>(kTemplate, &NumberSprite::atlasRank, std::to_string(index));
}

EmoticonSticker* EmoticonSticker::Create(std::string name, Engine::Node* parent) {
  // The search restarts from the beginning after each cut, so a marker formed by joining the
  // remains is removed too: "(Clo(Clone)ne)" becomes "(Clone)" and then empty. The 7 is the length
  // of "(Clone)".
  for (std::size_t at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) {
    name.erase(at, 7);
  }
  Engine::Engine* engine = Engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  Engine::Node* node = engine->Templates().Instantiate(kTemplate, parent);
  if (node == nullptr) return nullptr;
  node->SetLocalPosition({0, 0, 0});
  node->SetLocalScale({1, 1, 1});
  auto* sticker = node->GetOrAddComponent<EmoticonSticker>();
  const Engine::Sprite* sprite = nullptr;
  // Tested after the markers are cut, so a name made only of "(Clone)" arrives here empty and is
  // refused.
  if (!IsPlainSpriteName(name)) {
    Logger::LogWarning("An emoticon code that is not a plain name is ignored");
  } else if (sticker->emoticonAtlas != nullptr) {
    sprite = sticker->emoticonAtlas->GetSprite(name);
  }
  if (auto* image = node->GetComponent<Engine::Image>()) {
    image->SetSprite(sprite);
    // Without a sprite the image is switched off, but the sticker still exists and is returned,
    // and its timer still runs.
    image->SetEnabled(sprite != nullptr);
    if (sprite != nullptr) image->SetNativeSize();
  }
  sticker->killMeAfter(kLifeSeconds);
  // 20 is a target height, not an offset; it works as a bob because the node was put at y 0 above.
  Engine::Tweens::LocalMoveY(node, 20, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo);
  return sticker;
}

void EmoticonSticker::killMeAfter(float second) {
  kill_ = Engine::Schedule::After(this, second, [this] { GetNode().Destroy(); });
}

// Fills only the fields that are still unset, so references made beforehand are kept.
void MBonus::Awake() {
  if (!M_Group) M_Group = GetNode().FindDeep(kGroup);
  if (!number) number = GetNode().FindDeep("number");
  if (atlas == nullptr) atlas = GetEngine().Atlases().Get("digits");
}

// The tone is a prefix that picks the coloured or signed set of a character: "tru" and '5' give
// "tru5". The two signs ignore it.
std::string MBonus::TransferChar(const std::string& parent, char ch) {
  if (ch == '+') return "cong";
  if (ch == '-') return "tru";
  if (ch == '.') return parent + "cham";
  return parent + ch;
}

MBonus* MBonus::Create(const std::string& goldAmount, Engine::Vector2 position, Engine::Node* parent) {
  auto* pool = Pool::PoolManager::Instance();
  Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(kPool, true) : nullptr;
  if (node == nullptr) {
    Logger::LogError("No floating gold number: the pool \"M_Money\" is missing");
    return nullptr;
  }
  auto* bonus = node->GetComponent<MBonus>();
  if (bonus == nullptr || !bonus->M_Group) {
    Logger::LogError("The floating gold number has no character row");
    return nullptr;
  }
  if (parent != nullptr) node->SetParent(parent, false);
  node->SetLocalPosition(Engine::Vector3(position - Engine::Vector2(0, 35)));
  node->SetLocalScale({1, 1, 1});

  // A pooled number still holds the characters of its last use.
  Engine::Node* row = bonus->M_Group.Get();
  // Going from the last child to the first keeps the remaining indexes valid while children are
  // removed. The template child is spared because `number` still refers to it.
  for (std::size_t i = row->ChildCount(); i-- > 0;) {
    Engine::Node* child = row->Child(i);
    if (child != bonus->number.Get()) child->DestroyImmediate();
  }
  // An empty amount counts as not negative and shows only the "cong" sign.
  const bool negative = !goldAmount.empty() && goldAmount.front() == '-';
  const std::string tone = negative ? "tru" : "cong";
  auto addCharacter = [&](const std::string& spriteName) {
    Engine::Node* character = row->AddChild("char");
    character->SetLocalScale({1, 1, 1});
    auto* image = character->AddComponent<Engine::Image>();
    const Engine::Sprite* sprite = bonus->atlas != nullptr ? bonus->atlas->GetSprite(spriteName) : nullptr;
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    if (sprite != nullptr) {
      image->SetNativeSize();
    } else {
      // A character without a sprite keeps its place as a child of the row but draws nothing.
      image->SetEnabled(false);
    }
  };
  // A negative amount brings its own sign in the text. "-200" becomes tru, tru2, tru0, tru0, while
  // "1.5" becomes cong, cong1, congcham, cong5.
  if (!negative) addCharacter("cong");
  for (char ch : goldAmount) addCharacter(TransferChar(tone, ch));
  return bonus;
}

void MBonus::DestroyMe() { GetNode().Destroy(); }

void MBonusAnim::OnEnable() {
  if (!myMBonus) myMBonus = GetComponent<MBonus>();
  // Removal hangs on the end of the rise, so a number enabled under an inactive parent neither
  // rises nor is removed by this component.
  if (!GetNode().ActiveInHierarchy()) return;
  mySequence.Kill(false);
  // SetRelative makes kRise a distance from the node's own height instead of a fixed target.
  mySequence = Engine::Tweens::LocalMoveY(&GetNode(), kRise, kSeconds).SetRelative(true).OnComplete([this] {
    if (myMBonus) myMBonus->DestroyMe();
  });
}

}  // namespace Orvane::Table
