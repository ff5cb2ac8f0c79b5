#pragma once
// RectTransform: the placement of a screen-space UI element as a rectangle within its parent's
// rectangle. Anchors are fractions of the parent rectangle; the offsets are the distances of the
// element's lower-left and upper-right corners from their anchors, in canvas units (pixels unless
// the root Canvas scales with the screen). At the root the parent rectangle is the screen
// (Screen::width x Screen::height, origin bottom-left); a root Canvas is the screen divided into
// its units. localPosition then moves the element and localScale scales it about its pivot;
// rotation is not applied to UI rectangles.
#include <cstdint>

#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/math/vector3.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class Canvas;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 offsetMin{-50, -50};  ///< pixels from the lower-left anchor to the lower-left corner
  Vector2 offsetMax{50, 50};    ///< pixels from the upper-right anchor to the upper-right corner
  Vector2 pivot{0.5f, 0.5f};    ///< fraction of the rectangle that stays put when it resizes

  /// offsetMax - offsetMin: the size minus the size spanned by the anchors.
  Vector2 sizeDelta() const { return offsetMax - offsetMin; }
  /// Keeps anchoredPosition.
  void SetSizeDelta(const Vector2& s);
  /// The pivot's distance from the anchors' reference point (anchors lerped by the pivot).
  Vector2 anchoredPosition() const;
  /// Keeps sizeDelta.
  void SetAnchoredPosition(const Vector2& p);
  /// Changes the pivot keeping anchoredPosition and sizeDelta (so the rectangle moves), as
  /// code does in the engine we mimic; writing `pivot` directly keeps the corners instead.
  void SetPivot(const Vector2& p);

  /// The rectangle in this element's own pixels, relative to its pivot (before localScale).
  Rect rect() const;
  /// The element's rectangle on the screen, in pixels, origin bottom-left.
  Rect ResolvedRect() const;
  /// Same as ResolvedRect: a screen-space canvas's world space is the screen.
  Rect GetWorldRect() const { return ResolvedRect(); }
  /// Corners on the screen: bottom-left, top-left, top-right, bottom-right (z = 0).
  void GetWorldCorners(Vector3 corners[4]) const;

  /// Makes the size along `axis` equal to `size` with the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors the element to one parent edge, `inset` pixels in, `size` pixels across.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  /// Size of the rectangle the anchors refer to (the parent's, or the screen's).
  Vector2 ParentSize() const;
  /// True for a root Canvas: its rectangle is the whole screen whatever its fields say.
  bool IsScreenRoot() const;

  void CopyPlacementFrom(const Transform& o) override;

  /// Maps a point relative to this element's pivot (own pixels) to the screen.
  struct ScreenMap {
    Vector2 origin;
    Vector2 scale{1, 1};
    Vector2 Apply(const Vector2& p) const {
      return {origin.x + scale.x * p.x, origin.y + scale.y * p.y};
    }
  };
  ScreenMap GetScreenMap() const;
  /// rect() and GetScreenMap() from one walk up the parents.
  void GetRectAndScreenMap(Rect& r, ScreenMap& m) const { Resolve(r, m); }

 private:
  /// The parent's rectangle in the parent's own pixels and the parent's screen map.
  void ParentSpace(Rect& parentRect, ScreenMap& parentMap) const;
  /// This element's rect() and screen map together.
  void Resolve(Rect& r, ScreenMap& m) const;
  // Whether it is a screen root, and its own canvas, as of hierarchy version `rootAt_`: every
  // layout query asks at each level up.
  mutable uint64_t rootAt_ = 0;
  mutable bool screenRoot_ = false;
  mutable Ref<Canvas> ownCanvas_;
};
