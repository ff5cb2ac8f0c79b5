// Cricket figures drawn from poses: batter (front view), bowler and umpire (back view), fielder
// (front).
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

struct AnimationInfo {
  std::string name;
  int frameCount = 0;
  bool loop = false;
  std::string eventName;  // "contactFrame" or "releaseFrame"; empty if none
  int eventFrame = -1;
};

// A sheet: one row per animation, frames left to right, all frames the same size.
struct SheetArt {
  std::string file;
  int frameWidth = 0, frameHeight = 0;
  std::vector<AnimationInfo> animations;
  Canvas image{1, 1};
};

SheetArt MakeBatterSheet();
SheetArt MakeBowlerSheet();
SheetArt MakeFielderSheet();
SheetArt MakeUmpireSheet();  // a figure like the bowler, without the ball

}  // namespace artgen
