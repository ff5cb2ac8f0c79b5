/*
 * Checks how UI finds canvases and buttons in the scene and how mouse and touch input turns into
 * clicks. The fixture makes a canvas and a recorder object; buttons built by its helper call the
 * recorder by name and also raise their clicked event, so both routes can be counted. Input is
 * scripted against frame numbers and takes effect when Step runs those frames, while the hierarchy
 * and raycast queries are asked directly. The tables of steps are cumulative, so their rows can't
 * be reordered on their own.
 */
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine_fixture.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

// Records the by-name calls that buttons make.
class UiClickRecorder : public Behaviour {
 public:
  // Calls in the order they arrived, each with its argument as text; std::to_string gives a float
  // six decimals, so 2.5 is logged as "float 2.500000".
  std::vector<std::string> calls;
  void Pressed() { calls.push_back("Pressed"); }
  void TakeInt(int v) { calls.push_back("int " + std::to_string(v)); }
  void TakeFloat(float v) { calls.push_back("float " + std::to_string(v)); }
  void TakeString(std::string v) { calls.push_back("string " + v); }
};
// Buttons find these methods through the strings given here, so a name in Button::Call has to
// match one exactly. The test for missing receivers relies on "Misspelt" not being among them.
VLM_REGISTER(UiClickRecorder, Behaviour)
    .Method("Pressed", &UiClickRecorder::Pressed)
    .Method("TakeInt", &UiClickRecorder::TakeInt)
    .Method("TakeFloat", &UiClickRecorder::TakeFloat)
    .Method("TakeString", &UiClickRecorder::TakeString);

namespace {

class UITest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(800, 600);
    canvas = MakeCanvas("Canvas", 0);
    // The recorder sits outside the canvas, so switching the canvas or a button off doesn't take
    // the receiver away with it.
    GameObject* r = GameObject::Create("Recorder");
    recorder = r->AddComponent<UiClickRecorder>();
  }

  GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* go = GameObject::Create(name, true);
    go->AddComponent<Canvas>()->sortingOrder = order;
    return go;
  }

  /// A button with an image over the screen rectangle (x, y, w, h), calling Pressed.
  Button* MakeButton(const std::string& name, GameObject* parent, Rect r) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Anchoring both corners to the parent's lower-left makes the offsets pixel positions:
    // Rect(100, 100, 200, 50) spans (100, 100) to (300, 150).
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->offsetMin = Vector2(r.x, r.y);
    rt->offsetMax = Vector2(r.x + r.width, r.y + r.height);
    go->AddComponent<Image>();
    Button* b = go->AddComponent<Button>();
    // This by-name call is separate from the clicked event; one click should set off both.
    Button::Call call;
    call.target = recorder->gameObject();
    call.method = "Pressed";
    b->onClick.push_back(call);
    return b;
  }

  void Click(int frame, Vector2 at) { script.ClickAt(frame, at); }
  // Takes three frames: press, move, release. Drag(8, ...) therefore uses frames 8 to 10, and the
  // next scripted input has to start after that.
  void Drag(int frame, Vector2 from, Vector2 to) {
    script.MoveMouseAt(frame, from);
    script.At(frame, [] { Input::SetKeyState(KeyCode::Mouse0, true); });
    script.MoveMouseAt(frame + 1, to);
    script.At(frame + 2, [] { Input::SetKeyState(KeyCode::Mouse0, false); });
  }

  GameObject* canvas = nullptr;
  UiClickRecorder* recorder = nullptr;
};

TEST_F(UITest, RootCanvasesFollowEveryChangeOfTheHierarchy) {
  GameObject* b = MakeCanvas("B", 0);
  GameObject* c = MakeCanvas("C", -1);
  GameObject* inner = GameObject::Create("Inner", true);
  inner->transform()->SetParent(canvas->transform(), false);
  inner->AddComponent<Canvas>();
  GameObject* plain = GameObject::Create("Plain", true);
  // Joins the names in list order, so one string comparison checks both membership and order.
  auto names = [] {
    std::string s;
    for (Canvas* k : UI::RootCanvases()) s += (s.empty() ? "" : " ") + k->gameObject()->name;
    return s;
  };
  // Each step changes one thing a root canvas depends on; the list must follow at once.
  const std::pair<std::function<void()>, std::string> steps[] = {
      {[] {}, "C Canvas B"},
      {[&] { b->GetComponent<Canvas>()->sortingOrder = -5; }, "B C Canvas"},
      {[&] { b->SetActive(false); }, "C Canvas"},
      {[&] { b->SetActive(true); }, "B C Canvas"},
      {[&] { canvas->GetComponent<Canvas>()->SetEnabled(false); }, "B C Inner"},
      {[&] { canvas->SetActive(false); }, "B C"},
      {[&] { canvas->SetActive(true); }, "B C Inner"},
      {[&] { canvas->GetComponent<Canvas>()->SetEnabled(true); }, "B C Canvas"},
      {[&] { b->GetComponent<Canvas>()->sortingOrder = 0; }, "C Canvas B"},
      {[&] { b->transform()->SetSiblingIndex(0); }, "C B Canvas"},
      {[&] { plain->AddComponent<Canvas>(); }, "C B Canvas Plain"},
      {[&] { inner->transform()->SetParent(nullptr, false); }, "C B Canvas Plain Inner"},
      {[&] { plain->transform()->SetParent(c->transform(), false); }, "C B Canvas Inner"},
      {[&] { c->GetComponent<Canvas>()->SetEnabled(false); }, "B Canvas Plain Inner"},
      {[&] { Object::Destroy(plain->GetComponent<Canvas>()); }, "B Canvas Inner"},
      {[&] { Object::Destroy(b); }, "Canvas Inner"},
      {[&] { Step(); }, "Canvas Inner"},
      {[&] { GameObject::Create("New", true)->AddComponent<Canvas>()->sortingOrder = -1; },
       "New Canvas Inner"},
  };
  // Expected order is sorting order first, then position in the scene. Inner counts as a root only
  // while no enabled canvas is above it, so it appears when Canvas is disabled, goes when Canvas
  // is inactive, and becomes a root for good once it has no parent. Plain does the same under C. A
  // destroyed canvas drops out at once, without waiting for a Step.
  for (const auto& [change, want] : steps) {
    change();
    EXPECT_EQ(names(), want) << "after the step that should give " << want;
  }
}

TEST_F(UITest, ButtonObjectsKeepSceneOrderThroughMovesAndDestroys) {
  // Canvas: A (P: B, C), with D outside any canvas; the list is a walk down the scene.
  Rect r(0, 0, 10, 10);
  GameObject* a = MakeButton("A", canvas, r)->gameObject();
  GameObject* p = GameObject::Create("P", true);
  p->transform()->SetParent(canvas->transform(), false);
  GameObject* b = MakeButton("B", p, r)->gameObject();
  GameObject* c = MakeButton("C", p, r)->gameObject();
  GameObject* d = GameObject::Create("D", true);
  // D has a button but no canvas above it, so it stays off the list until it moves under Later.
  d->AddComponent<Button>();
  GameObject* later = MakeCanvas("Later", 0);
  auto names = [] {
    std::string s;
    for (GameObject* go : UI::ButtonObjects()) s += (s.empty() ? "" : " ") + go->name;
    return s;
  };
  // Unlike the root canvases, a destroyed object stays listed until the next Step: C goes one row
  // after its Destroy, and Later takes D with it in the same way. B leaves when it loses its
  // canvas and returns when given one of its own, since a canvas on the same object counts.
  const std::pair<std::function<void()>, std::string> steps[] = {
      {[] {}, "A B C"},
      {[&] { c->transform()->SetSiblingIndex(0); }, "A C B"},
      {[&] { p->transform()->SetSiblingIndex(0); }, "C B A"},
      {[&] { p->SetActive(false); }, "C B A"},  // inactive ones stay listed
      {[&] { d->transform()->SetParent(later->transform(), false); }, "C B A D"},
      {[&] { later->transform()->SetSiblingIndex(0); }, "D C B A"},
      {[&] { a->AddComponent<Button>(); }, "D C B A"},  // once, however many it holds
      {[&] { b->transform()->SetParent(nullptr, false); }, "D C A"},
      {[&] { b->AddComponent<Canvas>(); }, "D C A B"},
      {[&] { Object::Destroy(c); }, "D C A B"},
      {[&] { Step(); }, "D A B"},
      {[&] { Object::Destroy(later); }, "D A B"},
      {[&] { Step(); }, "A B"},
  };
  for (const auto& [change, want] : steps) {
    change();
    EXPECT_EQ(names(), want) << "after the step that should give " << want;
  }
}

TEST_F(UITest, PressAndReleaseInsideClicksOnce) {
  Button* b = MakeButton("B", canvas, Rect(100, 100, 200, 50));
  int clicked = 0;
  b->clicked.Subscribe([&] { ++clicked; });

  Click(2, {150, 120});              // inside
  Click(5, {50, 50});                // outside
  Drag(8, {150, 120}, {500, 500});   // pressed inside, released outside
  Drag(12, {500, 500}, {150, 120});  // pressed outside, released inside
  // Runs past the last scripted frame, 14, where the second drag lets go. Of the four gestures
  // only the first both presses and releases inside the button.
  Step(20);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Pressed"}));
  EXPECT_EQ(clicked, 1);

  // Dragging out and back in before releasing still clicks.
  script.Clear();
  // Frame numbers are absolute and the first 20 steps have gone by, so the new script is placed
  // relative to the current frame.
  int f = Time::frameCount + 1;
  script.MoveMouseAt(f, {110, 110});
  script.At(f, [] { Input::SetKeyState(KeyCode::Mouse0, true); });
  script.MoveMouseAt(f + 1, {600, 400});
  // (290, 140) is still inside the button, which ends at (300, 150). The pointer stays there for
  // the release, and the frame spent outside must not cancel the press.
  script.MoveMouseAt(f + 2, {290, 140});
  script.At(f + 3, [] { Input::SetKeyState(KeyCode::Mouse0, false); });
  Step(6);
  EXPECT_EQ(clicked, 2);
}

TEST_F(UITest, FrontMostButtonWins) {
  // Later siblings are in front; a canvas with a higher sorting order is in front of both.
  Button* back = MakeButton("Back", canvas, Rect(100, 100, 200, 200));
  Button* front = MakeButton("Front", canvas, Rect(150, 150, 200, 200));
  GameObject* top = MakeCanvas("Top", 5);
  Button* topButton = MakeButton("TopButton", top, Rect(250, 250, 100, 100));
  // A canvas created later with a lower order stays behind.
  GameObject* low = MakeCanvas("Low", -1);
  // Fills the whole 800 by 600 screen, so it lies under every click below and must lose to
  // whatever is in front, until the last one lands where nothing else is.
  Button* lowButton = MakeButton("LowButton", low, Rect(0, 0, 800, 600));

  std::vector<std::string> hits;
  // Each handler keeps its own copy of the button pointer, as the loop variable changes, but
  // shares the one list, which records the order of the clicks.
  for (Button* b : {back, front, topButton, lowButton})
    b->clicked.Subscribe([&hits, b] { hits.push_back(b->gameObject()->name); });

  Click(2, {120, 120});  // back only
  Click(4, {200, 200});  // back and front overlap
  Click(6, {300, 300});  // all four
  Click(8, {700, 50});   // low only
  Step(10);
  EXPECT_EQ(hits, (std::vector<std::string>{"Back", "Front", "TopButton", "LowButton"}));
  // The plain query has to agree with the click at the same point.
  EXPECT_EQ(UI::ButtonAt({300, 300}), topButton);
}

TEST_F(UITest, InactiveDisabledAndNonInteractableButtons) {
  Button* back = MakeButton("Back", canvas, Rect(0, 0, 400, 400));
  Button* front = MakeButton("Front", canvas, Rect(100, 100, 100, 100));
  int backClicks = 0, frontClicks = 0;
  back->clicked.Subscribe([&] { ++backClicks; });
  front->clicked.Subscribe([&] { ++frontClicks; });

  // An inactive button gets nothing and lets the press through to the one behind.
  front->gameObject()->SetActive(false);
  // (150, 150) lies inside both buttons, so whichever count goes up tells which one took the
  // press.
  Click(2, {150, 150});
  Step(3);
  EXPECT_EQ(frontClicks, 0);
  EXPECT_EQ(backClicks, 1);

  // A non-interactable one gets nothing and, like the engine's, still blocks what is behind.
  front->gameObject()->SetActive(true);
  front->interactable = false;
  script.Clear();
  Click(Time::frameCount + 1, {150, 150});
  Step(3);
  EXPECT_EQ(frontClicks, 0);
  EXPECT_EQ(backClicks, 1);
  front->Click();  // nor does code clicking it
  EXPECT_EQ(frontClicks, 0);

  // An inactive canvas takes its buttons out.
  front->interactable = true;
  canvas->SetActive(false);
  script.Clear();
  Click(Time::frameCount + 1, {150, 150});
  Step(3);
  // Both buttons are interactable again, so the inactive canvas is the one thing that can hold
  // back this third click.
  EXPECT_EQ(frontClicks + backClicks, 1);
  // Each button also carries a by-name call, so a single entry shows that the direct Click on the
  // non-interactable button skipped that route as well.
  EXPECT_TRUE(recorder->calls.size() == 1u);
}

TEST_F(UITest, PanelInFrontBlocksAndChildGraphicsReachTheirButton) {
  Button* b = MakeButton("B", canvas, Rect(100, 100, 200, 100));
  // A label inside the button: hitting it reaches the button.
  GameObject* label = GameObject::Create("Label", true);
  label->transform()->SetParent(b->transform(), false);
  auto* lrt = static_cast<RectTransform*>(label->transform());
  // Anchors at opposite corners with zero offsets stretch the label over the whole button, so it
  // takes the hit before the button's own image.
  lrt->anchorMin = Vector2(0, 0);
  lrt->anchorMax = Vector2(1, 1);
  lrt->offsetMin = lrt->offsetMax = Vector2(0, 0);
  Text* text = label->AddComponent<Text>();
  // Raycast returns the graphic that was hit, while ButtonAt goes on from it up to the button that
  // owns it.
  EXPECT_EQ(UI::ButtonAt({150, 150}), b);
  EXPECT_EQ(UI::Raycast({150, 150}), text);

  text->raycastTarget = false;
  EXPECT_EQ(UI::Raycast({150, 150}), b->GetComponent<Image>());

  // Fills the canvas and comes after B among its children, so it is in front. With no button on it
  // or above it, it takes the hit and ButtonAt finds nothing.
  GameObject* panel = GameObject::Create("Panel", true);
  panel->transform()->SetParent(canvas->transform(), false);
  auto* prt = static_cast<RectTransform*>(panel->transform());
  prt->anchorMin = Vector2(0, 0);
  prt->anchorMax = Vector2(1, 1);
  prt->offsetMin = prt->offsetMax = Vector2(0, 0);
  Image* shade = panel->AddComponent<Image>();
  EXPECT_EQ(UI::ButtonAt({150, 150}), nullptr);
  // Far from B, so the panel alone makes this true; once its raycastTarget is off, the same point
  // reports no UI.
  EXPECT_TRUE(UI::IsPointerOverUI({700, 500}));
  shade->raycastTarget = false;
  EXPECT_EQ(UI::ButtonAt({150, 150}), b);
  EXPECT_FALSE(UI::IsPointerOverUI({700, 500}));
}

TEST_F(UITest, OnClickArgumentsAndMissingReceivers) {
  Button* b = MakeButton("B", canvas, Rect(0, 0, 100, 100));
  struct Arg {
    Button::ArgumentKind kind;
    const char* method;
  };
  // Drops the "Pressed" call the helper added, which would otherwise show up in the recorder's
  // list.
  b->onClick.clear();
  for (Arg a :
       {Arg{Button::ArgumentKind::Int, "TakeInt"}, Arg{Button::ArgumentKind::Float, "TakeFloat"},
        Arg{Button::ArgumentKind::String, "TakeString"},
        Arg{Button::ArgumentKind::None, "Misspelt"}}) {
    Button::Call c;
    c.target = recorder->gameObject();
    c.method = a.method;
    // The same three argument values go into every call here, so the kind alone decides which of
    // them is passed on.
    c.argumentKind = a.kind;
    c.intArgument = 7;
    c.floatArgument = 2.5f;
    c.stringArgument = "go";
    b->onClick.push_back(c);
  }
  // "SetActive" with a bool switches the target object itself.
  GameObject* popup = GameObject::Create("Popup");
  // Starts inactive, so the call has to reach an object that is switched off. It is also last in
  // the list, after "Misspelt", which shows that a missing receiver doesn't stop the calls behind
  // it.
  popup->SetActive(false);
  Button::Call show;
  show.target = popup;
  show.method = "SetActive";
  show.argumentKind = Button::ArgumentKind::Bool;
  show.boolArgument = true;
  b->onClick.push_back(show);

  Click(2, {50, 50});
  Step(3);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"int 7", "float 2.500000", "string go"}));
  EXPECT_TRUE(log.Contains("SendMessage Misspelt has no receiver!"));
  EXPECT_TRUE(popup->activeSelf());
}

TEST_F(UITest, TouchesClickAsTheMouseDoes) {
  Button* b = MakeButton("B", canvas, Rect(100, 100, 100, 100));
  int clicks = 0;
  b->clicked.Subscribe([&] { ++clicks; });

  // Touches that also drive the mouse click once, not twice.
  Input::simulateMouseWithTouches = true;
  // The touch arrives as a mouse press as well, and counting both would give 2.
  script.TouchAt(2, {150, 150});
  Step(4);
  EXPECT_EQ(clicks, 1);

  // Tracked per finger: a finger that slides off does not click.
  Input::simulateMouseWithTouches = false;
  script.Clear();
  int f = Time::frameCount + 1;
  script.TouchAt(f, {150, 150}, 2);
  // Starts inside the button in the same frame as the tap above and ends at (400, 400), outside
  // it. The tap alone brings the count from 1 to 2.
  script.SwipeAt(f, {120, 120}, {400, 400}, 3);
  Step(6);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
