/*
 * Checks how a ScreenLayout turns the screen's size into a shape and then moves a panel, a row of
 * cells and a camera to suit it. The fixture builds a small canvas by hand, with a different panel
 * rectangle for each shape, so a check can tell which one was applied. Two tests call the static
 * functions with plain sizes. The others drive the live component: the size is set, a Step runs,
 * and the results are read only after that.
 */
#include "game/match/screen_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/core/velmora.h"
#include "platform/core/engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

using Shape = ScreenLayout::Shape;

class ScreenLayoutTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1280, 720);
    GameObject* canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<Canvas>();
    panel = Child("Panel", canvas);
    panelRect()->anchorMin = Vector2(0.1f, 0.8f);
    panelRect()->anchorMax = Vector2(0.9f, 1.0f);
    panelRect()->offsetMin = Vector2(4, 4);
    panelRect()->offsetMax = Vector2(-4, -4);
    row = Child("Row", canvas);
    for (int i = 0; i < 7; ++i) Child("Cell" + std::to_string(i), row);
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->fieldOfView = 30;

    GameObject* go = GameObject::Create("Layout");
    go->SetActive(false);  // filled in before it wakes, as a scene's data is
    layout = go->AddComponent<ScreenLayout>();
    // Only the small and upright rectangles are handed over, as anchors then offsets. The wide one
    // is whatever the panel had when the layout took it on, so the layout has to remember it to
    // bring it back.
    layout->smallPlacements.push_back({panel, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    layout->portraitPlacements.push_back({panel, {0.1f, 0.2f}, {0.9f, 0.3f}, {2, 2}, {-2, -2}});
    layout->rows.push_back(row);
    layout->portraitColumns = 3;
    layout->fieldCamera = camera;
    layout->portraitFieldOfView = 70;
    go->SetActive(true);
  }
  GameObject* Child(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // This cast and the one in cell() are unchecked. They hold because the panel and the cells are
  // made by Child, which passes true to Create; cell() also needs an index below seven.
  RectTransform* panelRect() { return static_cast<RectTransform*>(panel->transform()); }
  RectTransform* cell(int i) {
    return static_cast<RectTransform*>(row->transform()->children()[i]);
  }
  void Resize(int w, int h) {
    Screen::SetSize(w, h);
    Step();
  }
  void ExpectPanel(Vector2 aMin, Vector2 aMax, Vector2 oMin, Vector2 oMax) {
    EXPECT_EQ(panelRect()->anchorMin, aMin);
    EXPECT_EQ(panelRect()->anchorMax, aMax);
    EXPECT_EQ(panelRect()->offsetMin, oMin);
    EXPECT_EQ(panelRect()->offsetMax, oMax);
  }
  void ExpectCell(int i, Vector2 aMin, Vector2 aMax) {
    SCOPED_TRACE("cell " + std::to_string(i));
    EXPECT_NEAR(cell(i)->anchorMin.x, aMin.x, 1e-6f);
    EXPECT_NEAR(cell(i)->anchorMin.y, aMin.y, 1e-6f);
    EXPECT_NEAR(cell(i)->anchorMax.x, aMax.x, 1e-6f);
    EXPECT_NEAR(cell(i)->anchorMax.y, aMax.y, 1e-6f);
  }

  GameObject* panel = nullptr;
  GameObject* row = nullptr;
  Camera* camera = nullptr;
  ScreenLayout* layout = nullptr;
};

TEST_F(ScreenLayoutTest, ShapeFollowsTheScreensProportionsAndHeight) {
  struct Case {
    int w, h;
    Shape shape;
  };
  // 1280x599 and 1280x600 pin the height limit: one pixel turns Small into Wide. Height is not
  // enough by itself, since 1024x768 is Small while 1600x1200, with the same proportions, is Wide.
  // A square counts as Small, not Portrait.
  const Case cases[] = {
      {1280, 720, Shape::Wide},
      {1920, 1080, Shape::Wide},
      {800, 450, Shape::Small},
      {1280, 599, Shape::Small},
      {1280, 600, Shape::Wide},
      {720, 1280, Shape::Portrait},
      {450, 800, Shape::Portrait},
      {500, 500, Shape::Small},
      // Narrower than the wide layout's row of figures (in canvas units): 4:3 and square.
      {1024, 600, Shape::Small},
      {800, 600, Shape::Small},
      {1024, 768, Shape::Small},
      {600, 600, Shape::Small},
      {1152, 648, Shape::Wide},
      {1600, 1200, Shape::Wide}};
  for (const Case& c : cases)
    EXPECT_EQ(ScreenLayout::ShapeOf(c.w, c.h), c.shape) << c.w << "x" << c.h;
}

// The field's view: the scene's own where it is wide enough, else as wide across as the 9:16
// view, so every fielder stays in at any shape.
TEST_F(ScreenLayoutTest, TheFieldOfViewWidensAsTheScreenNarrows) {
  const float wide = 30, upright = 70;
  // Half the width seen at distance one: tan 35 degrees times 9/16, about 0.394. Multiplying by
  // height over width gives the tangent of half the angle needed. At 600x600 that makes about 43
  // degrees; at 1280x720 it would make only about 25, so the scene's 30 stays.
  const float across = std::tan(35 * 3.14159265f / 180) * 9 / 16;  // of the 9:16 view
  struct Case {
    int w, h;
    float fov;
  } cases[] = {{1280, 720, wide},
               {2560, 1080, wide},
               {720, 1280, upright},
               {1080, 1920, upright},
               {800, 600, 2 * std::atan(across * 3 / 4) * 180 / 3.14159265f},
               {600, 600, 2 * std::atan(across) * 180 / 3.14159265f},
               {450, 1000, 2 * std::atan(across * 1000 / 450) * 180 / 3.14159265f}};
  for (const Case& c : cases)
    EXPECT_NEAR(ScreenLayout::FieldOfViewFor(wide, upright, c.w, c.h), c.fov, 1e-3)
        << c.w << "x" << c.h;
  // 4:3 comes out at about 32.9 degrees, only just past the scene's 30, so this makes sure the
  // case really tests widening.
  EXPECT_GT(ScreenLayout::FieldOfViewFor(wide, upright, 800, 600), wide);
  // Without an upright view the scene's stays.
  EXPECT_EQ(ScreenLayout::FieldOfViewFor(wide, 0, 720, 1280), wide);
}

TEST_F(ScreenLayoutTest, EachShapeGetsItsOwnRectanglesAndTheWideOnesComeBack) {
  const Vector2 wideMin(0.1f, 0.8f), wideMax(0.9f, 1.0f), wideOMin(4, 4), wideOMax(-4, -4);
  Step();
  EXPECT_EQ(layout->shape(), Shape::Wide);
  ExpectPanel(wideMin, wideMax, wideOMin, wideOMax);
  for (int i = 0; i < 7; ++i) ExpectCell(i, {i / 7.0f, 0}, {(i + 1) / 7.0f, 1});
  EXPECT_EQ(camera->fieldOfView, 30);

  Resize(720, 1280);  // the phone turns upright
  EXPECT_EQ(layout->shape(), Shape::Portrait);
  ExpectPanel({0.1f, 0.2f}, {0.9f, 0.3f}, {2, 2}, {-2, -2});
  // Seven cells in lines of three: three lines, the last one holding one cell.
  ExpectCell(0, {0, 2 / 3.0f}, {1 / 3.0f, 1});
  ExpectCell(4, {1 / 3.0f, 1 / 3.0f}, {2 / 3.0f, 2 / 3.0f});
  ExpectCell(6, {0, 0}, {1 / 3.0f, 1 / 3.0f});
  EXPECT_NEAR(camera->fieldOfView, 70, 1e-3);

  Resize(800, 450);
  EXPECT_EQ(layout->shape(), Shape::Small);
  ExpectPanel({0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ExpectCell(6, {6 / 7.0f, 0}, {1, 1});
  // Back from 70 to exactly 30: the upright view must not replace the remembered one.
  EXPECT_EQ(camera->fieldOfView, 30);

  Resize(1280, 720);
  EXPECT_EQ(layout->shape(), Shape::Wide);
  ExpectPanel(wideMin, wideMax, wideOMin, wideOMax);
}

TEST_F(ScreenLayoutTest, StartsInTheShapeOfTheScreenItFinds) {
  Screen::SetSize(720, 1280);
  Step();
  EXPECT_EQ(layout->shape(), Shape::Portrait);
  ExpectPanel({0.1f, 0.2f}, {0.9f, 0.3f}, {2, 2}, {-2, -2});
}

TEST_F(ScreenLayoutTest, StopsListeningWhenDestroyed) {
  Step();
  // Counted after a Step, with the layout in place, and compared as a difference, so other
  // listeners do not matter. A layout still subscribed after Destroy would be called by the Resize
  // below.
  int listening = Velmora::onScreenSizeChanged.count();
  Object::Destroy(layout->gameObject());
  Step();
  EXPECT_EQ(Velmora::onScreenSizeChanged.count(), listening - 1);
  Resize(720, 1280);  // nothing left to lay out, and nothing to fail
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
