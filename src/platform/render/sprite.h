#pragma once
// Sprite: a rectangle of a texture drawn in the world at pixelsPerUnit pixels per world unit.
// Engine-owned asset; it does not own its texture.
#include "platform/core/math/bounds.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/math/vector4.h"
#include "platform/core/object.h"

class Texture2D;

class Sprite : public Object {
 public:
  Ref<Texture2D> texture;
  /// Pixels of the texture, origin at its lower-left corner.
  Rect rect;
  /// Pixels from the rect's lower-left corner; the sprite's local origin.
  Vector2 pivot;
  float pixelsPerUnit = 100;
  /// Nine-slice borders in pixels of `rect`: x left, y bottom, z right, w top (all 0: none).
  Vector4 border{0, 0, 0, 0};

  /// Local bounds in world units (z size 0), centre offset by the pivot.
  Bounds bounds() const;
  Rect textureRect() const { return rect; }
  /// The rect in normalised texture coordinates (0..1); the whole range without a texture.
  Rect uvRect() const;
  /// The borders as fractions of `rect` (left, bottom, right, top in x, y, width, height), the
  /// form a nine-slice mesh takes; zero for an empty rect.
  Rect borderFractions() const;

  /// `pivotNormalized` is a fraction of `rect` ((0.5, 0.5) is the centre).
  static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivotNormalized,
                        float pixelsPerUnit = 100);
};
