/*
 * Checks the mouse callbacks that objects with colliders receive from a ray through the pointer.
 * The fixture puts a main camera in front of a box, and a script moves the pointer and presses the
 * button at given frames. MouseLog writes each callback with its frame number, so one string shows
 * both the order within a frame and the frame itself.
 */
#include "physics_fixture.h"
#include "platform/render/camera.h"

namespace {

class MouseLog : public Behaviour {
 public:
  std::string log;
  void OnMouseEnter() override { Add("enter"); }
  void OnMouseOver() override { Add("over"); }
  void OnMouseExit() override { Add("exit"); }
  void OnMouseDown() override { Add("down"); }
  void OnMouseDrag() override { Add("drag"); }
  void OnMouseUp() override { Add("up"); }
  void OnMouseUpAsButton() override { Add("button"); }

 private:
  // Entries look like "2enter 2over": the frame count, then the callback, separated by spaces.
  void Add(const char* what) {
    log += (log.empty() ? "" : " ") + std::to_string(Time::frameCount) + what;
  }
};

class PhysicsPointer : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    target = Box("Target", {0, 0, 0}, {2, 2, 2});
    mouse = target->AddComponent<MouseLog>();
    center = Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f);
  }
  GameObject* target = nullptr;
  MouseLog* mouse = nullptr;
  Vector2 center;
  // A pixel near the screen's edge, where the ray misses the box.
  const Vector2 corner{1, 1};
};

TEST_F(PhysicsPointer, ClickOnAColliderIsAButtonPress) {
  script.MoveMouseAt(1, corner).MoveMouseAt(2, center).ClickAt(4, center).MoveMouseAt(6, corner);
  Step(7);
  // The click presses in frame 4 and releases in frame 5. Within a frame over comes before down or
  // up, and the release over the same object adds button.
  EXPECT_EQ(mouse->log, "2enter 2over 3over 4over 4down 5over 5up 5button 6exit");
}

TEST_F(PhysicsPointer, DragOffTheColliderReleasesWithoutAButtonPress) {
  script.MoveMouseAt(1, center)
      .At(2, [] { Input::SetKeyState(KeyCode::Mouse0, true); })
      .MoveMouseAt(3, corner)
      .At(5, [] { Input::SetKeyState(KeyCode::Mouse0, false); });
  Step(6);
  // The pressed object keeps getting drag and the final up after the pointer has left it. The
  // frames of the press and of the release bring no drag.
  EXPECT_EQ(mouse->log, "1enter 1over 2over 2down 3exit 3drag 4drag 5up");
}

TEST_F(PhysicsPointer, LayersTheCameraDoesNotDrawAreNotHit) {
  target->layer = 8;
  Camera::main()->cullingMask = ~(1 << 8);
  script.MoveMouseAt(1, center).ClickAt(2, center);
  Step(4);
  EXPECT_EQ(mouse->log, "");
  target->layer = 2;  // the ray-ignoring layer
  // A mask of -1 draws all layers, so only the object's layer can keep the ray from hitting now.
  Camera::main()->cullingMask = -1;
  Step(2);
  EXPECT_EQ(mouse->log, "");
  target->layer = 0;
  Step(1);
  EXPECT_EQ(mouse->log, "7enter 7over");
}

class NoMouseHooks : public Behaviour {
 public:
  void Update() override {}
};

TEST_F(PhysicsPointer, ThePassWakesWhenAListenerAppears) {
  // Removes the fixture's own logger, so that the listener count starts at zero.
  Object::DestroyImmediate(mouse);
  target->AddComponent<NoMouseHooks>();
  EXPECT_EQ(Engine::mouseListenerCount(), 0);  // a behaviour without pointer hooks does not count
  script.MoveMouseAt(1, center);
  Step(3);
  // No ray was cast while nothing listened: the first listener's object is entered afresh.
  auto* late = target->AddComponent<MouseLog>();
  EXPECT_EQ(Engine::mouseListenerCount(), 1);
  Step(2);
  EXPECT_EQ(late->log, "4enter 4over 5over");
  Object::DestroyImmediate(late);
  EXPECT_EQ(Engine::mouseListenerCount(), 0);
  Step(2);
  // The object stays the one under the pointer while the pass runs, so no second enter.
  auto* again = target->AddComponent<MouseLog>();
  Step();
  // Enter belongs to the object, not to the listener: the box was entered in frame 4, and frames 6
  // and 7 without listeners did not make the pass forget it.
  EXPECT_EQ(again->log, "8over");
}

}  // namespace
