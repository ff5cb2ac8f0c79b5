/*
 * Tells whether a canvas is topmost and registers its fields by name.
 */
#include "platform/ui/canvas.h"

#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"

bool Canvas::isRootCanvas() const {
  // Starts at the parent, since a search from here would find this canvas.
  Transform* p = transform()->parent();
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

VLM_REGISTER(Canvas, Behaviour)
    .Field("renderMode", &Canvas::renderMode)
    .Field("sortingOrder", &Canvas::sortingOrder)
    .Field("overrideSorting", &Canvas::overrideSorting)
    .Field("pixelPerfect", &Canvas::pixelPerfect);
