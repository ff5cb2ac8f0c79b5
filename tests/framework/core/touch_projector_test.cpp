/*
 * Drives scripted touches, mouse input and physics through the message relays and compares the
 * events that come out, order included. The fixture places a camera and two box buttons, A and B,
 * and each relay event is written to one shared string with its frame number. Touches are queued
 * in the script first and happen only when the test steps the frames. Relays put a TouchProjector
 * on the cameras when they start, and it turns rays from the touches into relay events. The last
 * tests cover collision, trigger and disable callbacks and the logging of colliders under a click.
 */
#include "framework/core/touch_projector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/collider_message_relay.h"
#include "framework/core/lifecycle_message_relay.h"
#include "framework/core/mouse_message_relay.h"
#include "framework/core/what_is_the_mouse_hitting.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace {

class RelayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // Looks at the buttons from ten units away; the position of the object behind A in the last
    // test is worked out from this.
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    a = Button("A", {-2, 0, 0});
    b = Button("B", {2, 0, 0});
  }

  /// A box with a relay whose every event is written to `events` as "<frame>A.down".
  GameObject* Button(const std::string& name, Vector3 pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    // Boxes two units wide at x = -2 and x = 2 leave a gap from -1 to 1, so a ray can't hit both
    // buttons.
    go->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    Watch(go->AddComponent<MouseMessageRelay>(), name);
    return go;
  }

  void Watch(MouseMessageRelay* r, const std::string& name) {
    // Builds one handler per event. The name and label are captured by value because the handlers
    // run long after this function has returned.
    auto add = [this, name](const char* what) {
      return [this, name, what](MouseMessageRelay* relay) {
        // Frames are counted from base, so the expected strings don't depend on how many frames
        // ran before.
        events += (events.empty() ? "" : " ") + std::to_string(Time::frameCount - base) + name +
                  "." + what;
        // Compares the text, not the pointers. The index is read inside the event, which is how a
        // test can tell that it was set beforehand.
        if (what == std::string("down")) downIndex.push_back(relay->touchIndex);
      };
    };
    r->OnDown.Subscribe(add("down"));
    r->OnUp.Subscribe(add("up"));
    r->OnUpAsButton.Subscribe(add("button"));
    r->OnEnter.Subscribe(add("enter"));
    r->OnExit.Subscribe(add("exit"));
    r->OnDrag.Subscribe(add("drag"));
    r->OnOver.Subscribe(add("over"));
  }

  // Turns a path letter into a screen point through the main camera as it stands at the time of
  // the call. Any letter other than '.' and 'A' means B.
  Vector2 At(char where) const {
    if (where == '.') return Vector2(2, 2);  // a corner: empty space
    GameObject* go = where == 'A' ? a : b;
    Vector3 p = Camera::main()->WorldToScreenPoint(go->transform()->position());
    return Vector2(p.x, p.y);
  }

  /// One finger from frame base + `start`: down at the first place of `path`, then one place a
  /// frame (a repeat stays still), lifted at the last.
  void Script(int start, const std::string& path) {
    // A new id for each scripted finger, so touches from successive cases are never mistaken for
    // one another.
    int finger = ++fingers;
    for (size_t k = 0; k < path.size(); ++k) {
      // With base 1 and start 1, the path "ABB" goes down in frame 2, moves in frame 3 and lifts
      // in frame 4, logged as 1, 2 and 3.
      int frame = base + start + static_cast<int>(k);
      Vector2 p = At(path[k]);
      if (k == 0) {
        // The first place is tested before the last, so a path of one letter would go down and
        // never lift; paths need at least two.
        script.At(frame, [finger, p] { Input::TouchDown(finger, p); });
      } else if (k + 1 == path.size()) {
        script.At(frame, [finger, p] { Input::TouchUp(finger, p); });
      } else {
        script.At(frame, [finger, p] { Input::TouchMove(finger, p); });
      }
    }
  }

  GameObject* a = nullptr;
  GameObject* b = nullptr;
  std::string events;
  std::vector<int> downIndex;
  int base = 1;  // the relays start in frame 1; touches are counted from there
  int fingers = 0;
};

TEST_F(RelayTest, EventOrdersOfScriptedTouches) {
  struct Finger {
    int start;
    const char* path;
  };
  struct Case {
    const char* what;
    std::vector<Finger> fingers;
    const char* events;
  };
  // A button event needs the press and the lift on the same relay without leaving it in between:
  // "AAA" gives one, while ".AA" and "A.AA" end with a plain up. When a finger slides to another
  // button, the new one hears over, drag and enter before the old one hears exit.
  const Case cases[] = {
      {"tap", {{1, "AAA"}}, "1A.down 1A.over 1A.enter 2A.over 3A.up 3A.button 3A.exit"},
      {"slide on from empty space", {{1, ".AA"}}, "2A.over 2A.drag 2A.enter 3A.up 3A.exit"},
      {"slide off and lift over empty space", {{1, "A.."}}, "1A.down 1A.over 1A.enter 2A.exit"},
      {"slide from A onto B",
       {{1, "ABB"}},
       "1A.down 1A.over 1A.enter 2B.over 2B.drag 2B.enter 2A.exit 3B.up 3B.exit"},
      {"off and back is no press any more",
       {{1, "A.AA"}},
       "1A.down 1A.over 1A.enter 2A.exit 3A.over 3A.drag 3A.enter 4A.up 4A.exit"},
      {"two fingers on two buttons",
       {{1, "AAAA"}, {2, "BB"}},
       "1A.down 1A.over 1A.enter 2A.over 2B.down 2B.over 2B.enter 3A.over 3B.up 3B.button "
       "3B.exit 4A.up 4A.button 4A.exit"},
      // Slots go by index: lifting the first finger hands its emptied slot to the second.
      {"the first finger lifts first",
       {{1, "AA"}, {1, "BBB"}},
       "1A.down 1A.over 1A.enter 1B.down 1B.over 1B.enter 2A.up 2A.button 2A.exit 2B.over"},
  };
  Step();  // the relays start and put projectors on the cameras
  ASSERT_NE(Camera::main()->GetComponent<TouchProjector>(), nullptr);
  for (const Case& c : cases) {
    events.clear();
    // Set anew for each case, so its log starts at frame 1 again; Script below schedules from it
    // too.
    base = Time::frameCount;
    for (const Finger& f : c.fingers) Script(f.start, f.path);
    // The longest path ends in frame 4, so two quiet frames follow in which a stray event would
    // still be caught.
    Step(6);
    EXPECT_EQ(events, c.events) << c.what;
    // Every slot is free again, even where the relay heard nothing of the lift.
    for (auto& r : Camera::main()->GetComponent<TouchProjector>()->lastRelays) r = nullptr;
  }
}

TEST_F(RelayTest, TouchIndexIsSetBeforeTheEvents) {
  Script(1, "AAA");
  Script(2, "BB");
  Step(4);
  // A is still held when B is pressed a frame later, so the two touches have indices 0 and 1.
  EXPECT_EQ(downIndex, (std::vector<int>{0, 1}));
}

TEST_F(RelayTest, WhatTheRaysDoNotCountAsAButton) {
  // A relay on the parent of the collider's object, and a button on a layer the camera skips.
  GameObject* parent = GameObject::Create("Parent");
  Watch(parent->AddComponent<MouseMessageRelay>(), "P");
  a->transform()->SetParent(parent->transform());
  // The ray still hits A's collider, but the only relay left is on the parent, which is not
  // searched.
  Object::Destroy(a->GetComponent<MouseMessageRelay>());
  b->layer = 9;
  // Every layer but 9 stays visible, so B is the one thing masked out.
  Camera::main()->cullingMask = ~(1 << 9);
  Script(1, "AAA");
  // Starts after the first finger has lifted in frame 3, so the two checks don't overlap.
  Script(5, "BBB");
  Step(9);
  EXPECT_EQ(events, "");
}

TEST_F(RelayTest, EachCameraRelaysEveryTouch) {
  GameObject* second = GameObject::Create("Second Camera");
  // Set further back than the main camera, so a ray of its own would start from a different place.
  second->transform()->SetPosition({0, 0, -20});
  second->AddComponent<Camera>()->depth = 1;
  Script(1, "AA");
  Step(3);
  ASSERT_NE(second->GetComponent<TouchProjector>(), nullptr);
  // Both rays start from the main camera.
  EXPECT_EQ(events,
            "1A.down 1A.over 1A.enter 1A.down 1A.over 1A.enter 2A.up 2A.button 2A.exit 2A.up "
            "2A.button 2A.exit");
}

TEST_F(RelayTest, TheMouseButtonIsATouchWhenThereAreNone) {
  Vector2 pa = At('A'), pb = At('B');
  // These are absolute frame numbers, one higher than those in the log: the press in frame 3 shows
  // up as 2A.down. Releasing over B gives an up without a button, because the press began on A.
  script.MoveMouseAt(2, pa)
      .At(3, [] { Input::SetKeyState(KeyCode::Mouse0, true); })
      .MoveMouseAt(5, pb)
      .At(6, [] { Input::SetKeyState(KeyCode::Mouse0, false); })
      .ClickAt(8, pa);
  Step(10);
  EXPECT_EQ(events,
            "2A.down 2A.over 2A.enter 3A.over 4B.over 4B.drag 4B.enter 4A.exit 5B.up 5B.exit "
            "7A.down 7A.over 7A.enter 8A.up 8A.button 8A.exit");
}

TEST_F(RelayTest, ARelayDestroyedUnderATouchHearsNoMore) {
  Script(1, "AAAA");
  // Falls in the frame logged as 2, with the finger still down; the path goes on to frame 4, so
  // later moves and the lift meet a missing relay.
  script.At(base + 2, [this] { Object::Destroy(a->GetComponent<MouseMessageRelay>()); });
  Step(6);
  EXPECT_EQ(events, "1A.down 1A.over 1A.enter");  // destroyed in frame 2: not even an exit
}

TEST_F(RelayTest, ContactAndLifecycleCallbacksBecomeEvents) {
  GameObject* ground = GameObject::Create("Ground");
  // The ground's top is at -10 and the zone spans -8.5 to -7.5. The ball, with radius 0.5, rests
  // at -9.5, wholly below the zone, so it leaves the trigger before it lands.
  ground->transform()->SetPosition({0, -10.5f, 0});
  ground->AddComponent<BoxCollider>()->size = Vector3(20, 1, 20);
  auto* relay = ground->AddComponent<ColliderMessageRelay>();
  GameObject* zone = GameObject::Create("Zone");
  zone->transform()->SetPosition({0, -8, 0});
  auto* zoneBox = zone->AddComponent<BoxCollider>();
  zoneBox->size = Vector3(4, 1, 4);
  zoneBox->isTrigger = true;
  auto* zoneRelay = zone->AddComponent<ColliderMessageRelay>();
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, -7, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  ball->AddComponent<Rigidbody>();

  std::vector<std::string> seen;
  auto collision = [&seen](const char* what) {
    return [&seen, what](ColliderMessageRelay* r, const Collision& c) {
      std::string line = std::string(what) + ":" + r->gameObject()->name + "/" + c.gameObject->name;
      // Stay is reported again and again while contact lasts. Dropping a line equal to the one
      // before leaves a single entry, so the expected list doesn't depend on the number of physics
      // steps.
      if (seen.empty() || seen.back() != line) seen.push_back(line);
    };
  };
  auto trigger = [&seen](const char* what) {
    return [&seen, what](ColliderMessageRelay* r, Collider* other) {
      std::string line =
          std::string(what) + ":" + r->gameObject()->name + "/" + other->gameObject()->name;
      if (seen.empty() || seen.back() != line) seen.push_back(line);
    };
  };
  relay->onCollisionEnter.Subscribe(collision("enter"));
  relay->onCollisionStay.Subscribe(collision("stay"));
  relay->onCollisionExit.Subscribe(collision("exit"));
  zoneRelay->onTriggerEnter.Subscribe(trigger("tenter"));
  zoneRelay->onTriggerStay.Subscribe(trigger("tstay"));
  zoneRelay->onTriggerExit.Subscribe(trigger("texit"));
  StepSeconds(2.0, 0.02f);
  // The ground reaches only to x = 10, so this jump breaks the contact and brings the exit.
  ball->transform()->SetPosition({30, -7, 0});
  StepSeconds(0.1, 0.02f);
  EXPECT_EQ(seen, (std::vector<std::string>{"tenter:Zone/Ball", "tstay:Zone/Ball",
                                            "texit:Zone/Ball", "enter:Ground/Ball",
                                            "stay:Ground/Ball", "exit:Ground/Ball"}));

  auto* life = ball->AddComponent<LifecycleMessageRelay>();
  int disabled = 0;
  life->onDisable.Subscribe([&disabled, life](LifecycleMessageRelay* r) {
    EXPECT_EQ(r, life);
    ++disabled;
  });
  ball->SetActive(false);
  EXPECT_EQ(disabled, 1);
  // The object has to be active again, or destroying it would have nothing left to disable and the
  // count would stay at 1.
  ball->SetActive(true);
  Object::Destroy(ball);
  Step();
  EXPECT_EQ(disabled, 2);
}

TEST_F(RelayTest, WhatIsTheMouseHittingLogsEveryColliderUnderAClick) {
  GameObject* behind = GameObject::Create("Behind");
  // From the camera at z = -10 the ray moves -2 in x over the 10 units to A; at z = 5 it has
  // covered 15 units and reached x = -3.
  behind->transform()->SetPosition({-3, 0, 5});  // on the ray through A
  behind->AddComponent<BoxCollider>();
  auto* probe = GameObject::Create("Probe")->AddComponent<WhatIsTheMouseHitting>();
  // The click on empty space comes first and has to log nothing, so the two lines expected below
  // both stem from the click on A.
  script.MoveMouseAt(2, At('A')).ClickAt(3, At('.')).ClickAt(5, At('A'));
  Step(6);
  // The probe was given no camera, so it must have taken the main one by itself.
  EXPECT_EQ(probe->from.get(), Camera::main());
  std::vector<std::string> hits;
  for (const std::string& line : log.Lines())
    if (line.find("Mouse ray hits") != std::string::npos) hits.push_back(line);
  ASSERT_EQ(hits.size(), 2u);
  // The nearer collider is expected first, then the one behind it.
  EXPECT_NE(hits[0].find("Mouse ray hits A"), std::string::npos);
  EXPECT_NE(hits[1].find("Mouse ray hits Behind"), std::string::npos);
}

}  // namespace
