// Pictures of the game's passing effects.
#pragma once

#include "canvas.h"

namespace artgen {

// A soft, dusty puff: overlapping see-through clouds, thickest low in the middle.
Canvas MakeDust();
// A white cloud to drift across the sky.
Canvas MakeCloud();

}  // namespace artgen
