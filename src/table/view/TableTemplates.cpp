/*
 * Builds the node trees of the shared table's pieces in code and paints the twelve emoticon faces
 * pixel by pixel. RegisterTablePieceTemplates hands the builders to the template registry, and
 * TablePoolAsset ties pool names to some of the same paths, so the two lists must agree. Sprites
 * are looked up by atlas and name while a piece is being built, not when its template is
 * registered. The atlases therefore have to be there before the first piece is made;
 * EnsureEmoticonAtlas provides the one that is painted here, through PaintFace, Disc, Arc and
 * Blend.
 */
#include "table/view/TableTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Layout.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "table/hand/CardDraggable.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/PlayerView.h"
#include "table/view/SeatWidgets.h"
#include "table/view/TableOverlays.h"

namespace Orvane::Table {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Node;
using Engine::Text;
using Engine::Vector2;

const Engine::Sprite* SpriteOf(Node& node, const char* atlas, const std::string& name) {
  return node.GetEngine().Atlases().GetSprite(atlas, name);
}

// Returns the image rather than its node, so a caller can go on to set the fill, slicing or
// raycast flag. The node is hidden only after the image has been added, and a hidden part still
// exists under its name.
Image* AddImage(Node& parent, const std::string& name, const char* atlas, const std::string& sprite, Vector2 at,
                Vector2 size, bool shown = true) {
  Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(at);
  node->SetSize(size);
  auto* image = node->AddComponent<Image>(SpriteOf(parent, atlas, sprite));
  node->SetActive(shown);
  return image;
}

// Labels never take the pointer, so a press on a caption reaches the button beneath it. Text stays
// on one line by default; a caller that needs line breaks, such as the chat bubble, turns wrapping
// on again.
Text* AddText(Node& parent, const std::string& name, Vector2 at, Vector2 size, int fontSize,
              Color color = Color::White()) {
  Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(at);
  node->SetSize(size);
  auto* text = node->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  text->SetWrap(false);
  text->SetColor(color);
  text->SetRaycastTarget(false);
  return text;
}

// The three overlays start hidden and take no raycasts, so the pointer meets the card's own image.
// They are larger than the card: the 128x176 frame shows 4 units on each side of 120x168. Their
// names come from CardSelect's constants, which keeps one spelling for both sides.
void BuildCard(Node& root) {
  root.SetSize({120, 168});
  root.AddComponent<Image>(SpriteOf(root, TableAtlas::Cards, "back_card"));
  root.AddComponent<Engine::CanvasGroup>();
  AddImage(root, CardSelect::kReveal, TableAtlas::Ui, "card_frame", {0, 0}, {128, 176}, false)->SetRaycastTarget(false);
  AddImage(root, CardSelect::kTake, TableAtlas::Ui, "highlight", {0, 0}, {140, 190}, false)->SetRaycastTarget(false);
  AddImage(root, CardSelect::kArrow, TableAtlas::Ui, "arrow", {0, 110}, {32, 24}, false)->SetRaycastTarget(false);
  // The pointer part first: on the way back to the pool it ends a drag
  // while the card still knows its hand.
  root.AddComponent<CardDraggable>();
  root.AddComponent<CardSelect>();
}

// Parts that belong to a passing state, such as the rank, the action and the bets, start hidden,
// while avatar, name and gold start shown. Keep the child names exactly as spelled: the end-to-end
// test, for one, finds the seats' labels by "name".
void BuildSeat(Node& root) {
  root.SetSize({140, 180});
  // A fully clear image gives the button a surface over the whole 140x180 seat without drawing
  // anything.
  auto* hit = root.AddComponent<Image>();
  hit->SetColor(Color::Clear());
  root.AddComponent<Engine::Button>();
  AddImage(root, "hightlight", TableAtlas::Ui, "highlight", {0, 10}, {150, 150}, false)->SetRaycastTarget(false);
  // The ring is active from the start but its fill of 0 shows nothing. At 116 across it reaches 10
  // units past the 96-unit avatar and 6 past the 104-unit frame, so it stays visible around both.
  Image* ring = AddImage(root, "countdown", TableAtlas::Ui, "timer_ring", {0, 10}, {116, 116});
  ring->SetType(Engine::ImageType::Filled);
  ring->SetFillMethod(Engine::FillMethod::Radial360);
  ring->SetFillAmount(0);
  ring->SetColor(Color::FromBytes(80, 220, 120));
  ring->SetRaycastTarget(false);
  AddImage(root, "avatar", TableAtlas::Ui, "avatar_default", {0, 10}, {96, 96});
  AddText(root, "initial", {0, 10}, {96, 96}, 44, Color::FromBytes(255, 240, 200))->SetBold(true);
  AddImage(root, "avatarFrame", TableAtlas::Ui, "avatar_frame", {0, 10}, {104, 104})->SetRaycastTarget(false);
  AddText(root, "name", {0, -56}, {150, 26}, 18);
  AddText(root, "gold", {0, -80}, {150, 24}, 18, Color::FromBytes(255, 213, 74))->SetBold(true);
  AddImage(root, "master", TableAtlas::Chips, "coin_red", {-46, 52}, {32, 32}, false);
  AddImage(root, "rank", TableAtlas::Badges, "nhat", {0, 10}, {150, 48}, false);
  Image* back = AddImage(root, "backcard", TableAtlas::Cards, "back_card", {70, 0}, {48, 67}, false);
  AddText(back->GetNode(), "numbercard", {0, 0}, {48, 40}, 22)->SetBold(true);
  AddImage(root, "action", TableAtlas::Badges, "bo_luot", {0, 10}, {150, 48}, false);
  Image* bet = AddImage(root, "placebet", TableAtlas::Ui, "panel_dark", {0, 0}, {110, 32}, false);
  bet->SetType(Engine::ImageType::Sliced);
  AddText(bet->GetNode(), "betgold", {0, 0}, {110, 32}, 18, Color::FromBytes(255, 213, 74));
  Image* side = AddImage(root, "placebetboder", TableAtlas::Ui, "panel_dark", {0, 0}, {110, 32}, false);
  side->SetType(Engine::ImageType::Sliced);
  AddText(side->GetNode(), "betgoldboder", {0, 0}, {110, 32}, 18, Color::FromBytes(160, 220, 255));
  AddImage(root, "chicken", TableAtlas::Chips, "chip1_nho", {0, 0}, {44, 44}, false);
  // Covers the seat while a side-bet offer waits for an answer.
  Image* blocker = AddImage(root, "groupRaycast", TableAtlas::Ui, "white", {0, 0}, {140, 180});
  blocker->SetColor(Color::Clear());
  // The clear cover is active all the time; this flag decides whether it stops the pointer. While
  // it is false, presses go through to the seat's button.
  blocker->GetNode().AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
  Node* accept = root.AddChild("acceptBoder");
  accept->SetSize({200, 50});
  // Each button is 90 wide and centred 50 to either side, which leaves a gap of 10 between them
  // and uses 190 of the 200 units.
  for (const auto& [name, sprite, x] : {std::tuple{"yesb", "btn_green", -50.0f}, std::tuple{"nob", "btn_red", 50.0f}}) {
    Image* face = AddImage(*accept, name, TableAtlas::Ui, sprite, {x, 0}, {90, 44});
    face->SetType(Engine::ImageType::Sliced);
    face->GetNode().AddComponent<Engine::Button>();
    // The name is a plain C string here, so it is turned into a std::string first; a bare == would
    // compare addresses instead of letters.
    AddText(face->GetNode(), "Text", {0, 0}, {90, 44}, 18)->SetText(std::string(name) == "yesb" ? "Đồng ý" : "Từ chối");
  }
  accept->SetActive(false);
  // Added last, when the whole tree of named children is in place.
  root.AddComponent<PlayerView>();
}

// The "number" node hangs beside the group, not inside it, so the row layout does not count it as
// one of its items.
void BuildFloatingGold(Node& root) {
  root.SetSize({240, 48});
  Node* group = root.AddChild(MBonus::kGroup);
  group->SetSize({240, 48});
  auto* row = group->AddComponent<Engine::HorizontalLayoutGroup>();
  row->childAlignment = Engine::TextAnchor::MiddleCenter;
  Node* number = root.AddChild("number");
  number->AddComponent<Image>()->SetRaycastTarget(false);
  number->SetActive(false);
  root.AddComponent<MBonus>();
  root.AddComponent<MBonusAnim>();
}

// Two digits of 26 units, 13 to either side of the middle, meet exactly there and fill 52 of the
// 60 units.
void BuildMark(Node& root) {
  root.SetSize({60, 48});
  AddImage(root, "tens", TableAtlas::Digits, "0", {-13, 0}, {26, 44})->SetRaycastTarget(false);
  AddImage(root, "unit", TableAtlas::Digits, "0", {13, 0}, {26, 44})->SetRaycastTarget(false);
  root.AddComponent<GameplayPlayerPoint>();
}

// The bubble is raised by 92. With a height of 64 it spans 60 to 124 above the root's middle,
// clear of the root's own upper edge at 32.
void BuildPlayerChat(Node& root) {
  root.SetSize({200, 64});
  Image* bubble = AddImage(root, "Bubble", TableAtlas::Ui, "panel", {0, 92}, {200, 64});
  bubble->SetType(Engine::ImageType::Sliced);
  bubble->SetRaycastTarget(false);
  Text* text = AddText(bubble->GetNode(), "Content", {0, 0}, {184, 56}, 18, Color::FromBytes(60, 40, 20));
  text->SetWrap(true);
  root.AddComponent<GameplayPlayerChat>();
}

void BuildEmoticonSticker(Node& root) {
  root.SetSize({64, 64});
  root.AddComponent<Image>()->SetRaycastTarget(false);
  auto* sticker = root.AddComponent<EmoticonSticker>();
  // The atlas is fetched once, while the sticker is built. If EnsureEmoticonAtlas has not run by
  // then, the lookup gives null and the sticker keeps that.
  sticker->emoticonAtlas = root.GetEngine().Atlases().Get(TableAtlas::Emoticons);
}

void BuildButtonPrefab(Node& root) {
  auto* prefab = root.AddComponent<ButtonPrefab>();
  // The face below starts with the first of these two sprites.
  prefab->spButton = {SpriteOf(root, TableAtlas::Ui, "btn_green"), SpriteOf(root, TableAtlas::Ui, "btn_orange")};
  Image* face = AddImage(root, ButtonPrefab::kButton, TableAtlas::Ui, "btn_green", {0, 0}, {180, 64});
  face->SetType(Engine::ImageType::Sliced);
  face->GetNode().AddComponent<Engine::Button>();
  Text* caption = AddText(face->GetNode(), "Text", {0, 0}, {180, 64}, 26);
  caption->SetBold(true);
  prefab->button = &face->GetNode();
}

// --- emoticon faces ------------------------------------------------------------------

struct Rgba8 {
  std::uint8_t r, g, b, a;
};

// Mixes a colour over a pixel, weighted by coverage (0 to 1) times the colour's alpha. White at
// half coverage over opaque black gives 127.5, rounded to 128, and the alpha stays 255. Pixels
// outside the square are skipped, so a shape may run over the edge.
void Blend(std::vector<std::uint8_t>& px, int size, int x, int y, Rgba8 c, float coverage) {
  if (x < 0 || y < 0 || x >= size || y >= size || coverage <= 0) return;
  std::uint8_t* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
  const float a = coverage * static_cast<float>(c.a) / 255.0f;
  for (int k = 0; k < 3; ++k) {
    const float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
    p[k] = static_cast<std::uint8_t>(std::lround(src * a + p[k] * (1 - a)));
  }
  p[3] = static_cast<std::uint8_t>(std::min(255.0f, a * 255.0f + p[3] * (1 - a)));
}

void Disc(std::vector<std::uint8_t>& px, int size, float cx, float cy, float r, Rgba8 c) {
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Measured from the pixel's centre, coverage falls from 1 to 0 over one pixel across the
      // rim: 1 at r - 0.5, a half at r, 0 at r + 0.5. That gives the smooth edge.
      Blend(px, size, x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
    }
  }
}

// An arc of the circle (cx, cy, r) between two angles (radians, y down).
void Arc(std::vector<std::uint8_t>& px, int size, float cx, float cy, float r, float from, float to, float width,
         Rgba8 c) {
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float angle = std::atan2(dy, dx);
      // atan2 answers between -pi and pi, so the range must have from <= to and cannot cross the
      // left-hand seam. With y down, positive angles lie in the lower half: 0.2 to pi - 0.2 draws
      // a smile, -pi + 0.5 to -0.5 a frown.
      if (angle < from || angle > to) continue;
      const float d = std::fabs(std::hypot(dx, dy) - r);
      Blend(px, size, x, y, c, std::clamp(width / 2 - d + 0.5f, 0.0f, 1.0f));
    }
  }
}

// All measures are fractions of the size, so a face scales with it. At 64 the ink disc has radius
// 30.08 and the face 28.16, which leaves an outline of about 1.9 pixels. Later shapes cover
// earlier ones, so the drawing order matters.
std::vector<std::uint8_t> PaintFace(int index, int size) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4), 0);
  const float s = static_cast<float>(size);
  const float c = s / 2;
  const Rgba8 yellow{255, 206, 60, 255}, angry{240, 96, 64, 255}, ink{70, 40, 10, 255}, red{220, 40, 60, 255},
      blue{80, 160, 255, 255}, white{255, 255, 255, 255};
  constexpr float kPi = 3.14159265f;
  Disc(px, size, c, c, s * 0.47f, ink);
  Disc(px, size, c, c, s * 0.44f, index == 7 ? angry : yellow);
  const float eyeY = s * 0.40f, eyeDx = s * 0.15f, eyeR = s * 0.055f;
  auto eyes = [&](Rgba8 col, float r) {
    Disc(px, size, c - eyeDx, eyeY, r, col);
    Disc(px, size, c + eyeDx, eyeY, r, col);
  };
  const float mouthY = s * 0.56f;
  switch (index % 12) {
    case 0: eyes(ink, eyeR); Arc(px, size, c, mouthY - s * 0.08f, s * 0.2f, 0.2f, kPi - 0.2f, s * 0.05f, ink); break;
    // The face-coloured disc covers the upper part of the ink disc and leaves a crescent below;
    // the thick arc is then drawn over it.
    case 1: eyes(ink, eyeR); Disc(px, size, c, mouthY + s * 0.08f, s * 0.14f, ink); Disc(px, size, c, mouthY + s * 0.05f, s * 0.12f, index == 7 ? angry : yellow); Arc(px, size, c, mouthY, s * 0.22f, 0.1f, kPi - 0.1f, s * 0.08f, ink); break;
    case 2: eyes(ink, eyeR); Arc(px, size, c, mouthY + s * 0.2f, s * 0.18f, -kPi + 0.5f, -0.5f, s * 0.05f, ink); break;
    // One eye is a dot, the other an upper half circle: a wink.
    case 3: Disc(px, size, c - eyeDx, eyeY, eyeR, ink); Arc(px, size, c + eyeDx, eyeY + s * 0.03f, s * 0.06f, -kPi, 0, s * 0.03f, ink); Arc(px, size, c, mouthY - s * 0.08f, s * 0.2f, 0.2f, kPi - 0.2f, s * 0.05f, ink); break;
    case 4: eyes(red, eyeR * 1.6f); Arc(px, size, c, mouthY - s * 0.08f, s * 0.2f, 0.2f, kPi - 0.2f, s * 0.05f, ink); break;
    case 5: eyes(ink, eyeR); Disc(px, size, c, mouthY + s * 0.08f, s * 0.09f, ink); break;
    case 6: Disc(px, size, c - eyeDx, eyeY, eyeR * 1.8f, ink); Disc(px, size, c + eyeDx, eyeY, eyeR * 1.8f, ink); Arc(px, size, c, mouthY - s * 0.06f, s * 0.18f, 0.3f, kPi - 0.3f, s * 0.04f, ink); break;
    case 7: eyes(ink, eyeR); Arc(px, size, c, mouthY + s * 0.2f, s * 0.16f, -kPi + 0.6f, -0.6f, s * 0.06f, ink); break;
    case 8: Arc(px, size, c - eyeDx, eyeY - s * 0.02f, s * 0.06f, 0, kPi, s * 0.03f, ink); Arc(px, size, c + eyeDx, eyeY - s * 0.02f, s * 0.06f, 0, kPi, s * 0.03f, ink); Arc(px, size, c, mouthY + s * 0.05f, s * 0.08f, 0.3f, kPi - 0.3f, s * 0.04f, ink); break;
    case 9: eyes(ink, eyeR); Disc(px, size, c + s * 0.02f, mouthY + s * 0.08f, s * 0.06f, red); break;
    case 10: eyes(ink, eyeR); Arc(px, size, c, mouthY + s * 0.2f, s * 0.18f, -kPi + 0.5f, -0.5f, s * 0.05f, ink); Disc(px, size, c - eyeDx, eyeY + s * 0.12f, s * 0.05f, blue); break;
    // The white discs must come before the smaller ink ones, or they would cover the pupils.
    default: eyes(white, eyeR * 1.5f); eyes(ink, eyeR * 0.7f); Arc(px, size, c, mouthY, s * 0.12f, 0, kPi, s * 0.05f, ink); break;
  }
  // The texture's rows run from the bottom up.
  std::vector<std::uint8_t> flipped(px.size());
  const std::size_t row = static_cast<std::size_t>(size * 4);
  for (int y = 0; y < size; ++y) {
    // Row 0 of the painting lands in row 63 of a 64-pixel texture, one whole row of 256 bytes at a
    // time.
    std::copy_n(&px[static_cast<std::size_t>(y) * row], row, &flipped[static_cast<std::size_t>(size - 1 - y) * row]);
  }
  return flipped;
}

}  // namespace

// Built on the first call and kept for the program's life, so the reference stays valid. The
// position in the list is also PaintFace's index: "icon1" is face 0.
const std::vector<std::string>& EmoticonNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (int i = 1; i <= 12; ++i) list.push_back("icon" + std::to_string(i));
    return list;
  }();
  return names;
}

void EnsureEmoticonAtlas(Engine::Engine& engine) {
  // An atlas that is already registered is left alone, so further calls paint nothing.
  if (engine.Atlases().Get(TableAtlas::Emoticons) != nullptr) return;
  constexpr int kSize = 64;
  auto atlas = std::make_shared<Engine::SpriteAtlas>(TableAtlas::Emoticons);
  const auto& names = EmoticonNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::vector<std::uint8_t> pixels = PaintFace(static_cast<int>(i), kSize);
    Engine::Sprite sprite;
    sprite.name = names[i];
    sprite.texture = engine.Graphics().CreateTexture(kSize, kSize, pixels.data());
    // Each face has a texture of its own, so its rectangle covers all of it.
    sprite.textureRect = {0, 0, kSize, kSize};
    sprite.size = {kSize, kSize};
    atlas->AddSprite(std::move(sprite));
  }
  engine.Atlases().Register(atlas);
}

// Only four of the templates registered below are pooled here; the others have no pool in this
// list.
Pool::PoolScriptableObject TablePoolAsset() {
  return Pool::PoolScriptableObject{{
      {CardSelect::kPool, "Prefabs/GamePlay/Card"},
      {PlayerView::kPool, "Prefabs/GamePlay/Player"},
      {MBonus::kPool, "Prefabs/GamePlay/M_Money"},
      {GameplayPlayerPoint::kPool, GameplayPlayerPoint::kTemplate},
  }};
}

void RegisterTablePieceTemplates(Engine::TemplateRegistry& templates) {
  templates.Register("Prefabs/GamePlay/Card", BuildCard);
  templates.Register("Prefabs/GamePlay/Player", BuildSeat);
  templates.Register("Prefabs/GamePlay/M_Money", BuildFloatingGold);
  templates.Register(GameplayPlayerPoint::kTemplate, BuildMark);
  templates.Register(GameplayPlayerChat::kTemplate, BuildPlayerChat);
  templates.Register(EmoticonSticker::kTemplate, BuildEmoticonSticker);
  // The atlas is looked up when the template is built, not when it is registered here.
  templates.Register(ActionPlayer::kTemplate, [](Node& root) {
    root.AddComponent<ActionPlayer>()->atlasAction = root.GetEngine().Atlases().Get(TableAtlas::Badges);
  });
  templates.Register(NumberSprite::kTemplate, [](Node& root) {
    root.AddComponent<NumberSprite>()->atlasRank = root.GetEngine().Atlases().Get(TableAtlas::Digits);
  });
  templates.Register(ButtonPrefab::kTemplate, BuildButtonPrefab);
}

}  // namespace Orvane::Table
