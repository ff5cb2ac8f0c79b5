/*
 * Computes on vectors and scalars through static functions that keep no state of their own. The
 * random point in a box builds on the per-axis random vector, the two-point line distance hands
 * its direction to the precalculated form, and the visible width is derived from the visible
 * height.
 */
#include "framework/util/vector_extensions.h"

#include "platform/core/errors.h"
#include "platform/core/math/mathf.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/number_format.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"

Vector3 VectorExtensions::Rotate(Vector3 v, Vector3 euler) { return Quaternion::Euler(euler) * v; }

Vector3 VectorExtensions::MostSignificantAxis(Vector3 inp) {
  float ax = std::abs(inp.x), ay = std::abs(inp.y), az = std::abs(inp.z);
  // The strict tests send ties onward: (3, -3, 1) fails this one and gives (0, -3, 0), with the
  // sign kept.
  if (ax > ay && ax > az) return {inp.x, 0, 0};
  if (ay > az) return {0, inp.y, 0};
  return {0, 0, inp.z};
}

Vector3 VectorExtensions::RandomEach(Vector3 v3) {
  float x = Random::Range(-v3.x, v3.x);
  float y = Random::Range(-v3.y, v3.y);
  float z = Random::Range(-v3.z, v3.z);
  return {x, y, z};
}

Vector3 VectorExtensions::RandomInteriorPoint(const Bounds& b) {
  return b.center + RandomEach(b.extents);
}

Vector3 VectorExtensions::Multiop(const MultiopComponent& perComponent,
                                  const std::vector<Vector3>& input) {
  std::vector<float> xs, ys, zs;
  for (const Vector3& v : input) {
    xs.push_back(v.x);
    ys.push_back(v.y);
    zs.push_back(v.z);
  }
  // Empty input still calls perComponent three times, each with an empty list, so it must cope
  // with that.
  return {perComponent(xs), perComponent(ys), perComponent(zs)};
}

float VectorExtensions::DistanceToLine(Vector3 p, Vector3 a, Vector3 b, float& t,
                                       Vector3& closestPoint) {
  return DistanceToLinePrecalc(p, a, b - a, t, closestPoint);
}

float VectorExtensions::DistanceToLinePrecalc(Vector3 p, Vector3 a, Vector3 a2b, float& t,
                                              Vector3& closestPoint) {
  // a2b must not have zero length, as its square is the divisor. With a at the origin, a2b (2, 0,
  // 0) and p (3, 4, 0), t is 6 / 4 = 1.5, closestPoint is (3, 0, 0) and the distance is 4.
  t = Vector3::Dot(p - a, a2b) / a2b.sqrMagnitude();
  closestPoint = a + a2b * t;
  return Vector3::Distance(closestPoint, p);
}

std::string VectorExtensions::ToDetailString(Vector3 v) {
  return NumberFormat::General(v.x) + ", " + NumberFormat::General(v.y) + ", " +
         NumberFormat::General(v.z);
}

std::string VectorExtensions::ToPrettyString(Vector3 v, const std::string& name, int decimals) {
  std::string fmt = "F" + std::to_string(std::max(decimals, 0));
  std::string body = "(" + NumberFormat::Format(v.x, fmt) + ", " + NumberFormat::Format(v.y, fmt) +
                     ", " + NumberFormat::Format(v.z, fmt) + ")";
  return name.empty() ? body : name + "=" + body;
}

bool VectorExtensions::BetweenInclusive(float t, float a, float b) {
  float lo = std::min(a, b), hi = std::max(a, b);
  return (t >= lo || Mathf::Approximately(t, lo)) && (t <= hi || Mathf::Approximately(t, hi));
}

float VectorExtensions::UnitHeight(const Camera* camera, float) {
  if (!camera) throw NullReferenceError("UnitHeight of a null camera");
  return camera->orthographic ? camera->orthographicSize * 2 : 0.0f;
}

float VectorExtensions::UnitWidth(const Camera* camera, float z) {
  // Height times the screen's aspect ratio: a height of 10 on 1920 by 1080 gives about 17.8.
  return UnitHeight(camera, z) * static_cast<float>(Screen::width()) /
         static_cast<float>(Screen::height());
}
