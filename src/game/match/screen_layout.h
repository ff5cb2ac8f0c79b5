#pragma once
// ScreenLayout: gives the match interface a layout of its own for each shape of screen. The
// scene is designed for a wide landscape window; a small landscape window (less than
// kSmallHeight pixels high, or narrower than kWideWidth canvas units: 4:3 and square windows)
// and an upright one (taller than wide) each get their own rectangles
// for the elements that would otherwise crowd, shrink their words or overlap. It listens to the
// framework's screen-size event and lays the interface out again whenever the shape changes.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/vector2.h"

class Camera;
class GameObject;
class RectTransform;

class ScreenLayout : public Behaviour {
 public:
  enum class Shape { Wide, Small, Portrait };
  static constexpr int kSmallHeight = 600;
  /// Canvas units of width the wide layout's scoreboard needs for its one row of figures.
  static constexpr int kWideWidth = 1100;

  /// One element's rectangle in one shape (anchors and corner offsets, as in the scene data).
  struct Placement {
    Ref<GameObject> target;
    Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
  };

  std::vector<Placement> smallPlacements;
  std::vector<Placement> portraitPlacements;
  /// Rows whose children stand side by side; upright, they wrap after portraitColumns.
  std::vector<Ref<GameObject>> rows;
  int portraitColumns = 0;
  /// The camera that shows the field; a screen narrower than the wide one needs a wider view to
  /// keep the fielders in.
  Ref<Camera> fieldCamera;
  /// The field of view that keeps them in on a 9:16 screen; every narrower-than-wide screen gets
  /// the view as wide as that one, never a narrower view than the scene's.
  float portraitFieldOfView = 0;

  /// The field camera's vertical field of view on a width x height screen, for a scene view of
  /// `wide` degrees and `portrait` degrees at 9:16 (0: none).
  static float FieldOfViewFor(float wide, float portrait, int width, int height);

  static Shape ShapeOf(int width, int height);
  /// The shape the interface is laid out for now.
  Shape shape() const { return shape_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Saved {
    Ref<RectTransform> rect;
    Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
  };
  void Apply(Shape s);
  void PlaceRows(Shape s);
  static void Place(RectTransform* rt, Vector2 aMin, Vector2 aMax, Vector2 oMin, Vector2 oMax);

  std::vector<Saved> wide_;  // the scene's own rectangles of every element placed
  float wideFieldOfView_ = 0;
  Shape shape_ = Shape::Wide;
  bool dirty_ = true;
  int subscription_ = -1;
};
