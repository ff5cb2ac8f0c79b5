/*
 * Turns a sprite's pixel rectangle, pivot and borders into local world units and texture
 * fractions, computed from the fields at each call, so nothing needs refreshing after an edit.
 */
#include "platform/render/sprite.h"

#include "platform/reflect/reflect.h"
#include "platform/render/texture.h"

Bounds Sprite::bounds() const {
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  Vector3 size(rect.width / ppu, rect.height / ppu, 0);
  // Measured from the pivot: a 64x32 rect at 100 pixels per unit with pivot (0, 0) has its centre
  // at (0.32, 0.16).
  Vector3 centre((rect.width * 0.5f - pivot.x) / ppu, (rect.height * 0.5f - pivot.y) / ppu, 0);
  return Bounds(centre, size);
}

Rect Sprite::uvRect() const {
  const Texture2D* t = texture.get();
  if (!t || t->width() == 0 || t->height() == 0) return Rect(0, 0, 1, 1);
  float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

Rect Sprite::borderFractions() const {
  float w = rect.width, h = rect.height;
  return Rect(w > 0 ? border.x / w : 0, h > 0 ? border.y / h : 0, w > 0 ? border.z / w : 0,
              h > 0 ? border.w / h : 0);
}

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivotNormalized,
                       float pixelsPerUnit) {
  auto* s = new Sprite();
  s->SetTypeInfo(&TypeInfoOf<Sprite>());
  s->texture = texture;
  s->rect = rect;
  // Stored in pixels, so (0.5, 0.5) of a 64x32 rect becomes (32, 16) and stays there if rect
  // changes later.
  s->pivot = Vector2(pivotNormalized.x * rect.width, pivotNormalized.y * rect.height);
  s->pixelsPerUnit = pixelsPerUnit;
  if (texture) s->name = texture->name;
  return s;
}

VLM_REGISTER(Sprite, Object)
    .Field("texture", &Sprite::texture)
    .Field("rect", &Sprite::rect)
    .Field("pivot", &Sprite::pivot)
    .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
    .Field("border", &Sprite::border);
