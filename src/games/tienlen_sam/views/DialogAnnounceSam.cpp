/*
 * Builds, colours and stops the ring of the announcement phase. BindFields makes sure the ring's
 * nodes exist and hides them, then ShowDialog hands the times to Show, which starts the countdown.
 * A tween empties the ring while a per-frame watcher reads its fill, picks the colour and closes
 * the dialog at zero. StopTimer ends both and is shared by every way out: the empty ring, a hidden
 * ring and DestroyMe.
 */
#include "games/tienlen_sam/views/DialogAnnounceSam.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/Image.h"

namespace Orvane::Service {

namespace {

const Engine::Color kGreen(0.2f, 0.8f, 0.3f, 1);
const Engine::Color kYellow(0.95f, 0.8f, 0.1f, 1);
const Engine::Color kRed(0.9f, 0.15f, 0.1f, 1);

}  // namespace

void DialogAnnounceSam::ShowDialog() { OpenView<DialogAnnounceSamView>(*this, false); }

void DialogAnnounceSam::DestroyUI() {
  if (DialogAnnounceSamView* view = DialogAnnounceSamView::Existing()) view->DestroyMe();
}

void DialogAnnounceSamView::BindFields() {
  BaseDialog::BindFields();
  // Without a template the ring is built here: a dark disc with the ring,
  // filled radially from the top, over it.
  if (!bg_circle) bg_circle = GetNode().FindDeep("bg_circle");
  if (!bg_circle) {
    Engine::Node* bg = GetNode().AddChild("bg_circle");
    bg->SetSize({140, 140});
    auto* disc = bg->AddComponent<Engine::Image>(GetNode().GetEngine().Atlases().GetSprite("ui", "circle"));
    disc->SetColor(Engine::Color(0, 0, 0, 0.55f));
    disc->SetRaycastTarget(false);
    bg_circle = bg;
  }
  if (!circle) {
    // The disc may come from the template without a bound ring, so a child named "circle" is
    // looked for before a new one is built.
    Engine::Node* ring = bg_circle->FindDeep("circle");
    if (ring == nullptr) {
      ring = bg_circle->AddChild("circle");
      ring->SetSize({128, 128});
      auto* image = ring->AddComponent<Engine::Image>(GetNode().GetEngine().Atlases().GetSprite("ui", "circle"));
      image->SetRaycastTarget(false);
      image->SetType(Engine::ImageType::Filled);
      image->SetFillMethod(Engine::FillMethod::Radial360);
    }
    circle = ring->GetComponent<Engine::Image>();
  }
  // Hidden until Show(true), so that a full, motionless ring is not seen before the countdown is
  // set up.
  bg_circle->SetActive(false);
}

void DialogAnnounceSamView::ShowDialog(std::shared_ptr<DialogAnnounceSam> shown, bool isSound) {
  // The times are read before the move below, which gives up this pointer to the data.
  if (shown) Show(true, shown->time, shown->remainingTime);
  BaseDialog::ShowDialog(std::move(shown), isSound);
}

void DialogAnnounceSamView::Show(bool isWillShow, float time, float remainingTime) {
  if (bg_circle) bg_circle->SetActive(isWillShow);
  if (isWillShow) {
    StartTimer(time, remainingTime);
  } else {
    StopTimer();
  }
}

void DialogAnnounceSamView::StartTimer(float time, float remainingTime) {
  // With no phase length the ring stays still and no watcher runs, so the dialog then waits for
  // DestroyUI. The negated test also refuses NaN.
  if (!(time > 0) || !circle) return;
  // A second show restarts the ring instead of running two at once.
  fill_.Kill();
  watcher_.Cancel();
  circle->SetFillAmount(1);
  circle->SetColor(kGreen);
  timeCountDown = remainingTime > 0 ? remainingTime : time;
  // With time 20 and remainingTime 8 the ring starts full and empties in 8.5 seconds.
  fill_ = Engine::Tweens::FillAmount(circle.Get(), 0, timeCountDown + kTailSeconds);
  Engine::Ref<DialogAnnounceSamView> self(this);
  watcher_ = Engine::Schedule::EveryFrame(this, [self](float) {
    if (!self || !self->circle) return;
    const float fill = self->circle->FillAmount();
    if (fill <= 0) {
      self->StopTimer();
      self->OnClickButton(nullptr);
      return;
    }
    // Both limits are strict: a fill of 0.7 is still green, 0.5 is yellow, 0.35 is still yellow
    // and 0.2 is red.
    self->circle->SetColor(fill < kRedBelow ? kRed : fill < kYellowBelow ? kYellow : kGreen);
  });
}

void DialogAnnounceSamView::StopTimer() {
  // The tween goes first, so that it cannot write over the zero fill set below.
  fill_.Kill();
  timeCountDown = -1;
  if (circle) circle->SetFillAmount(0);
  watcher_.Cancel();
}

void DialogAnnounceSamView::DestroyMe() {
  StopTimer();
  OnClickButton(nullptr);
}

}  // namespace Orvane::Service
