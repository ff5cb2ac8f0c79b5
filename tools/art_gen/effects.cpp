#include "effects.h"

namespace artgen {

Canvas MakeDust() {
  Canvas c(64, 48);
  // Back to front: a wide faint base, then denser clumps, then light tops catching the sun.
  // Paler than the pitch it rises from, so that it reads against the dry earth and the grass.
  const Ink haze = Plain(236, 224, 196, 0.45f);
  const Ink clump = Plain(222, 206, 172, 0.7f);
  const Ink top = Plain(250, 244, 228, 0.75f);
  c.Ellipse({32, 14}, 28, 10, haze);
  const V2 clumps[] = {{18, 18}, {31, 22}, {45, 18}, {25, 12}, {39, 12}};
  const float radii[] = {9, 12, 9, 8, 8};
  for (int i = 0; i < 5; i++) c.Circle(clumps[i], radii[i], clump);
  c.Circle({28, 28}, 6, top);
  c.Circle({38, 26}, 5, top);
  return c;
}

// A fair-weather cloud: soft white puffs over a flat, greyer base.
Canvas MakeCloud() {
  Canvas c(256, 96);
  const Ink base = Plain(214, 222, 236, 0.85f);
  const Ink puff = Plain(246, 248, 252, 0.92f);
  const Ink light = Plain(255, 255, 255, 0.95f);
  c.Ellipse({128, 26}, 112, 16, base);
  const V2 puffs[] = {{60, 38}, {100, 52}, {146, 58}, {188, 42}, {124, 36}};
  const float radii[] = {28, 34, 38, 26, 30};
  for (int i = 0; i < 5; i++) c.Circle(puffs[i], radii[i], puff);
  c.Circle({140, 68}, 24, light);
  c.Circle({98, 60}, 18, light);
  return c;
}

}  // namespace artgen
