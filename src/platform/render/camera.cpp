/*
 * Maps points between world, viewport and screen space, and keeps the shared list of enabled
 * cameras. A world point goes to the camera's local space, then to viewport fractions, then to
 * pixels; the reverse functions walk the same steps back. Both directions take the view size from
 * HalfExtents and the viewport from pixelRect, so a change to either must suit both. OnEnable adds
 * a camera to the list, and OnDisable and OnDestroy take it out.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math/mathf.h"
#include "platform/core/screen.h"
#include "platform/reflect/reflect.h"

namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cams;
  return cams;
}
// Does nothing when the camera isn't listed, so OnDestroy may follow OnDisable.
void Remove(Camera* c) {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
// Depth passes through unscaled. With r.x = 100 and r.width = 800, a viewport x of 0.5 lands on
// pixel 500.
Vector3 ViewportToPixels(const Rect& r, const Vector3& p) {
  return Vector3(r.x + p.x * r.width, r.y + p.y * r.height, p.z);
}
}  // namespace

VLM_ON_RESET({ Enabled().clear(); });

Camera* Camera::main() {
  const auto& cams = Enabled();
  for (Camera* c : cams)
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

void Camera::OnEnable() {
  // A camera is listed at most once, since Remove and the order of allCameras rely on one place
  // per camera.
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
    Enabled().push_back(this);
}
void Camera::OnDisable() { Remove(this); }
void Camera::OnDestroy() { Remove(this); }

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The viewport is clipped to the screen, as the engine does.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  // Both edges are clamped, not the size, so a viewport hanging off the screen loses just the
  // hidden part: x = -0.25 with width 1 runs from 0 to 0.75, or 600 pixels of an 800 pixel screen.
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  // A viewport without height gives 1 instead of dividing by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::HalfExtents(float& hx, float& hy) const {
  // A field of view of 60 degrees gives tan(30 degrees), about 0.577, at distance 1; callers
  // multiply by the depth.
  hy = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  hx = hy * aspect();
}

Vector3 Camera::WorldToLocal(const Vector3& p) const {
  Transform* t = transform();
  // The offset is taken before the rotation is undone; LocalToWorld does the two in the opposite
  // order.
  return Quaternion::Inverse(t->rotation()) * (p - t->position());
}

Vector3 Camera::LocalToWorld(const Vector3& p) const {
  Transform* t = transform();
  return t->rotation() * p + t->position();
}

Camera::Projector Camera::projector() const {
  Projector p;
  Transform* t = transform();
  p.position = t->position();
  p.inverseRotation = Quaternion::Inverse(t->rotation());
  HalfExtents(p.hx, p.hy);
  p.orthographic = orthographic;
  p.pixelRect = pixelRect();
  return p;
}

Vector3 Camera::Projector::WorldToViewportPoint(const Vector3& p) const {
  Vector3 v = WorldToLocal(p);
  float sx = hx, sy = hy;
  if (!orthographic) {
    // Points behind the camera mirror through the centre, as a projective divide does.
    float z = std::fabs(v.z) < 1e-20f ? 1e-20f : v.z;
    sx *= z;
    sy *= z;
  }
  // With hy = 1, a point 5 up and 10 ahead has sy = 10 and lands at y = 0.75. The z returned is
  // the true depth, not the one kept away from zero for the division.
  return Vector3(0.5f + 0.5f * v.x / sx, 0.5f + 0.5f * v.y / sy, v.z);
}

Vector3 Camera::Projector::WorldToScreenPoint(const Vector3& p) const {
  return ViewportToPixels(pixelRect, WorldToViewportPoint(p));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  return projector().WorldToViewportPoint(p);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
  float hx, hy;
  HalfExtents(hx, hy);
  float nx = p.x * 2 - 1, ny = p.y * 2 - 1;
  // An orthographic view is as wide at any depth, so only perspective scales the extents by p.z.
  float d = orthographic ? 1.0f : p.z;
  return LocalToWorld(Vector3(nx * hx * d, ny * hy * d, p.z));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
  return ViewportToPixels(pixelRect(), p);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
  Rect r = pixelRect();
  return Vector3(r.width != 0 ? (p.x - r.x) / r.width : 0,
                 r.height != 0 ? (p.y - r.y) / r.height : 0, p.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
  return projector().WorldToScreenPoint(p);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

Ray Camera::ViewportPointToRay(const Vector3& p) const {
  // Perspective rays fan out from the camera's position through this near-plane point;
  // orthographic rays start at it and run parallel to the forward axis.
  Vector3 onNear = ViewportToWorldPoint(Vector3(p.x, p.y, nearClipPlane));
  if (orthographic) return Ray(onNear, transform()->forward());
  return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& p) const {
  return ViewportPointToRay(ScreenToViewportPoint(p));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  Transform* t = transform();
  // Unit scale goes in here, so the transform's own scale has no effect on the view.
  Matrix4x4 view = Matrix4x4::TRS(t->position(), t->rotation(), Vector3(1, 1, 1)).inverse();
  // The flip stands on the left so that it applies last, in camera space: a point 10 in front gets
  // z = -10.
  return Matrix4x4::Scale(Vector3(1, 1, -1)) * view;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    float hx = orthographicSize * aspect(), hy = orthographicSize;
    return Matrix4x4::Ortho(-hx, hx, -hy, hy, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

VLM_REGISTER(Camera, Behaviour)
    .Field("clearFlags", &Camera::clearFlags)
    .Field("backgroundColor", &Camera::backgroundColor)
    .Field("cullingMask", &Camera::cullingMask)
    .Field("orthographic", &Camera::orthographic)
    .Field("orthographicSize", &Camera::orthographicSize)
    .Field("fieldOfView", &Camera::fieldOfView)
    .Field("nearClipPlane", &Camera::nearClipPlane)
    .Field("farClipPlane", &Camera::farClipPlane)
    .Field("rect", &Camera::rect)
    .Field("depth", &Camera::depth);
