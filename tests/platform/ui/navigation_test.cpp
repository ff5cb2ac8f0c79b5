/*
 * Feeds scripted keyboard, controller and stick input through the engine's frame loop and checks
 * which button ends up selected and which ones get clicked. A fixture lays out five buttons on one
 * canvas and switches Navigation on; a test schedules input for a coming frame, steps past it,
 * then compares the name of the current button and the log of clicks. Navigation's settings are
 * static and outlive a test, so the fixture puts them back afterwards.
 */
#include "platform/ui/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

// Two wide buttons and a third on top, two small ones below:
//
//   A        B        C
//      P                Q
//
// P sits just right of A's centre, below it: a naive nearest-by-distance would take it for
// A's right-hand neighbour.
class NavigationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(800, 600);
    canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<Canvas>();
    Make("A", Rect(100, 400, 150, 60));
    Make("B", Rect(350, 400, 150, 60));
    Make("C", Rect(600, 400, 150, 60));
    Make("P", Rect(160, 300, 50, 50));
    Make("Q", Rect(600, 300, 50, 50));
    Navigation::enabled = true;
  }
  void TearDown() override {
    Navigation::enabled = false;
    // The hooks a test installs capture its local variables by reference, and those are gone once
    // the test body returns, so both hooks are cleared before a later frame could call them.
    Navigation::keyboardTaken = nullptr;
    Navigation::allTaken = nullptr;
    EngineTest::TearDown();
  }
  Button* Make(const std::string& name, Rect r) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // With both anchors on the canvas's lower-left corner the offsets are plain canvas
    // coordinates: A runs from (100, 400) to (250, 460).
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->offsetMin = Vector2(r.x, r.y);
    rt->offsetMax = Vector2(r.x + r.width, r.y + r.height);
    go->AddComponent<Image>();
    Button* b = go->AddComponent<Button>();
    // The name is captured by value because the parameter is gone by the time a click arrives.
    b->clicked.Subscribe([this, name] { clicks.push_back(name); });
    return b;
  }
  std::string Selected() const {
    Button* b = Navigation::current();
    return b ? b->gameObject()->name : "";
  }
  void Press(KeyCode k) {
    script.PressAt(Time::frameCount + 1, k);
    // Runs the frame that has the press and one more, so the result has settled and the next Press
    // starts on a fresh frame.
    Step(2);
  }
  void Press(GamepadButton b) {
    script.PressAt(Time::frameCount + 1, b);
    Step(2);
  }

  GameObject* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(NavigationTest, MovesToTheNearestButtonAheadWithinItsDirection) {
  Step();
  EXPECT_EQ(Selected(), "A");  // the first in drawing order
  struct Case {
    KeyCode key;
    const char* then;
  };
  // Each row starts from the button the row before ended on. From Q, Left gives P, level with it
  // but 440 away between centres, although B is nearer at 200 across and 105 up: lining up counts
  // as well as distance. The second RightArrow and the final A have nothing ahead of them and
  // leave the selection where it is.
  const Case moves[] = {
      {KeyCode::RightArrow, "B"}, {KeyCode::D, "C"},         {KeyCode::RightArrow, "C"},
      {KeyCode::DownArrow, "Q"},  {KeyCode::LeftArrow, "P"}, {KeyCode::W, "A"},
      {KeyCode::S, "P"},          {KeyCode::UpArrow, "A"},   {KeyCode::A, "A"},
  };
  for (const Case& c : moves) {
    Press(c.key);
    EXPECT_EQ(Selected(), c.then) << "after " << static_cast<int>(c.key);
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(NavigationTest, ReturnSpaceAndAClickTheSelectedButtonAndNothingElseSeesThePress) {
  bool seen = false;
  // The hook looks at input in PreUpdate, so it stays false only if navigation has swallowed the
  // press before that phase. It refers to a local, hence its removal before the test ends.
  int hook = Engine::AddFrameHook(FramePhase::PreUpdate, [&] { seen |= Input::anyKeyDown(); });
  Step();
  Press(KeyCode::Return);
  Press(KeyCode::RightArrow);
  Press(KeyCode::Space);
  Press(GamepadButton::DPadRight);
  Press(GamepadButton::A);
  Engine::RemoveFrameHook(hook);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_FALSE(seen) << "a navigation key reached the rest of the frame";
}

TEST_F(NavigationTest, OnlyButtonsAPressCouldReachTakePart) {
  GameObject::Find("B")->GetComponent<Button>()->navigable = false;
  GameObject::Find("C")->GetComponent<Button>()->interactable = false;
  // A panel in front of Q hides it.
  GameObject* cover = GameObject::Create("Cover", true);
  cover->transform()->SetParent(canvas->transform(), false);
  auto* rt = static_cast<RectTransform*>(cover->transform());
  rt->anchorMin = rt->anchorMax = Vector2(0, 0);
  // Covers x 550 to 700 and y 250 to 380, which takes in Q but stops below C at y 400, so C is
  // missing from the list only for not being interactable.
  rt->offsetMin = Vector2(550, 250);
  rt->offsetMax = Vector2(700, 380);
  cover->AddComponent<Image>();
  Step();
  std::vector<std::string> names;
  for (Button* b : Navigation::Candidates()) names.push_back(b->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "P"}));
  Press(KeyCode::RightArrow);
  // Not B, C or Q; with nothing within 45 degrees, the nearest off to the side.
  EXPECT_EQ(Selected(), "P");
  // With none left, the keys are the game's again.
  GameObject::Find("A")->SetActive(false);
  GameObject::Find("P")->SetActive(false);
  Step();
  EXPECT_EQ(Selected(), "");
  script.PressAt(Time::frameCount + 1, KeyCode::Return);
  bool seen = false;
  // The reverse of the earlier check: with no candidate left, Return has to get through to
  // PreUpdate.
  int hook = Engine::AddFrameHook(FramePhase::PreUpdate, [&] { seen |= Input::anyKeyDown(); });
  Step();
  Engine::RemoveFrameHook(hook);
  EXPECT_TRUE(seen);
}

TEST_F(NavigationTest, TheSelectionLeavesAButtonThatStopsTakingPartWhateverTheReason) {
  // Each change takes the selected button (A) out; the next frame selects the first one left,
  // and asking about one button agrees with the whole list every time.
  std::vector<Button*> buttons;
  auto button = [&](const char* n) {
    for (Button* b : buttons)
      if (b->gameObject()->name == n) return b;
    // The cast gives both returns the type Button*; a bare nullptr would stop the lambda's return
    // type from being deduced.
    return static_cast<Button*>(nullptr);
  };
  auto agree = [&](const char* when) {
    // Runs straight after a change with no Step between, so both queries must notice it at once
    // and not wait for a frame.
    std::vector<Button*> all = Navigation::Candidates();
    for (Button* b : buttons) {
      bool listed = std::find(all.begin(), all.end(), b) != all.end();
      EXPECT_EQ(Navigation::IsCandidate(b), listed) << b->gameObject()->name << " " << when;
    }
  };
  auto cover = [&](GameObject* over) {
    GameObject* c = GameObject::Create("Cover", true);
    c->transform()->SetParent(canvas->transform(), false);
    auto* rt = static_cast<RectTransform*>(c->transform());
    auto* at = static_cast<RectTransform*>(over->transform());
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    // Copying the offsets alone is enough because the buttons use the same (0, 0) anchors. The
    // cover is the newest sibling and so lies in front.
    rt->offsetMin = at->offsetMin;
    rt->offsetMax = at->offsetMax;
    c->AddComponent<Image>();
    return c;
  };
  auto a = [&] { return button("A")->gameObject(); };
  // The changes look A up when they run, not when the table is built: the list of buttons is still
  // empty here, and each round makes new objects.
  const std::pair<const char*, std::function<void()>> outs[] = {
      {"not navigable", [&] { button("A")->navigable = false; }},
      {"not interactable", [&] { button("A")->interactable = false; }},
      {"disabled", [&] { button("A")->SetEnabled(false); }},
      {"inactive", [&] { a()->SetActive(false); }},
      {"covered", [&] { cover(a()); }},
      {"no size",
       [&] {
         auto* rt = static_cast<RectTransform*>(a()->transform());
         rt->offsetMax = rt->offsetMin;
       }},
      {"canvas off", [&] { canvas->GetComponent<Canvas>()->SetEnabled(false); }},
      {"moved out of the canvas", [&] { a()->transform()->SetParent(nullptr, false); }},
      {"button destroyed", [&] { Object::Destroy(button("A")); }},
  };
  for (const auto& [why, change] : outs) {
    SCOPED_TRACE(why);
    buttons.clear();
    for (const char* n : {"A", "B", "C", "P", "Q"})
      buttons.push_back(GameObject::Find(n)->GetComponent<Button>());
    Step();
    ASSERT_EQ(Selected(), "A");
    agree("before");
    change();
    agree("after");
    Step();
    // Switching the canvas off takes out all five buttons at once; the other reasons remove A
    // alone and leave B first in line.
    EXPECT_EQ(Selected(), why == std::string("canvas off") ? "" : "B");
    // Put everything back for the next reason.
    TearDown();
    // Also leaves a live fixture behind after the last reason, which gtest's own TearDown then
    // takes apart.
    SetUp();
  }
}

TEST_F(NavigationTest, TakenKeysAndTheStick) {
  bool typing = true, listening = false;
  // The first hook holds back the keyboard alone, the second the controller too. Both read their
  // flags when called, so the test can flip a flag between presses.
  Navigation::keyboardTaken = [&] { return typing; };
  Navigation::allTaken = [&] { return listening; };
  Step();
  Press(KeyCode::RightArrow);
  Press(KeyCode::Return);
  EXPECT_EQ(Selected(), "A") << "the keyboard moved while a name was typed";
  Press(GamepadButton::DPadRight);
  EXPECT_EQ(Selected(), "B") << "the controller is not the typist's";
  listening = true;
  Press(GamepadButton::DPadRight);
  Press(GamepadButton::A);
  EXPECT_EQ(Selected(), "B") << "moved while a control waited for its key";
  listening = typing = false;
  // The stick moves once per push, past half-way and back near the middle.
  script.StickAt(Time::frameCount + 1, Vector2(0.9f, 0));
  Step(5);
  EXPECT_EQ(Selected(), "C");
  script.StickAt(Time::frameCount + 1, Vector2(0.1f, 0));
  Step(2);
  // The push lasts both frames stepped here; moving once per frame would run on from B to A.
  script.StickAt(Time::frameCount + 1, Vector2(-0.8f, 0));
  Step(2);
  EXPECT_EQ(Selected(), "B");
  // Covers the Return pressed while typing and the controller's A pressed while listening: neither
  // may click.
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
