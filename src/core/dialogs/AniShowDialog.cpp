/*
 * Plays a dialog's opening tween on its panel and lets the outer area close the dialog once that
 * tween completes, or at once when onStart is off.
 */
#include "core/dialogs/AniShowDialog.h"

#include "engine/Node.h"
#include "engine/controls/Selectable.h"

namespace Orvane::Service {

void AniShowDialog::Start() {
  if (!onStart) {
    BindOutArea();
    return;
  }
  Engine::Node& panel = GetNode();
  const Engine::Vector3 scale = panel.LocalScale();
  panel.SetLocalScale({scale.x * 0.75f, scale.y * 0.75f, scale.z});
  Engine::Tween sequence = Engine::Tweens::Sequence(this);
  sequence.Append(Engine::Tweens::Scale(&panel, scale, 0.1f).SetEase(Engine::Ease::Linear));
  // Starts at 0.09 s, just before the growth ends at 0.1 s, so the two overlap slightly and the
  // sequence ends at 0.39 s.
  sequence.Insert(0.09f, Engine::Tweens::PunchScale(&panel, {0.2f, 0.2f, 0.2f}, 0.3f, 2, 1).SetEase(Engine::Ease::Linear));
  sequence.SetEase(Engine::Ease::Linear).OnComplete([this] { BindOutArea(); });
  sequence_ = sequence;
}

void AniShowDialog::BindOutArea() {
  if (Engine::Button* area = outArea.Get()) area->onClick.Add(this, [this] { OnDestroyClick(); });
}

void AniShowDialog::OnDestroyClick() {
  if (Engine::Node* root = GetNode().Parent()) root->Destroy();
}

}  // namespace Orvane::Service
