#pragma once
// The sounds of a match: which clip each moment of play makes. The match only says what
// happened (by-name messages to its own object); this component turns that into sound.
#include "platform/core/component.h"

class AudioClip;
class Button;

/// Beside the GameManager. Receives BowlerRunsIn, BatHitsBall, BallHitsStumps and Boundary
/// (with the runs), keeps the crowd's murmur going while it is enabled, and clicks for every
/// menu button pressed and every item of the menu in the field chosen (buttons the keyboard
/// cannot reach, the swing and pause buttons, are left quiet: they have sounds of their own to
/// make).
class MatchSounds : public Behaviour {
 public:
  Ref<AudioClip> runUp;
  Ref<AudioClip> batOnBall;
  Ref<AudioClip> ballOnStumps;
  Ref<AudioClip> crowdMurmur;
  Ref<AudioClip> fourCheer;
  Ref<AudioClip> sixRoar;
  Ref<AudioClip> menuClick;
  // Levels against one another: the murmur sits under everything.
  float runUpGain = 0.6f;
  float batGain = 0.9f;
  float stumpsGain = 0.8f;
  float murmurGain = 0.3f;
  float cheerGain = 0.7f;
  float roarGain = 0.9f;
  float clickGain = 0.5f;

  void BowlerRunsIn();
  void BatHitsBall();
  void BallHitsStumps();
  /// A four cheers, a six roars; other runs make no crowd noise.
  void Boundary(int runs);
  void ButtonClicked(const Button& b);

  void OnEnable() override;
  void OnDisable() override;

 private:
  int murmurVoice_ = 0;
  int clickHandler_ = 0;
  int itemHandler_ = 0;
};
