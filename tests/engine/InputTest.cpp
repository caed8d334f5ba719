/*
 * Drives pointer, key, text and application events through the engine and checks which control
 * reacts. Each test builds nodes under a canvas that fills the screen, injects events, then runs a
 * frame, since injected events are only queued until then. Pointer cases cover which of several
 * overlapping nodes is hit and whether a press ends as a click or a drag. The rest cover the text
 * field, toggles, slider, key listener and the pause and quit events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"

namespace Orvane::Engine {
namespace {

// The engine is declared first because the other two members are initialised from it. Positions in
// the tests are in screen units, with (640, 360) as the centre.
struct InputTest : ::testing::Test {
  Engine engine;
  Input& input = engine.GetInput();
  Node* canvas = engine.CreateNode("Canvas");

  InputTest() { canvas->StretchToParent(); }

  // A 200x100 button centred at (x, y) on the screen.
  Button* MakeButton(const char* name, Vector2 at, int* clicks, Node* parent = nullptr) {
    // Siblings are stacked in the order they are added, so a button made later lies above an
    // earlier one under the same parent.
    Node* n = (parent != nullptr ? parent : canvas)->AddChild(name);
    n->SetSize({200, 100});
    n->SetPosition({at.x, at.y, 0});
    n->AddComponent<Image>();
    auto* b = n->AddComponent<Button>();
    // Keeps only the pointer, so the counter must live as long as the button can be clicked.
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  void Click(Vector2 p) {
    input.InjectClick(p);
    engine.Frame(0.016);
  }
};

TEST_F(InputTest, TheTopmostOverlappingControlTakesTheClick) {
  int below = 0, above = 0;
  MakeButton("below", {640, 360}, &below);
  Button* top = MakeButton("above", {700, 360}, &above);
  // The lower button covers x from 540 to 740 and the upper one 600 to 800, so 650 lies in both.
  Click({650, 360});  // inside both: the later sibling is drawn on top
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // 560 is left of the upper button's edge at 600.
  Click({560, 360});  // only the lower one
  EXPECT_EQ(below, 1);

  // Not a raycast target: the click goes through to what is below.
  top->GetNode().GetComponent<Image>()->SetRaycastTarget(false);
  Click({650, 360});
  EXPECT_EQ(below, 2);
  // Not interactable: the hit is taken but nothing happens.
  top->GetNode().GetComponent<Image>()->SetRaycastTarget(true);
  top->interactable = false;
  // Both counts stay as they were: a control that is switched off still shields what lies under
  // it.
  Click({650, 360});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 2);
}

TEST_F(InputTest, CanvasGroupsBlockTheirSubtree) {
  int below = 0, inside = 0;
  MakeButton("below", {640, 360}, &below);
  Node* panel = canvas->AddChild("panel");
  panel->StretchToParent();
  auto* group = panel->AddComponent<CanvasGroup>();
  // Same place as the button below, and later in the tree, so the group's settings alone decide
  // which of the two gets the click.
  MakeButton("inside", {640, 360}, &inside, panel);

  group->blocksRaycasts = false;
  Click({640, 360});
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(below, 1) << "a group that lets raycasts through hides its subtree from hits";

  group->blocksRaycasts = true;
  group->interactable = false;
  Click({640, 360});
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(below, 1) << "a non-interactable group still takes the hit";
  group->interactable = true;
  Click({640, 360});
  EXPECT_EQ(inside, 1);
}

TEST_F(InputTest, HigherSortingOrderIsOnTopWhateverTheTreeOrder) {
  int front = 0, back = 0;
  Node* overlay = engine.CreateNode("Overlay");
  overlay->StretchToParent();
  // The fixture's canvas node carries no Canvas component, so this order of 10 has nothing higher
  // to compete with.
  overlay->AddComponent<Canvas>()->sortingOrder = 10;
  MakeButton("front", {640, 360}, &front, overlay);
  MakeButton("back", {640, 360}, &back);  // later in the tree, lower order
  Click({640, 360});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
}

TEST_F(InputTest, APressThatBecomesADragIsNotAClick) {
  Node* card = canvas->AddChild("card");
  card->SetSize({100, 150});
  card->SetPosition({640, 360, 0});
  card->AddComponent<Image>();
  auto* events = card->AddComponent<PointerEvents>();
  std::vector<std::string> seen;
  std::vector<Vector2> dragLocal;
  events->onClick.Add([&](PointerEventData&) { seen.push_back("click"); });
  events->onBeginDrag.Add([&](PointerEventData& e) {
    seen.push_back("begin");
    // The press position stays at the start of the drag, even though the pointer has already moved
    // on when the drag begins.
    EXPECT_EQ(e.pressPosition, (Vector2{640, 360}));
  });
  // Converts each position inside the callback, while the event data is valid for this drag step.
  events->onDrag.Add([&](PointerEventData& e) { dragLocal.push_back(e.LocalPosition(*card)); });
  events->onEndDrag.Add([&](PointerEventData&) { seen.push_back("end"); });

  // Under the threshold: a click.
  input.InjectPointerDown({640, 360});
  // A move of (5, 2) is about 5.4 long, which is still too short to start a drag.
  input.InjectPointerMove({645, 362});
  input.InjectPointerUp({645, 362});
  engine.Frame(0.016);
  EXPECT_EQ(seen, (std::vector<std::string>{"click"}));

  seen.clear();
  // Three steps over 60 units, so three onDrag calls are expected between begin and end, and no
  // click.
  input.InjectDrag({640, 360}, {700, 360}, 3);
  engine.Frame(0.016);
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end"}));
  ASSERT_EQ(dragLocal.size(), 3u);
  // The last step ends at x = 700 and the card's centre is at 640, which leaves 60.
  EXPECT_FLOAT_EQ(dragLocal.back().x, 60);  // local to the card's centre
}

TEST_F(InputTest, AClickListenerLeavesDragsToTheScrollAreaAbove) {
  Node* area = canvas->AddChild("area");
  area->SetSize({400, 400});
  area->SetPosition({640, 360, 0});
  area->AddComponent<Image>();
  auto* areaEvents = area->AddComponent<PointerEvents>();
  int areaDrags = 0, clicks = 0;
  areaEvents->onBeginDrag.Add([&](PointerEventData&) { ++areaDrags; });
  // No position is set, so the row sits at the middle of the area and the press at (640, 360)
  // lands on it first.
  Node* row = area->AddChild("row");
  row->SetSize({400, 50});
  row->AddComponent<Image>();
  // Listens for clicks only. The drag has to pass over this node and go to the parent that does
  // have a drag listener.
  row->AddComponent<PointerEvents>()->onClick.Add([&](PointerEventData&) { ++clicks; });
  // 60 units is well past the drag distance, so the row must not report a click either.
  input.InjectDrag({640, 360}, {640, 420});
  engine.Frame(0.016);
  EXPECT_EQ(areaDrags, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, InputFieldFiltersLimitsMasksAndEndsEditing) {
  Node* n = canvas->AddChild("field");
  n->SetSize({300, 60});
  n->SetPosition({640, 360, 0});
  n->AddComponent<Image>();
  Node* label = n->AddChild("Text");
  auto* field = n->AddComponent<InputField>();
  // The field writes what the user should see into this Text, which is how the masked form can be
  // checked apart from the real value.
  field->textComponent = label->AddComponent<Text>();
  std::vector<std::string> ended;
  field->onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });

  // text is the value the field must hold, shown is what its label must display. A limit of 0
  // means no limit.
  struct Case {
    ContentType type;
    int limit;
    std::string typed;
    std::string text;
    std::string shown;
  };
  // The password row has six code points, counting the space, so six stars are shown although the
  // string has more bytes. For "-12a3-4" the leading minus is kept, while the letter and the
  // second minus are dropped, giving "-1234".
  const Case cases[] = {
      {ContentType::Standard, 0, "Xin chào", "Xin chào", "Xin chào"},
      {ContentType::Standard, 5, "Đánh bài", "Đánh ", "Đánh "},  // five code points
      {ContentType::Password, 0, "bí mật", "bí mật", "******"},
      {ContentType::IntegerNumber, 0, "-12a3-4", "-1234", "-1234"},
      {ContentType::IntegerNumber, 3, "98765", "987", "987"},
  };
  for (const Case& c : cases) {
    // One field serves all the cases, so the text of the previous case must go before new text is
    // typed.
    field->SetText("");
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    Click({640, 360});
    EXPECT_TRUE(field->IsFocused());
    input.InjectText(c.typed);
    engine.Frame(0.016);
    EXPECT_EQ(field->GetText(), c.text);
    EXPECT_EQ(field->textComponent->GetText(), c.shown);
    KeyEvent enter;
    enter.key = Key::Enter;
    // Enter ends the edit. The listener gets the real text, for the password case too, not the
    // stars.
    input.InjectKey(enter);
    engine.Frame(0.016);
    EXPECT_FALSE(field->IsFocused());
    // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(ended.empty());
    EXPECT_EQ(ended.back(), c.text);
  }

  // Backspace removes a whole code point; Escape restores the text.
  field->SetContentType(ContentType::Standard);
  field->SetCharacterLimit(0);
  field->SetText("bài");
  Click({640, 360});
  KeyEvent back;
  back.key = Key::Backspace;
  input.InjectKey(back);
  engine.Frame(0.016);
  // The last letter goes, while the two-byte "à" before it stays whole.
  EXPECT_EQ(field->GetText(), "bà");
  KeyEvent escape;
  escape.key = Key::Escape;
  input.InjectKey(escape);
  engine.Frame(0.016);
  // Back to the text the field had when it gained focus, not just one step back.
  EXPECT_EQ(field->GetText(), "bài");

  // A press elsewhere ends the edit too.
  std::size_t before = ended.size();
  Click({640, 360});
  Click({100, 100});
  EXPECT_EQ(ended.size(), before + 1);
}

TEST_F(InputTest, ToggleGroupsAndSliders) {
  Node* g = canvas->AddChild("group");
  auto* group = g->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    Node* t = g->AddChild("t");
    t->SetSize({100, 50});
    // Centres at x = 200, 350 and 500 with a width of 100, so the clicks below each fall on a
    // single toggle.
    t->SetPosition({200.0f + 150 * i, 100, 0});
    t->AddComponent<Image>();
    auto* toggle = t->AddComponent<Toggle>();
    toggle->graphic = t->AddChild("check");
    toggle->SetGroup(group);
    toggles.push_back(toggle);
  }
  Click({200, 100});
  Click({350, 100});
  // Switching on the second toggle has switched off the first through the shared group.
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_TRUE(toggles[1]->graphic->ActiveSelf());
  Click({350, 100});
  EXPECT_TRUE(toggles[1]->IsOn()) << "the last one on stays on";

  Node* s = canvas->AddChild("slider");
  s->SetSize({200, 20});
  s->SetPosition({640, 500, 0});
  s->AddComponent<Image>();
  auto* slider = s->AddComponent<Slider>();
  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });
  // The slider covers x from 540 to 740. Ending at 700 gives 160 / 200 = 0.8, and 0.8 of the range
  // 0 to 10 is 8.
  input.InjectDrag({540, 500}, {700, 500});  // from the left end to 80 %
  engine.Frame(0.016);
  EXPECT_FLOAT_EQ(slider->Value(), 8);
  EXPECT_FLOAT_EQ(values.back(), 8);
  // Above the maximum, so the value is held at 10.
  slider->SetValue(42);
  EXPECT_FLOAT_EQ(slider->Value(), 10);
}

TEST_F(InputTest, KeysReachTheGlobalListenerAndApplicationEventsReachComponents) {
  std::vector<Key> keys;
  input.onKey.Add([&](const KeyEvent& k) { keys.push_back(k.key); });
  KeyEvent escape;
  escape.key = Key::Escape;
  input.InjectKey(escape);
  std::vector<bool> pauses;
  engine.onApplicationPause.Add([&](bool p) { pauses.push_back(p); });
  bool quit = false;
  engine.onApplicationQuit.Add([&] { quit = true; });
  // Two pauses in a row before any frame: both must arrive, in the order they were injected, not
  // just the last.
  engine.InjectApplicationPause(true);
  engine.InjectApplicationPause(false);
  engine.InjectQuit();
  EXPECT_TRUE(keys.empty()) << "handled at the next frame";
  engine.Frame(0.016);
  EXPECT_EQ(keys, (std::vector<Key>{Key::Escape}));
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(quit);
  // The request stays readable after the frame, so a main loop can test it once Frame has
  // returned.
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
}  // namespace Orvane::Engine
