/*
 * Small table components that bind card layers, build action buttons and adjust drawing order or
 * scale. CanvasGameCard resolves its atlas and layers once in Awake, and GetSprite then reads from
 * that atlas. CretaButton works without an existing ButtonPrefab: it loads a template, takes the
 * button out and discards the rest.
 */
#include "table/hand/TableWidgets.h"

#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Table {

void CanvasGameCard::Awake() {
  Engine::Node& node = GetNode();
  if (bobai == nullptr) bobai = GetEngine().Atlases().Get("bobai");
  struct Layer {
    Engine::Ref<Engine::Node>* field;
    const char* name;
  } layers[] = {
      {&canvasBackCard, "canvasBackCard"},         {&canvasThrowCard, "canvasThrowCard"},
      {&canvasThrowCardTemp, "canvasThrowCardTemp"}, {&canvasCardReanming, "canvasCardReanming"},
      {&canvasCardMain, "canvasCardMain"},         {&canvasPlayer, "canvasPlayer"},
      {&canvasButtonGame, "canvasButtonGame"},     {&canvasTakeCard, "canvasTakeCard"},
      {&canvasMCommand, "canvasMCommand"},         {&groupHutsPhom, "groupHutsPhom"},
  };
  // Only unset references are looked up, so a layer assigned before Awake keeps its node. The
  // vectors huts and revealGroup are not bound here.
  for (const Layer& layer : layers) {
    if (!*layer.field) *layer.field = node.FindDeep(layer.name);
  }
}

const Engine::Sprite* CanvasGameCard::GetSprite(const char* name) const {
  return bobai != nullptr ? bobai->GetSprite(name) : nullptr;
}

Engine::Node* ButtonPrefab::CretaButton(int indexButton) {
  Engine::Engine* engine = Engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  Engine::Node* loaded = engine->Templates().Instantiate(kTemplate);
  if (loaded == nullptr) return nullptr;
  auto* prefab = loaded->GetComponent<ButtonPrefab>();
  Engine::Node* made = nullptr;
  if (prefab == nullptr || !prefab->button) {
    // With two pictures, indices 0 and 1 pass, while -1 or 2 is logged and gives null.
    Logger::LogError("The button template has no button");
  } else if (indexButton < 0 || static_cast<std::size_t>(indexButton) >= prefab->spButton.size()) {
    Logger::LogError("The button template has no picture {0}", {indexButton});
  } else {
    made = prefab->button.Get();
    // The button must leave the template before loaded is destroyed below, or it would be
    // destroyed along with its parent.
    made->SetParent(nullptr, false);
    made->SetActive(true);
    if (auto* image = made->GetComponent<Engine::Image>()) image->SetSprite(prefab->spButton[indexButton]);
    made->SetLocalScale({1, 1, 1});
  }
  loaded->DestroyImmediate();
  return made;
}

void ButtonPool::ShowArrow(bool willShow) {
  if (arrow) arrow->SetActive(willShow);
}

// Called from Start and again on every Update, so a different order written to the canvas lasts
// only until the next update.
void OrderInLayerUI::Apply() {
  if (auto* canvas = GetComponent<Engine::Canvas>()) {
    canvas->overrideSorting = true;
    canvas->sortingOrder = orderLayer;
  }
}

void ScaleFactor::Start() {
  Engine::Node* canvas = rectCanvas ? rectCanvas.Get() : GetEngine().FindWithTag("Canvas");
  if (canvas == nullptr) return;
  const Engine::Vector2 size = canvas->Size();
  Engine::Vector3 scale = GetNode().LocalScale();
  // A canvas 600 high against the reference 800 sets scale.y to 0.75; at 800 or more the axis
  // keeps its scale. The ratio replaces the old value instead of multiplying it, and is taken
  // once, at Start.
  if (ScaleOffsetY && size.y < Screen_Height) scale.y = size.y / Screen_Height;
  if (ScaleOffsetX && size.x < Screen_Width) scale.x = size.x / Screen_Width;
  GetNode().SetLocalScale(scale);
}

}  // namespace Orvane::Table
