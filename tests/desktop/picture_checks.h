#pragma once
// Checks on drawn pictures that a person would make by eye: not a flat fill, words inside their
// boxes in their own colour, kit colours on a figure.
#include <vector>

#include "desktop_scene.h"
#include "platform/services/image_codec.h"

struct Px {
  int r, g, b;
};

/// The pixel at column x, row y from the top.
Px At(const Bitmap& img, int x, int y);
/// Largest channel difference between `p` and `c` in 8-bit steps.
int Distance(Px p, const Color& c);
/// Pixels inside `rect` (screen space, origin bottom left) within `tolerance` of `c`.
int PixelsLike(const Bitmap& img, const Rect& rect, const Color& c, int tolerance);
/// Pixels inside `rect` that are `jersey` at some shade: kit art is shaded by multiplying.
int KitPixels(const Bitmap& img, const Rect& rect, const Color& jersey);
/// Many colours, and no single one covering nearly all of the picture.
void ExpectNotBlank(const Bitmap& img);
bool InsideScreen(const Rect& r, int w, int h);
/// Every text's box is on the screen and holds pixels of the text's own colour, without being
/// filled with it (letters are strokes: a filled box cannot be read).
void ExpectTextsDrawn(const Bitmap& img, const std::vector<TextOnScreen>& texts);
