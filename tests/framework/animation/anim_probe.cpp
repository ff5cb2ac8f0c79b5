/*
 * Turns each call on the probe into a text record and registers the methods under the names that
 * messages look up, so tests can compare who was called, in what order and with what argument.
 */
#include "framework/animation/anim_fixture.h"
#include "platform/reflect/reflect.h"

std::vector<std::string> AnimProbe::calls;

// %g drops trailing zeros, so 2.5f is recorded as "2.5".
void AnimProbe::TakeFloat(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  Record("TakeFloat", buf);
}

void AnimProbe::TakeVector(Vector2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g,%g", v.x, v.y);
  Record("TakeVector", buf);
}

// Records the call before starting B.
void AnimProbe::PlayB() {
  Record("PlayB", "");
  GetComponent<AnimatedSprite>()->PlayAnimation("B");
}

VLM_REGISTER(AnimProbe, Behaviour)
    .Method("Hit", &AnimProbe::Hit)
    .Method("TakeInt", &AnimProbe::TakeInt)
    .Method("TakeFloat", &AnimProbe::TakeFloat)
    .Method("TakeBool", &AnimProbe::TakeBool)
    .Method("TakeString", &AnimProbe::TakeString)
    .Method("TakeVector", &AnimProbe::TakeVector)
    .Method("PlayB", &AnimProbe::PlayB)
    .Method("OnEnd", &AnimProbe::OnEnd)
    .Method("OnEndNext", &AnimProbe::OnEndNext);
