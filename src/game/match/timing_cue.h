#pragma once
// The timing cue: a ring round the bat that closes while the ball comes on and turns gold in the
// moment to swing (the ball's sweet spot, less the time the swing takes to reach it), and after
// each swing a word on how it was timed ("Perfect", "Early 40 ms", "Too early").
#include "framework/core/translatable.h"
#include "game/match/swing_timing.h"
#include "platform/core/component.h"
#include "platform/core/math/color.h"

class SpriteRenderer;
class Text;

class TimingCue : public Behaviour {
 public:
  Ref<SpriteRenderer> ring;
  /// The word, and a face drawn over it that follows its text.
  Ref<Text> word;
  Ref<Text> wordFace;
  Translatable perfectText;
  Translatable earlyText;  ///< {0}: milliseconds
  Translatable lateText;   ///< {0}: milliseconds
  Translatable tooEarlyText;
  Translatable tooLateText;
  /// The ring's scale at the release, and when it has closed on the bat.
  float openScale = 4;
  float closedScale = 1;
  /// Seconds the ring stays after the moment to swing, fading.
  float linger = 0.2f;
  /// Seconds a word stays up.
  float wordSeconds = 1.3f;
  Color closingColor{1, 1, 1, 0.8f};
  Color swingNowColor{1, 0.83f, 0.3f, 1};
  Color perfectColor{1, 0.83f, 0.3f, 1};
  Color offColor{0.75f, 0.88f, 1, 1};
  Color badColor{1, 0.5f, 0.45f, 1};

  /// The word for `j` in the current language; empty for no verdict.
  std::string WordFor(const SwingTiming::Judgement& j) const;

  void Start() override;
  void Update() override;

 private:
  void ShowRing(float now);
  void ShowWord(float now);
  Vector3 baseScale_{1, 1, 1};
  float shownJudgement_ = -2;
};
