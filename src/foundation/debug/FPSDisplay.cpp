/*
 * Builds a text strip on a canvas of its own and keeps a smoothed frame time in it. Awake creates
 * the nodes hidden, Update then decides each frame whether they show, and OnDestroy removes them.
 * `label_` is the one link to those nodes: the root is reached through it.
 */
#include "foundation/debug/FPSDisplay.h"

#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Text.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/util/CompositeFormat.h"

namespace Orvane::Debug {

std::string FPSDisplay::FrameText(float deltaTime) {
  // 1/0 would be infinite: no rate until a frame has taken time.
  const double fps = deltaTime > 0 ? 1.0 / static_cast<double>(deltaTime) : 0.0;
  return Utils::StringFormat("{0:0.0} ms ({1:0.} fps)", {static_cast<double>(deltaTime) * 1000.0, fps});
}

void FPSDisplay::Awake() {
  Engine::Engine& engine = GetEngine();
  const Engine::Vector2 screen = engine.ScreenSize();
  Engine::Node* root = engine.CreateNode("FPSDisplay");
  root->DontDestroyOnLoad();
  root->StretchToParent();
  root->AddComponent<Engine::Canvas>()->sortingOrder = kSortingOrder;
  Engine::Node* strip = root->AddChild("Frame");
  const float fontSize = screen.y * 5 / 100;
  strip->SetAnchors({0, 1}, {1, 1});
  strip->SetPivot({0, 1});
  // The font term decides the height: on a screen 1000 high the font is 50, and the strip is the
  // larger of 20 and 65.
  strip->SetSizeDelta({0, std::max(screen.y * 2 / 100, fontSize * 1.3f)});
  auto* text = strip->AddComponent<Engine::Text>();
  text->SetFontSize(static_cast<int>(fontSize));
  text->SetColor({0, 0, 0.5f, 1});
  text->SetAlignment(Engine::TextAnchor::UpperLeft);
  text->SetWrap(false);
  text->SetRaycastTarget(false);
  label_ = text;
  // Hides only the new root, not this component's own node, so Update can still run and switch it
  // on.
  root->SetActive(false);
}

bool FPSDisplay::IsShown() const {
  const Engine::Text* text = label_.Get();
  return text != nullptr && text->GetNode().ActiveInHierarchy();
}

void FPSDisplay::Update() {
  // Moves a tenth of the way to the latest frame time: from 0, frames of 20 ms give 2 ms, then 3.8
  // ms. This runs while the display is hidden too, so the figure has settled by the time it is
  // shown.
  deltaTime_ += (GetEngine().Time().unscaledDeltaTime - deltaTime_) * 0.1f;
  Engine::Text* text = label_.Get();
  if (text == nullptr) return;
  const bool show = developer && Utils::FoundationSettings::Current()->IsDebug();
  if (Engine::Node* root = text->GetNode().Root(); root->ActiveSelf() != show) root->SetActive(show);
  if (show) text->SetText(FrameText(deltaTime_));
}

void FPSDisplay::OnDestroy() {
  if (Engine::Text* text = label_.Get()) text->GetNode().Root()->Destroy();
}

}  // namespace Orvane::Debug
