#include "game/match/fit_in_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"

namespace {

class FitInViewTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->fieldOfView = 60;
  }
  // The view's height at `d` in front of the camera.
  float ViewHeight(float d) const { return 2 * d * std::tan(30 * 3.14159265f / 180); }
  Camera* cam = nullptr;
};

// One rule at every shape: a 16:9 box the size of the 16:9 view fills it; a narrower screen
// shrinks it to the view's width, an upright one too, a wider one leaves it at maxScale.
TEST_F(FitInViewTest, TheBoxFitsTheViewAtEveryShape) {
  const float d = 8, h = ViewHeight(d), w = h * 16 / 9;
  struct Case {
    int sw, sh;
    float scale;
  } cases[] = {{1280, 720, 1},           {800, 450, 1},   {800, 600, 0.75f},
               {720, 1280, 0.31640625f}, {2560, 1080, 1}, {600, 600, 0.5625f}};
  for (const Case& c : cases) {
    Screen::SetSize(c.sw, c.sh);
    EXPECT_NEAR(FitInView::ScaleFor(*cam, d, {w, h}, {0, 0}, 1), c.scale, 1e-4)
        << c.sw << "x" << c.sh;
  }
  // A margin of a tenth each side takes a fifth of the view; no box, no limit but maxScale.
  Screen::SetSize(1280, 720);
  EXPECT_NEAR(FitInView::ScaleFor(*cam, d, {w, h}, {0.1f, 0}, 1), 0.8f, 1e-4);
  EXPECT_NEAR(FitInView::ScaleFor(*cam, d, {0, 0}, {0, 0}, 3), 3, 1e-6);
  // Twice as far, twice the room.
  EXPECT_NEAR(FitInView::ScaleFor(*cam, 2 * d, {w, h}, {0, 0}, 4), 2, 1e-4);
}

TEST_F(FitInViewTest, ScalesItsObjectByItsDistanceFromTheCamera) {
  Screen::SetSize(800, 600);
  GameObject* board = GameObject::Create("Board");
  board->transform()->SetPosition(Vector3(0, 0, 8));  // the camera looks along +z
  auto* fit = board->AddComponent<FitInView>();
  fit->ofCamera = cam;
  fit->size = Vector2(ViewHeight(8) * 16 / 9, ViewHeight(8));
  Step();
  EXPECT_NEAR(board->transform()->localScale.x, 0.75f, 1e-4);
  EXPECT_NEAR(board->transform()->localScale.z, 0.75f, 1e-4);
  // Behind the camera there is no view to fit: the scale stays.
  board->transform()->SetPosition(Vector3(0, 0, -8));
  Screen::SetSize(720, 1280);
  Step();
  EXPECT_NEAR(board->transform()->localScale.x, 0.75f, 1e-4);
}

// A camera on the move puts a few millionths of noise into the distance: the scale keeps its
// bits then (what follows it is not rebuilt every frame), and still follows a real move.
TEST_F(FitInViewTest, RoundingNoiseInTheDistanceLeavesTheScaleAlone) {
  Screen::SetSize(1280, 720);
  GameObject* board = GameObject::Create("Board");
  board->transform()->SetPosition(Vector3(0, 0, 8));
  auto* fit = board->AddComponent<FitInView>();
  fit->ofCamera = cam;
  fit->size = Vector2(ViewHeight(8) * 16 / 9, ViewHeight(8));
  fit->maxScale = 10;
  Step();
  const float settled = board->transform()->localScale.x;
  ASSERT_NEAR(settled, 1, 1e-4);
  struct Case {
    float z;
    float scale;  // expected; 0 for exactly the settled value
  } cases[] = {{8 * (1 + 3e-6f), 0}, {8 * (1 - 3e-6f), 0}, {8.08f, 1.01f}, {8, 1}};
  for (const Case& c : cases) {
    board->transform()->SetPosition(Vector3(0, 0, c.z));
    Step();
    float want = c.scale == 0 ? settled : c.scale;
    if (c.scale == 0)
      EXPECT_EQ(board->transform()->localScale.x, want) << "at z " << c.z;
    else
      EXPECT_NEAR(board->transform()->localScale.x, want, 1e-4) << "at z " << c.z;
  }
}

}  // namespace
