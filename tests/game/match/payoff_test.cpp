// The pieces of a hit's payoff on the headless fixture at 60 frames a second: the total counting
// up, clouds wrapping round, the camera turning after a target within its limits and back, and
// the field picture drawing only the tiles in view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "game/match/backdrop_window.h"
#include "game/match/camera_follow.h"
#include "game/match/count_up_text.h"
#include "game/match/wrap_around.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector2.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"

namespace {

class PayoffPartsTest : public EngineTest {
 protected:
  Camera* MainCamera(Vector3 at, Vector3 euler) {
    GameObject* go = GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(Quaternion::Euler(euler));
    Camera* c = go->AddComponent<Camera>();
    c->fieldOfView = 20;
    return c;
  }
  // Degrees of yaw and pitch (up positive) of `q`'s forward axis, seen from the frame `from`.
  static Vector2 Turn(Quaternion from, Quaternion q) {
    Vector3 f = Quaternion::Inverse(from) * (q * Vector3(0, 0, 1));
    return Vector2(std::atan2(f.x, f.z) * 57.29578f,
                   std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * 57.29578f);
  }
};

TEST_F(PayoffPartsTest, TotalCountsUpToALargerNumberAndDropsAtOnceToASmallerOne) {
  GameObject* go = GameObject::Create("Runs", true);
  Text* t = go->AddComponent<Text>();
  t->text = "12";
  auto* c = go->AddComponent<CountUpText>();
  c->rate = 10;
  Step();
  EXPECT_EQ(t->text, "12");
  t->text = "18";  // a six
  Step();
  EXPECT_EQ(t->text, "13");  // the first step shows in the frame the number changed
  StepSeconds(0.3);
  EXPECT_GT(c->shown(), 13);
  EXPECT_LT(c->shown(), 18);
  EXPECT_EQ(c->target(), 18);
  StepSeconds(0.5);
  EXPECT_EQ(t->text, "18");
  // Writing the number on show again (the delivery's close does) leaves it alone.
  t->text = "18";
  Step();
  EXPECT_EQ(t->text, "18");
  t->text = "0";  // a new innings
  Step();
  EXPECT_EQ(t->text, "0");
  t->text = "-";  // not a number: shown as written
  Step();
  EXPECT_EQ(t->text, "-");
}

TEST_F(PayoffPartsTest, DriftWrapsRoundTheBand) {
  struct Case {
    float x, expected;
  } cases[] = {{0, 0}, {10, 10}, {-10, -10}, {10.5f, -9.5f}, {-12, 8}, {51, -9}};
  GameObject* go = GameObject::Create("Cloud");
  auto* w = go->AddComponent<WrapAround>();
  w->minX = -10, w->maxX = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    go->transform()->localPosition = Vector3(c.x, 3, 4);
    Step();
    EXPECT_NEAR(go->transform()->localPosition.x, c.expected, 1e-4);
    EXPECT_EQ(go->transform()->localPosition.y, 3);
  }
}

TEST_F(PayoffPartsTest, CameraTurnsAfterItsTargetNoFurtherThanItsLimitsAndBack) {
  Camera* cam = MainCamera({0, 5, 0}, {10, 0, 0});  // looking a little down, along +z
  auto* f = cam->gameObject()->AddComponent<CameraFollow>();
  f->maxYaw = 12, f->maxPitchUp = 8, f->maxPitchDown = 3, f->turnRate = 6;
  Step();
  const Quaternion rest = cam->transform()->rotation();
  GameObject* ball = GameObject::Create("Ball");
  struct Case {
    const char* name;
    Vector3 at;
    float yaw, pitch;                                            // expected, from the resting view
  } cases[] = {{"a little right, level", {5, 5, 100}, 2.9f, 8},  // 10 degrees up: held at 8
               {"far right", {300, 5 + 300 * 0.1763f, 100}, 12, 8},
               {"far left, high", {-200, 300, 100}, -12, 8},
               {"straight, low", {0, -200, 100}, 0, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ball->transform()->SetPosition(c.at);
    f->Follow(ball->transform());
    StepSeconds(3);
    Vector2 turn = Turn(rest, cam->transform()->rotation());
    EXPECT_NEAR(turn.x, c.yaw, 0.15f);
    EXPECT_NEAR(turn.y, c.pitch, 0.15f);
    EXPECT_NEAR(cam->transform()->position().y, 5, 1e-5);  // it only turns
  }
  // A target that goes out of play holds the view where it was; letting go turns it back.
  ball->SetActive(false);
  Quaternion held = cam->transform()->rotation();
  StepSeconds(1);
  EXPECT_LT(Quaternion::Angle(held, cam->transform()->rotation()), 0.01f);
  f->Release();
  StepSeconds(3);
  // It comes to rest on the very value, so the view stops changing (and the drawn field with it).
  const Quaternion back = cam->transform()->rotation();
  EXPECT_EQ(std::make_tuple(back.x, back.y, back.z, back.w),
            std::make_tuple(rest.x, rest.y, rest.z, rest.w));
}

TEST_F(PayoffPartsTest, FieldPictureDrawsTheTilesInViewAsTheCameraTurns) {
  Camera* cam = MainCamera({0, 0, 0}, {0, 0, 0});
  cam->fieldOfView = 18;
  Screen::SetSize(1600, 900);
  GameObject* field = GameObject::Create("Field");
  field->transform()->SetPosition({0, 0, 100});
  Mesh* quad = Mesh::Create();
  quad->vertices = {{-10, -10, 0}, {10, -10, 0}, {-10, 10, 0}, {10, 10, 0}};
  quad->triangles = {0, 2, 3, 0, 3, 1};
  field->SetActive(false);
  auto* w = field->AddComponent<BackdropWindow>();
  w->margin = 0;
  // Five tiles side by side, 20 units each: the view spans about 56 units at the plane.
  for (int i = 0; i < 5; ++i) {
    GameObject* tile = GameObject::Create("Tile" + std::to_string(i));
    tile->transform()->SetParent(field->transform(), false);
    tile->transform()->localPosition = Vector3((i - 2) * 20.0f, 0, 0);
    tile->AddComponent<MeshFilter>()->sharedMesh = quad;
    w->tiles.push_back(tile->AddComponent<MeshRenderer>());
  }
  field->SetActive(true);
  Step();
  auto on = [&] {
    std::string s;
    for (auto& t : w->tiles) s += t->enabled() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(on(), "01110");
  EXPECT_EQ(w->shown(), 3);
  // Turned to the right, with the picture turned square to the view as the follower keeps it.
  Quaternion right = Quaternion::Euler(0, 20, 0);
  cam->transform()->SetRotation(right);
  field->transform()->SetRotation(right);
  Step();
  EXPECT_EQ(on(), "00111");
}

}  // namespace
