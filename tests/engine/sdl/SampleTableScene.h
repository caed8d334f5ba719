/*
 * Builds the whole scene in one call and returns pointers to the parts that callers later move,
 * recolour or hide. Sprites are fetched by name, so the engine's atlases must be registered before
 * the call. The background is added first and the dialog last, which sets their order among the
 * root's children.
 */
#pragma once

// A small table scene built the way the views build theirs: the table
// background, a fanned hand of thirteen cards, an action button with a
// Vietnamese caption, a timer ring and a semi-transparent dialog. Shared by
// the off-screen tests and the renderer benchmark.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "engine/sdl/GeneratedArt.h"

namespace Orvane::Engine::Sdl::Testing {

// Holds plain pointers and owns nothing. The entries are not updated when a node is destroyed, so
// don't use one after that.
struct SampleTable {
  Node* root = nullptr;
  std::vector<Node*> cards;  // left to right; the last one is on top
  Node* button = nullptr;
  Text* caption = nullptr;
  Node* dialog = nullptr;
  CanvasGroup* dialogGroup = nullptr;
  Image* timer = nullptr;
};

// The hand, left to right: black and red cards, the top one the ace of hearts.
inline const std::vector<std::string>& SampleHand() {
  // Each name serves as both sprite name and node name. Tests read the suit from its first letter,
  // so changing the hand changes what they expect.
  static const std::vector<std::string> hand = {"d3", "s4", "c5", "h6", "s7", "d8", "c9",
                                                "ht", "sj", "dq", "ck", "s2", "h1"};
  return hand;
}

inline SampleTable BuildSampleTable(Engine& engine) {
  AtlasRegistry& atlases = engine.Atlases();
  auto sprite = [&](const char* atlas, const std::string& name) { return atlases.GetSprite(atlas, name); };
  SampleTable t;
  t.root = engine.CreateNode("Canvas");
  t.root->SetTag("Canvas");
  t.root->AddComponent<Canvas>();
  t.root->StretchToParent();

  Node* table = t.root->AddChild("Table");
  table->StretchToParent();
  table->AddComponent<Image>(sprite(GeneratedArt::TableAtlas, "table_bg"));

  Node* hand = t.root->AddChild("Hand");
  hand->SetAnchoredPosition({0, -200});
  const auto& names = SampleHand();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Counts from the middle card: -6 for the first, 0 for index 6, 6 for the last. It must follow
    // the hand's size to stay centred.
    const float k = static_cast<float>(i) - 6.0f;
    Node* card = hand->AddChild(names[i]);
    auto* image = card->AddComponent<Image>(sprite(GeneratedArt::CardAtlas, names[i]));
    image->SetNativeSize();
    // The square makes the fan's arc: the first card lands at (-372, -90) turned by 21 degrees,
    // the middle one at (0, 0) upright, the last at (372, -90) turned by -21.
    card->SetAnchoredPosition({k * 62.0f, -k * k * 2.5f});
    card->SetLocalRotation(-k * 3.5f);
    t.cards.push_back(card);
  }

  t.button = t.root->AddChild("ButtonThrow");
  t.button->SetAnchoredPosition({500, -120});
  t.button->SetSize({230, 70});
  auto* face = t.button->AddComponent<Image>(sprite(GeneratedArt::UiAtlas, "btn_green"));
  face->SetType(ImageType::Sliced);
  Node* label = t.button->AddChild("Text");
  label->StretchToParent();
  t.caption = label->AddComponent<Text>("Đánh bài");
  t.caption->SetFontSize(30);
  t.caption->SetBold(true);
  t.caption->SetAlignment(TextAnchor::MiddleCenter);

  Node* seat = t.root->AddChild("Seat");
  seat->SetAnchoredPosition({-520, 60});
  seat->SetSize({112, 112});
  // The image sits on the seat itself, so this sets the seat to 96; the ring of 112 then reaches 8
  // units past it on each side.
  seat->AddComponent<Image>(sprite(GeneratedArt::UiAtlas, "avatar_default"))->GetNode().SetSize({96, 96});
  Node* ring = seat->AddChild("Timer");
  ring->SetSize({112, 112});
  t.timer = ring->AddComponent<Image>(sprite(GeneratedArt::UiAtlas, "timer_ring"));
  t.timer->SetType(ImageType::Filled);
  t.timer->SetFillMethod(FillMethod::Radial360);
  // 0.6 of a turn is 216 degrees, which leaves part of the ring undrawn for tests to probe.
  t.timer->SetFillAmount(0.6f);
  t.timer->SetColor(Color::FromBytes(80, 220, 120));

  t.dialog = t.root->AddChild("DialogMessage");
  t.dialog->SetAnchoredPosition({0, 110});
  t.dialog->SetSize({460, 220});
  t.dialogGroup = t.dialog->AddComponent<CanvasGroup>();
  // Set on the group, so it fades the panel and its texts together.
  t.dialogGroup->alpha = 0.8f;
  t.dialog->AddComponent<Image>(sprite(GeneratedArt::UiAtlas, "panel_dark"))->SetType(ImageType::Sliced);
  Node* title = t.dialog->AddChild("Title");
  // Anchored along the dialog's top edge: a size delta of 0 keeps the full width, and the title
  // spans 10 to 60 units below the top.
  title->SetAnchors({0, 1}, {1, 1});
  title->SetSizeDelta({0, 50});
  title->SetAnchoredPosition({0, -35});
  auto* titleText = title->AddComponent<Text>("THÔNG BÁO");
  titleText->SetFontSize(26);
  titleText->SetBold(true);
  titleText->SetAlignment(TextAnchor::MiddleCenter);
  titleText->SetColor(Color::FromBytes(255, 213, 74));
  Node* body = t.dialog->AddChild("Content");
  body->StretchToParent();
  body->SetOffsetMin({30, 30});
  // The insets leave 400 by 120 of the 460 by 220 dialog, starting 70 below its top and so clear
  // of the title.
  body->SetOffsetMax({-30, -70});
  auto* bodyText = body->AddComponent<Text>("Bạn nhận được <color=#FFD54A>1.500</color> vàng từ quà tặng hằng ngày!");
  // Needed for the colour tag in the string to be read as markup.
  bodyText->SetRichText(true);
  bodyText->SetFontSize(22);
  bodyText->SetAlignment(TextAnchor::MiddleCenter);
  return t;
}

}  // namespace Orvane::Engine::Sdl::Testing
