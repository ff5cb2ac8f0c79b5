#pragma once
// Axis-aligned rectangle: position (x, y) is its minimum corner.
#include <string>

#include "platform/core/math/vector2.h"

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect zero() { return {}; }
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  // Moving one edge keeps the opposite one in place.
  constexpr void SetXMin(float v) {
    float old = xMax();
    x = v;
    width = old - x;
  }
  constexpr void SetYMin(float v) {
    float old = yMax();
    y = v;
    height = old - y;
  }
  constexpr void SetXMax(float v) { width = v - x; }
  constexpr void SetYMax(float v) { height = v - y; }

  constexpr Vector2 position() const { return {x, y}; }
  constexpr void SetPosition(Vector2 p) { x = p.x, y = p.y; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr void SetSize(Vector2 s) { width = s.x, height = s.y; }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  /// Moves the rectangle so its centre is c, keeping its size.
  constexpr void SetCenter(Vector2 c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  constexpr void SetMin(Vector2 v) { SetXMin(v.x), SetYMin(v.y); }
  constexpr void SetMax(Vector2 v) { SetXMax(v.x), SetYMax(v.y); }

  /// Minimum edges inclusive, maximum edges exclusive.
  bool Contains(Vector2 p) const;
  /// allowInverse: negative width or height count as their flipped rectangle.
  bool Contains(Vector2 p, bool allowInverse) const;
  /// Open overlap: rectangles that only touch do not overlap.
  bool Overlaps(const Rect& other) const;
  bool Overlaps(const Rect& other, bool allowInverse) const;
  /// Point at normalized coordinates (each clamped to 0..1) inside the rectangle.
  static Vector2 NormalizedToPoint(const Rect& r, Vector2 normalizedCoords);
  static Vector2 PointToNormalized(const Rect& r, Vector2 point);
  std::string ToString() const;
};

/// Exact comparison.
constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
