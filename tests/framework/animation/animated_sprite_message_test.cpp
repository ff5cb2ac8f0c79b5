// Receivers of frame messages around a source object, and the enable/disable receiver.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "framework/animation/animated_sprite_message.h"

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

  log.Clear();
  m.sOb = "SpriteSheet";  // a known type the object does not have
  m.SendTo(source());
  m.sOb = "NoSuchType";
  m.SendTo(source());
  EXPECT_EQ(log.entries().size(), 0u);
}
