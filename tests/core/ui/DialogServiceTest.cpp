/*
 * Checks when the dialog service opens a view and when it holds one back. Ordinary dialogs open
 * inside the Show call, message dialogs go through a queue that shows one at a time, and a dialog
 * with a delay opens once that time has passed. The tests move frames with Step and Advance, then
 * look for views in the node tree and read the service's list and current entry. The remaining
 * tests cover the equality of dialog data and the button captions.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Text.h"

namespace Orvane::Testing {
namespace {

using Service::AbstractDialogData;
using Service::BaseDialog;
using Service::DialogAnswer;
using Service::DialogCallback;
using Service::DialogConfirm;
using Service::DialogInput;
using Service::DialogInputView;
using Service::DialogMessage;
using Service::DialogService;

// An announcement-like dialog: it opens 0.1 s after it is asked for.
class DialogLate;
// The view and its data class name each other, which is why DialogLate is declared ahead of it. It
// borrows the confirm dialog's prefab, so the test needs none of its own.
class DialogLateView final : public BaseDialog<DialogLate, DialogLateView> {
 public:
  explicit DialogLateView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogConfirm", 1, true}; }
};
class DialogLate final : public AbstractDialogData {
 public:
  using AbstractDialogData::AbstractDialogData;
  double OpenDelaySeconds() const override { return 0.1; }
  void ShowDialog() override { OpenView<DialogLateView>(*this, true); }
};

class DialogServiceTest : public UiTest {
 protected:
  DialogService& Service() { return *DialogService::Instance(); }
  static std::shared_ptr<DialogInput> Input(const std::string& title) {
    auto input = std::make_shared<DialogInput>();
    input->SetTitle(title);
    return input;
  }
  // An empty text means no view is open, so a comparison fails with a readable value instead of
  // following a null pointer.
  std::string ShownInputTitle() const {
    Engine::Node* view = Find("DialogInputView");
    if (view == nullptr) return "";
    return view->FindDeep("Title")->GetComponent<Engine::Text>()->GetText();
  }
};

// The scene change never ends here and no frame is stepped, so the view can only have been made
// inside Show.
TEST_F(DialogServiceTest, NonMessageDialogOpensInTheSameFrameEvenWhileChangingScenes) {
  bool changing = true;
  DialogService::SetSceneChangingQuery([&] { return changing; });
  DialogService::Show(std::make_shared<DialogConfirm>("THÔNG BÁO", "Thoát?", nullptr));
  Engine::Node* view = Find("DialogConfirmView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Parent(), Canvas());
}

TEST_F(DialogServiceTest, MessageDialogsWaitInTurnAndTheNextOpensWhenTheCurrentCloses) {
  DialogService::Show(Input("first"));
  DialogService::Show(Input("second"));
  EXPECT_EQ(ShownInputTitle(), "first");
  // The dialog on screen stays at the front of the list until its view closes, so one shown and
  // one waiting make 2.
  EXPECT_EQ(Service().listDialog.size(), 2u);

  Click(Find("DialogInputView")->FindDeep("ButtonFalse"));
  Step();
  EXPECT_EQ(ShownInputTitle(), "second") << "the queue releases when the current view closes";
  EXPECT_EQ(Service().listDialog.size(), 1u);
  EXPECT_EQ(Service().currentDialog, Service().listDialog.front());

  // The first view was closed with the other button; either answer has to release the queue.
  Click(Find("DialogInputView")->FindDeep("ButtonTrue"));
  Step();
  EXPECT_EQ(Find("DialogInputView"), nullptr);
  EXPECT_TRUE(Service().listDialog.empty());
  EXPECT_EQ(Service().currentDialog, nullptr);
}

TEST_F(DialogServiceTest, EqualMessageDialogsAreDroppedOnlyOnceOneIsCurrent) {
  bool changing = true;
  DialogService::SetSceneChangingQuery([&] { return changing; });
  auto first = Input("same");
  DialogService::Show(first);
  DialogService::Show(Input("same"));
  EXPECT_EQ(Service().listDialog.size(), 2u) << "nothing is dropped before a message dialog is current";
  changing = false;
  Step();
  ASSERT_EQ(Service().currentDialog, first);

  // The list starts at 2 here: the current dialog and its equal twin, queued before anything was
  // current. The next two calls are dropped and leave it at 2, and only "other" brings it to 3.
  DialogService::Show(Input("same"));  // equal to the current one
  DialogService::Show(first);          // already queued
  DialogService::Show(Input("other"));
  EXPECT_EQ(Service().listDialog.size(), 3u);
  EXPECT_EQ(Service().listDialog.back()->Title(), "other");
}

TEST_F(DialogServiceTest, MessageDialogWaitsForTheSceneChangeToEnd) {
  bool changing = true;
  DialogService::SetSceneChangingQuery([&] { return changing; });
  DialogService::Show(Input("later"));
  // Several frames pass, so the dialog has to keep waiting for as long as the change lasts, not
  // just for one frame.
  Step(3);
  EXPECT_EQ(Find("DialogInputView"), nullptr);
  EXPECT_EQ(Service().currentDialog, nullptr);
  changing = false;
  Step();
  EXPECT_EQ(ShownInputTitle(), "later");
}

TEST_F(DialogServiceTest, DelayedDialogsOpenAfterTheirDelayTheSecondRefillingTheFirst) {
  DialogService::Show(std::make_shared<DialogLate>("one", "1"));
  DialogService::Show(std::make_shared<DialogLate>("two", "2"));
  Step();
  EXPECT_EQ(Find("DialogLateView"), nullptr);
  // Passes the 0.1 s delay of both dialogs. They share one view class, so the second open refills
  // the view of the first and its title is the one left.
  Advance(0.12);
  Engine::Node* view = Find("DialogLateView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->FindDeep("Title")->GetComponent<Engine::Text>()->GetText(), "two");
}

TEST_F(DialogServiceTest, AbsentDialogIsIgnored) {
  DialogService::Show(nullptr);
  Step();
  EXPECT_TRUE(Service().listDialog.empty());
}

// Callbacks bound to a method compare by target and method, so binding the same pair again is
// equal. A lambda has no such pair to compare and equals only copies of the same callback object.
// Each unequal case changes a single thing from the base.
TEST(DialogDataTest, EqualityNeedsTheSameClassTextsAndCallback) {
  struct Owner {
    void Answer(DialogAnswer) {}
    void Other(DialogAnswer) {}
  } owner, another;
  const DialogCallback lambda = [](DialogAnswer) {};
  const auto bound = DialogCallback::Bind(&owner, &Owner::Answer);
  DialogMessage base("t", "c", bound);

  struct Case {
    const char* what;
    std::shared_ptr<AbstractDialogData> other;
    bool equal;
  };
  const Case cases[] = {
      {"same method bound again", std::make_shared<DialogMessage>("t", "c", DialogCallback::Bind(&owner, &Owner::Answer)), true},
      {"other method", std::make_shared<DialogMessage>("t", "c", DialogCallback::Bind(&owner, &Owner::Other)), false},
      {"other target", std::make_shared<DialogMessage>("t", "c", DialogCallback::Bind(&another, &Owner::Answer)), false},
      {"a lambda", std::make_shared<DialogMessage>("t", "c", lambda), false},
      {"other title", std::make_shared<DialogMessage>("T", "c", bound), false},
      {"other content", std::make_shared<DialogMessage>("t", "C", bound), false},
      {"other class", std::make_shared<Service::DialogMessageAdmin>("t", "c", bound), false},
  };
  for (const Case& c : cases) EXPECT_EQ(base.EqualTo(*c.other), c.equal) << c.what;

  DialogMessage withLambda("t", "c", lambda);
  EXPECT_TRUE(withLambda.EqualTo(DialogMessage("t", "c", lambda))) << "copies of one callback are one callback";
  EXPECT_TRUE(DialogMessage("t", "c").EqualTo(DialogMessage("t", "c"))) << "two absent callbacks are equal";
}

TEST(DialogDataTest, CaptionsAreTheFixedVietnameseTexts) {
  DialogMessage data("", "");
  // No answer at all has a caption of its own, for closing without a choice; true and false label
  // the accepting and the cancelling button.
  EXPECT_EQ(data.ButtonName(std::nullopt), "Đóng");
  EXPECT_EQ(data.ButtonName(true), "Đồng ý");
  EXPECT_EQ(data.ButtonName(false), "Hủy bỏ");
}

}  // namespace
}  // namespace Orvane::Testing
