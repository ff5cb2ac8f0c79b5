#pragma once
// FitInView: scales its object so that a box of `size` (at scale 1, world units) fits the
// camera's view at the object's distance, leaving `margin` of the view's width and height free
// on each side; never larger than `maxScale`. One rule for every shape of screen: a narrower or
// an upright window shrinks the box until it fits, a wide one keeps it at maxScale.
#include "platform/core/component.h"
#include "platform/core/math/vector2.h"
#include "platform/core/object.h"

class Camera;

class FitInView : public Behaviour {
 public:
  Ref<Camera> ofCamera;
  Vector2 size{1, 1};
  /// Fractions of the view's width and height.
  Vector2 margin{0, 0};
  float maxScale = 1;

  /// The scale for a box of `size` at `distance` in front of `cam` (perspective view).
  static float ScaleFor(const Camera& cam, float distance, Vector2 size, Vector2 margin,
                        float maxScale);

  /// A change of scale smaller than this fraction is left alone.
  static constexpr float kSettled = 1e-5f;

  void Update() override;
};
