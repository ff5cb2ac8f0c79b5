/*
 * Draws the state of SwingTiming, which it reads but does not change. Each frame the ring is sized
 * and tinted from the time since the release, and the word is refreshed when a verdict with a new
 * time appears. Start must run first, since it keeps the ring's scene scale that the sizes are
 * multiplied by, and hides both parts until there is something to show.
 */
#include "game/match/timing_cue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/match/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(TimingCue, Behaviour)
    .Field("ring", &TimingCue::ring)
    .Field("word", &TimingCue::word)
    .Field("wordFace", &TimingCue::wordFace)
    .Field("perfectText", &TimingCue::perfectText)
    .Field("earlyText", &TimingCue::earlyText)
    .Field("lateText", &TimingCue::lateText)
    .Field("tooEarlyText", &TimingCue::tooEarlyText)
    .Field("tooLateText", &TimingCue::tooLateText)
    .Field("openScale", &TimingCue::openScale)
    .Field("closedScale", &TimingCue::closedScale)
    .Field("linger", &TimingCue::linger)
    .Field("wordSeconds", &TimingCue::wordSeconds)
    .Field("closingColor", &TimingCue::closingColor)
    .Field("swingNowColor", &TimingCue::swingNowColor)
    .Field("perfectColor", &TimingCue::perfectColor)
    .Field("offColor", &TimingCue::offColor)
    .Field("badColor", &TimingCue::badColor);

namespace {

// Without a translator the word is empty and WithArgs is not called.
std::string Say(const Translatable& t, const Translator::Args& args = {}) {
  return t.translator ? t.WithArgs(args) : std::string();
}

}  // namespace

std::string TimingCue::WordFor(const SwingTiming::Judgement& j) const {
  using V = SwingTiming::Verdict;
  switch (j.verdict) {
    case V::None: return {};
    case V::TooEarly: return Say(tooEarlyText);
    case V::Early: return Say(earlyText, {std::to_string(j.ms)});
    case V::Perfect: return Say(perfectText);
    case V::Late: return Say(lateText, {std::to_string(j.ms)});
    case V::TooLate: return Say(tooLateText);
  }
  return {};
}

void TimingCue::Start() {
  if (ring) baseScale_ = ring->transform()->localScale;
  if (ring) ring->SetEnabled(false);
  if (word) word->gameObject()->SetActive(false);
}

void TimingCue::Update() {
  float now = Time::time;
  ShowRing(now);
  ShowWord(now);
}

void TimingCue::ShowRing(float now) {
  SpriteRenderer* r = ring.get();
  if (!r) return;
  // The moment to press: the swing reaches the ball this long after it starts.
  float pressAt = SwingTiming::SweetSpot() -
                  SwingTiming::ContactLead(GameManager::single.get(), Pitch::StrikeType::Right);
  float t = now - SwingTiming::ReleaseTime();
  // A sweet spot of -1, or a swing that takes at least as long as the ball, makes `pressAt` zero
  // or less and hides the ring; this also keeps the division below from a zero divisor.
  bool show = SwingTiming::InFlight() && !SwingTiming::Pressed() && pressAt > 0 &&
              t <= pressAt + SwingTiming::kPerfect + linger;
  r->SetEnabled(show);
  if (!show) return;
  float k = std::clamp(t / pressAt, 0.0f, 1.0f);
  // Halfway to the press k is 0.5, so scales 4 and 1 give 2.5; past it k stays at 1 and the ring
  // stays closed.
  float s = openScale + (closedScale - openScale) * k;
  r->transform()->localScale = baseScale_ * s;
  Color c = closingColor;
  if (std::fabs(t - pressAt) <= SwingTiming::kPerfect) {
    c = swingNowColor;
  } else if (t > pressAt) {
    // Fading starts after the perfect window: with a linger of 0.2, a ring 0.13 s past the moment
    // has half of its alpha left. The lower bound keeps a linger of 0 from dividing by zero.
    float fade = 1 - (t - pressAt - SwingTiming::kPerfect) / std::max(linger, 0.01f);
    c.a *= std::clamp(fade, 0.0f, 1.0f);
  } else {
    c.a *= std::clamp(t / 0.12f, 0.0f, 1.0f);  // comes up as the ball leaves the hand
  }
  r->color = c;
}

void TimingCue::ShowWord(float now) {
  Text* w = word.get();
  if (!w) return;
  float at = SwingTiming::JudgedAt();
  bool show = at >= 0 && now - at >= 0 && now - at < wordSeconds;
  if (w->gameObject()->activeSelf() != show) w->gameObject()->SetActive(show);
  // The verdict's time serves as its identity, so text and colours are set once per verdict; the
  // starting value -2 matches no judged time.
  if (!show || at == shownJudgement_) return;
  shownJudgement_ = at;
  const SwingTiming::Judgement& j = SwingTiming::Last();
  w->text = WordFor(j);
  using V = SwingTiming::Verdict;
  Color c = j.verdict == V::Perfect                         ? perfectColor
            : j.verdict == V::Early || j.verdict == V::Late ? offColor
                                                            : badColor;
  if (Text* f = wordFace.get()) {
    f->text = w->text;
    f->color = c;
  }
}
