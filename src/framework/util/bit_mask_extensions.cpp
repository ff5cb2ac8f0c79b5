/*
 * Counts right shifts to find a mask's highest bit (12 gives 3), and asks Physics for a layer's
 * collision mask.
 */
#include "framework/util/bit_mask_extensions.h"

#include "platform/physics/physics.h"

int BitMaskExtensions::BitMaskHighest(int mask) {
  int shifts = 0;
  while (mask > 1) {
    mask >>= 1;
    ++shifts;
  }
  return shifts;
}

int BitMaskExtensions::LayersCollisiveWith(int layer) {
  return Physics::GetLayerCollisionMask(layer);
}
