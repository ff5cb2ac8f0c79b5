#pragma once
// UIor3DSprite: one interface over a sprite renderer, a UI image, or both.
#include "platform/core/object.h"

class Image;
class Sprite;
class SpriteRenderer;

struct UIor3DSprite {
  Ref<SpriteRenderer> spriteRenderer;
  Ref<Image> image;

  operator SpriteRenderer*() const { return spriteRenderer.get(); }
  operator Image*() const { return image.get(); }

  /// The image's sprite, else the renderer's. NullReferenceError with neither element.
  Sprite* sprite() const;
  /// Sets the sprite on each element present.
  void SetSprite(Sprite* s);
  /// Without an image: the renderer's sprite. With one: the image's sprite, and its colour
  /// opaque white, or fully transparent for no sprite (so no white box shows).
  void SetSpriteNullable(Sprite* s);
};
