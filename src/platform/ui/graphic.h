#pragma once
// UI graphics under a Canvas: Graphic (colour and pointer blocking), Image and Text. Their
// rectangle is the RectTransform's resolved rectangle on the screen.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math/color.h"
#include "platform/core/math/rect.h"
#include "platform/core/object.h"
#include "platform/render/text_types.h"

class Material;
class Sprite;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  /// Takes (and blocks) pointer input over its rectangle.
  bool raycastTarget = true;
  /// Optional; its colour tints and its texture is used when the graphic has none of its own.
  Ref<Material> material;

  /// nullptr when the object has a plain Transform.
  RectTransform* rectTransform() const;
  /// The nearest Canvas on this object or above it.
  Canvas* canvas() const;
  /// The rectangle on the screen (the whole screen without a RectTransform).
  Rect ScreenRect() const;
};

class Image : public Graphic {
 public:
  VLM_ENUM(Type, Simple, Sliced, Tiled, Filled);
  VLM_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);

  Ref<Sprite> sprite;
  /// Drawn as Simple unless Filled (sliced panels are drawn by a NinesliceMeshRenderer).
  Type type = Type::Simple;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  ///< 0..1; Filled images show this fraction (Horizontal and Vertical)
  int fillOrigin = 0;    ///< 0 left/bottom, 1 right/top
  bool fillClockwise = true;

  /// Sets the rectangle's size to the sprite's size in pixels.
  void SetNativeSize();
  /// The part of the rectangle the sprite covers, after preserveAspect and filling.
  Rect DrawRect(Rect* uvRect = nullptr) const;
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
};
