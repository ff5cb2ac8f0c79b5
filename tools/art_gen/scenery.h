// The ground, stumps, ball, panels, kit picture and splash.
#pragma once

#include "canvas.h"

namespace artgen {

// Where the ground picture's camera sees the two sets of stumps (pixels, origin bottom-left).
struct GroundAnchors {
  V2 farStumps, nearStumps;
  float farPitchHalfWidth = 0, nearPitchHalfWidth = 0;  // pixels, at the popping creases
  float horizon = 0;
};

Canvas MakeGround(int w, int h, GroundAnchors* anchors);
Canvas MakeBall();
Canvas MakeStumps(bool hit);
Canvas MakePanel();
Canvas MakeButton(bool pressed);
Canvas MakeKit();
Canvas MakeSplash();

}  // namespace artgen
