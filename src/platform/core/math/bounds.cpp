/*
 * Box queries and growth on a centre and half-size, with most work done on the corners from min()
 * and max().
 */
#include "platform/core/math/bounds.h"

#include <cmath>
#include <utility>

#include "platform/core/math/mathf.h"

void Bounds::Encapsulate(Vector3 point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& b) {
  // Adding two opposite corners is enough, since an axis-aligned box is the span between them.
  Encapsulate(b.center - b.extents);
  Encapsulate(b.center + b.extents);
}

// Half goes to each side: Expand(2) moves every face out by 1 and adds 2 to the size.
void Bounds::Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 p) const {
  Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& b) const {
  Vector3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
  return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
         amx.z >= bmn.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  Vector3 mn = min(), mx = max();
  return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y),
          Mathf::Clamp(p.z, mn.z, mx.z)};
}

float Bounds::SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

bool Bounds::IntersectRay(Vector3 origin, Vector3 direction, float& distance) const {
  Vector3 mn = min(), mx = max();
  float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    float o = origin[i], d = direction[i];
    // A ray parallel to this slab would divide by about zero; it can hit only if it starts between
    // the two faces.
    if (std::fabs(d) < 1e-12f) {
      if (o < mn[i] || o > mx[i]) return false;
      continue;
    }
    float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
    // A negative direction meets the max face first.
    if (t1 > t2) std::swap(t1, t2);
    tNear = Mathf::Max(tNear, t1);
    tFar = Mathf::Min(tFar, t2);
    // The slab intervals no longer overlap, or the box lies behind the origin.
    if (tNear > tFar || tFar < 0) return false;
  }
  // t counts lengths of direction, hence the scaling. From x = -5 along (2, 0, 0) to a box over
  // -1..1, tNear is 2 and distance 4.
  distance = Mathf::Max(tNear, 0.0f) * direction.magnitude();
  return true;
}

std::string Bounds::ToString() const {
  return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}
