/*
 * Draws the badge icon from plain shapes, once per size, and packs each picture as a PNG.
 * RenderIcons walks the size list, and for each entry MakeIcon paints a fresh canvas back to
 * front: badge, two bats, ball, seam, outline. Positions are in 256ths of the side, scaled by k,
 * while pixel minimums take over for thin parts at small sizes.
 */
#include "icon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

namespace {

// Crossed bats and a ball on a rounded green badge, as on the splash screen. Drawn in a
// 256-unit square scaled to the size, with thin parts kept at least a pixel wide.
void DrawBat(Canvas& c, V2 handleTop, V2 toe, float width, float k) {
  V2 d = toe - handleTop;
  float len = Len(d);
  // Makes d a unit vector, so the two end points must differ; n, its perpendicular, then offsets
  // the blade's corners by exact pixels.
  d = d * (1 / len);
  V2 n{-d.y, d.x};
  V2 shoulder = handleTop + d * (len * 0.36f);
  // At size 16 the bat is 2.875 pixels wide; a fifth of that is 0.575, so the 0.7 minimum applies.
  float grip = std::max(0.7f, width * 0.2f);
  c.Capsule(handleTop, shoulder, grip, grip, Plain(40, 42, 54));
  float half = width * 0.5f;
  std::vector<V2> blade = {shoulder + n * half, toe + n * half, toe - n * half,
                           shoulder - n * half};
  c.Polygon(blade, Plain(214, 178, 116), std::max(0.5f, 6 * k));
}

Canvas MakeIcon(int size) {
  Canvas c(size, size);
  const float k = size / 256.0f;
  auto px = [k](float units) { return units * k; };
  const float margin = std::max(2.0f, px(8));
  c.RoundRect(margin, margin, size - margin, size - margin, px(52),
              Shaded(Plain(46, 140, 62), {size * 0.5f, size * 0.5f}, {0, 0.9f / size}));
  float batWidth = std::max(2.0f, px(46));
  DrawBat(c, {px(46), px(214)}, {px(196), px(40)}, batWidth, k);
  DrawBat(c, {px(210), px(214)}, {px(60), px(40)}, batWidth, k);

  V2 centre{px(128), px(120)};
  float r = px(58);
  c.Circle(centre, r, Shaded(Plain(204, 32, 36), centre, V2{-0.4f, 0.4f} * (1 / r)));
  c.Circle(centre + V2{-r * 0.38f, r * 0.38f}, r * 0.26f, Plain(255, 170, 160, 0.4f));
  V2 a = centre + V2{-r * 0.62f, -r * 0.62f}, b = centre + V2{r * 0.62f, r * 0.62f};
  float seam = std::max(0.5f, r * 0.1f);
  c.Capsule(a, b, seam, seam, Plain(244, 230, 210));
  c.Outline(std::max(1.0f, px(4)), 20, 44, 24);
  return c;
}

}  // namespace

const std::vector<int>& IconSizes() {
  static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
  return sizes;
}

std::string IconFileName(int size) { return "icon_" + std::to_string(size) + ".png"; }

std::vector<ArtFile> RenderIcons() {
  std::vector<ArtFile> files;
  for (int size : IconSizes()) {
    Canvas c = MakeIcon(size);
    ArtFile f;
    f.name = IconFileName(size);
    f.width = f.height = size;
    f.rgba = c.ToRgba8();
    // Encodes from f.rgba, so the pixels must be stored first.
    f.bytes = EncodePng(size, size, f.rgba);
    files.push_back(std::move(f));
  }
  return files;
}

}  // namespace artgen
