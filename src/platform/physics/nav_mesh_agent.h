#pragma once
// NavMeshAgent: walks its object over the ground plane (x, z) to a destination, around the
// scene's static solid colliders. This is our own small navigation layer, not a navigation
// mesh: paths come from an A* search over a grid laid on the plane, with every static box
// (its world bounding box, grown by the agent's radius) that stands between the agent's feet
// and its height marked as blocked. A real navigation mesh can replace it behind this class.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/vector3.h"
#include "platform/reflect/reflect.h"

VLM_ENUM(NavMeshPathStatus, PathComplete = 0, PathPartial = 1, PathInvalid = 2);

class NavMeshAgent : public Behaviour {
 public:
  /// World units per second along the path.
  float speed = 3.5f;
  /// Distance from the path's end at which the agent stops.
  float stoppingDistance = 0;
  /// Half the agent's width: obstacles are kept this far away.
  float radius = 0.5f;
  /// Obstacles lower than the agent's feet plus this, or higher than its feet plus `height`,
  /// do not block (the ground it stands on, a roof above).
  float stepHeight = 0.05f;
  float height = 2.0f;
  /// Plans again on its own once the scene's obstacles have changed under a path.
  bool autoRepath = true;
  /// Stands still while set (the path is kept).
  bool isStopped = false;

  /// Where the agent is going; its own position until a destination is set.
  Vector3 destination() const;
  /// Plans a path to `target` at once; false when no path at all can be made (the status is
  /// then PathInvalid).
  bool SetDestination(const Vector3& target);
  /// Forgets the path (the destination stays).
  void ResetPath();

  bool hasPath() const { return !corners_.empty(); }
  /// The scene's obstacles have changed since the path was planned.
  bool isPathStale() const;
  NavMeshPathStatus pathStatus() const { return status_; }
  /// Distance along the path still to walk; exactly 0 at the path's end (and without a path).
  float remainingDistance() const;
  /// The path's corners from the agent's position to its end.
  std::vector<Vector3> pathCorners() const;
  /// Walks `dt` seconds along the path (the per-frame update does this with the frame time).
  void Advance(float dt);

  void Update() override;

  /// Side of a grid cell in world units, for every agent.
  static float cellSize;

 private:
  void Plan();

  Vector3 destination_;
  bool hasDestination_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathComplete;  // nothing asked yet
  std::vector<Vector3> corners_;  // still ahead, the last is the path's end
  uint64_t plannedAt_ = 0;        // obstacle version the path was planned against
  int staleSince_ = -1;           // frame the stale path was first seen
};
