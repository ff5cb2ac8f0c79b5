/*
 * Folds an object's x back into its band in LateUpdate.
 */
#include "game/match/wrap_around.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(WrapAround, Behaviour)
    .Field("minX", &WrapAround::minX)
    .Field("maxX", &WrapAround::maxX);

void WrapAround::LateUpdate() {
  float span = maxX - minX;
  if (!(span > 0)) return;
  Transform* t = transform();
  float x = t->localPosition.x;
  if (x >= minX && x <= maxX) return;
  // With a band of -10 to 10, x = 11 becomes 11 - 20 = -9; several spans are removed at once.
  t->localPosition.x = minX + (x - minX) - span * std::floor((x - minX) / span);
}
