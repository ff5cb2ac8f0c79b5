/*
 * Tests that a click or touch on a button with ExclusivePress reaches the button and stays unseen
 * by the rest of the game, while a press elsewhere or a key is still seen. Scripted input drives
 * both sides: the button's click event raises one counter, and a watcher that reads the input late
 * in the frame raises the other. Both counters are cleared before each pointer case.
 */
#include "game/match/exclusive_press.h"

#include <gtest/gtest.h>

#include "platform/core/engine_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

/// Counts the frames in which the rest of the game sees a press (after every Update).
class PressWatcher : public Behaviour {
 public:
  int presses = 0;
  void LateUpdate() override { presses += Input::anyKeyDown(); }
};

class ExclusivePressTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(800, 600);
    GameObject* canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Pause", true);
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // With both anchors in the lower left corner the offsets are plain canvas coordinates: the
    // button covers x 700 to 780 and y 500 to 580, so (740, 540) is its centre.
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->offsetMin = Vector2(700, 500);
    rt->offsetMax = Vector2(780, 580);
    go->AddComponent<Image>();
    button = go->AddComponent<Button>();
    button->clicked.Subscribe([this] { ++clicks; });
    go->AddComponent<ExclusivePress>();
    watcher = GameObject::Create("Watcher")->AddComponent<PressWatcher>();
    Step();
  }
  Button* button = nullptr;
  PressWatcher* watcher = nullptr;
  int clicks = 0;
};

TEST_F(ExclusivePressTest, APressOnTheButtonIsTheButtonsAlone) {
  struct Case {
    const char* what;
    bool touch;
    Vector2 at;
    int clicks, presses;
  };
  const Case cases[] = {
      {"click on the button", false, {740, 540}, 1, 0},
      {"touch on the button", true, {740, 540}, 1, 0},
      {"click beside it", false, {400, 300}, 0, 1},
      {"touch beside it", true, {400, 300}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    watcher->presses = 0;
    if (c.touch)
      script.TouchAt(Time::frameCount + 1, c.at);
    else
      script.ClickAt(Time::frameCount + 1, c.at);
    // The input is scheduled for the coming frame, and the further frames let the press end, as a
    // click needs its release.
    Step(3);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(watcher->presses, c.presses);
  }
  // A key is no press on the button.
  watcher->presses = 0;
  script.PressAt(Time::frameCount + 1, KeyCode::Space);
  Step(2);
  EXPECT_EQ(watcher->presses, 1);
}

}  // namespace
