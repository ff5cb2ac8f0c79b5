// The game's icon in the sizes of the desktop's hicolor theme; the window takes the largest.
#pragma once

#include <string>
#include <vector>

#include "art_gen.h"

namespace artgen {

// Square sizes in pixels, smallest first.
const std::vector<int>& IconSizes();
// "icon_<size>.png"
std::string IconFileName(int size);
// One picture per size, each drawn at its own size so that small ones stay crisp.
std::vector<ArtFile> RenderIcons();

}  // namespace artgen
