// SDL's own mouse and finger events, through the desktop backend, reach a collider's relay.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <string>

#include "framework/core/mouse_message_relay.h"
#include "framework/core/touch_projector.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_window_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

namespace {

class SdlRelayTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    SdlWindowTest::SetUp();
    if (HasFatalFailure()) return;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    auto* relay = box->AddComponent<MouseMessageRelay>();
    auto add = [this](const char* what) {
      return [this, what](MouseMessageRelay*) {
        events += std::string(events.empty() ? "" : " ") + what;
      };
    };
    relay->OnDown.Subscribe(add("down"));
    relay->OnUp.Subscribe(add("up"));
    relay->OnUpAsButton.Subscribe(add("button"));
    relay->OnExit.Subscribe(add("exit"));
    Step(2);  // the relay starts and puts a projector on the camera
  }
  std::string events;
};

TEST_F(SdlRelayTest, AClickAndATapOnTheBoxAreButtonPresses) {
  // The window's middle, in SDL's top-down pixels and in its fractions.
  SdlEvents::MouseMove(320, 180);
  SdlEvents::MouseButton(0, true, 320, 180);
  Step();
  SdlEvents::MouseButton(0, false, 320, 180);
  Step(2);
  EXPECT_EQ(events, "down up button exit");

  events.clear();
  SdlEvents::Finger(SdlEvents::FingerAction::Down, 5, 0.5f, 0.5f);
  Step();
  SdlEvents::Finger(SdlEvents::FingerAction::Up, 5, 0.5f, 0.5f);
  Step(2);
  EXPECT_EQ(events, "down up button exit");

  // Pressed on the box and let go off it: no press.
  events.clear();
  SdlEvents::MouseButton(0, true, 320, 180);
  Step();
  SdlEvents::MouseMove(10, 10);
  Step();
  SdlEvents::MouseButton(0, false, 10, 10);
  Step(2);
  EXPECT_EQ(events, "down exit");
}

}  // namespace
#endif
