#pragma once
// Scene queries and settings of the 3D physics world (a Bullet world behind the scenes).
// The world steps once per fixed step, after FixedUpdate; contact and trigger callbacks follow.
#include <limits>
#include <vector>

#include "platform/core/math/ray.h"
#include "platform/core/math/vector3.h"

struct Physics {
  static constexpr int kLayerCount = 32;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static inline Vector3 gravity{0, -9.81f, 0};
  /// Step the world in the fixed step (off: only Simulate advances it).
  static inline bool autoSimulation = true;
  /// Default for the pointer hooks' ray.
  static inline bool queriesHitTriggers = true;

  /// The nearest collider along the ray within maxDistance whose layer is in layerMask.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = AllLayers,
                      bool hitTriggers = true);
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = kInfinity, int layerMask = AllLayers,
                      bool hitTriggers = true);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = AllLayers, bool hitTriggers = true);
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = AllLayers,
                      bool hitTriggers = true);
  /// The nearest hit of each ray (hit[i] says whether ray i hit anything), as Raycast finds it,
  /// with transform changes taken into the world once for all the rays rather than once a ray.
  /// Returns how many rays hit.
  static int RaycastEach(const std::vector<Ray>& rays, std::vector<RaycastHit>& hits,
                         std::vector<char>& hit, float maxDistance = kInfinity,
                         int layerMask = AllLayers, bool hitTriggers = true);
  /// Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = AllLayers, bool hitTriggers = true);
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity,
                                            int layerMask = AllLayers, bool hitTriggers = true);

  /// Layer collision matrix (symmetric; every pair collides at start).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  /// Bit per layer that collides with `layer`.
  static int GetLayerCollisionMask(int layer);

  /// Takes transform changes into the world now (the step does this by itself).
  static void SyncTransforms();
  /// One step of dt seconds with its callbacks, as the fixed step does.
  static void Simulate(float dt);
};
