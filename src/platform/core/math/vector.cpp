/*
 * Implements the vector operations that need roots, trigonometry, text or errors, for two, three
 * and four components. The three types share templates for stepping and length clamping, one
 * formatter and one index error, while spherical blending and turning of 3D vectors go through
 * RotateInPlane. The clamped interpolations limit t to 0..1 and pass it to the unclamped ones.
 * Smoothing carries its state in the velocity passed by reference, which the caller must keep from
 * call to call.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/math/mathf.h"
#include "platform/core/math/vector4.h"
#include "platform/core/time.h"

namespace {
// Below this length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;

// Being noreturn lets the index operators end in this call without returning a value.
[[noreturn]] void BadIndex(const char* type, int i) {
  throw IndexError(std::string("Invalid ") + type + " index " + std::to_string(i) + "!");
}

std::string Fmt(std::initializer_list<float> values) {
  std::string out = "(";
  bool first = true;
  for (float v : values) {
    // The longest finite float needs a sign, 39 digits, the point, two decimals and the
    // terminator, 44 bytes in all.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    if (!first) out += ", ";
    out += buf;
    first = false;
  }
  return out + ")";
}

// Shared by the vector types: each has sqrMagnitude, +, -, * float.
template <class V>
V MoveTowardsImpl(V current, V target, float maxDistanceDelta) {
  V diff = target - current;
  float sqd = diff.sqrMagnitude();
  // Returning target itself gives an exact arrival with no overshoot, and the zero test protects
  // the division below. The sign test is needed because squaring hides a negative step, which
  // moves away from target. From 0 towards 10 with a step of 3, diff is scaled by 3/10.
  if (sqd == 0 || (maxDistanceDelta >= 0 && sqd <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + diff * (maxDistanceDelta / std::sqrt(sqd));
}

template <class V>
V ClampMagnitudeImpl(V v, float maxLength) {
  float sqm = v.sqrMagnitude();
  // The root is taken only when v must shrink: (3, 4) with limit 2 has 25 > 4 and is scaled by
  // 2/5. maxLength should not be negative, since the square hides its sign and the scaling would
  // reverse v.
  if (sqm > maxLength * maxLength) return v * (maxLength / std::sqrt(sqm));
  return v;
}
}  // namespace

// ---- Vector2

float& Vector2::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
  }
  BadIndex("Vector2", i);
}
// Reads through the non-const overload so both share one range check; nothing is written.
float Vector2::operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }
float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }
// The result is either unit length or exactly zero, so callers can test for zero to detect a
// missing direction.
Vector2 Vector2::normalized() const {
  float m = magnitude();
  return m > kNormalizeEpsilon ? *this / m : zero();
}
std::string Vector2::ToString() const { return Fmt({x, y}); }
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}
float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  // Rounding can push the ratio for parallel vectors just past 1, where acos gives NaN.
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The cross term is positive when to lies counter-clockwise of from: (1, 0) to (0, 1) gives 1,
  // so the angle is +90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  return ClampMagnitudeImpl(v, maxLength);
}
// fmin and fmax return the other operand when one is NaN, so a NaN survives only if both sides
// have it.
Vector2 Vector2::Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
Vector2 Vector2::Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  // normal must be unit length. (1, -1) against (0, 1) has dot -1 and becomes (1, 1).
  return direction - 2.0f * Dot(normal, direction) * normal;
}
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // The 3D version takes its velocity by reference to a Vector3, so it is copied in here and back
  // afterwards.
  Vector3 v = currentVelocity;
  Vector3 r = Vector3::SmoothDamp(current, target, v, smoothTime, maxSpeed, deltaTime);
  currentVelocity = v;
  return r;
}

// ---- Vector3

float& Vector3::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  BadIndex("Vector3", i);
}
float Vector3::operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }
float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector3 Vector3::normalized() const {
  float m = magnitude();
  return m > kNormalizeEpsilon ? *this / m : zero();
}
std::string Vector3::ToString() const { return Fmt({x, y, z}); }
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}
float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // The angle counts as positive when axis points to the same side as Cross(from, to), so swapping
  // from and to flips the sign.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  return ClampMagnitudeImpl(v, maxLength);
}
Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}
Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sqr = Dot(onNormal, onNormal);
  // A near-zero normal gives a zero projection, so ProjectOnPlane returns v unchanged. Otherwise
  // onNormal may have any length: (3, 4, 0) onto (2, 0, 0) scales it by 6/4 to (3, 0, 0).
  if (sqr < 1e-12f) return zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  return v - Project(v, planeNormal);
}
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - 2.0f * Dot(normal, direction) * normal;
}

namespace {
// Rotates unit vector a towards unit vector b by angle (radians) in their common plane.
Vector3 RotateInPlane(Vector3 a, Vector3 b, float angle) {
  Vector3 axis = Vector3::Cross(a, b);
  if (axis.sqrMagnitude() < 1e-12f) {
    // Parallel or opposite: any perpendicular will do for the opposite case.
    axis = Vector3::Cross(a, Vector3::right());
    // right fails as the helper when a lies along x.
    if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::Cross(a, Vector3::up());
  }
  axis = axis.normalized();
  Vector3 ortho = Vector3::Cross(axis, a);  // in the plane, 90 degrees from a towards b
  // a and ortho are perpendicular unit vectors, so the result has length 1 for any angle,
  // including beyond b.
  return a * std::cos(angle) + ortho * std::sin(angle);
}
}  // namespace

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  float ma = a.magnitude(), mb = b.magnitude();
  // A vector without a direction has no angle to sweep, so blend along the straight line.
  if (ma < kNormalizeEpsilon || mb < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
  Vector3 ua = a / ma, ub = b / mb;
  float angle = std::acos(Mathf::Clamp(Dot(ua, ub), -1.0f, 1.0f));
  // Direction and length blend separately: (1, 0, 0) to (0, 3, 0) at t = 0.5 turns 45 degrees and
  // has length 2.
  return RotateInPlane(ua, ub, angle * t) * (ma + (mb - ma) * t);
}
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  float mc = current.magnitude(), mt = target.magnitude();
  if (mc < kNormalizeEpsilon || mt < kNormalizeEpsilon)
    return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 uc = current / mc, ut = target / mt;
  float angle = std::acos(Mathf::Clamp(Dot(uc, ut), -1.0f, 1.0f));
  float magnitude = Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
  // Using the target direction itself ends the turn without overshoot. Length is limited on its
  // own, so either may arrive first. A negative angle limit fails this test and turns away from
  // target.
  if (angle <= maxRadiansDelta) return ut * magnitude;
  return RotateInPlane(uc, ut, maxRadiansDelta) * magnitude;
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) cheaply: x = 1 gives 1 / 2.715, about 0.368. With deltaTime 0 it is 1 and
  // the position stays put.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Limiting the distance limits the speed. The chase then aims at a nearer point, so the real
  // target is saved for the overshoot test.
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  Vector3 originalTarget = target;
  target = current - change;
  // temp needs the velocity from before the update on the next line.
  Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Do not overshoot.
  if (Dot(originalTarget - current, output - originalTarget) > 0) {
    output = originalTarget;
    // output already equals the target here, so the velocity becomes zero and the motion stops.
    currentVelocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : zero();
  }
  return output;
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime) {
  // With an infinite maxSpeed the distance clamp leaves the change as it is.
  return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, Time::deltaTime);
}

// ---- Vector4

float& Vector4::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
  }
  // Reached only for an index outside 0..3, since each case returns.
  BadIndex("Vector4", i);
}
float Vector4::operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }
float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector4 Vector4::normalized() const {
  float m = magnitude();
  return m > kNormalizeEpsilon ? *this / m : zero();
}
std::string Vector4::ToString() const { return Fmt({x, y, z, w}); }
float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector4 Vector4::Min(Vector4 a, Vector4 b) {
  return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z), std::fmin(a.w, b.w)};
}
// Components are chosen separately, so (1, 5, 0, 0) and (3, 2, 0, 0) give (3, 5, 0, 0), which is
// neither input.
Vector4 Vector4::Max(Vector4 a, Vector4 b) {
  return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z), std::fmax(a.w, b.w)};
}
