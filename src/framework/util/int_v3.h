#pragma once
// IntV3: a 3-vector of integers for grid cells and directions.
#include <any>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/math/vector3.h"

struct IntV3 {
  int x = 0;
  int y = 0;
  int z = 0;

  using ForeachFunction = std::function<void(IntV3)>;

  constexpr IntV3() = default;
  constexpr IntV3(const IntV3&) = default;
  constexpr IntV3(int a, int b, int c) : x(a), y(b), z(c) {}
  /// Each component rounded to the nearest integer, halves to the even neighbour.
  IntV3(float a, float b, float c);
  /// Implicit, as float vectors turn into cells wherever a cell is expected.
  IntV3(const Vector3& v) : IntV3(v.x, v.y, v.z) {}
  constexpr IntV3& operator=(const IntV3&) = default;

  explicit constexpr operator Vector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }

  static constexpr IntV3 zero() { return {0, 0, 0}; }
  static constexpr IntV3 one() { return {1, 1, 1}; }
  static constexpr IntV3 up() { return {0, 1, 0}; }
  static constexpr IntV3 right() { return {1, 0, 0}; }
  static constexpr IntV3 forward() { return {0, 0, 1}; }

  /// Inside a box of `range` cells at the origin.
  constexpr bool Within(const IntV3& range) const {
    return x >= 0 && y >= 0 && z >= 0 && x < range.x && y < range.y && z < range.z;
  }
  /// At least two components equal: both cells on one axis-parallel line (or the same cell).
  constexpr bool OrthogonalTo(const IntV3& o) const {
    return (x == o.x) + (y == o.y) + (z == o.z) >= 2;
  }
  /// Sum of the absolute values (a grid distance), not of the squares.
  int sqrMagnitude() const;
  /// Each component replaced by its sign.
  IntV3 normalized() const;
  void Normalize() { *this = normalized(); }
  constexpr IntV3 flattened() const { return {x, 0, z}; }
  constexpr IntV3 WithX(int nx) const { return {nx, y, z}; }
  constexpr IntV3 WithY(int ny) const { return {x, ny, z}; }
  constexpr IntV3 WithZ(int nz) const { return {x, y, nz}; }

  constexpr bool Equals(const IntV3& o) const { return x == o.x && y == o.y && z == o.z; }
  /// False for an empty value or one that holds no IntV3.
  bool Equals(const std::any& o) const;
  constexpr int GetHashCode() const { return x ^ y ^ z; }
  /// "(x,y,z)", no spaces.
  std::string ToString() const;

  /// Calls `function` for every cell from origin to origin + size, both ends included, z
  /// innermost. A negative size component walks the same cells from the other side.
  static void ForEachInCube(IntV3 origin, IntV3 size, const ForeachFunction& function);
};

constexpr IntV3 operator+(const IntV3& a, const IntV3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr IntV3 operator-(const IntV3& a, const IntV3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr IntV3 operator-(const IntV3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, const IntV3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vector3 operator*(const IntV3& a, const Vector3& b) { return b * a; }
constexpr Vector3 operator*(const IntV3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
constexpr IntV3 operator*(const IntV3& a, int i) { return {a.x * i, a.y * i, a.z * i}; }
constexpr bool operator==(const IntV3& a, const IntV3& b) { return a.Equals(b); }
constexpr bool operator!=(const IntV3& a, const IntV3& b) { return !a.Equals(b); }

template <>
struct std::hash<IntV3> {
  size_t operator()(const IntV3& v) const {
    return static_cast<size_t>(static_cast<unsigned>(v.GetHashCode()));
  }
};
