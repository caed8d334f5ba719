/*
 * Runs the standard dialogs as a user would meet them: data objects are shown through the service,
 * and the tests click, type or let time pass, then look at the view and the callbacks. A dialog
 * class has one view, found by its class name, which is filled again when other data of that class
 * is shown. The main concern is who gets an answer and when: a button answers the data now
 * showing, while closing by timer, outside click or scene change follows separate rules. Views are
 * looked up afresh after each change, since closing destroys them.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/dialogs/AniShowDialog.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Text.h"

namespace Orvane::Testing {
namespace {

using Service::DialogAnswer;
using Service::DialogConfirm;
using Service::DialogInput;
using Service::DialogMessage;
using Service::DialogMessageAdmin;
using Service::DialogService;
using Service::DialogWaiting;

class StandardDialogsTest : public UiTest {
 protected:
  // Missing nodes give marker strings, so a failed comparison says what was absent and nothing is
  // dereferenced. When the node has no text of its own, as with a button, the caption is taken
  // from a descendant.
  std::string TextOf(const char* view, const char* child) const {
    Engine::Node* root = Find(view);
    if (root == nullptr) return "<no view>";
    Engine::Node* node = root->FindDeep(child);
    if (node == nullptr) return "<no child>";
    auto* text = node->GetComponent<Engine::Text>();
    return text != nullptr ? text->GetText() : node->GetComponentInChildren<Engine::Text>(true)->GetText();
  }
  // A confirmation whose answers land in `answers`.
  std::shared_ptr<DialogConfirm> Confirm(std::string content, std::vector<DialogAnswer>* answers) {
    return std::make_shared<DialogConfirm>("THÔNG BÁO", std::move(content),
                                           [answers](DialogAnswer a) { answers->push_back(a); });
  }
};

TEST_F(StandardDialogsTest, ButtonsAnswerTrueFalseAndTheThirdAnswersTrue) {
  struct Case {
    const char* button;
    DialogAnswer expected;
  };
  // Each pass uses its own list and dialog, and the view is gone at the end of it, so the second
  // button is tried on a newly built view.
  for (const Case& c : {Case{"ButtonTrue", true}, Case{"ButtonFalse", false}}) {
    std::vector<DialogAnswer> answers;
    int destroyed = 0;
    auto confirm = Confirm("Bạn có muốn thoát?", &answers);
    confirm->SetOnDestroy([&] { ++destroyed; });
    DialogService::Show(confirm);
    EXPECT_EQ(TextOf("DialogConfirmView", "ButtonTrue"), "Đồng ý");
    EXPECT_EQ(TextOf("DialogConfirmView", "ButtonFalse"), "Hủy bỏ");
    EXPECT_EQ(Find("DialogConfirmView")->FindDeep("ButtonNull"), nullptr) << "only the two captions";
    Click(Find("DialogConfirmView")->FindDeep(c.button));
    ASSERT_EQ(answers.size(), 1u) << c.button;
    EXPECT_EQ(answers[0], c.expected) << c.button;
    EXPECT_EQ(destroyed, 1) << c.button;
    EXPECT_EQ(Find("DialogConfirmView"), nullptr) << c.button;
  }

  std::vector<DialogAnswer> answers;
  DialogService::Show(std::make_shared<DialogMessage>("", "Đã gửi", [&](DialogAnswer a) { answers.push_back(a); }));
  EXPECT_EQ(TextOf("DialogMessageView", "ButtonNull"), "Đóng");
  Click(Find("DialogMessageView")->FindDeep("ButtonNull"));
  ASSERT_EQ(answers.size(), 1u);
  // An answer can also be empty, so the test compares with an explicit true and not just with the
  // presence of a call.
  EXPECT_EQ(answers[0], DialogAnswer(true));
}

TEST_F(StandardDialogsTest, OutsideAreaClosesWithoutAnAnswerOnceTheAnimationIsOver) {
  std::vector<DialogAnswer> answers;
  int destroyed = 0;
  auto message = std::make_shared<DialogMessage>("", "x", [&](DialogAnswer a) { answers.push_back(a); });
  message->SetOnDestroy([&] { ++destroyed; });
  DialogService::Show(message);
  engine->GetInput().InjectClick({20, 20});  // outside the panel, during the opening animation
  Step(2);
  EXPECT_NE(Find("DialogMessageView"), nullptr) << "the outside area closes only once the panel is open";
  // Half a second lets the opening animation finish; the same click that was ignored before now
  // closes the dialog.
  Advance(0.5);
  engine->GetInput().InjectClick({20, 20});  // a corner, outside the panel
  Step();
  Step();
  EXPECT_EQ(Find("DialogMessageView"), nullptr);
  // An outside click runs the destroy callback but gives no answer, so code that waits for an
  // answer must not rely on this path.
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(destroyed, 1);
}

TEST_F(StandardDialogsTest, MessageClosesItselfTwoAndAHalfSecondsAfterItsLastShow) {
  int answered = 0;
  DialogService::Show(std::make_shared<DialogMessage>("THÔNG BÁO", "một", [&](DialogAnswer) { ++answered; }));
  // With the second show at 2.0 s, the timer runs out at 4.5 s and no longer at 2.5 s. The view is
  // therefore still there at 4.0 s and gone at 4.6 s.
  Advance(2.0);
  DialogService::Show(std::make_shared<DialogMessage>("THÔNG BÁO", "hai"));
  EXPECT_EQ(TextOf("DialogMessageView", "Content"), "hai");
  Advance(2.0);
  EXPECT_NE(Find("DialogMessageView"), nullptr) << "the second show restarted the timer";
  Advance(0.6);
  EXPECT_EQ(Find("DialogMessageView"), nullptr);
  EXPECT_EQ(answered, 0) << "closing by the timer answers nobody";
}

TEST_F(StandardDialogsTest, RefillAnswersOnlyTheLatestDataAndTellsWhoIsShowing) {
  std::vector<DialogAnswer> first, second;
  auto a = Confirm("a", &first);
  auto b = Confirm("b", &second);
  DialogService::Show(a);
  EXPECT_TRUE(a->IsShowing());
  // Both dialogs share one view, so showing the second refills it, and the first must notice that
  // it has lost its place.
  DialogService::Show(b);
  EXPECT_FALSE(a->IsShowing()) << "its view now shows other data";
  EXPECT_TRUE(b->IsShowing());
  EXPECT_EQ(TextOf("DialogConfirmView", "Content"), "b");
  Click(Find("DialogConfirmView")->FindDeep("ButtonTrue"));
  // The first dialog is dropped silently: once replaced, it gets no answer at all, not even a
  // negative one.
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second.size(), 1u);
  EXPECT_FALSE(b->IsShowing());
}

TEST_F(StandardDialogsTest, CallbackThatOpensTheSameClassAgainKeepsTheNewDialog) {
  std::vector<DialogAnswer> answers;
  // The second dialog is made first because the callback of the first one captures it by
  // reference.
  auto second = Confirm("second", &answers);
  // The callback runs while the click is still closing the first dialog. The new data lands in
  // that same moment, and the closing must not take it away as well.
  auto first = std::make_shared<DialogConfirm>("THÔNG BÁO", "first", [&](DialogAnswer) { DialogService::Show(second); });
  DialogService::Show(first);
  Click(Find("DialogConfirmView")->FindDeep("ButtonTrue"));
  // The extra step gives a delayed removal time to happen, so a new dialog that was destroyed late
  // would be caught.
  Step();
  ASSERT_NE(Find("DialogConfirmView"), nullptr);
  EXPECT_EQ(TextOf("DialogConfirmView", "Content"), "second");
  EXPECT_TRUE(second->IsShowing());
}

TEST_F(StandardDialogsTest, SceneChangeRemovesTheViewAndTheNextShowBuildsAFreshOne) {
  int destroyed = 0;
  auto confirm = std::make_shared<DialogConfirm>("", "x", nullptr);
  confirm->SetOnDestroy([&] { ++destroyed; });
  DialogService::Show(confirm);
  ASSERT_TRUE(engine->Scenes().LoadScene("OtherScene"));
  // Losing the view to a scene change counts as a destruction, so the owner is told just as it
  // would be after a button.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(confirm->IsShowing());
  DialogService::Show(std::make_shared<DialogConfirm>("", "y", nullptr));
  ASSERT_NE(Find("DialogConfirmView"), nullptr);
  // The parent is compared with the canvas of the new scene, which shows that the view was not
  // tied to the old one.
  EXPECT_EQ(Find("DialogConfirmView")->Parent(), Canvas());
}

TEST_F(StandardDialogsTest, InputStartsWithItsValueAndHandsBackTheTypedText) {
  auto input = std::make_shared<DialogInput>();
  input->startValue = "abc";
  std::vector<std::pair<DialogAnswer, std::string>> done;
  // The answer and the text arrive in one call, so both are stored as a pair.
  input->onDoneInput = [&](DialogAnswer a, const std::string& text) { done.emplace_back(a, text); };
  DialogService::Show(input);
  Engine::Node* field = Find("DialogInputView")->FindDeep("InputValue");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetComponent<Engine::InputField>()->GetText(), "abc");
  // The click gives the field the focus, which the injected text needs in order to arrive there.
  Click(field);
  engine->GetInput().InjectText("dé");
  Step();
  Click(Find("DialogInputView")->FindDeep("ButtonTrue"));
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].first, DialogAnswer(true));
  // Typing goes after the start value: "abc" followed by "dé" gives "abcdé", which also covers a
  // letter outside ASCII.
  EXPECT_EQ(done[0].second, "abcdé");
}

TEST_F(StandardDialogsTest, WaitingIsClosedWithoutAnAnswerAndClosingNoneIsHarmless) {
  // Closing when nothing is open must not build a view just to destroy it.
  DialogWaiting::DestroyUI();
  Step();
  EXPECT_EQ(Find("DialogWaitingView"), nullptr);

  std::vector<DialogAnswer> answers;
  auto waiting = std::make_shared<DialogWaiting>();
  waiting->SetContent("Đang xử lý...");
  waiting->SetButtonCallback([&](DialogAnswer a) { answers.push_back(a); });
  DialogService::Show(waiting);
  ASSERT_NE(Find("DialogWaitingView"), nullptr);
  DialogWaiting::DestroyUI();
  Step();
  EXPECT_EQ(Find("DialogWaitingView"), nullptr);
  // Closing from code still calls the callback once, but with an empty answer, so callers can tell
  // it from both yes and no.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].has_value());
}

TEST_F(StandardDialogsTest, AdminMessageShowsItsDecipheredHeader) {
  // The header text is checked on its own first and then in the view, so a failure shows which of
  // the two broke.
  EXPECT_EQ(Service::DialogMessageAdminView::HeaderText(), "THÔNG BÁO");
  DialogService::Show(std::make_shared<DialogMessageAdmin>("", "Bảo trì lúc 2 giờ"));
  EXPECT_EQ(TextOf("DialogMessageAdminView", "Header"), "THÔNG BÁO");
  EXPECT_EQ(TextOf("DialogMessageAdminView", "Content"), "Bảo trì lúc 2 giờ");
  // Three seconds is longer than the 2.5 s after which the ordinary message closes itself.
  Advance(3);
  EXPECT_NE(Find("DialogMessageAdminView"), nullptr) << "only the short message closes by itself";
}

TEST_F(StandardDialogsTest, DataHeldOutsideASharedPointerIsRefusedWithALogLine) {
  // An object on the stack has no shared owner, so a view could not keep it alive. ShowDialog is
  // called directly, and it must log and build nothing.
  DialogConfirm onStack("", "x", nullptr);
  onStack.ShowDialog();
  EXPECT_EQ(Find("DialogConfirmView"), nullptr);
  EXPECT_TRUE(Logged("must be held by a std::shared_ptr"));
}

TEST_F(StandardDialogsTest, PanelGrowsToItsScaleWithTheOpeningAnimation) {
  DialogService::Show(std::make_shared<DialogConfirm>("", "x", nullptr));
  Engine::Node* panel = Find("DialogConfirmView")->Find("Panel");
  Step();
  // After one step the panel is still smaller than full size, which shows that it does not jump
  // straight to its final scale.
  EXPECT_LT(panel->LocalScale().x, 1.0f);
  // Half a second is enough for the animation to end, and the scale must settle at 1 within the
  // small tolerance.
  Advance(0.5);
  EXPECT_NEAR(panel->LocalScale().x, 1.0f, 1e-4);
}

}  // namespace
}  // namespace Orvane::Testing
