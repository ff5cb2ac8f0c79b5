// Receivers of frame messages around a source object, and the enable/disable receiver.
#include <gtest/gtest.h>

#include <string>

#include "anim_fixture.h"
#include "framework/animation/animated_sprite_message.h"
#include "platform/physics/collider.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

// Gives each test five objects with a probe on each, so any object that receives a message leaves
// its name in AnimProbe::calls. The tests address the objects by index: 0 Parent, 1 Source, 2 A, 3
// B, 4 A1.
class AnimatedSpriteMessageTest : public AnimTest {
 protected:
  // Parent -> Source -> {A -> A1, B}
  void SetUp() override {
    AnimTest::SetUp();
    for (const char* n : {"Parent", "Source", "A", "B", "A1"}) {
      GameObject* g = GameObject::Create(n);
      g->AddComponent<AnimProbe>();
      objects.push_back(g);
    }
    // The arguments are indices into objects, child first. A is attached before B, and A1 goes
    // under A, so the expected sibling order is A, B and depth-first and breadth-first walks give
    // different results.
    Parent(1, 0);
    Parent(2, 1);
    Parent(3, 1);
    Parent(4, 2);
  }
  void Parent(int child, int parent) {
    objects[child]->transform()->SetParent(objects[parent]->transform());
  }
  GameObject* source() const { return objects[1]; }
  std::vector<GameObject*> objects;
};

TEST_F(AnimatedSpriteMessageTest, SendTypesReachTheirReceiversInOrder) {
  using ST = AnimatedSpriteMessage::SendType;
  struct Case {
    ST type;
    std::vector<std::string> receivers;
  };
  // The lists fix order as well as membership. Ancestors starts with the source itself and climbs,
  // while Descendants leaves the source out. Broadcast goes depth first, so A1 comes before B
  // there but after B in Descendants.
  const Case cases[] = {
      {ST::Self, {"Source"}},
      {ST::Descendants, {"A", "B", "A1"}},  // breadth first: grandchildren after all children
      {ST::ChildrenOnly, {"A", "B"}},
      {ST::ParentOnly, {"Parent"}},
      {ST::Ancestors, {"Source", "Parent"}},
      {ST::Broadcast, {"Source", "A", "A1", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The call list is static and would otherwise carry the previous case's records into this
    // comparison.
    AnimProbe::calls.clear();
    AnimatedSpriteMessage m = Msg(0, "Hit");
    m.sendType = c.type;
    m.SendTo(source());
    std::vector<std::string> expected;
    for (auto& r : c.receivers) expected.push_back(r + ".Hit()");
    EXPECT_EQ(AnimProbe::calls, expected);
  }
}

TEST_F(AnimatedSpriteMessageTest, ArgumentFollowsTypeAndMissingReceiversAreSilent) {
  using MT = AnimatedSpriteMessage::MType;
  // Both argument fields are filled throughout, so the two results show that type alone picks
  // which one is passed: "four" for String, then 4 for Int.
  AnimatedSpriteMessage m = Msg(0, "TakeString");
  m.iOb = 4;
  m.sOb = "four";
  m.type = MT::String;
  m.SendTo(source());
  m.message = "TakeInt";
  m.type = MT::Int;
  m.SendTo(source());
  EXPECT_EQ(AnimProbe::calls,
            (std::vector<std::string>{"Source.TakeString(four)", "Source.TakeInt(4)"}));

  AnimProbe::calls.clear();
  m.message = "NoSuchMethod";
  // Tries the SendType values 0 to 5 with a method that the probes do not register. No call may be
  // recorded, and the log must stay empty at every level, not just free of errors.
  for (int t = 0; t <= 5; ++t) {
    m.sendType = static_cast<AnimatedSpriteMessage::SendType>(t);
    m.SendTo(source());
  }
  AnimatedSpriteMessage up = Msg(0, "Hit");
  up.sendType = AnimatedSpriteMessage::SendType::ParentOnly;
  up.SendTo(objects[0]);  // a root has no parent: nothing is sent
  EXPECT_TRUE(AnimProbe::calls.empty());
  EXPECT_EQ(log.entries().size(), 0u);
}

// The message does not address the probe directly. It reaches the receiver component on the same
// object, which takes the string argument as a type name and switches the component of that type.
TEST_F(AnimatedSpriteMessageTest, ReceiverComponentSwitchesBehavioursByTypeName) {
  source()->AddComponent<AnimatedSpriteMessageComponent>();
  auto* probe = source()->GetComponent<AnimProbe>();
  AnimatedSpriteMessage m = Msg(0, "DisableBehaviour");
  m.type = AnimatedSpriteMessage::MType::String;
  m.sOb = "AnimProbe";
  m.SendTo(source());
  EXPECT_FALSE(probe->enabled());
  m.message = "EnableBehaviour";
  m.SendTo(source());
  EXPECT_TRUE(probe->enabled());

  m.sOb = "Transform";  // an engine component without an enabled flag
  m.SendTo(source());
  EXPECT_TRUE(log.Contains("Type 'Transform' can't be enabled", LogLevel::Error));
  m.message = "DisableBehaviour";
  m.SendTo(source());
  EXPECT_TRUE(log.Contains("Type 'Transform' can't be disabled", LogLevel::Error));

  // Drops the two Transform errors, so that the zero count below covers only the absent and
  // unknown types.
  log.Clear();
  m.sOb = "SpriteSheet";  // a known type the object does not have
  m.SendTo(source());
  m.sOb = "NoSuchType";
  m.SendTo(source());
  EXPECT_EQ(log.entries().size(), 0u);
}

// A game-side component built on an engine one is the game's own: it can be switched.
class AnimSwitchableImage : public Image {};
// Registration makes the type reachable by its name, which both GetComponent(c.type) and the
// string argument in the test below depend on.
VLM_REGISTER(AnimSwitchableImage, Image);

TEST_F(AnimatedSpriteMessageTest, OnlyTheProgramsOwnComponentsCanBeSwitched) {
  // Source already carries an AnimProbe from SetUp, which is why the table can list that type for
  // go without adding it here.
  GameObject* go = source();
  go->AddComponent<AnimatedSpriteMessageComponent>();
  go->AddComponent<SpriteRenderer>();
  go->AddComponent<BoxCollider>();
  go->AddComponent<Camera>();
  go->AddComponent<Canvas>();
  go->AddComponent<Button>();
  GameObject* label = GameObject::Create("Label");  // one Graphic per object
  label->AddComponent<AnimatedSpriteMessageComponent>();
  label->AddComponent<Text>();
  GameObject* picture = GameObject::Create("Picture");
  picture->AddComponent<AnimatedSpriteMessageComponent>();
  picture->AddComponent<Image>();
  GameObject* own = GameObject::Create("Own");
  own->AddComponent<AnimatedSpriteMessageComponent>();
  own->AddComponent<AnimSwitchableImage>();
  own->AddComponent<AnimatedSprite>();

  struct Case {
    GameObject* on;
    const char* type;
    bool switchable;
  };
  const Case cases[] = {
      {go, "SpriteRenderer", false}, {go, "BoxCollider", false}, {go, "Camera", false},
      {go, "Canvas", false},         {go, "Button", false},      {label, "Text", false},
      {picture, "Image", false},     {go, "AnimProbe", true},    {own, "AnimSwitchableImage", true},
      {own, "AnimatedSprite", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The cast is unchecked, so a type added to the table must derive from Behaviour. A null
    // result stays null through the cast and is caught on the next line.
    auto* target = static_cast<Behaviour*>(c.on->GetComponent(c.type));
    ASSERT_NE(target, nullptr);
    // Disable comes first because the components start out enabled: a switchable one then really
    // changes state in both rounds, true to false and back to true.
    for (const char* op : {"DisableBehaviour", "EnableBehaviour"}) {
      // Cleared for each operation, so an error from the disable round cannot satisfy or spoil the
      // check of the enable round.
      log.Clear();
      bool before = target->enabled();
      AnimatedSpriteMessage m = Msg(0, op);
      m.type = AnimatedSpriteMessage::MType::String;
      m.sOb = c.type;
      m.SendTo(c.on);
      bool enable = std::string(op) == "EnableBehaviour";
      std::string error =
          std::string("Type '") + c.type + "' can't be " + (enable ? "enabled" : "disabled");
      if (c.switchable) {
        EXPECT_EQ(target->enabled(), enable) << op;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << op;
      } else {
        EXPECT_EQ(target->enabled(), before) << op;
        EXPECT_TRUE(log.Contains(error, LogLevel::Error)) << op;
      }
    }
  }
}
