/*
 * Tests points and rectangles against a Rect and maps normalized coordinates to points and back;
 * the allowInverse overloads flip negative sizes with OrderMinMax before running the plain tests.
 */
#include "platform/core/math/rect.h"

#include <cstdio>

#include "platform/core/math/mathf.h"

namespace {
Rect OrderMinMax(Rect r) {
  // x must move before width changes sign: x 5 with width -3 becomes x 2 with width 3.
  if (r.width < 0) r.x += r.width, r.width = -r.width;
  if (r.height < 0) r.y += r.height, r.height = -r.height;
  return r;
}
}  // namespace

bool Rect::Contains(Vector2 p) const {
  // A point on an edge shared by two adjoining rectangles belongs to just one; a negative size
  // contains no point.
  return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Contains(Vector2 p, bool allowInverse) const {
  return allowInverse ? OrderMinMax(*this).Contains(p) : Contains(p);
}

bool Rect::Overlaps(const Rect& o) const {
  return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& o, bool allowInverse) const {
  if (!allowInverse) return Overlaps(o);
  return OrderMinMax(*this).Overlaps(OrderMinMax(o));
}

Vector2 Rect::NormalizedToPoint(const Rect& r, Vector2 n) {
  return {Mathf::Lerp(r.xMin(), r.xMax(), n.x), Mathf::Lerp(r.yMin(), r.yMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& r, Vector2 p) {
  return {Mathf::InverseLerp(r.xMin(), r.xMax(), p.x), Mathf::InverseLerp(r.yMin(), r.yMax(), p.y)};
}

std::string Rect::ToString() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
  return buf;
}
