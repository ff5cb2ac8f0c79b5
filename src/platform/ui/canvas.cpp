/*
 * Finds the root canvas above a canvas and derives from its reference resolution how many screen
 * pixels one canvas unit takes. The root is cached against the engine's hierarchy version, while
 * the scale is worked out on each call, so a resized screen needs no invalidation.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/ui.h"

Canvas::Canvas() { ui_detail::Track(this); }
Canvas::~Canvas() { ui_detail::Untrack(this); }

bool Canvas::isRootCanvas() const {
  Transform* p = transform()->parent();
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

float Canvas::scaleFactor() const {
  const Canvas* root = root_.get();
  if (rootAt_ != Engine::hierarchyVersion || !root) {
    root = this;
    // Goes on to the top instead of stopping at the first canvas, so the outermost one wins.
    for (Transform* p = transform()->parent(); p; p = p->parent())
      if (const Canvas* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    root_ = const_cast<Canvas*>(root);
    rootAt_ = Engine::hierarchyVersion;
  }
  return ScaleForScreen(root->referenceResolution, Screen::width(), Screen::height());
}

float Canvas::ScaleForScreen(Vector2 reference, int width, int height) {
  float refLong = std::max(reference.x, reference.y), refShort = std::min(reference.x, reference.y);
  if (refShort <= 0) return 1;
  float screenLong = static_cast<float>(std::max(width, height));
  float screenShort = static_cast<float>(std::min(width, height));
  // For a 1280 x 720 reference, a 2560 x 1080 screen gives min(2, 1.5) = 1.5.
  return std::max(1.0f, std::min(screenLong / refLong, screenShort / refShort));
}

VLM_REGISTER(Canvas, Behaviour)
    .Field("renderMode", &Canvas::renderMode)
    .Field("sortingOrder", &Canvas::sortingOrder)
    .Field("overrideSorting", &Canvas::overrideSorting)
    .Field("pixelPerfect", &Canvas::pixelPerfect)
    .Field("referenceResolution", &Canvas::referenceResolution);
