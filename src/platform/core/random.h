#pragma once
// The program's one random source. Own generator (xoshiro128**) and own mappings, so a seed
// gives the same sequence with every standard library, the web build's included.
#include <cstdint>

#include "platform/core/math/color.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"

struct Random {
  struct State {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  /// Seed used at start-up until someone reseeds.
  static constexpr uint32_t kDefaultSeed = 0x1234ABCDu;

  static void InitState(uint32_t seed);
  static State GetState();
  /// An all-zero state would stick at zero; it is replaced by the default seed's state.
  static void SetState(const State& state);

  /// [a, b); a when b <= a.
  static int Range(int a, int b);
  /// Between a and b, both ends included (either order).
  static float Range(float a, float b);
  /// [0, 1], both ends included.
  static float value();
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  /// Uniformly distributed rotation.
  static Quaternion rotation();
  static Color ColorHSV();
  static Color ColorHSV(float hueMin, float hueMax, float saturationMin = 0,
                        float saturationMax = 1, float valueMin = 0, float valueMax = 1,
                        float alphaMin = 1, float alphaMax = 1);

  /// Raw 32 bits of the generator (advances it).
  static uint32_t NextUInt();
};
