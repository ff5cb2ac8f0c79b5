// The ground, stumps, ball, panels, kit picture and splash.
#pragma once

#include "canvas.h"

namespace artgen {

// The camera the ground picture is drawn from: metres from the bowler's stumps (z along the
// pitch), pitch down in degrees, focal length in pixels. The scenes place their camera by it.
struct GroundCamera {
  float camY = 0, camZ = 0, pitchDeg = 0, focal = 0;
};

/// `focal` in pixels of the picture.
Canvas MakeGround(int w, int h, float focal, GroundCamera* camera);
Canvas MakeBall();
Canvas MakeStumps(bool hit);
Canvas MakePanel();
Canvas MakeButton(bool pressed);
Canvas MakeFlags();
Canvas MakeKit();
Canvas MakeSplash();

}  // namespace artgen
