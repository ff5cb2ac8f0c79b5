/*
 * Lets callers treat a UI element and its 3D counterpart as one text or one sprite. Getters prefer
 * the UI element and fall back to the 3D one, while SetColor, SetText and SetSprite write to both
 * where both are set.
 */
#include "framework/render/ui_or_3d_sprite.h"
#include "framework/render/ui_or_3d_text.h"
#include "platform/core/errors.h"
#include "platform/reflect/reflect.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(UIor3DText, void)
    .Field("uiText", &UIor3DText::uiText)
    .Field("textMesh", &UIor3DText::textMesh);

VLM_REGISTER(UIor3DSprite, void)
    .Field("spriteRenderer", &UIor3DSprite::spriteRenderer)
    .Field("image", &UIor3DSprite::image);

UIor3DText::operator bool() const { return uiText || textMesh; }

Color UIor3DText::color() const {
  if (Text* t = uiText.get()) return t->color;
  // Unlike get(), the arrow operator raises NullReferenceError for a missing mesh, so `m` can be
  // used unchecked below.
  TextMesh* m = textMesh.operator->();
  // Reading makes no copy: the renderer's own copy starts with the same colour.
  if (Material* mat = m->sharedMaterial.get()) return mat->color;
  return m->color;
}

void UIor3DText::SetColor(const Color& c) {
  if (Text* t = uiText.get()) t->color = c;
  if (TextMesh* m = textMesh.get()) {
    // Writing goes through material(), the renderer's own copy, so other users of the shared
    // material keep their colour.
    if (m->sharedMaterial)
      m->material()->color = c;
    else
      m->color = c;
  }
}

std::string UIor3DText::text() const {
  if (Text* t = uiText.get()) return t->text;
  return textMesh->text;
}

void UIor3DText::SetText(const std::string& s) {
  if (Text* t = uiText.get()) t->text = s;
  if (TextMesh* m = textMesh.get()) m->text = s;
}

Sprite* UIor3DSprite::sprite() const {
  if (Image* i = image.get()) return i->sprite.get();
  return spriteRenderer->sprite.get();
}

void UIor3DSprite::SetSprite(Sprite* s) {
  if (Image* i = image.get()) i->sprite = s;
  if (SpriteRenderer* r = spriteRenderer.get()) r->sprite = s;
}

void UIor3DSprite::SetSpriteNullable(Sprite* s) {
  Image* i = image.get();
  // Unlike in SetSprite, a present image means the renderer is left untouched.
  if (!i) {
    spriteRenderer->sprite = s;
    return;
  }
  i->sprite = s;
  // Replaces whatever tint the image had.
  i->color = s ? Color::white() : Color::clear();
}
