/*
 * Compares captured pixels with expected colours and rectangles, reporting failures through gtest.
 * Rectangles arrive with y pointing up while bitmap rows run downwards, so one shared loop flips
 * and clips them before the counting functions read any pixel. Those counts are plain numbers,
 * which the expectation functions or the calling test then hold against thresholds.
 */
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Does no bounds check, so callers must pass coordinates inside the picture.
Px At(const Bitmap& img, int x, int y) {  // y from the top
  const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
  return {p[0], p[1], p[2]};
}

namespace {

// Calls f(x, y) for the pixels of a screen rectangle (y up) that lie in the picture (y down).
template <class F>
void ForEachPixel(const Bitmap& img, const Rect& rect, F&& f) {
  int x0 = std::max(0, static_cast<int>(std::floor(rect.x)));
  int x1 = std::min(img.width, static_cast<int>(std::ceil(rect.xMax())));
  // The rectangle's top edge becomes the first row: in a 720-high picture, y = 10 with height 20
  // gives rows 690 to 709. Rounding outwards keeps partly covered pixels, and clamping leaves an
  // off-screen rectangle with no pixels to visit.
  int top = std::max(0, static_cast<int>(std::floor(img.height - rect.yMax())));
  int bottom = std::min(img.height, static_cast<int>(std::ceil(img.height - rect.y)));
  for (int y = top; y < bottom; ++y)
    for (int x = x0; x < x1; ++x) f(x, y);
}

}  // namespace

int Distance(Px p, const Color& c) {
  int r = static_cast<int>(std::lround(c.r * 255)), g = static_cast<int>(std::lround(c.g * 255)),
      b = static_cast<int>(std::lround(c.b * 255));
  return std::max({std::abs(p.r - r), std::abs(p.g - g), std::abs(p.b - b)});
}

int PixelsLike(const Bitmap& img, const Rect& rect, const Color& c, int tolerance) {
  int n = 0;
  ForEachPixel(img, rect, [&](int x, int y) { n += Distance(At(img, x, y), c) <= tolerance; });
  return n;
}

void ExpectNotBlank(const Bitmap& img) {
  ASSERT_FALSE(img.rgba.empty());
  std::vector<int> counts(1 << 15);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Px p = At(img, x, y);
      // Keeping five bits per channel gives 32768 bins, so near-equal shades usually count as one
      // colour.
      ++counts[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
    }
  int distinct = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int n) {
    return n >= 20;  // ignore the odd anti-aliased pixel
  }));
  int largest = *std::max_element(counts.begin(), counts.end());
  EXPECT_GE(distinct, 6) << "too few colours";
  EXPECT_LT(largest, img.width * img.height * 0.97) << "one colour fills the picture";
}

int KitPixels(const Bitmap& img, const Rect& rect, const Color& jersey) {
  const float c[3] = {jersey.r * 255, jersey.g * 255, jersey.b * 255};
  const float cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  // A black jersey has no direction to compare shades along and would divide by zero below.
  if (cc < 1) return 0;
  int n = 0;
  ForEachPixel(img, rect, [&](int x, int y) {
    Px p = At(img, x, y);
    const float v[3] = {static_cast<float>(p.r), static_cast<float>(p.g), static_cast<float>(p.b)};
    // k is the brightness that best fits the pixel to the jersey: jersey (200, 100, 0) and pixel
    // (100, 50, 0) give 25000 / 50000 = 0.5, with nothing left over.
    float k = (v[0] * c[0] + v[1] * c[1] + v[2] * c[2]) / cc;
    // Very dark pixels lie close to a dark shade of any jersey, so they prove nothing.
    if (k < 0.3f || k > 1.05f) return;
    float off = 0;
    for (int i = 0; i < 3; ++i) off = std::max(off, std::fabs(v[i] - k * c[i]));
    n += off <= 12;
  });
  return n;
}

bool InsideScreen(const Rect& r, int w, int h) {
  const float slack = 0.5f;
  return r.x >= -slack && r.y >= -slack && r.xMax() <= w + slack && r.yMax() <= h + slack &&
         r.width > 0 && r.height > 0;
}

// Every text's box is on the screen and holds pixels of the text's own colour.
void ExpectTextsDrawn(const Bitmap& img, const std::vector<TextOnScreen>& texts) {
  for (const TextOnScreen& t : texts) {
    SCOPED_TRACE(t.path + " \"" + t.text + "\"");
    EXPECT_TRUE(InsideScreen(t.rect, img.width, img.height))
        << t.rect.x << "," << t.rect.y << " " << t.rect.width << "x" << t.rect.height;
    int ink = PixelsLike(img, t.rect, t.color, 40);
    EXPECT_GE(ink, 3) << "no text-coloured pixels in its box";
    // A 100 by 20 box must hold fewer than 1200 matching pixels.
    EXPECT_LT(ink, 0.6f * t.rect.width * t.rect.height) << "text drawn on its own colour";
  }
}
