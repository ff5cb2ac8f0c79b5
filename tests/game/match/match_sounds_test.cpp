// The sounds of a match on the recording device: each moment of play makes its own sound, in
// order, and the recording holds it; the crowd murmurs throughout; menu buttons click and the
// swing buttons do not.
#include "game/match/match_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/mouse_message_relay.h"
#include "game/match/autoplay_bot.h"
#include "game/match/ball_force.h"
#include "game/match/game_manager.h"
#include "game/match/match_scene_fixture.h"
#include "game/match/pitch.h"
#include "game/match/swing_button.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace {

class MatchSoundsTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    // Before the scene loads, so that its murmur is recorded too.
    auto device = std::make_unique<RecordingDevice>();
    rec = device.get();
    Audio::SetDevice(std::move(device));
    MatchSceneTest::SetUp();
  }
  void TearDown() override {
    MatchSceneTest::TearDown();
    Audio::SetDevice(nullptr);
  }

  // The clips started since `from`, without the menu's clicks.
  std::vector<std::string> PlaySounds(size_t from = 0) const {
    std::vector<std::string> out;
    for (size_t i = from; i < rec->starts.size(); ++i)
      if (rec->starts[i].clip != "click") out.push_back(rec->starts[i].clip);
    return out;
  }

  // One delivery, the same every ball, whose strike window gives `hit` (at any moment of the
  // swing when `always`).
  void OnlyDelivery(HitData::HitType hit, bool hitsWicket, bool always) {
    Pitch p;
    p.name = "Test";
    p.ballOrigin = Vector3(0, 1.2f, 18);
    p.ballVelocity = Vector3(0, 0, -25);
    Pitch::StrikeTime w;
    w.time = always ? FloatRange(0.0f, 3.0f) : FloatRange(0.5f, 0.8f);
    w.onInputType = Pitch::StrikeType::Either;
    w.hitType = hit;
    p.strikeTimes = {w};
    p.hitsWicket = hitsWicket;
    p.hitsWicketAtTime = 0.6f;
    gm->pitchData->pitches = {p};
  }

  RecordingDevice* rec = nullptr;
};

TEST_F(MatchSoundsTest, EachMomentOfTheFirstBallMakesItsSound) {
  using HT = HitData::HitType;
  struct Case {
    const char* name;
    HT hit;
    bool hitsWicket;
    bool always;  // the bot takes the best moment, so an out must be all there is
    AutoplayBot::Kind bot;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"six",
       HT::sixLeftFront,
       false,
       false,
       AutoplayBot::Kind::Perfect,
       {"run_up", "bat", "roar"}},
      {"four",
       HT::fourRightWall,
       false,
       false,
       AutoplayBot::Kind::Perfect,
       {"run_up", "bat", "cheer"}},
      {"two", HT::twoLeftFielder, false, false, AutoplayBot::Kind::Perfect, {"run_up", "bat"}},
      {"out off the bat",
       HT::outLeft,
       false,
       true,
       AutoplayBot::Kind::Perfect,
       {"run_up", "bat", "stumps"}},
      {"left alone onto the stumps",
       HT::NONE,
       true,
       false,
       AutoplayBot::Kind::Never,
       {"run_up", "stumps"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    rec->starts.clear();
    rec->samples.clear();
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(1);
    // The ground murmurs from the menu on, quietly, for as long as the match runs.
    ASSERT_EQ(PlaySounds(), std::vector<std::string>{"crowd_murmur"});
    EXPECT_TRUE(rec->starts[0].loop);
    OnlyDelivery(k.hit, k.hitsWicket, k.always);
    AutoplayBot::Settings s;
    s.kind = k.bot;
    s.seed = 7;
    AutoplayBot bot(s);
    ASSERT_TRUE(StepUntil([&] { return gm->BallsThrown() == 1; }, 5000));
    ASSERT_TRUE(StepUntil([&] { return gm->BowlIsOver(); }, 1000));
    StepSeconds(1.5);
    // The first ball's sounds: those up to the next run-up.
    std::vector<std::string> heard = PlaySounds(1);
    ASSERT_FALSE(heard.empty());
    if (auto next = std::find(heard.begin() + 1, heard.end(), "run_up"); next != heard.end())
      heard.erase(next, heard.end());
    EXPECT_EQ(heard, k.sounds);
    size_t ball = 0;
    while (ball < rec->starts.size() && rec->starts[ball].clip != "run_up") ++ball;
    // The bot pressed the menu's start button: one click at least.
    EXPECT_TRUE(std::any_of(rec->starts.begin(), rec->starts.begin() + static_cast<long>(ball),
                            [](const RecordingDevice::Start& st) { return st.clip == "click"; }));
    // Each sound is there in the recording, well above the murmur's level (0.15 at most).
    for (size_t i = ball, n = 0; i < rec->starts.size() && n < k.sounds.size(); ++i) {
      const RecordingDevice::Start& st = rec->starts[i];
      if (st.clip == "click") continue;
      ++n;
      SCOPED_TRACE(st.clip);
      float peak = rec->Peak(st.atSample, st.atSample + 44100);
      EXPECT_GT(peak, 0.2f);
      EXPECT_LE(peak, 1.0f);
    }
  }
}

TEST_F(MatchSoundsTest, MenuButtonsClickAndTheSwingButtonsDoNot) {
  Step(2);
  auto* start = gm->uiInfo.quickMatchButton->GetComponent<GameMenuItem>();
  ASSERT_NE(start, nullptr);
  // The swing buttons stand in the field; their relays carry a press to them.
  std::vector<MouseMessageRelay*> swing;
  for (SwingButton* b :
       gm->uiInfo.gameplayDisplayControl->GetComponentsInChildren<SwingButton>(true))
    swing.push_back(b->GetComponent<MouseMessageRelay>());
  ASSERT_FALSE(swing.empty());
  size_t before = rec->starts.size();
  start->Activate();
  ASSERT_EQ(rec->starts.size(), before + 1);
  EXPECT_EQ(rec->starts.back().clip, "click");
  StepSeconds(3);
  before = rec->starts.size();
  for (MouseMessageRelay* r : swing) {
    ASSERT_NE(r, nullptr);
    r->OnTouchDown();
    r->OnTouchUpAsButton();
  }
  for (size_t i = before; i < rec->starts.size(); ++i) EXPECT_NE(rec->starts[i].clip, "click");
}

}  // namespace
