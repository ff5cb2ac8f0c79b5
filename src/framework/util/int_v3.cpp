/*
 * Rounds float vectors to grid cells, compares, measures and prints cells, and visits every cell
 * of a box.
 */
#include "framework/util/int_v3.h"

#include <cstdlib>

#include "platform/core/math/mathf.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(IntV3, void).Field("x", &IntV3::x).Field("y", &IntV3::y).Field("z", &IntV3::z);

IntV3::IntV3(float a, float b, float c)
    : x(Mathf::RoundToInt(a)), y(Mathf::RoundToInt(b)), z(Mathf::RoundToInt(c)) {}

int IntV3::sqrMagnitude() const { return std::abs(x) + std::abs(y) + std::abs(z); }

IntV3 IntV3::normalized() const {
  // Subtracting the two comparisons gives 1, 0 or -1: for -7 it is 0 - 1.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  return {sign(x), sign(y), sign(z)};
}

bool IntV3::Equals(const std::any& o) const {
  // The pointer form of any_cast returns null on a type mismatch instead of throwing.
  const IntV3* v = std::any_cast<IntV3>(&o);
  return v && Equals(*v);
}

std::string IntV3::ToString() const {
  return "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ")";
}

void IntV3::ForEachInCube(IntV3 origin, IntV3 size, const ForeachFunction& function) {
  // origin and size are copies: the caller's values stay as they were.
  for (int i = 0; i < 3; ++i) {
    int& o = i == 0 ? origin.x : i == 1 ? origin.y : origin.z;
    int& s = i == 0 ? size.x : i == 1 ? size.y : size.z;
    // Origin 5 with size -2 becomes origin 3 with size 2, which visits 3, 4 and 5. A size of 0
    // still visits one cell along that axis.
    if (s < 0) {
      o += s;
      s = -s;
    }
  }
  IntV3 end = origin + size;
  for (int x = origin.x; x <= end.x; ++x)
    for (int y = origin.y; y <= end.y; ++y)
      for (int z = origin.z; z <= end.z; ++z) function(IntV3(x, y, z));
}
