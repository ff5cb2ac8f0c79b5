#pragma once
// Pendulate: swings its object's rotation back and forth on a sine per axis.
#include "platform/core/component.h"
#include "platform/core/math/vector3.h"

class Rigidbody;
class Transform;

class Pendulate : public Behaviour {
 public:
  /// Amplitude in degrees per axis.
  Vector3 range;
  /// Radians of phase per second, per axis.
  Vector3 speed;
  /// Phase per axis in whole cycles (turned into radians on creation).
  Vector3 timeOffset;
  /// Sets the local rotation; else the world rotation.
  bool local = false;
  /// Sets the rigid body's rotation instead of the transform's.
  bool useRigidbody = false;

  void Awake() override;
  void Update() override;

 private:
  Ref<Rigidbody> rb_;
  Ref<Transform> tx_;
};

/// SinwaveRigidbody: bobs its object (or its rigid body) about a resting place on a sine per
/// axis, after all per-frame updates, on the physics clock.
class SinwaveRigidbody : public Behaviour {
 public:
  /// Amplitude per axis, world units.
  Vector3 amount;
  /// Radians of phase per second, per axis.
  Vector3 speed;
  /// Phase per axis in radians.
  Vector3 timeOffset;
  /// Relative to the parent (when there is one).
  bool local = true;

  void Start() override;
  void LateUpdate() override;

 private:
  Vector3 positionOffset_;
  Ref<Rigidbody> rb_;
  Ref<Transform> tx_;
  Ref<Transform> parent_;
  bool hadParent_ = false;
};

/// SpinRigidbody: keeps its rigid body spinning at a constant angular velocity. A rigid body is
/// added on creation when the object has none.
class SpinRigidbody : public Behaviour {
 public:
  /// Radians per second about x, y and z.
  Vector3 speed;
  /// Random spread per axis added to `speed` once, before the first frame.
  Vector3 variation;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<Rigidbody> rb_;
};
