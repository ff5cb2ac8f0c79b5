/*
 * Checks the camera's conversions between world, screen and viewport space, its rays, its matrices
 * and the choice of the main camera. The tests work on a 1280 by 720 screen with the origin at the
 * bottom left, and the z of a screen point is the distance in front of the camera. Known points
 * pin down the scale and direction of each mapping, and round trips check that the inverse agrees.
 * The last test follows the camera list through enabling, deactivation and destruction.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine_fixture.h"
#include "platform/core/math/mathf.h"

namespace {

class CameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The pixel values in the tests depend on this size, which gives an aspect of 16:9.
    Screen::SetSize(1280, 720);
  }
  Camera* MakeCamera(const std::string& name, Vector3 pos, bool ortho) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = pos;
    Camera* c = go->AddComponent<Camera>();
    c->orthographic = ortho;
    return c;
  }
};

// Compares each component with an absolute tolerance, so for screen points tol is in pixels for x
// and y and in world units for z.
void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, OrthographicKnownPointsAndRoundTrip) {
  Camera* cam = MakeCamera("cam", {0, 0, -10}, true);  // size 5: 72 pixels per unit
  ExpectVec(cam->WorldToScreenPoint({0, 0, 0}), {640, 360, 10});
  // The half height is 5 and the half width 5 * 16 / 9, about 8.89, so this point lands on the top
  // right corner. Its depth is 3 + 10 = 13.
  ExpectVec(cam->WorldToScreenPoint({5 * 1280.0f / 720.0f, 5, 3}), {1280, 720, 13});
  ExpectVec(cam->WorldToScreenPoint({-1, 2, 0}), {640 - 72, 360 + 144, 10});
  ExpectVec(cam->WorldToViewportPoint({0, -5, 0}), {0.5f, 0, 10});
  // The depth kept in z is what lets the inverse find the point again.
  for (Vector3 p : {Vector3(1.5f, -2, 4), Vector3(-7, 3, 0.5f), Vector3(0, 0, 100)})
    ExpectVec(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
}

TEST_F(CameraTest, PerspectiveKnownPointsAndRoundTrip) {
  Camera* cam = MakeCamera("cam", {0, 0, 0}, false);  // fov 60 vertical
  // Half the visible height at distance 1, about 0.577; at distance d the top edge lies at d * t.
  float t = std::tan(30 * Mathf::Deg2Rad);
  ExpectVec(cam->WorldToScreenPoint({0, 0, 10}), {640, 360, 10});
  ExpectVec(cam->WorldToScreenPoint({0, 10 * t, 10}), {640, 720, 10});
  // At depth 20 the left edge is 20 * t * 16 / 9 from the middle, so x becomes pixel 0.
  ExpectVec(cam->WorldToScreenPoint({-20 * t * 1280 / 720.0f, 0, 20}), {0, 360, 20});
  // Nearer points spread further from the centre.
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}).x, cam->WorldToScreenPoint({1, 0, 10}).x);

  // A turned, moved camera: left-handed, so turning 90 degrees about y looks along +x, with
  // +z (world) on its left.
  cam->transform()->localPosition = Vector3(0, 1, -10);
  cam->transform()->SetEulerAngles({0, 90, 0});
  ExpectVec(cam->WorldToScreenPoint({10, 1, -10}), {640, 360, 10});
  EXPECT_LT(cam->WorldToScreenPoint({10, 1, -9}).x, 640);
  EXPECT_GT(cam->WorldToScreenPoint({10, 2, -10}).y, 360);

  // A turn about all three axes, where a wrong rotation order or sign could not hide.
  cam->transform()->SetEulerAngles({20, 30, 5});
  for (Vector3 p : {Vector3(3, 2, 8), Vector3(-4, 0, 15), Vector3(1, 1, 1)}) {
    Vector3 s = cam->WorldToScreenPoint(p);
    ExpectVec(cam->ScreenToWorldPoint(s), p, 2e-3f);
  }
}

TEST_F(CameraTest, ScreenPointToRay) {
  Camera* cam = MakeCamera("cam", {0, 2, -5}, false);
  Ray centre = cam->ScreenPointToRay({640, 360, 0});
  ExpectVec(centre.direction, {0, 0, 1});
  // Rays start on the near plane, 0.3 in front of the camera, not at the camera itself.
  ExpectVec(centre.origin, {0, 2, -5 + 0.3f});

  float t = std::tan(30 * Mathf::Deg2Rad);
  Ray corner = cam->ScreenPointToRay({1280, 720, 0});
  // At distance 1 the corner lies t up and t times the aspect to the right.
  ExpectVec(corner.direction, Vector3(t * 1280 / 720.0f, t, 1).normalized());
  // Every point on the ray projects back to the same pixel.
  Vector3 s = cam->WorldToScreenPoint(corner.GetPoint(25));
  EXPECT_NEAR(s.x, 1280, 1e-2f);
  EXPECT_NEAR(s.y, 720, 1e-2f);

  cam->orthographic = true;
  // Orthographic rays are parallel: the pixel shifts the origin instead of the direction, here by
  // about 8.89 to the right edge.
  Ray o = cam->ScreenPointToRay({1280, 360, 0});
  ExpectVec(o.direction, {0, 0, 1});
  ExpectVec(o.origin, {5 * 1280 / 720.0f, 2, -5 + 0.3f});
}

TEST_F(CameraTest, ViewportRectSetsPixelsAndAspect) {
  Camera* cam = MakeCamera("cam", {0, 0, -10}, true);
  // The right half of the screen: 640 pixels wide, starting at x = 640.
  cam->rect = Rect(0.5f, 0, 0.5f, 1);
  Rect pr = cam->pixelRect();
  EXPECT_FLOAT_EQ(pr.x, 640);
  EXPECT_EQ(cam->pixelWidth(), 640);
  EXPECT_EQ(cam->pixelHeight(), 720);
  EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-6f);
  // The middle of that half is 640 + 320 = 960.
  ExpectVec(cam->WorldToScreenPoint({0, 0, 0}), {960, 360, 10});
  // Viewport coordinates are relative to the camera's own rectangle, so its top left pixel gives
  // (0, 1).
  ExpectVec(cam->ScreenToViewportPoint({640, 720, 1}), {0, 1, 1});
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera* cam = MakeCamera("cam", {1, 2, -3}, ortho);
    cam->transform()->SetEulerAngles({10, -20, 0});
    Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (Vector3 p : {Vector3(0, 0, 5), Vector3(2, -1, 9)}) {
      // The matrices yield coordinates from -1 to 1, which (n + 1) / 2 turns into the viewport's 0
      // to 1.
      Vector3 ndc = vp.MultiplyPoint(p);
      Vector3 v = cam->WorldToViewportPoint(p);
      EXPECT_NEAR((ndc.x + 1) / 2, v.x, 1e-4f);
      EXPECT_NEAR((ndc.y + 1) / 2, v.y, 1e-4f);
    }
    // Camera space looks down -z.
    EXPECT_LT(cam->worldToCameraMatrix()
                  .MultiplyPoint(cam->transform()->position() + cam->transform()->forward() * 4)
                  .z,
              0);
    // Removed at once, so the next round does not start with a leftover camera.
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndAllCamerasTracksEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("first", {}, false);
  EXPECT_EQ(Camera::main(), first);  // no tagged camera: the first one
  Camera* tagged = MakeCamera("tagged", {}, false);
  tagged->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), tagged);
  EXPECT_EQ(Camera::allCamerasCount(), 2);

  tagged->SetEnabled(false);
  // A disabled camera loses its claim to be main despite the tag.
  EXPECT_EQ(Camera::main(), first);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 0);

  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::main(), tagged);
  Object::Destroy(tagged->gameObject());
  // Destroy takes effect only as the frame runs, so a step is needed before counting.
  Step();
  EXPECT_EQ(Camera::allCamerasCount(), 0);
}

}  // namespace
