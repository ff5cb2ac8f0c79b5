#pragma once
// Canvas: the root of a screen-space UI. A root canvas covers the whole screen; canvases draw
// (and take pointer input) in increasing sortingOrder, then in scene order, on top of the world.
#include "platform/core/component.h"
#include "platform/reflect/reflect.h"

VLM_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace);

class Canvas : public Behaviour {
 public:
  /// Every mode is laid out and drawn as a screen overlay.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  bool pixelPerfect = false;

  /// No Canvas above it in the hierarchy.
  bool isRootCanvas() const;
};
