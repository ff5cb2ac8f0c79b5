/*
 * Answers where a graphic lies on the screen and, for an Image, which part of that rectangle and
 * of the sprite is drawn. DrawRect() starts from ScreenRect(), shrinks it to the sprite's
 * proportions if asked, then cuts the rectangle and the texture coordinates by the same fraction,
 * so a partly filled image is cropped, not squeezed.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/core/math/mathf.h"
#include "platform/reflect/reflect.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

RectTransform* Graphic::rectTransform() const { return FastCast<RectTransform>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Rect Graphic::ScreenRect() const { return UI::ScreenRectOf(gameObject()); }

void Image::SetNativeSize() {
  const Sprite* s = sprite.get();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  // The setter allows for anchors that stretch with the parent, so the final size matches the
  // sprite whatever they are.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s->rect.width);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s->rect.height);
}

Rect Image::DrawRect(Rect* uvRect) const {
  Rect r = ScreenRect();
  const Sprite* s = sprite.get();
  Rect uv = s ? s->uvRect() : Rect(0, 0, 1, 1);
  if (s) {
    // The size checks keep the divisions below away from zero.
    if (preserveAspect && s->rect.width > 0 && s->rect.height > 0 && r.width > 0 && r.height > 0) {
      float aspect = s->rect.width / s->rect.height;
      Vector2 c = r.center();
      // A square sprite in a 200 x 100 rectangle has aspect 1: w becomes 100, centred, with 50
      // left free on each side.
      if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r = Rect(c.x - w / 2, r.y, w, r.height);
      } else {
        float h = r.width / aspect;
        r = Rect(r.x, c.y - h / 2, r.width, h);
      }
    }
  }
  // The radial fill methods are not cut here and give the whole rectangle.
  if (type == Type::Filled &&
      (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
    float f = Mathf::Clamp01(fillAmount);
    bool horizontal = fillMethod == FillMethod::Horizontal;
    float& pos = horizontal ? r.x : r.y;
    float& len = horizontal ? r.width : r.height;
    float& uvPos = horizontal ? uv.x : uv.y;
    float& uvLen = horizontal ? uv.width : uv.height;
    // Filling from the right or top keeps the far edge in place: at f = 0.25 a width of 100 starts
    // 75 further on and is then cut to 25. The shift needs the full length, so it comes before the
    // scaling.
    if (fillOrigin == 1) {
      pos += len * (1 - f);
      uvPos += uvLen * (1 - f);
    }
    len *= f;
    uvLen *= f;
  }
  if (uvRect) *uvRect = uv;
  return r;
}

VLM_REGISTER(Graphic, Behaviour)
    .Field("color", &Graphic::color)
    .Field("raycastTarget", &Graphic::raycastTarget)
    .Field("material", &Graphic::material);
VLM_REGISTER(Image, Graphic)
    .Field("sprite", &Image::sprite)
    .Field("type", &Image::type)
    .Field("preserveAspect", &Image::preserveAspect)
    .Field("fillMethod", &Image::fillMethod)
    .Field("fillAmount", &Image::fillAmount)
    .Field("fillOrigin", &Image::fillOrigin)
    .Field("fillClockwise", &Image::fillClockwise)
    .Method("SetNativeSize", &Image::SetNativeSize);
VLM_REGISTER(Text, Graphic)
    .Field("text", &Text::text)
    .Field("fontSize", &Text::fontSize)
    .Field("fontStyle", &Text::fontStyle)
    .Field("lineSpacing", &Text::lineSpacing)
    .Field("supportRichText", &Text::supportRichText)
    .Field("alignment", &Text::alignment)
    .Field("horizontalOverflow", &Text::horizontalOverflow)
    .Field("verticalOverflow", &Text::verticalOverflow)
    .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
    .Field("resizeTextMinSize", &Text::resizeTextMinSize)
    .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
