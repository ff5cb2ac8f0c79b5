// Followers, orientation and camera look on the headless fixture at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/motion/camera_look.h"
#include "framework/motion/followers.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/math_expect.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace {

// Places components that follow, aim at or turn with something else in small scenes, steps the
// engine a known number of frames and compares the resulting transform with a pose worked out by
// hand. Make fills in a component's settings while its object is inactive, and Step then runs the
// frames that move it. Creation order counts where a target moves itself during its update.
// Pointer input is scripted by frame number, so the tests on it keep count of the frames already
// stepped.
class FollowersTest : public EngineTest {
 protected:
  template <class T, class F>
  T* Make(const std::string& name, F set, Vector3 at = {0, 0, 0}, Quaternion rot = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(rot);
    // The object is switched off before the component is added, so activation code waits for
    // SetActive(true) below and finds the pose and the callback's settings in place. On an active
    // object it would run with the defaults.
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    set(c);
    go->SetActive(true);
    return c;
  }
  // The angle in degrees between two directions.
  static float Between(Vector3 a, Vector3 b) {
    // Normalising first lets callers pass directions of any length, such as {0, 1, 1}.
    float c = Vector3::Dot(a.normalized(), b.normalized());
    // Rounding can push the dot product of two equal directions just past 1, where acos gives NaN,
    // hence the clamp. The factor turns radians into degrees.
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f;
  }
};

// Two followers share one offset and differ in offsetLocalToTarget. At yaw 90 the target at (3, 1,
// 2) faces +x, so the local one stands at (-2, 1, 2) while the other stays at (3, 1, -3).
TEST_F(FollowersTest, CopyPositionWithALocalOffsetStaysBehindATurningTarget) {
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetPosition({3, 1, 2});
  auto* behind = Make<CopyPosition>("Behind", [&](CopyPosition* c) {
    c->target = target->transform();
    c->offset = {0, 0, -5};
    c->offsetLocalToTarget = true;
  });
  auto* fixed = Make<CopyPosition>("Fixed", [&](CopyPosition* c) {
    c->target = target->transform();
    c->offset = {0, 0, -5};
  });
  for (float yaw : {0.0f, 90.0f, 180.0f, -45.0f}) {
    target->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    // A single frame has to be enough after each turn: neither follower may ease towards its
    // place.
    Step(1);
    Vector3 t = target->transform()->position();
    ExpectNear(behind->transform()->position(), t - target->transform()->forward() * 5, 1e-4f,
               "yaw " + std::to_string(yaw));
    ExpectNear(fixed->transform()->position(), t + Vector3(0, 0, -5), 1e-5f);
  }
}

TEST_F(FollowersTest, MaintainRelativePositionAppliesInTheChosenPasses) {
  GameObject* target = GameObject::Create("Target");
  // Moves the target in its own per-frame update, after the followers made before it.
  struct Mover : Behaviour {
    void Update() override { transform()->SetPosition(transform()->position() + Vector3(1, 0, 0)); }
  };
  auto* early = Make<MaintainRelativePosition>("Early", [&](MaintainRelativePosition* m) {
    m->toTarget = target->transform();
    m->position = {0, 2, 0};
  });
  auto* late = Make<MaintainRelativePosition>("Late", [&](MaintainRelativePosition* m) {
    m->toTarget = target->transform();
    m->position = {0, 2, 0};
    // The update pass is switched off too, so the position checked below can come from the later
    // pass alone.
    m->inUpdate = false;
    m->inAfterUpdate = true;
  });
  target->AddComponent<Mover>();
  // The mover takes the target to x = 1, 2 and 3. In the third frame Early copies 2 before the
  // move, and Late copies 3 after it.
  Step(3);
  EXPECT_NEAR(early->transform()->position().x, 2, 1e-5f) << "a frame behind the mover";
  EXPECT_NEAR(late->transform()->position().x, 3, 1e-5f) << "after every update";
  EXPECT_NEAR(late->transform()->position().y, 2, 1e-5f);
}

TEST_F(FollowersTest, MaintainIdentityOrientationKeepsTheRotationItsFlagsChoose) {
  Quaternion start = Quaternion::Euler(10, 20, 30);
  struct Case {
    bool startRot, specific;
    Quaternion kept;
  };
  const Case cases[] = {{false, false, Quaternion::identity()},
                        {true, false, start},
                        {false, true, Quaternion::Euler(0, 45, 0)},
                        {true, true, start}};  // both: the start rotation wins
  GameObject* spinner = GameObject::Create("Parent");
  for (const Case& c : cases) {
    auto* m = Make<MaintainIdentityOrientation>(
        "M",
        [&](MaintainIdentityOrientation* x) {
          x->maintainStartRot = c.startRot;
          x->maintainSpecific = c.specific;
          x->targetRotation = {0, 45, 0};
        },
        {0, 0, 0}, start);
    m->transform()->SetParent(spinner->transform());
    // Turning the parent after the child is attached would carry the child round by 70 degrees;
    // the component has to undo that in world space within the next frame.
    spinner->transform()->SetRotation(Quaternion::Euler(0, 70, 0));
    Step(1);
    ExpectSameRotation(m->transform()->rotation(), c.kept, 1e-4f,
                       std::string(c.startRot ? "start " : "") + (c.specific ? "specific" : ""));
    // The parent goes back to no rotation so that the next case starts from the same state.
    spinner->transform()->SetRotation(Quaternion::identity());
  }
}

TEST_F(FollowersTest, LookAtAndFaceCameraPointTheForwardAxis) {
  GameObject* cam = GameObject::Create("Main Camera");
  // FaceCamera is handed no camera below and has to find one itself, so this one is tagged as the
  // main camera.
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 0, -10});
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetPosition({5, 0, 5});
  auto* look = Make<LookAt>("Look", [&](LookAt* l) { l->target = target->transform(); });
  auto* face = Make<FaceCamera>("Face", [](FaceCamera*) {}, {0, 0, 0});
  auto* away = Make<FaceCamera>("Away", [](FaceCamera* f) { f->backwards = true; }, {0, 0, 0});
  Step(1);
  // From the origin to (5, 0, 5) is the diagonal between +x and +z. The camera lies at -z, so the
  // plain FaceCamera looks along -z and the backwards one along +z.
  ExpectNear(look->transform()->forward(), Vector3(1, 0, 1).normalized(), 1e-4f, "look");
  ExpectNear(face->transform()->forward(), {0, 0, -1}, 1e-4f, "face");
  ExpectNear(away->transform()->forward(), {0, 0, 1}, 1e-4f, "away");
}

TEST_F(FollowersTest, FaceDirectionOfMovementLeadsWithItsForwardSide) {
  // The first frame judges movement from the origin: at (0, 0, 5) it turns to lead along +z.
  auto* f = Make<FaceDirectionOfMovement>(
      "Runner",
      [](FaceDirectionOfMovement* c) {
        // The local +x side is made the leading one, which is why the checks transform {1, 0, 0}
        // instead of reading the transform's own forward axis.
        c->forward = {1, 0, 0};
      },
      {0, 0, 5}, Quaternion::Euler(0, 30, 0));
  Step(1);
  ExpectNear(f->transform()->TransformDirection({1, 0, 0}), {0, 0, 1}, 1e-4f, "away from origin");
  Quaternion still = f->transform()->rotation();
  Step(5);
  // Compared exactly, not within a tolerance: a frame without movement gives no direction to face,
  // so the rotation must be left untouched and not recomputed.
  EXPECT_EQ(f->transform()->rotation(), still) << "not moving: the rotation stays";
  f->transform()->SetPosition(f->transform()->position() + Vector3(-2, 0, 0));
  Step(1);
  ExpectNear(f->transform()->TransformDirection({1, 0, 0}), {-1, 0, 0}, 1e-4f, "moving -x");
}

TEST_F(FollowersTest, StackedSwivelsTurnAtTheirSpeedEachAboutItsOwnAxis) {
  GameObject* base = GameObject::Create("Base");
  GameObject* barrel = GameObject::Create("Barrel");
  barrel->transform()->SetParent(base->transform());
  // The barrel sits at the target's height of 1, so the first half of the test needs yaw and no
  // pitch.
  barrel->transform()->localPosition = {0, 1, 0};
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetPosition({10, 1, 0});  // a right angle to the right, level
  auto* s = Make<StackedSwivels>("Turret", [&](StackedSwivels* c) {
    c->rotateThisOnYAxis = base->transform();
    c->rotateThisOnXAxis = barrel->transform();
    c->mode = StackedSwivels::Mode::FollowTargetPosition;
    c->target = target->transform();
  });
  // The target is 90 degrees to the right. Half a second brings the base to 45, so the default
  // speed is 90 degrees a second.
  Step(30);
  EXPECT_NEAR(Between(base->transform()->forward(), {0, 0, 1}), 45, 0.1f) << "half way";
  Step(30);
  EXPECT_NEAR(Between(base->transform()->forward(), {1, 0, 0}), 0, 0.1f) << "one second";
  // Now up and ahead: the base turns back, the barrel pitches up 45 degrees, each keeping its
  // other angles. The barrel's step is shared with the yaw it still differs by from its goal
  // while the base turns, so it takes longer than its 45 degrees alone would.
  target->transform()->SetPosition({0, 11, 10});
  // Seen from the barrel at height 1 the target is 10 up and 10 ahead, a pitch of 45 degrees. Two
  // seconds leave time for the slowed barrel to get there.
  Step(120);
  EXPECT_NEAR(Between(base->transform()->forward(), {0, 0, 1}), 0, 0.1f);
  EXPECT_NEAR(base->transform()->eulerAngles().x, 0, 1e-3f) << "the yaw swivel never pitches";
  EXPECT_NEAR(Between(barrel->transform()->forward(), {0, 1, 1}), 0, 0.5f);
  s->mode = StackedSwivels::Mode::Manual;
  target->transform()->SetPosition({10, 0, 0});
  Step(30);
  EXPECT_NEAR(Between(base->transform()->forward(), {0, 0, 1}), 0, 0.1f) << "manual: no aiming";
}

// Angles grow in proportion to the distance from the screen's centre, up to 45 degrees of yaw at
// the side edges and 30 of pitch at the top and bottom. Looking up is a negative pitch, so the top
// right corner gives (-30, 45, 0).
TEST_F(FollowersTest, TouchLookMapsThePointerToAnglesAcrossTheScreen) {
  Screen::SetSize(1000, 500);
  auto* look = Make<TouchLook>("Cam", [](TouchLook*) {});
  struct Case {
    Vector2 at;
    Vector3 euler;
  };
  // Centre, top right, bottom left, and past the right edge (clamped).
  const Case cases[] = {{{500, 250}, {0, 0, 0}},
                        {{1000, 500}, {-30, 45, 0}},
                        {{0, 0}, {30, -45, 0}},
                        {{5000, 250}, {0, 45, 0}}};
  // Kept in step with the frames run, so each scripted move lands in the very frame that the next
  // Step runs.
  int frame = 1;
  for (const Case& c : cases) {
    script.MoveMouseAt(frame, c.at);
    Step(1);
    ++frame;
    ExpectSameRotation(look->transform()->rotation(), Quaternion::Euler(c.euler), 1e-4f,
                       "mouse at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
  }
  // The mouse still rests past the right edge at mid height, which alone would give a pitch of 0.
  // The -30 expected below can therefore come from the finger only.
  script.TouchAt(frame, {1000, 500}, 3);  // a finger wins over the mouse
  Step(2);
  ExpectSameRotation(look->transform()->rotation(), Quaternion::Euler(-30, 45, 0), 1e-4f, "touch");
}

TEST_F(FollowersTest, SmoothMouseLookReachesAMovementOnlyOnceTheWindowHasFilled) {
  Screen::SetSize(1000, 500);
  auto* look = Make<SmoothMouseLook>("Cam", [](SmoothMouseLook*) {});
  script.MoveMouseAt(1, {500, 250});
  Step(3);
  // The sums below assume a window full of zeros, so the test stops here if the average has
  // already moved.
  ASSERT_EQ(look->rotAverageX(), 0);
  // 100 pixels right is 10 on the "Mouse X" axis.
  script.MoveMouseAt(Time::frameCount + 1, {600, 250});
  // The raw angle jumps to 10 at once and the average trails it: 18 values of 10 and one of 0 make
  // 180 / 19, about 9.47.
  Step(18);
  EXPECT_NEAR(look->rotAverageX(), 10 * 18 / 19.0f, 1e-3f) << "one old value still in the window";
  Step(1);
  EXPECT_NEAR(look->rotAverageX(), 10, 1e-4f) << "19 frames: the window holds only the new value";
  ExpectSameRotation(look->transform()->localRotation, Quaternion::AngleAxis(10, {0, 1, 0}), 1e-4f);
  // With the pointer at rest the accumulated angle stays at 10 and does not fall back to 0.
  Step(10);
  EXPECT_NEAR(look->rotAverageX(), 10, 1e-4f);
}

// The raw angle climbs to 30 while the average is held at 20. Moving 15 back down then gives 30 -
// 15 = 15; had the raw angle itself been cut to 20, the result would be 5.
TEST_F(FollowersTest, SmoothMouseLookClampsTheAveragesNotTheRawAngles) {
  Screen::SetSize(1000, 500);
  auto* look = Make<SmoothMouseLook>("Cam", [](SmoothMouseLook* s) {
    s->frameCounter = 2;  // a window of one value: no easing
    s->maximumY = 20;
  });
  script.MoveMouseAt(1, {500, 250});
  script.MoveMouseAt(3, {500, 550});  // 30 up: clamped to 20
  script.MoveMouseAt(5, {500, 400});  // 15 back down: the raw 15 shows
  Step(3);
  EXPECT_EQ(look->rotAverageY(), 20);
  Step(2);
  EXPECT_NEAR(look->rotAverageY(), 15, 1e-4f);
}

}  // namespace
