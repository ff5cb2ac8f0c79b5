#pragma once
// Canvas: the root of a screen-space UI. A root canvas covers the whole screen; canvases draw
// (and take pointer input) in increasing sortingOrder, then in scene order, on top of the world.
// A root canvas may scale its layout with the screen (referenceResolution): offsets, borders and
// text sizes are then canvas units, scaleFactor() screen pixels each.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math/vector2.h"
#include "platform/reflect/reflect.h"

VLM_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace);

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  /// Every mode is laid out and drawn as a screen overlay.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  bool pixelPerfect = false;
  /// The screen size the layout is made for, in pixels; zero keeps one unit per pixel. Read on
  /// the root canvas only.
  Vector2 referenceResolution{0, 0};

  /// No Canvas above it in the hierarchy.
  bool isRootCanvas() const;
  /// Screen pixels per canvas unit now, set by the root canvas above (or this one).
  float scaleFactor() const;
  /// The scale of a layout made for `reference` on a width x height screen: the smaller of the
  /// ratios of the long sides and of the short sides (so an upright screen matches an upright
  /// layout's proportions too), and never below 1 — on a smaller screen the layout stays at one
  /// pixel per unit and best-fit text keeps the words readable. 1 for a zero reference.
  static float ScaleForScreen(Vector2 reference, int width, int height);

 private:
  // The root canvas above (or this one) as of hierarchy version `rootAt_`.
  mutable uint64_t rootAt_ = 0;
  mutable Ref<Canvas> root_;
};
