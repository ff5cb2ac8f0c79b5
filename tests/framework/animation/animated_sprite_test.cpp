// Frame-by-frame behaviour of AnimatedSprite. Every test steps 1/144 s, so the counter moves
// exactly 1/8 base frame per step at speed 1: a frame index shows for 8 steps, and the first
// frame after a start (from frameFirst - 0.49) for 7 steps after the start.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/core/errors.h"
#include "platform/ui/graphic.h"

using RS = SpriteAnimation::RepeatStyle;
using Runs_t = std::vector<std::pair<int, int>>;

// The tests derive their numbers from one rule: the counter starts at frameFirst - 0.49 going
// forward or frameLast + 0.49 going backward, moves by 1/8 times the speed in a step, and the
// nearest whole number is the frame. For a clip from 0 at speed 1, step 7 gives 0.385, still frame
// 0, and step 8 gives 0.51, frame 1.
class AnimatedSpriteTest : public AnimTest {};

// The end message and the end callback must both come once per pass, and the message must stay on
// the object that carries the sprite.
TEST_F(AnimatedSpriteTest, LoopWrapsAndRaisesEndOnOwnObjectOnly) {
  auto run = Simple("Run", 0, 3, RS::Loop);
  run.messageOnEnd = "OnEnd";
  sheet->animations.push_back(run);
  hero->AddComponent<AnimProbe>();
  // The child has the same probe, so an end message that also travelled down the hierarchy would
  // show up as "Kid.OnEnd()" in the exact list checked below.
  GameObject* kid = GameObject::Create("Kid");
  kid->transform()->SetParent(hero->transform());
  kid->AddComponent<AnimProbe>();
  int ends = 0;
  sprite->OnAnimationEnd([&] { ++ends; });

  sprite->PlayAnimation("Run", 0, 1);
  EXPECT_EQ(Shown(), 0);
  std::vector<int> shown = Run(96);
  // Four frames of 8 steps make a pass of 32. Step 31 gives (31 / 8) % 4 = 3, and step 32 gives 0
  // as the clip wraps.
  for (int k = 1; k <= 96; ++k) EXPECT_EQ(shown[k - 1], (k / 8) % 4) << "step " << k;
  EXPECT_EQ(ends, 3);  // steps 32, 64, 96
  EXPECT_EQ(AnimProbe::calls, std::vector<std::string>(3, "Hero.OnEnd()"));
}

// The mirror of the forward loop: the counter starts at 3.49, so step 8 gives 2.49 and frame 2,
// and step 32 gives -0.51, which wraps to the last frame.
TEST_F(AnimatedSpriteTest, BackwardLoopStartsAtLastAndWrapsToLast) {
  sheet->animations.push_back(Simple("Run", 0, 3, RS::Loop));
  sprite->PlayAnimation("Run", 0, -1);
  EXPECT_EQ(Shown(), 3);
  std::vector<int> shown = Run(64);
  for (int k = 1; k <= 64; ++k) EXPECT_EQ(shown[k - 1], 3 - (k / 8) % 4) << "step " << k;
}

// The turn happens when the counter leaves the range, so an end frame gets its 8 steps on the way
// in and 8 more on the way out. The first run is 7 long because the steps are recorded from the
// first update after the start.
TEST_F(AnimatedSpriteTest, PingPongShowsEachEndForTwoFrameTimes) {
  sheet->animations.push_back(Simple("Bob", 0, 3, RS::PingPong));
  sprite->PlayAnimation("Bob", 0, 1);
  EXPECT_EQ(Runs(Run(80)),
            (Runs_t{{0, 7}, {1, 8}, {2, 8}, {3, 16}, {2, 8}, {1, 8}, {0, 16}, {1, 8}, {2, 1}}));
  // By step 80 the clip has turned at the top (step 32) and at the bottom (step 64), so the speed
  // is positive again.
  EXPECT_GT(sprite->frameSpeed(), 0);
}

// A held clip is not silent: while the last frame stays on screen, the end message repeats, and so
// do that frame's messages and the frame callback, at a slower rate. Code that listens to such a
// clip has to cope with repeats.
TEST_F(AnimatedSpriteTest, StayAtEndHoldsAndRepeatsEndAndFrameActions) {
  auto hold = Simple("Hold", 0, 2, RS::StayAtEnd);
  hold.messageOnEnd = "OnEnd";
  hold.messages.push_back(Msg(2, "Hit"));
  sheet->animations.push_back(hold);
  hero->AddComponent<AnimProbe>();
  int changes = 0;
  sprite->PlayAnimation("Hold", 0, 1, [&] { ++changes; });

  // 64 steps reach just far enough to include the second repeat of the held frame's actions.
  std::vector<int> shown = Run(64);
  EXPECT_EQ(Runs(shown), (Runs_t{{0, 7}, {1, 8}, {2, 49}}));
  // The counter snaps back every 5 steps from step 24 (each an end); every fourth snap from the
  // fifth lets nextFrameIn drop below 0 and repeats the held frame's actions.
  const std::string H = "Hero.Hit()", E = "Hero.OnEnd()";
  // The first Hit is frame 2 appearing at step 16, and the ends follow at steps 24, 29, 34 and 39.
  // At steps 44 and 64 both come in one update, and there the frame's message goes out before the
  // end message.
  EXPECT_EQ(AnimProbe::calls, (std::vector<std::string>{H, E, E, E, E, H, E, E, E, E, H, E}));
  EXPECT_EQ(changes, 4);  // frames 1 and 2, then the repeats at steps 44 and 64
}

// When the clip runs out, sheet frame 0 is reported once more, with its callback and messages, and
// then the whole game object goes, not just the sprite component.
TEST_F(AnimatedSpriteTest, DieAtEndShowsFrameZeroThenDestroysObject) {
  auto die = Simple("Die", 2, 4, RS::DieAtEnd);
  // Frame 0 lies outside the clip's range of 2 to 4, so this message can come only from that last
  // report before the destruction.
  die.messages.push_back(Msg(0, "Hit"));
  sheet->animations.push_back(die);
  hero->AddComponent<AnimProbe>();
  std::vector<int> seen;
  sprite->PlayAnimation("Die", 0, 1, [&] { seen.push_back(Shown()); });
  // The Ref tells whether the object still exists; after the last step the raw hero and sprite
  // pointers must not be used.
  Ref<GameObject> ref(hero);

  // The counter starts at 1.51, so 23 steps bring it to 4.385, still frame 4, and the next one to
  // 4.51, past the end.
  Step(23, kStep);
  ASSERT_TRUE(ref);
  EXPECT_EQ(Shown(), 4);
  Step(1, kStep);
  EXPECT_FALSE(ref);
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 0}));
  EXPECT_EQ(AnimProbe::calls, std::vector<std::string>{"Hero.Hit()"});
}

// Swing ends at step 16 and Idle starts in the same update, so no step is lost between the two.
// The end callback counts Swing's end, but the message sent is Idle's.
TEST_F(AnimatedSpriteTest, PlayAnimationRepeatChainsAndSendsTheNextEndMessage) {
  auto swing = Simple("Swing", 0, 1, RS::PlayAnimation);
  swing.nextAnimation = "Idle";
  swing.messageOnEnd = "OnEnd";
  auto idle = Simple("Idle", 2, 3, RS::Loop);
  idle.messageOnEnd = "OnEndNext";
  sheet->animations = {swing, idle};
  hero->AddComponent<AnimProbe>();
  int ends = 0;
  sprite->OnAnimationEnd([&] { ++ends; });

  sprite->PlayAnimation("Swing", 0, 1);
  // 31 steps stop one short of step 32, where Idle would wrap and add an end of its own to the
  // counts below.
  EXPECT_EQ(Runs(Run(31)), (Runs_t{{0, 7}, {1, 8}, {2, 8}, {3, 8}}));
  EXPECT_EQ(sprite->CurrentAnimationName(), "Idle");
  EXPECT_EQ(ends, 1);
  // The end handling reads the state after the chain: the started animation's end message.
  EXPECT_EQ(AnimProbe::calls, std::vector<std::string>{"Hero.OnEndNext()"});

  // Backward play chains backward.
  sprite->PlayAnimation("Swing", 0, -1);
  // Played backward, Swing runs from 1.49 to -0.51 in 16 steps. Idle inherits the negative speed
  // and therefore opens on its last frame, 3.
  Step(16, kStep);
  EXPECT_EQ(sprite->CurrentAnimationName(), "Idle");
  EXPECT_LT(sprite->frameSpeed(), 0);
  EXPECT_EQ(Shown(), 3);
}

// An advanced clip reached through a chain shows its first entry's sprite at once, here sheet
// index 5. Started directly with PlayAnimation it shows the sheet index of the counter instead, as
// the test of entry lengths has it.
TEST_F(AnimatedSpriteTest, ChainIntoAdvancedShowsItsFirstEntry) {
  auto swing = Simple("Swing", 0, 1, RS::PlayAnimation);
  swing.nextAnimation = "Adv";
  SpriteAnimation adv;
  adv.name = "Adv";
  adv.animationStyle = SpriteAnimation::AnimationStyle::Advanced;
  adv.complexFrames = {{5, 1}, {6, 1}};
  sheet->animations = {swing, adv};
  sprite->PlayAnimation("Swing", 0, 1);
  Step(16, kStep);
  EXPECT_EQ(sprite->CurrentAnimationName(), "Adv");
  EXPECT_EQ(Shown(), 5);
}

// If a frame message starts another clip during the update in which the old clip ends, the old
// clip's end message and end callback are dropped. The pass without the message proves that they
// would otherwise have come.
TEST_F(AnimatedSpriteTest, AnimationStartedByFrameMessageSuppressesEndNotifications) {
  for (bool withSwitch : {false, true}) {
    SCOPED_TRACE(withSwitch ? "message plays B" : "no message");
    AnimProbe::calls.clear();
    auto a = Simple("A", 0, 1, RS::Loop);
    a.messageOnEnd = "OnEnd";
    // The message sits on frame 0, which shows at the start as well, yet it goes out first at the
    // wrap; otherwise B would already be playing long before step 16.
    if (withSwitch) a.messages.push_back(Msg(0, "PlayB"));
    sheet->animations = {a, Simple("B", 4, 5, RS::Loop)};
    // The hero lives through both passes, so the probe is added in the first and reused in the
    // second.
    if (!hero->GetComponent<AnimProbe>()) hero->AddComponent<AnimProbe>();
    int ends = 0;
    sprite->OnAnimationEnd([&] { ++ends; });
    sprite->PlayAnimation("A", 0, 1);

    Step(16, kStep);  // the wrap back to frame 0
    if (withSwitch) {
      EXPECT_EQ(AnimProbe::calls, std::vector<std::string>{"Hero.PlayB()"});
      EXPECT_EQ(ends, 0);
      EXPECT_EQ(sprite->CurrentAnimationName(), "B");
      EXPECT_EQ(Shown(), 4);
      // B began on frame 4 during the last update and is still there, so this update must not
      // report a change left over from A.
      Step(1, kStep);
      EXPECT_FALSE(sprite->JustChangedFrames());
    } else {
      EXPECT_EQ(AnimProbe::calls, std::vector<std::string>{"Hero.OnEnd()"});
      EXPECT_EQ(ends, 1);
    }
  }
}

// The same rule as for frame messages, with the switch made from the callback given to
// PlayAnimation.
TEST_F(AnimatedSpriteTest, FrameCallbackThatPlaysAnotherAnimationSuppressesEnd) {
  sheet->animations = {Simple("A", 0, 1, RS::Loop), Simple("B", 4, 5, RS::Loop)};
  int ends = 0;
  sprite->OnAnimationEnd([&] { ++ends; });
  sprite->PlayAnimation("A", 0, 1, [&] {
    // The callback also runs at step 8 for frame 1. The test for frame 0 delays the switch until
    // the wrap at step 16, the one update where an end is due.
    if (sprite->Frame() == 0) sprite->PlayAnimation("B");
  });
  Step(16, kStep);
  EXPECT_EQ(sprite->CurrentAnimationName(), "B");
  EXPECT_EQ(ends, 0);
}

// Messages are picked by frame and, within a frame, sent in the order of the list, whatever order
// the frames have in it.
TEST_F(AnimatedSpriteTest, FrameMessagesGoOutOnTheirFrameInListOrderWithTheirArguments) {
  auto talk = Simple("Talk", 0, 3, RS::Loop);
  // All the argument fields are filled in, so only the type can decide which value is passed on,
  // or that none is.
  auto m = [](int frame, const char* method, AnimatedSpriteMessage::MType type) {
    AnimatedSpriteMessage x = Msg(frame, method);
    x.type = type;
    x.iOb = 7;
    x.fOb = 2.5f;
    x.bOb = true;
    x.sOb = "x";
    x.v2ob = Vector2(1, 2);
    return x;
  };
  using MT = AnimatedSpriteMessage::MType;
  auto toKid = Msg(3, "Hit");
  // With ChildrenOnly the hero must be passed over even though its probe has a Hit method too.
  toKid.sendType = AnimatedSpriteMessage::SendType::ChildrenOnly;
  talk.messages = {m(2, "TakeFloat", MT::Float),
                   m(1, "Hit", MT::None),
                   m(1, "TakeInt", MT::Int),
                   m(2, "TakeBool", MT::Bool),
                   m(1, "TakeString", MT::String),
                   m(2, "TakeVector", MT::Vector2),
                   toKid,
                   m(1, "NobodyHasThis", MT::Int)};
  sheet->animations.push_back(talk);
  hero->AddComponent<AnimProbe>();
  GameObject* kid = GameObject::Create("Kid");
  kid->transform()->SetParent(hero->transform());
  kid->AddComponent<AnimProbe>();

  sprite->PlayAnimation("Talk", 0, 1);
  // Step 7 is the last one on frame 0, and the next step brings frame 1 and its three answered
  // messages.
  Step(7, kStep);
  EXPECT_TRUE(AnimProbe::calls.empty());
  Step(1, kStep);
  EXPECT_EQ(AnimProbe::calls,
            (std::vector<std::string>{"Hero.Hit()", "Hero.TakeInt(7)", "Hero.TakeString(x)"}));
  // 16 more steps cover frame 2 at step 16 and frame 3 at step 24, which add the remaining
  // messages to the list.
  Step(16, kStep);
  EXPECT_EQ(AnimProbe::calls,
            (std::vector<std::string>{"Hero.Hit()", "Hero.TakeInt(7)", "Hero.TakeString(x)",
                                      "Hero.TakeFloat(2.5)", "Hero.TakeBool(true)",
                                      "Hero.TakeVector(1,2)", "Kid.Hit()"}));
  // A message whose method no component has is dropped without an error in the log.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The pause is measured in base frames of 1/18 s, not in frames at the clip's own speed. Counted
// at speed 2, three frames would be over after 12 steps instead of 24.
TEST_F(AnimatedSpriteTest, PauseForFramesLastsThreeBaseFramesAtAnySpeed) {
  sheet->animations.push_back(Simple("Run", 0, 7, RS::Loop));
  for (float speed : {1.0f, 2.0f, -1.0f}) {
    SCOPED_TRACE(speed);
    sprite->PlayAnimation("Run", 0, speed);
    Step(8, kStep);
    sprite->PauseForFrames(3);
    const float held = sprite->frameCounter();
    // 3/18 s is 24 steps; the update that ends the pause does not move the counter.
    Step(23, kStep);
    EXPECT_TRUE(sprite->isPaused());
    Step(1, kStep);
    EXPECT_EQ(sprite->frameCounter(), held);
    EXPECT_EQ(sprite->frameCounter(), held);
    EXPECT_FALSE(sprite->isPaused());
    Step(1, kStep);
    EXPECT_NE(sprite->frameCounter(), held);
  }
}

// A pause of 0 frames is the open-ended one, the same as Pause(), and not a pause that ends at
// once.
TEST_F(AnimatedSpriteTest, OpenPausesLastUntilUnPause) {
  sheet->animations.push_back(Simple("Run", 0, 7, RS::Loop));
  for (int way = 0; way < 2; ++way) {
    sprite->PlayAnimation("Run", 0, 1);
    Step(4, kStep);
    if (way == 0)
      sprite->Pause();
    else
      sprite->PauseForFrames(0);
    const float held = sprite->frameCounter();
    Step(300, kStep);
    EXPECT_EQ(sprite->frameCounter(), held);
    sprite->UnPause();
    Step(1, kStep);
    // One step after UnPause the counter has moved by a single 1/8; the 300 steps spent paused are
    // not made up.
    EXPECT_FLOAT_EQ(sprite->frameCounter(), held + 0.125f);
  }
}

// A frame message also reaches the AnimatedSprite itself by method name, so the sheet's data can
// hold a frame.
TEST_F(AnimatedSpriteTest, PauseSentAsFrameMessageWithIntArgument) {
  auto run = Simple("Run", 0, 7, RS::Loop);
  auto pause = Msg(1, "PauseForFrames");
  pause.type = AnimatedSpriteMessage::MType::Int;
  pause.iOb = 3;
  run.messages.push_back(pause);
  sheet->animations.push_back(run);
  sprite->PlayAnimation("Run", 0, 1);
  // Frame 1 keeps its usual 8 steps and gains the 24 of the pause, so frame 2 appears at step 40
  // and is seen twice in 41 steps.
  EXPECT_EQ(Runs(Run(41)), (Runs_t{{0, 7}, {1, 8 + 24}, {2, 2}}));
}

// Zero counts as forward for the starting point: the counter is set to 2 - 0.49 = 1.51 and stays
// there.
TEST_F(AnimatedSpriteTest, SpeedZeroShowsFirstFrameAndHolds) {
  sheet->animations.push_back(Simple("Run", 2, 5, RS::Loop));
  sprite->PlayAnimation("Run", 0, 0);
  EXPECT_EQ(Shown(), 2);
  Step(100, kStep);
  EXPECT_EQ(Shown(), 2);
  EXPECT_FALSE(sprite->JustChangedFrames());
  EXPECT_FLOAT_EQ(sprite->frameCounter(), 1.51f);
}

// ContinueAnimation leaves the counter alone if the name, the sign of the speed and the callback
// all match what is playing, and otherwise restarts the clip. The size of the speed does not
// count.
TEST_F(AnimatedSpriteTest, PlayRestartsButContinueKeepsASameWayAnimation) {
  sheet->animations = {Simple("Run", 0, 7, RS::Loop), Simple("Walk", 0, 7, RS::Loop)};
  // The callback is kept in a variable because copies of it compare equal, while a lambda written
  // afresh at the call counts as another callback even if it does the same.
  AnimatedSprite::Empty cb = [] {};
  sprite->PlayAnimation("Run", 0, 1, cb);
  Step(20, kStep);
  const float at = sprite->frameCounter();

  sprite->ContinueAnimation("Run", 0, 2, cb);  // same sign, same callback
  EXPECT_EQ(sprite->frameCounter(), at);
  sprite->ContinueAnimation("Run", 0, 1, [] {});  // another callback
  EXPECT_FLOAT_EQ(sprite->frameCounter(), -0.49f);

  Step(20, kStep);
  sprite->ContinueAnimation("Run", 0, -1, {});  // other direction
  EXPECT_FLOAT_EQ(sprite->frameCounter(), 7.49f);
  Step(20, kStep);
  sprite->ContinueAnimation("Walk", 0, -1, {});  // other name
  EXPECT_EQ(sprite->CurrentAnimationName(), "Walk");
  Step(20, kStep);
  // The arguments are the same as in the call before, which ContinueAnimation would have taken as
  // a reason to keep going.
  sprite->PlayAnimation("Walk", 0, -1);  // Play always restarts
  EXPECT_FLOAT_EQ(sprite->frameCounter(), 7.49f);

  // Bindings of the same method on the same object count as the same callback.
  struct Host {
    void F() {}
  } host;
  sprite->PlayAnimation("Run", 0, 1, AnimatedSprite::Empty::Bind(&host, &Host::F));
  Step(20, kStep);
  const float bound = sprite->frameCounter();
  // This binding is built separately from the one above and still matches, since object and method
  // are what is compared.
  sprite->ContinueAnimation("Run", 0, 1, AnimatedSprite::Empty::Bind(&host, &Host::F));
  EXPECT_EQ(sprite->frameCounter(), bound);
}

// Continuing a clip does not lift its pause, so a caller that repeats ContinueAnimation cannot
// undo it by accident; PlayAnimation does lift it.
TEST_F(AnimatedSpriteTest, ContinueLeavesAPausedSameAnimationPaused) {
  sheet->animations.push_back(Simple("Run", 0, 7, RS::Loop));
  sprite->PlayAnimation("Run");
  sprite->Pause();
  sprite->ContinueAnimation("Run");
  EXPECT_TRUE(sprite->isPaused());
  sprite->PlayAnimation("Run");
  EXPECT_FALSE(sprite->isPaused());
}

// The first Run would show frame 0, so frame 4 proves that the later entry wins. Names are matched
// with their case.
TEST_F(AnimatedSpriteTest, DuplicateNamesPlayTheLastOne) {
  sheet->animations = {Simple("Run", 0, 1, RS::Loop), Simple("Run", 4, 5, RS::Loop)};
  sprite->PlayAnimation("Run");
  EXPECT_EQ(Shown(), 4);
  EXPECT_TRUE(sprite->HasAnimation("Run"));
  EXPECT_FALSE(sprite->HasAnimation("run"));
}

// An unknown name raises no error and the old clip plays on, but the new callback, the facing and
// the log line still take effect.
TEST_F(AnimatedSpriteTest, UnknownNameChangesOnlyCallbackFacingAndLog) {
  sheet->animations.push_back(Simple("Run", 0, 7, RS::Loop));
  sprite->PlayAnimation("Run");
  Step(10, kStep);
  const float at = sprite->frameCounter();
  int calls = 0;
  sprite->PlayAnimation("Nope", -1, 1, [&] { ++calls; });
  EXPECT_TRUE(log.Contains("Hero plays Nope", LogLevel::Info));
  EXPECT_EQ(sprite->CurrentAnimationName(), "Run");
  EXPECT_EQ(sprite->frameCounter(), at);
  EXPECT_EQ(sprite->FacingDirection(), -1);
  EXPECT_LT(Quaternion::Angle(hero->transform()->rotation(), AnimatedSprite::left), 0.01f);
  // After 10 steps the counter is at 0.76. The next 8 steps cross one boundary, at step 16, so the
  // new callback runs once, driven by the old clip.
  Step(8, kStep);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnimatedSpriteTest, DirectionSetsFacingAndWorldRotation) {
  sheet->animations.push_back(Simple("Run", 0, 1, RS::Loop));
  GameObject* parent = GameObject::Create("Parent");
  // The turned parent tells world from local rotation: a yaw set locally would come out 90 degrees
  // off.
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  hero->transform()->SetParent(parent->transform());
  struct Case {
    float direction;
    int facing;
    float yaw;  // world yaw after the call
  };
  // The order matters, as direction 0 keeps the facing and rotation of the case before it.
  for (const Case& c : {Case{-1, -1, 180}, Case{0, -1, 180}, Case{2.7f, 2, 0}, Case{0, 2, 0},
                        Case{-0.5f, 0, 180}}) {
    SCOPED_TRACE(c.direction);
    sprite->PlayAnimation("Run", c.direction, 1);
    EXPECT_EQ(sprite->FacingDirection(), c.facing);
    EXPECT_LT(Quaternion::Angle(hero->transform()->rotation(), Quaternion::Euler(0, c.yaw, 0)),
              0.01f);
  }
}

// A complex frame is a sheet index with a length in base frames, so lengths 1, 2 and 0.5 last 8,
// 16 and 4 steps.
TEST_F(AnimatedSpriteTest, AdvancedEntriesLastTheirLengthInFrames) {
  SpriteAnimation adv;
  adv.name = "Adv";
  adv.animationStyle = SpriteAnimation::AnimationStyle::Advanced;
  adv.complexFrames = {{3, 1}, {1, 2}, {4, 0.5f}};
  sheet->animations.push_back(adv);
  sprite->PlayAnimation("Adv");
  // The start shows the sheet index of the counter (0), not entry 0's sprite.
  EXPECT_EQ(Shown(), 0);
  // Entry 0's sprite, index 3, first appears when the clip loops at step 28, as the first 7 steps
  // still show the sheet index from the start.
  EXPECT_EQ(Runs(Run(51)), (Runs_t{{0, 7}, {1, 16}, {4, 4}, {3, 8}, {1, 16}}));
}

TEST_F(AnimatedSpriteTest, AdvancedPingPongHoldsLastEntryAboutOneAndAHalfFrames) {
  SpriteAnimation adv;
  adv.name = "Adv";
  adv.animationStyle = SpriteAnimation::AnimationStyle::Advanced;
  adv.repeat = RS::PingPong;
  adv.complexFrames = {{1, 1}, {2, 1}, {3, 1}};
  sheet->animations.push_back(adv);
  sprite->PlayAnimation("Adv");
  // These 8 steps end on entry 1, so the run below starts with the 7 steps that entry has left.
  // The numbers there are sheet indices, one higher than the entries.
  Step(8, kStep);
  // Entry 2 from step 16; the bounce at step 24 sets the counter to 2.0 (no offset), which
  // shows until 1.375 (1.5 is a tie that rounds to the even 2): 13 steps, about 1.6 frames.
  // On the way down 0.5 rounds to 0, so entry 1 shows 7 steps.
  EXPECT_EQ(Runs(Run(40)), (Runs_t{{2, 7}, {3, 13}, {2, 7}, {1, 13}}));
}

// Starting a clip with bad data does not fail; the error turns up in the log from the update that
// needs the missing frame.
TEST_F(AnimatedSpriteTest, DataOutsideTheSheetRaisesIndexErrorInTheUpdate) {
  sheet->animations.push_back(Simple("Long", 6, 9, RS::Loop));  // 8 sprites
  sprite->PlayAnimation("Long");
  // The counter goes from 5.51 to 7.51, which is frame 8, while the sheet's last sprite is 7.
  Step(8 * 2, kStep);  // reaches index 8
  EXPECT_TRUE(log.Contains("Sprite index 8 is out of range", LogLevel::Error));
  EXPECT_EQ(sprite->Frame(), 8);  // nothing more happened in that update

  SpriteAnimation empty;
  empty.name = "Empty";
  empty.animationStyle = SpriteAnimation::AnimationStyle::Advanced;
  sheet->animations.push_back(empty);
  sprite->PlayAnimation("Empty");
  // Cleared so that the count below holds just the error of the clip without entries.
  log.Clear();
  Step(1, kStep);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Without a sheet, looking up or playing a clip throws to the caller, and so does copying from a
// sprite that has no animation.
TEST_F(AnimatedSpriteTest, OperationsNeedASheetAndCopyNeedsAnAnimation) {
  sprite->sheet = nullptr;
  EXPECT_THROW(sprite->PlayAnimation("Run"), NullReferenceError);
  EXPECT_THROW(sprite->HasAnimation("Run"), NullReferenceError);
  GameObject* other = GameObject::CreateWith<SpriteRenderer, AnimatedSprite>("Other");
  EXPECT_THROW(sprite->Copy(other->GetComponent<AnimatedSprite>()), NullReferenceError);
  EXPECT_THROW(sprite->CurrentAnimationName(), NullReferenceError);
  Step(5, kStep);  // no animation: the update is idle
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AnimatedSpriteTest, CopyTakesOverAnimationAndCounter) {
  sheet->animations.push_back(Simple("Run", 0, 7, RS::Loop));
  sprite->PlayAnimation("Run", 0, 2);
  Step(13, kStep);
  GameObject* other = GameObject::CreateWith<SpriteRenderer, AnimatedSprite>("Other");
  auto* copy = other->GetComponent<AnimatedSprite>();
  copy->Copy(sprite);
  EXPECT_EQ(copy->sheet, sprite->sheet);
  EXPECT_EQ(copy->CurrentAnimationName(), "Run");
  EXPECT_EQ(copy->frameCounter(), sprite->frameCounter());
  EXPECT_EQ(copy->frameSpeed(), sprite->frameSpeed());
  Step(7, kStep);
  EXPECT_EQ(other->GetComponent<SpriteRenderer>()->sprite, renderer->sprite);
  EXPECT_EQ(copy->Frame(), sprite->Frame());
}

TEST_F(AnimatedSpriteTest, JustChangedFramesIsTrueOnlyInTheChangingUpdate) {
  sheet->animations.push_back(Simple("Run", 0, 7, RS::Loop));
  sprite->PlayAnimation("Run");
  Step(7, kStep);
  EXPECT_FALSE(sprite->JustChangedFrames());
  Step(1, kStep);
  EXPECT_TRUE(sprite->JustChangedFrames());
  sprite->StopAnimation();
  Step(1, kStep);
  EXPECT_TRUE(sprite->JustChangedFrames());  // kept by the idle update
  EXPECT_EQ(Shown(), 1);
  // Frames can be advanced by hand after the clip has been stopped: frame 1 plus 2 gives 3.
  sprite->AdvanceFrame(2);
  EXPECT_EQ(sprite->Frame(), 3);
}

// The update reads the playing animation from the sheet every frame: an end moved and a frame
// message added while it plays count from the next update.
TEST_F(AnimatedSpriteTest, EditsToThePlayingAnimationCountAtOnce) {
  sheet->animations.push_back(Simple("Run", 0, 7, RS::Loop));
  hero->AddComponent<AnimProbe>();
  sprite->PlayAnimation("Run", 0, 1);
  Run(12);
  ASSERT_EQ(Shown(), 1);
  // The sheet's own entry has to be edited, since push_back stored a copy of what Simple returned.
  sheet->animations[0].frameLast = 2;
  sheet->animations[0].messages.push_back(Msg(2, "Hit"));
  std::vector<int> expected;  // steps 13 to 32
  // With the end moved from 7 to 2, frame 2 runs from step 16 to 23, and step 24 wraps to 0 where
  // frame 3 would have come.
  for (int k = 13; k <= 32; ++k) expected.push_back(k < 16 ? 1 : k < 24 ? 2 : k < 32 ? 0 : 1);
  EXPECT_EQ(Run(20), expected);
  EXPECT_EQ(AnimProbe::calls, std::vector<std::string>{"Hero.Hit()"});
}

// Covers what a sprite sets up by itself from its start fields when its object becomes active.
class AnimatedSpriteCreationTest : public AnimTest {
 protected:
  AnimatedSprite* Make(GameObject* go, float timeOffset, float randomOffset) {
    // The object is inactive while the component is added and its fields are filled in, because
    // the start fields are read on activation. Added to an active object, the sprite would start
    // before it had a sheet or a name.
    go->SetActive(false);
    auto* as = go->AddComponent<AnimatedSprite>();
    as->sheet = sheet;
    as->startAnimation = "Run";
    as->startDirection = -1;
    as->startSpeed = -1;
    as->timeOffset = timeOffset;
    as->randomOffset = randomOffset;
    go->SetActive(true);
    return as;
  }
};

// The offsets are added to the counter after the usual start. Here 3.49 + 0.25 = 3.74 would round
// to 4, outside the clip, yet the picture shown is frame 3.
TEST_F(AnimatedSpriteCreationTest, StartAnimationPlaysOnCreationWithOffsets) {
  sheet->animations.push_back(Simple("Run", 0, 3, RS::Loop));
  GameObject* go = GameObject::Create("Bowler");
  AnimatedSprite* as = Make(go, 0.25f, 0);
  auto* r = go->GetComponent<SpriteRenderer>();
  ASSERT_NE(r, nullptr);  // added when the object has no output
  EXPECT_EQ(as->sprender, r);
  EXPECT_EQ(r->sprite, sheet->sprites[3]);
  EXPECT_EQ(as->CurrentAnimationName(), "Run");
  EXPECT_FLOAT_EQ(as->frameCounter(), 3.49f + 0.25f);
  EXPECT_EQ(as->FacingDirection(), -1);
  EXPECT_TRUE(log.Contains("Bowler plays Run", LogLevel::Info));

  // The offset is random, so the loop checks its range on 20 sprites: it is added on top of the
  // start and does not go below it.
  for (int i = 0; i < 20; ++i) {
    GameObject* g = GameObject::Create("Fielder");
    float c = Make(g, 0, 0.5f)->frameCounter() - 3.49f;
    EXPECT_GE(c, 0.0f);
    EXPECT_LE(c, 0.5f);
  }
}

// An Image counts as an output, so no SpriteRenderer is added beside it. If an object has both,
// both are kept up to date.
TEST_F(AnimatedSpriteCreationTest, UsesImageAndRendererFoundOnTheObject) {
  sheet->animations.push_back(Simple("Run", 0, 3, RS::Loop));
  GameObject* ui = GameObject::Create("Icon", true);
  auto* img = ui->AddComponent<Image>();
  AnimatedSprite* a = Make(ui, 0, 0);
  EXPECT_EQ(ui->GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_EQ(a->targetImage, img);
  EXPECT_EQ(img->sprite, sheet->sprites[3]);

  GameObject* both = GameObject::Create("Both");
  auto* r = both->AddComponent<SpriteRenderer>();
  auto* i2 = both->AddComponent<Image>();
  AnimatedSprite* b = Make(both, 0, 0);
  b->SetSprite(sheet->sprites[6].get());
  EXPECT_EQ(r->sprite, sheet->sprites[6]);
  EXPECT_EQ(i2->sprite, sheet->sprites[6]);
}

// A start name without a sheet is skipped quietly, unlike a call to PlayAnimation, which throws;
// the missing renderer is added all the same.
TEST_F(AnimatedSpriteCreationTest, NoStartWithoutSheetOrName) {
  sheet->animations.push_back(Simple("Run", 0, 3, RS::Loop));
  GameObject* go = GameObject::Create("Idle");
  go->SetActive(false);
  auto* as = go->AddComponent<AnimatedSprite>();
  as->startAnimation = "Run";
  go->SetActive(true);
  EXPECT_FALSE(as->HasCurrentAnimation());
  EXPECT_NE(go->GetComponent<SpriteRenderer>(), nullptr);
}
