/*
 * Rasterises the art in software. The shape methods pair a signed-distance function with a
 * bounding box and hand both to Fill, which turns distance into pixel coverage that Put then
 * blends. Pixels carry a Key tag beside their float colour; Put and Outline keep tagged colours
 * exact and let only alpha soften at edges. Paint order is depth order: Shade belongs before the
 * shapes because it overwrites, and Outline after them because it reads their alpha.
 */
#include "canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>

namespace artgen {

namespace {
constexpr float kPi = 3.14159265358979f;

float Clamp255(float v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// For a key ink only r is scaled by the ramp, then KeyColour rebuilds the triple so the channels
// keep their exact ratio. The floor of 2 matters for skin, whose lowest bit is masked: shade 1
// would turn black and drop out of its family, while 2 gives (2, 1, 0).
void InkColour(const Ink& ink, V2 p, float out[3]) {
  float f = 1 + Dot(p - ink.origin, ink.ramp);
  if (ink.key != Key::None) {
    int k = std::max(static_cast<int>(std::lround(Clamp255(ink.r * f))), 2);
    uint8_t c[3];
    KeyColour(ink.key, k, c);
    out[0] = c[0], out[1] = c[1], out[2] = c[2];
    return;
  }
  out[0] = Clamp255(ink.r * f), out[1] = Clamp255(ink.g * f), out[2] = Clamp255(ink.b * f);
}
}  // namespace

V2 Dir(float degrees) {
  float a = degrees * kPi / 180.0f;
  return {std::sin(a), -std::cos(a)};
}

void KeyColour(Key key, int k, uint8_t out[3]) {
  uint8_t v = static_cast<uint8_t>(std::clamp(k, 0, 255));
  switch (key) {
    case Key::Primary: out[0] = v, out[1] = 0, out[2] = v; break;
    case Key::Secondary: out[0] = 0, out[1] = v, out[2] = v; break;
    case Key::Skin: v &= 0xFE, out[0] = v, out[1] = v / 2, out[2] = 0; break;
    case Key::None: out[0] = out[1] = out[2] = v; break;
  }
}

Key ClassifyKey(uint8_t r, uint8_t g, uint8_t b) {
  if (r > 0 && r == b && g == 0) return Key::Primary;
  if (g > 0 && g == b && r == 0) return Key::Secondary;
  // As the game recolours: green within one of half the red, so rounding stays in the family.
  if (r > 0 && b == 0 && std::abs(2 * g - r) <= 1) return Key::Skin;
  return Key::None;
}

Ink Plain(int r, int g, int b, float a) {
  Ink ink;
  ink.r = static_cast<float>(r), ink.g = static_cast<float>(g), ink.b = static_cast<float>(b);
  ink.a = a;
  return ink;
}

Ink KeyInk(Key key, int k) {
  Ink ink;
  ink.key = key;
  ink.r = static_cast<float>(k);
  return ink;
}

Ink Shaded(Ink ink, V2 origin, V2 ramp) {
  ink.origin = origin;
  ink.ramp = ramp;
  return ink;
}

float SdCircle(V2 p, V2 c, float r) { return Len(p - c) - r; }

// Projects p onto the axis, clamped to its ends, and subtracts the radius interpolated there. When
// a equals b, t stays 0 and the shape is a circle of radius ra.
float SdCapsule(V2 p, V2 a, V2 b, float ra, float rb) {
  V2 ab = b - a;
  float l2 = Dot(ab, ab);
  float t = l2 > 0 ? Clamp01(Dot(p - a, ab) / l2) : 0;
  return Len(p - (a + ab * t)) - Lerpf(ra, rb, t);
}

// Keeps the smallest squared distance to an edge and flips the sign at each crossing, so either
// winding gives a negative inside. v must not be empty, and neighbouring vertices, last and first
// included, must differ because the squared edge length is a divisor.
float SdPolygon(V2 p, const std::vector<V2>& v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, i++) {
    V2 e = v[j] - v[i];
    V2 w = p - v[i];
    float t = Clamp01(Dot(w, e) / Dot(e, e));
    V2 q = w - e * t;
    d = std::min(d, Dot(q, q));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float SdRoundRect(V2 p, float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  float qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}

// Plain over plain is source-over with the colour divided back by the new alpha, so white at half
// coverage on an empty pixel stays full white with alpha 0.5. Translucent plain ink leaves key
// pixels untouched.
void Canvas::Put(int x, int y, float cov, const Ink& ink) {
  Px& d = At(x, y);
  float c[3];
  InkColour(ink, {x + 0.5f, y + 0.5f}, c);
  if (ink.key == Key::None) {
    float a = cov * ink.a;
    if (d.key == Key::None) {
      float oa = a + d.a * (1 - a);
      if (oa <= 0) return;
      d.r = (c[0] * a + d.r * d.a * (1 - a)) / oa;
      d.g = (c[1] * a + d.g * d.a * (1 - a)) / oa;
      d.b = (c[2] * a + d.b * d.a * (1 - a)) / oa;
      d.a = oa;
      return;
    }
    // Over a key pixel colours never mix: the larger share wins, alpha accumulates.
    if (ink.a < 0.999f) return;
    if (cov >= 0.5f) d.r = c[0], d.g = c[1], d.b = c[2], d.key = Key::None;
    d.a = cov + d.a * (1 - cov);
    return;
  }
  // A nearly empty pixel takes the key even at low coverage, so a shape's rim has the exact colour
  // with partial alpha; over existing paint the shape must cover at least half the pixel. The
  // ink's own alpha plays no part here.
  if (d.a <= 0.001f || cov >= 0.5f) d.r = c[0], d.g = c[1], d.b = c[2], d.key = ink.key;
  d.a = cov + d.a * (1 - cov);
}

void Canvas::Fill(const Box& box, const Sdf& sdf, const Ink& ink) {
  int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(box.y0)) - 1);
  int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(box.x1)) + 1);
  int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(box.y1)) + 1);
  for (int y = y0; y <= y1; y++) {
    for (int x = x0; x <= x1; x++) {
      float d = sdf({x + 0.5f, y + 0.5f});
      // No point of a pixel is more than about 0.71 from its centre, so beyond 1 the pixel is
      // outside and at -1 or less it is full. The band between takes 16 samples; 4 hits give a
      // coverage of 0.25. This relies on sdf not overstating distances.
      if (d > 1.0f) continue;
      float cov = 1;
      if (d > -1.0f) {
        int n = 0;
        for (int j = 0; j < 4; j++)
          for (int i = 0; i < 4; i++)
            if (sdf({x + (i + 0.5f) / 4, y + (j + 0.5f) / 4}) < 0) n++;
        cov = n / 16.0f;
      }
      if (cov > 0) Put(x, y, cov, ink);
    }
  }
}

void Canvas::Circle(V2 c, float r, const Ink& ink) {
  Fill(
      {c.x - r, c.y - r, c.x + r, c.y + r}, [=](V2 p) { return SdCircle(p, c, r); }, ink);
}

void Canvas::Ellipse(V2 c, float rx, float ry, const Ink& ink, float angleDeg) {
  float a = angleDeg * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
  float m = std::max(rx, ry);
  float mn = std::min(rx, ry);
  Fill(
      {c.x - m, c.y - m, c.x + m, c.y + m},
      [=](V2 p) {
        // Dividing by the radii maps the ellipse to a unit circle. Scaling back by the smaller
        // radius can understate the true distance but not overstate it, as Fill's cut-offs
        // require.
        V2 q = p - c;
        float u = (q.x * ca + q.y * sa) / rx, v = (-q.x * sa + q.y * ca) / ry;
        return (std::sqrt(u * u + v * v) - 1) * mn;
      },
      ink);
}

void Canvas::Capsule(V2 a, V2 b, float ra, float rb, const Ink& ink) {
  float r = std::max(ra, rb);
  Fill(
      {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
       std::max(a.y, b.y) + r},
      [=](V2 p) { return SdCapsule(p, a, b, ra, rb); }, ink);
}

void Canvas::Polygon(const std::vector<V2>& pts, const Ink& ink, float round) {
  Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (V2 p : pts) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  b.x0 -= round, b.y0 -= round, b.x1 += round, b.y1 += round;
  Fill(
      b, [&pts, round](V2 p) { return SdPolygon(p, pts) - round; }, ink);
}

void Canvas::RoundRect(float x0, float y0, float x1, float y1, float radius, const Ink& ink) {
  Fill(
      {x0, y0, x1, y1}, [=](V2 p) { return SdRoundRect(p, x0, y0, x1, y1, radius); }, ink);
}

void Canvas::Shade(const std::function<void(float, float, float[3])>& fn, int n) {
  for (int y = 0; y < h_; y++) {
    for (int x = 0; x < w_; x++) {
      float acc[3] = {0, 0, 0}, c[3];
      for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
          fn(x + (i + 0.5f) / n, y + (j + 0.5f) / n, c);
          acc[0] += c[0], acc[1] += c[1], acc[2] += c[2];
        }
      Px& d = At(x, y);
      float inv = 1.0f / (n * n);
      d.r = Clamp255(acc[0] * inv), d.g = Clamp255(acc[1] * inv), d.b = Clamp255(acc[2] * inv);
      d.a = 1, d.key = Key::None;
    }
  }
}

void Canvas::Outline(float r, int cr, int cg, int cb) {
  // The search reaches as far as a weight can be above zero. For r = 1.6 the weight is 2.1 minus
  // the distance, clamped: full at 1 pixel, 0.1 at 2, nothing at 3. Results go to a separate
  // buffer so the outline does not grow from itself.
  int ir = static_cast<int>(std::ceil(r + 0.5f));
  std::vector<float> o(px_.size(), 0.0f);
  for (int y = 0; y < h_; y++) {
    for (int x = 0; x < w_; x++) {
      float best = 0;
      for (int j = -ir; j <= ir && best < 1; j++) {
        int yy = y + j;
        if (yy < 0 || yy >= h_) continue;
        for (int i = -ir; i <= ir; i++) {
          int xx = x + i;
          if (xx < 0 || xx >= w_) continue;
          float a = At(xx, yy).a;
          if (a <= best) continue;
          float w = Clamp01(r + 0.5f - std::sqrt(static_cast<float>(i * i + j * j)));
          best = std::max(best, a * w);
        }
      }
      o[static_cast<size_t>(y) * w_ + x] = best;
    }
  }
  for (size_t i = 0; i < px_.size(); i++) {
    Px& d = px_[i];
    float oa = o[i];
    if (oa <= 0) continue;
    float na = d.a + oa * (1 - d.a);
    // A key colour can't be mixed, so the pixel takes the outline colour only when it is less than
    // half covered; otherwise it keeps its key and just gains alpha.
    if (d.key != Key::None) {
      if (d.a < 0.5f) d.r = cr, d.g = cg, d.b = cb, d.key = Key::None;
    } else if (na > 0) {
      d.r = (d.r * d.a + cr * oa * (1 - d.a)) / na;
      d.g = (d.g * d.a + cg * oa * (1 - d.a)) / na;
      d.b = (d.b * d.a + cb * oa * (1 - d.a)) / na;
    }
    d.a = na;
  }
}

void Canvas::Blit(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h_; y++) {
    int ty = y + dy;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < src.w_; x++) {
      int tx = x + dx;
      if (tx < 0 || tx >= w_) continue;
      At(tx, ty) = src.At(x, y);
    }
  }
}

void Canvas::FlipX() {
  for (int y = 0; y < h_; y++) std::reverse(px_.begin() + y * w_, px_.begin() + (y + 1) * w_);
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  std::vector<uint8_t> out(px_.size() * 4, 0);
  for (int y = 0; y < h_; y++) {
    for (int x = 0; x < w_; x++) {
      const Px& p = At(x, y);
      // Drawing has y up and the output starts with the top row, so y = 0 lands in the last row.
      uint8_t* o = &out[(static_cast<size_t>(h_ - 1 - y) * w_ + x) * 4];
      int a = static_cast<int>(std::lround(Clamp01(p.a) * 255));
      if (a == 0) continue;
      o[0] = static_cast<uint8_t>(std::lround(p.r));
      o[1] = static_cast<uint8_t>(std::lround(p.g));
      o[2] = static_cast<uint8_t>(std::lround(p.b));
      o[3] = static_cast<uint8_t>(a);
      // Keep ordinary colours clear of every key family.
      if (p.key == Key::None && ClassifyKey(o[0], o[1], o[2]) != Key::None) {
        // Raising the zero channels to 1 is enough to leave a family: plain (200, 0, 200) becomes
        // (200, 1, 200), and (1, 0, 0) becomes (1, 1, 1).
        if (o[1] == 0) o[1] = 1;
        if (o[0] == 0) o[0] = 1;
        if (o[2] == 0) o[2] = 1;
      }
    }
  }
  return out;
}

std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> bytes;
  // The lambda captures nothing so that it converts to the plain function pointer stb takes; the
  // target vector travels through ctx.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* b = static_cast<uint8_t*>(data);
        v->insert(v->end(), b, b + size);
      },
      &bytes, w, h, 4, rgba.data(), w * 4);
  return bytes;
}

}  // namespace artgen
