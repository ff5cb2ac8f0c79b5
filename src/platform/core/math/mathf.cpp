/*
 * Implements the scalar helpers that are too long for the header: angles, wrapping, easing,
 * damping and powers of two. The angle functions build on Repeat, which brings a difference into
 * one turn before the shorter way is chosen. The functions keep no state of their own; SmoothDamp
 * carries its velocity in a variable of the caller, which must be passed back unchanged on each
 * step.
 */
#include "platform/core/math/mathf.h"

#include <algorithm>

#include "platform/core/time.h"

namespace {
template <class T>
T MinOf(std::initializer_list<T> values) {
  // An empty range would make min_element return end(), which must not be dereferenced.
  if (values.size() == 0) return T(0);
  return *std::min_element(values.begin(), values.end());
}
template <class T>
T MaxOf(std::initializer_list<T> values) {
  if (values.size() == 0) return T(0);
  return *std::max_element(values.begin(), values.end());
}
}  // namespace

float Mathf::Min(std::initializer_list<float> values) { return MinOf(values); }
int Mathf::Min(std::initializer_list<int> values) { return MinOf(values); }
float Mathf::Max(std::initializer_list<float> values) { return MaxOf(values); }
int Mathf::Max(std::initializer_list<int> values) { return MaxOf(values); }

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  // The result is not wrapped: from 350 to 10, delta is 20, and t = 0.5 gives 360 rather than 0.
  return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // A negative maxDelta cannot pass this test, so the call below then moves away from target.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::Repeat(float t, float length) {
  // floor makes negative input wrap upwards: Repeat(-30, 360) is 330. The clamp catches rounding
  // just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // A triangle wave: PingPong(5, 3) is 3 - |5 - 3| = 1.
  return length - std::fabs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  // Keeps the division below away from zero.
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Cheap fit of exp(-x), accurate for the step sizes of a frame.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // With the distance capped by maxSpeed, the spring aims at this nearer point; the real target is
  // kept for the overshoot test.
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Do not overshoot.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime);
}

bool Mathf::Approximately(float a, float b) {
  // The second term takes over near zero, where the relative tolerance shrinks to nothing.
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

int Mathf::NextPowerOfTwo(int v) {
  if (v <= 0) return 0;
  // Subtracting first lets exact powers map to themselves. The shifts then fill every bit below
  // the highest: 9 gives 8, then 15, then 16.
  unsigned u = static_cast<unsigned>(v) - 1;
  u |= u >> 1;
  u |= u >> 2;
  u |= u >> 4;
  u |= u >> 8;
  u |= u >> 16;
  return static_cast<int>(u + 1);
}

int Mathf::ClosestPowerOfTwo(int v) {
  if (v <= 0) return 0;
  int next = NextPowerOfTwo(v);
  if (next <= 0) return 1 << 30;  // past the largest int power of two
  int prev = next >> 1;
  // Only v = 1 gets here, with next = 1.
  if (prev == 0) return next;
  // 5 goes to 4; 6 is equally far from 4 and 8 and goes to 8.
  return (v - prev) < (next - v) ? prev : next;
}
