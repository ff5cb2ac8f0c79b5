#include "platform/backend/sdl/sw_triangles.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// Pixel and fixed-point coordinates stay far enough from int's range that SDL's int cross
// products cannot overflow; beyond it SDL's own results are left to SDL.
constexpr float kMaxCoordinate = 4096;
constexpr int kMaxSize = 4096;

struct Point {
  int x, y;
};

// SDL keeps positions with one fractional bit, so pixel centres fall on whole numbers.
constexpr int kFixed = 2;

int Cross(Point a, Point b, int cx, int cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool TopLeft(Point a, Point b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// n = q * d + r with 0 <= r < d.
struct FloorDiv {
  int64_t q, r;
};
FloorDiv Divide(int64_t n, int64_t d) {
  int64_t q = n / d, r = n % d;
  if (r < 0) r += d, --q;
  return {q, r};
}

// A triangle set up as SDL sets it up, ready to draw.
struct Triangle {
  SDL_Rect box;  // pixels tested, inside the target
  int area;
  int stepX[3], stepY[3];  // edge functions' change per pixel
  int row[3];              // edge functions at the box's first pixel centre
  int bias[3];
  Point s0, s1, s2;  // texels, after SDL's pulling in of the far edge
};

// False when SDL would draw nothing. `ok` turns false for what SDL does that is not covered.
bool Setup(const SwTriangles::Vertex& v0, const SwTriangles::Vertex& v1,
           const SwTriangles::Vertex& v2, int tw, int th, int width, int height, Triangle& t,
           bool& ok) {
  const SwTriangles::Vertex* v[3] = {&v0, &v1, &v2};
  Point d[3], s[3];
  for (int k = 0; k < 3; ++k) {
    // As SDL queues them: truncated toward zero, then to fixed point.
    d[k] = {static_cast<int>(v[k]->x) * kFixed, static_cast<int>(v[k]->y) * kFixed};
    s[k] = {static_cast<int>(v[k]->u * static_cast<float>(tw)),
            static_cast<int>(v[k]->v * static_cast<float>(th))};
  }
  int area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return false;

  const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
  const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
  SDL_Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
  if (box.w <= 0 || box.h <= 0) return false;
  const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
  const int x1 = std::min(box.x + box.w, width), y1 = std::min(box.y + box.h, height);
  if (x1 <= x0 || y1 <= y0) return false;
  t.box = {x0, y0, x1 - x0, y1 - y0};

  // SDL samples up to the largest texel included, so the far edge comes in by one.
  const int sMaxX = std::max({s[0].x, s[1].x, s[2].x}), sMinX = std::min({s[0].x, s[1].x, s[2].x});
  const int sMaxY = std::max({s[0].y, s[1].y, s[2].y}), sMinY = std::min({s[0].y, s[1].y, s[2].y});
  for (Point& p : s) {
    if (sMaxX > sMinX && p.x == sMaxX) --p.x;
    if (sMaxY > sMinY && p.y == sMaxY) --p.y;
    // Past the last texel SDL reads beyond the row (or the pixels).
    if (p.x < 0 || p.y < 0 || p.x >= tw || p.y >= th) ok = false;
  }
  t.s0 = s[0], t.s1 = s[1], t.s2 = s[2];

  const bool clockwise = area > 0;
  area = std::abs(area);
  t.area = area;
  // SDL's texel numerators carry s2 * area in an int.
  const int64_t limit = INT32_MAX;
  if (int64_t{s[2].x} * area > limit || int64_t{s[2].y} * area > limit) ok = false;

  const int sign = clockwise ? 1 : -1;
  t.stepX[0] = sign * (d[1].y - d[2].y) * kFixed;
  t.stepX[1] = sign * (d[2].y - d[0].y) * kFixed;
  t.stepX[2] = sign * (d[0].y - d[1].y) * kFixed;
  t.stepY[0] = sign * (d[2].x - d[1].x) * kFixed;
  t.stepY[1] = sign * (d[0].x - d[2].x) * kFixed;
  t.stepY[2] = sign * (d[1].x - d[0].x) * kFixed;
  const int px = t.box.x * kFixed + kFixed / 2, py = t.box.y * kFixed + kFixed / 2;
  t.row[0] = sign * Cross(d[1], d[2], px, py);
  t.row[1] = sign * Cross(d[2], d[0], px, py);
  t.row[2] = sign * Cross(d[0], d[1], px, py);
  t.bias[0] = TopLeft(d[1], d[2], clockwise) ? 0 : -1;
  t.bias[1] = TopLeft(d[2], d[0], clockwise) ? 0 : -1;
  t.bias[2] = TopLeft(d[0], d[1], clockwise) ? 0 : -1;
  return true;
}

// What SDL does to a texel for a vertex colour: nothing when white, else each channel * c / 255.
struct Modulate {
  enum Kind { kWhite, kAlpha, kAll };
  Kind kind;
  uint32_t table[4][256];  // a, r, g, b, each already shifted into place
  explicit Modulate(SwTriangles::Color c) {
    const bool white = c.r == 255 && c.g == 255 && c.b == 255;
    kind = white && c.a == 255 ? kWhite : white ? kAlpha : kAll;
    if (kind == kWhite) return;
    const uint32_t by[4] = {c.a, c.r, c.g, c.b};
    for (int k = 0; k < 4; ++k)
      for (uint32_t i = 0; i < 256; ++i) table[k][i] = (i * by[k] / 255) << (24 - 8 * k);
  }
  template <Kind kKind>
  uint32_t Apply(uint32_t p) const {
    if constexpr (kKind == kWhite) return p;
    if constexpr (kKind == kAlpha) return table[0][p >> 24] | (p & 0xFFFFFF);
    return table[0][p >> 24] | table[1][(p >> 16) & 255] | table[2][(p >> 8) & 255] |
           table[3][p & 255];
  }
};

template <Modulate::Kind kKind>
void Draw(const Triangle& t, const Modulate& modulate, const SwTriangles::Pixels& source,
          const SwTriangles::Pixels& target) {
  const int64_t area = t.area;
  const int64_t s2s0x = t.s0.x - t.s2.x, s2s1x = t.s1.x - t.s2.x;
  const int64_t s2s0y = t.s0.y - t.s2.y, s2s1y = t.s1.y - t.s2.y;
  const int64_t s2AreaX = int64_t{t.s2.x} * area, s2AreaY = int64_t{t.s2.y} * area;
  // SDL divides w0 * (s0 - s2) + w1 * (s1 - s2) + s2 * area by the area at each pixel. Inside
  // the triangle every edge function is >= 0, so the numerator is too and its truncated
  // quotient is the floor kept here; along a row it grows by a constant.
  const FloorDiv stepU = Divide(t.stepX[0] * s2s0x + t.stepX[1] * s2s1x, area);
  const FloorDiv stepV = Divide(t.stepX[0] * s2s0y + t.stepX[1] * s2s1y, area);
  const auto* src = reinterpret_cast<const uint8_t*>(source.data);
  int row0 = t.row[0], row1 = t.row[1], row2 = t.row[2];
  for (int y = 0; y < t.box.h; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.data) +
                                            static_cast<ptrdiff_t>(t.box.y + y) * target.pitch) +
                t.box.x;
    // The pixels inside lie between where each edge function turns non-negative.
    const int rows[3] = {row0, row1, row2};
    int64_t lo = 0, hi = t.box.w - 1;
    for (int k = 0; k < 3; ++k) {
      const int64_t w = int64_t{rows[k]} + t.bias[k], step = t.stepX[k];
      if (step > 0)
        lo = std::max(lo, -Divide(w, step).q);  // ceil(-w / step)
      else if (step < 0)
        hi = std::min(hi, Divide(w, -step).q);
      else if (w < 0)
        hi = -1;
    }
    if (lo <= hi) {
      const int64_t w0 = rows[0] + lo * t.stepX[0], w1 = rows[1] + lo * t.stepX[1];
      FloorDiv u = Divide(w0 * s2s0x + w1 * s2s1x + s2AreaX, area);
      FloorDiv v = Divide(w0 * s2s0y + w1 * s2s1y + s2AreaY, area);
      for (int64_t x = lo; x <= hi; ++x) {
        const auto* texels =
            reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(v.q) * source.pitch);
        out[x] = modulate.Apply<kKind>(texels[u.q]);
        u.q += stepU.q, u.r += stepU.r;
        if (u.r >= area) u.r -= area, ++u.q;
        v.q += stepV.q, v.r += stepV.r;
        if (v.r >= area) v.r -= area, ++v.q;
      }
    }
    row0 += t.stepY[0], row1 += t.stepY[1], row2 += t.stepY[2];
  }
}

bool InRange(float f, float limit) { return f > -limit && f < limit; }

}  // namespace

bool SwTriangles::DrawQuad(const Vertex (&quad)[4], Color color, const Pixels& source,
                           const Pixels& target) {
  if (!source.data || !target.data || source.width <= 0 || source.height <= 0 ||
      target.width <= 0 || target.height <= 0 || target.width > kMaxSize ||
      target.height > kMaxSize)
    return false;
  for (const Vertex& p : quad) {
    // SDL refuses texture coordinates outside 0 to 1 and draws nothing.
    if (!(p.u >= 0 && p.u <= 1 && p.v >= 0 && p.v <= 1)) return false;
    if (!InRange(p.x, kMaxCoordinate) || !InRange(p.y, kMaxCoordinate)) return false;
  }
  // SDL copies a quad whose triangles make an axis-aligned rectangle as a rectangle instead;
  // any quad with two corners sharing an x and two sharing a y is left to it.
  bool sameX = false, sameY = false;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      sameX = sameX || quad[i].x == quad[j].x;
      sameY = sameY || quad[i].y == quad[j].y;
    }
  if (sameX && sameY) return false;

  static constexpr int kOrder[2][3] = {{0, 1, 2}, {0, 2, 3}};
  Triangle tris[2];
  bool drawn[2];
  bool ok = true;
  for (int i = 0; i < 2; ++i)
    drawn[i] = Setup(quad[kOrder[i][0]], quad[kOrder[i][1]], quad[kOrder[i][2]], source.width,
                     source.height, target.width, target.height, tris[i], ok);
  if (!ok) return false;
  const Modulate modulate(color);
  for (int i = 0; i < 2; ++i) {
    if (!drawn[i]) continue;
    switch (modulate.kind) {
      case Modulate::kWhite: Draw<Modulate::kWhite>(tris[i], modulate, source, target); break;
      case Modulate::kAlpha: Draw<Modulate::kAlpha>(tris[i], modulate, source, target); break;
      case Modulate::kAll: Draw<Modulate::kAll>(tris[i], modulate, source, target); break;
    }
  }
  return true;
}

bool SwTriangles::DrawQuadFrom(SDL_Texture* source, const Vertex (&quad)[4], Color color,
                               const Pixels& target) {
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (SDL_QueryTexture(source, &format, &access, &tw, &th) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  void* from = nullptr;
  int fromPitch = 0;
  if (SDL_LockTexture(source, nullptr, &from, &fromPitch) != 0) return false;
  const bool drawn =
      DrawQuad(quad, color, Pixels{static_cast<uint32_t*>(from), tw, th, fromPitch}, target);
  SDL_UnlockTexture(source);
  return drawn;
}

bool SwTriangles::DrawQuadToTarget(SDL_Renderer* r, SDL_Texture* source, const Vertex (&quad)[4],
                                   Color color) {
  SDL_Texture* target = SDL_GetRenderTarget(r);
  Uint32 format = 0;
  int width = 0, height = 0;
  if (!target || SDL_QueryTexture(target, &format, nullptr, &width, &height) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || width <= 0 || height <= 0 || width > kMaxSize ||
      height > kMaxSize)
    return false;
  if (!scratch_ || width > scratchWidth_ || height > scratchHeight_) {
    Release();
    const int w = std::max(width, scratchWidth_), h = std::max(height, scratchHeight_);
    scratch_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!scratch_) return false;
    scratchWidth_ = w, scratchHeight_ = h;
  }
  void* to = nullptr;
  int toPitch = 0;
  SDL_Rect part{0, 0, width, height};
  if (SDL_LockTexture(scratch_, &part, &to, &toPitch) != 0) return false;
  for (int y = 0; y < height; ++y)
    std::memset(static_cast<uint8_t*>(to) + static_cast<ptrdiff_t>(y) * toPitch, 0,
                static_cast<size_t>(width) * 4);
  const bool drawn =
      DrawQuadFrom(source, quad, color, Pixels{static_cast<uint32_t*>(to), width, height, toPitch});
  SDL_UnlockTexture(scratch_);
  if (!drawn) return false;
  SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(scratch_, 255, 255, 255);
  SDL_SetTextureAlphaMod(scratch_, 255);
  return SDL_RenderCopy(r, scratch_, &part, &part) == 0;
}

void SwTriangles::Release() {
  if (scratch_) SDL_DestroyTexture(scratch_);
  scratch_ = nullptr;
  scratchWidth_ = scratchHeight_ = 0;
}
