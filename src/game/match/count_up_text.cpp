#include "game/match/count_up_text.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(CountUpText, Behaviour).Field("rate", &CountUpText::rate);

namespace {
// The number a text shows, or -1 when it is not a whole number.
int Parse(const std::string& s) {
  if (s.empty() || s.size() > 9) return -1;
  for (char c : s)
    if (c < '0' || c > '9') return -1;
  return std::atoi(s.c_str());
}
}  // namespace

void CountUpText::Awake() {
  text_ = GetComponent<Text>();
  if (Text* t = text_.get()) {
    written_ = t->text;
    shown_ = target_ = std::max(0, Parse(t->text));
  }
}

void CountUpText::LateUpdate() {
  Text* t = text_.get();
  if (!t) return;
  if (t->text != written_) {
    int n = Parse(t->text);
    if (n < 0) {  // not a number: left as written
      written_ = t->text;
      return;
    }
    target_ = n;
    if (n < shown_) shown_ = n;
    carry_ = 0;
  }
  if (shown_ < target_) {
    carry_ += rate * Time::deltaTime;
    int steps = static_cast<int>(carry_);
    // The first step shows in the frame the number changed.
    if (steps < 1 && carry_ > 0 && t->text != written_) steps = 1;
    carry_ -= static_cast<float>(steps);
    if (carry_ < 0) carry_ = 0;
    shown_ = std::min(target_, shown_ + steps);
  }
  std::string s = std::to_string(shown_);
  t->text = s;
  written_ = s;
}
