#pragma once
// Camera: projects the world onto the screen. Left-handed: the camera looks along its own +z,
// y up; screen points are pixels with the origin at the bottom left, and their z is the
// distance in world units in front of the camera (along its forward axis). The camera's scale
// is ignored.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/color.h"
#include "platform/core/math/matrix4x4.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/ray.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector3.h"
#include "platform/reflect/reflect.h"

VLM_ENUM(CameraClearFlags, Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4);

class Camera : public Behaviour {
 public:
  bool orthographic = false;
  float orthographicSize = 5;  ///< half the view height in world units
  float fieldOfView = 60;      ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;       ///< cameras draw in increasing depth
  int cullingMask = -1;  ///< bit per layer
  Color backgroundColor{0.192f, 0.302f, 0.475f, 0};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Rect rect{0, 0, 1, 1};  ///< viewport, fractions of the screen

  /// The first enabled camera tagged "MainCamera", else the first enabled camera, else nullptr.
  static Camera* main();
  /// Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  /// Width over height of the viewport in pixels.
  float aspect() const;
  /// The viewport on the screen, in pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  /// WorldToScreenPoint's inputs worked out once (the transform's chain, the view size, the
  /// viewport), for projecting many points while the camera and the screen stay as they are.
  struct Projector {
    Vector3 position;
    Quaternion inverseRotation;
    float hx = 1, hy = 1;  ///< half extents, as in HalfExtents
    bool orthographic = false;
    Rect pixelRect;

    Vector3 WorldToLocal(const Vector3& p) const { return inverseRotation * (p - position); }
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 WorldToScreenPoint(const Vector3& p) const;
  };
  Projector projector() const;

  Vector3 WorldToScreenPoint(const Vector3& p) const;
  /// `p.z` is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& p) const;
  Vector3 WorldToViewportPoint(const Vector3& p) const;
  Vector3 ViewportToWorldPoint(const Vector3& p) const;
  Vector3 ScreenToViewportPoint(const Vector3& p) const;
  Vector3 ViewportToScreenPoint(const Vector3& p) const;
  /// A ray from the near plane through the screen point (z ignored).
  Ray ScreenPointToRay(const Vector3& p) const;
  Ray ViewportPointToRay(const Vector3& p) const;

  /// World to camera space in the engine's convention: camera space is right-handed, looking
  /// down -z (so the matrix flips z), as the projection matrix expects.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  /// Clip space with z in [-1, 1].
  Matrix4x4 projectionMatrix() const;

  /// A world point in the camera's own left-handed space (x right, y up, z forward).
  Vector3 WorldToLocal(const Vector3& p) const;
  Vector3 LocalToWorld(const Vector3& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// Half extents of the view at distance 1 (perspective) or absolute (orthographic).
  void HalfExtents(float& hx, float& hy) const;
};
