/*
 * Scales an object so that its box stays inside a camera's view. Update measures how far the
 * object lies in front of the camera, ScaleFor turns that into the largest scale that fits, and
 * the result is applied evenly to the three axes.
 */
#include "game/match/fit_in_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math/vector3.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"

VLM_REGISTER(FitInView, Behaviour)
    .Field("ofCamera", &FitInView::ofCamera)
    .Field("size", &FitInView::size)
    .Field("margin", &FitInView::margin)
    .Field("maxScale", &FitInView::maxScale);

float FitInView::ScaleFor(const Camera& cam, float distance, Vector2 size, Vector2 margin,
                          float maxScale) {
  constexpr float kDegToRad = 3.14159265f / 180;
  // A 60 degree view at distance 10 is 2 * 10 * tan(30) = 11.5 units high.
  float h = cam.orthographic ? 2 * cam.orthographicSize
                             : 2 * distance * std::tan(cam.fieldOfView * 0.5f * kDegToRad);
  float w = h * cam.aspect();
  float s = maxScale;
  if (size.x > 0) s = std::min(s, w * (1 - 2 * margin.x) / size.x);
  if (size.y > 0) s = std::min(s, h * (1 - 2 * margin.y) / size.y);
  return std::max(s, 0.0f);
}

void FitInView::Update() {
  Camera* cam = ofCamera.get();
  if (!cam) return;
  Transform* t = transform();
  Transform* c = cam->transform();
  // Depth along the view direction, not the straight-line distance; zero or less means the object
  // is not in front.
  float distance = Vector3::Dot(t->position() - c->position(), c->forward());
  if (distance <= 0) return;
  float s = ScaleFor(*cam, distance, size, margin, maxScale);
  // The distance carries a few millionths of rounding noise as the camera moves: refitting for
  // that would rescale the object, and rebuild its meshes and colliders, every frame.
  const Vector3& now = t->localScale;
  // Uneven axes are always rescaled, however close x is.
  if (now.x == now.y && now.y == now.z && std::fabs(s - now.x) <= kSettled * s) return;
  t->localScale = Vector3(s, s, s);
}
