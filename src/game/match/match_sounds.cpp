/*
 * Plays a clip for each moment of the match and each menu press, and holds one looping crowd
 * voice. The moments arrive as calls to the registered methods, the presses through two
 * subscriptions taken in OnEnable and dropped in OnDisable. Three integer handles track the loop
 * and the subscriptions, with 0 meaning that none is held.
 */
#include "game/match/match_sounds.h"

#include "framework/core/game_menu_item.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/button.h"

VLM_REGISTER(MatchSounds, Behaviour)
    .Field("runUp", &MatchSounds::runUp)
    .Field("batOnBall", &MatchSounds::batOnBall)
    .Field("ballOnStumps", &MatchSounds::ballOnStumps)
    .Field("crowdMurmur", &MatchSounds::crowdMurmur)
    .Field("fourCheer", &MatchSounds::fourCheer)
    .Field("sixRoar", &MatchSounds::sixRoar)
    .Field("menuClick", &MatchSounds::menuClick)
    .Field("runUpGain", &MatchSounds::runUpGain)
    .Field("batGain", &MatchSounds::batGain)
    .Field("stumpsGain", &MatchSounds::stumpsGain)
    .Field("murmurGain", &MatchSounds::murmurGain)
    .Field("cheerGain", &MatchSounds::cheerGain)
    .Field("roarGain", &MatchSounds::roarGain)
    .Field("clickGain", &MatchSounds::clickGain)
    .Method("BowlerRunsIn", &MatchSounds::BowlerRunsIn)
    .Method("BatHitsBall", &MatchSounds::BatHitsBall)
    .Method("BallHitsStumps", &MatchSounds::BallHitsStumps)
    .Method("Boundary", &MatchSounds::Boundary);

void MatchSounds::BowlerRunsIn() { Audio::Play(runUp.get(), runUpGain); }
void MatchSounds::BatHitsBall() { Audio::Play(batOnBall.get(), batGain); }
void MatchSounds::BallHitsStumps() { Audio::Play(ballOnStumps.get(), stumpsGain); }

void MatchSounds::Boundary(int runs) {
  if (runs == 6)
    Audio::Play(sixRoar.get(), roarGain);
  else if (runs == 4)
    Audio::Play(fourCheer.get(), cheerGain);
}

void MatchSounds::ButtonClicked(const Button& b) {
  if (b.navigable) Audio::Play(menuClick.get(), clickGain);
}

void MatchSounds::OnEnable() {
  // A handle that is still held is not replaced; otherwise the first loop would play on with
  // nothing left to stop it by.
  if (!murmurVoice_) murmurVoice_ = Audio::PlayLoop(crowdMurmur.get(), murmurGain);
  // The handler captures this, so the subscription must not outlive the component.
  if (!clickHandler_)
    clickHandler_ = Button::anyClicked.Subscribe([this](const Button& b) { ButtonClicked(b); });
  // Items of the field menu have their own event and click without the navigable test that screen
  // buttons go through.
  if (!itemHandler_)
    itemHandler_ = GameMenuItem::anyActivated.Subscribe(
        [this](GameMenuItem*) { Audio::Play(menuClick.get(), clickGain); });
}

void MatchSounds::OnDisable() {
  Audio::Stop(murmurVoice_);
  // Back to 0 so that the next OnEnable starts the loop again; the two subscription handles are
  // cleared for the same reason, as the guards there skip any handle that is not 0.
  murmurVoice_ = 0;
  Button::anyClicked.Unsubscribe(clickHandler_);
  clickHandler_ = 0;
  GameMenuItem::anyActivated.Unsubscribe(itemHandler_);
  itemHandler_ = 0;
}
