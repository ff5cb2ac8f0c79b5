#include "scenery.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Mixes two integers into repeatable bits. The casts to unsigned make negative grid cells, such as
// those left of the pitch, wrap in a defined way.
uint32_t Hash(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 0x9E3779B1u ^ (static_cast<uint32_t>(b) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
// Keeps 24 bits, which a float holds exactly, so the result is at least 0 and stays below 1.
float Hash01(int a, int b) { return (Hash(a, b) & 0xFFFFFF) / 16777216.0f; }

// S-shaped step from 0 at e0 to 1 at e1. The edges may be given in falling order: Smooth(3.5, 0,
// z) is 1 at z = 0 and 0 at z = 3.5. They must differ, or the division fails.
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Moves out toward a in place: t = 0 leaves it alone, t = 1 replaces it.
void Mix3(float out[3], const float a[3], float t) {
  for (int i = 0; i < 3; i++) out[i] = out[i] + (a[i] - out[i]) * t;
}

// A camera behind the bowler's end, slightly raised, looking down the pitch. The bowler's
// stumps stand at z = 0, the batter's at z = 20.12 (metres), the field centre at z = 10.
struct View3 {
  // Metres for the position, pixels for focal, cx and cy. There is no sideways offset or turn, so
  // the camera stays on the line x = 0, and a positive pitch looks down.
  float camY = 6.2f, camZ = -13.0f, pitchDeg = 11.5f, focal = 900, cx = 512, cy = 384;
  float SinP() const { return std::sin(pitchDeg * kPi / 180); }
  float CosP() const { return std::cos(pitchDeg * kPi / 180); }
};

// Metres: the centre's z, then the radii of the rope and the stands about it. The camera must stay
// inside the stands' radius for the ray solution in Stands to hold.
constexpr float kFieldCz = 10, kRope = 60, kStands = 67;

void Stands(float dx, float dy, float dz, const View3& v, float c[3]) {
  // Hit the stands' cylinder around the field centre.
  float ox = 0, oz = v.camZ - kFieldCz;
  // Quadratic in t for the ray's horizontal distance from the field centre. From inside the
  // cylinder cc is negative, so the roots have opposite signs and the larger is the hit in front.
  // With camZ = -13 and a level ray straight ahead, t = (46 + 134) / 2 = 90, which is 23 m to the
  // centre plus 67.
  float a = dx * dx + dz * dz, b = 2 * (ox * dx + oz * dz);
  float cc = ox * ox + oz * oz - kStands * kStands;
  float t = (-b + std::sqrt(std::max(0.0f, b * b - 4 * a * cc))) / (2 * a);
  float y = v.camY + dy * t;
  float hx = ox + dx * t, hz = oz + dz * t;
  float ang = std::atan2(hx, hz);  // 0 straight ahead
  float arc = ang * kStands;       // metres along the stands
  // RenderStadium has already taken the rays that reach the ground inside the stands, so a height
  // below zero can come only from rounding at the foot of the wall; grass green hides it.
  if (y < 0) {
    c[0] = 60, c[1] = 120, c[2] = 50;
    return;
  }
  // From here the height picks the layer, lowest first, and each test relies on the earlier ones
  // having returned.
  if (y < 1.1f) {
    // Advertising boards: plain panels with a light band.
    int panel = static_cast<int>(std::floor(arc / 7.0f));
    static const float pal[5][3] = {
        {30, 60, 150}, {200, 40, 40}, {240, 200, 40}, {30, 140, 90}, {240, 240, 240}};
    const float* p = pal[Hash(panel, 7) % 5];
    c[0] = p[0], c[1] = p[1], c[2] = p[2];
    // Position within the 7 m panel. Adding 700, a whole number of panels, keeps fmod's input
    // positive without shifting the pattern; arc stays within about 210 either way.
    float s = std::fmod(arc + 700.0f, 7.0f);
    if (y > 0.45f && y < 0.65f && s > 1.2f && s < 5.8f)
      c[0] = 255 - p[0] * 0.5f, c[1] = 255 - p[1] * 0.5f, c[2] = 255 - p[2] * 0.5f;
    if (y > 1.0f) c[0] *= 0.6f, c[1] *= 0.6f, c[2] *= 0.6f;
    return;
  }
  if (y < 1.8f) {
    c[0] = 70, c[1] = 74, c[2] = 82;
    return;
  }
  if (y > 19.5f) {
    float sky0[3] = {150, 196, 236}, sky1[3] = {92, 150, 214};
    float k = Clamp01((y - 19.5f) / 30);
    for (int i = 0; i < 3; i++) c[i] = sky0[i] + (sky1[i] - sky0[i]) * k;
    // Floodlight towers.
    for (float fa : {-0.75f, -0.25f, 0.25f, 0.75f}) {
      // Metres along the stands from this tower. The mast is painted first so that the lamp head,
      // from 32 to 36 m, covers its top.
      float da = (ang - fa) * kStands;
      if (std::fabs(da) < 0.35f && y < 34) c[0] = 90, c[1] = 96, c[2] = 110;
      if (std::fabs(da) < 3.2f && y > 32 && y < 36) {
        bool lamp = std::fmod(da + 100.0f, 1.0f) < 0.7f && std::fmod(y - 32, 1.3f) < 0.9f;
        c[0] = lamp ? 250 : 80, c[1] = lamp ? 250 : 86, c[2] = lamp ? 226 : 98;
      }
    }
    return;
  }
  if (y > 16.5f) {
    // Roof with a lit edge.
    float k = (y - 16.5f) / 3;
    c[0] = 58 + 50 * k, c[1] = 62 + 50 * k, c[2] = 74 + 50 * k;
    if (y < 17) c[0] = 230, c[1] = 230, c[2] = 226;
    return;
  }
  // Tiers of spectators; each seat holds a shirt and a head in varied colours.
  float ty = (y - 1.8f) / 0.75f;
  int tier = static_cast<int>(std::floor(ty));
  float fy = ty - tier;
  // Seats are 0.55 m wide and odd tiers shift by half a seat. The 10000 keeps the seat number
  // positive, so the remainder test for aisles works left of centre too.
  float sx = arc / 0.55f + (tier % 2) * 0.5f + 10000.0f;
  int seat = static_cast<int>(std::floor(sx));
  float fx = sx - seat;
  float shade = 0.62f + 0.3f * Clamp01((y - 1.8f) / 14.7f);
  float desat = 0.35f;
  // One seat column in 24 becomes a plain grey aisle.
  if (seat % 24 == 0) {
    c[0] = 150 * shade, c[1] = 150 * shade, c[2] = 150 * shade;
    return;
  }
  c[0] = 52 * shade, c[1] = 56 * shade, c[2] = 68 * shade;
  // About 12% of seats are empty. The arguments are in the opposite order to the hash below, so
  // emptiness is not tied to the shirt choice.
  if (Hash01(tier, seat) < 0.12f) {
    if (fy < 0.55f) c[0] = 180 * shade, c[1] = 40 * shade, c[2] = 48 * shade;  // empty seat
    return;
  }
  static const float shirts[8][3] = {{220, 40, 40}, {40, 90, 200},  {240, 240, 240}, {250, 200, 30},
                                     {30, 150, 80}, {240, 120, 30}, {120, 60, 160},  {30, 30, 40}};
  static const float skins[4][3] = {{236, 190, 150}, {200, 150, 110}, {150, 100, 70}, {96, 64, 44}};
  // Separate bit ranges of one hash choose shirt, skin and head height, so the three vary
  // independently.
  uint32_t hsh = Hash(seat, tier * 31 + 5);
  const float* sh = shirts[hsh % 8];
  const float* sk = skins[(hsh >> 8) % 4];
  float bob = ((hsh >> 16) % 100) / 100.0f * 0.12f;
  // Offsets scaled by the head's half-width and half-height, so the ellipse test becomes a unit
  // circle. The shirt's top rises by the same bob and stays joined to the head.
  float dxh = (fx - 0.5f) / 0.23f, dyh = (fy - 0.72f - bob) / 0.2f;
  if (dxh * dxh + dyh * dyh < 1) {
    c[0] = sk[0] * shade, c[1] = sk[1] * shade, c[2] = sk[2] * shade;
  } else if (fy < 0.55f + bob && std::fabs(fx - 0.5f) < 0.42f) {
    c[0] = sh[0] * shade, c[1] = sh[1] * shade, c[2] = sh[2] * shade;
  }
  // Pulls occupied seats 35% toward grey; aisles and empty seats have returned before this.
  float grey = (c[0] + c[1] + c[2]) / 3;
  for (int i = 0; i < 3; i++) c[i] += (grey - c[i]) * desat;
}

// Layers the ground colour from grass up to markings, then haze. dist is depth along the camera's
// axis, not the slanted length of the ray, and must be above zero.
void GroundColour(float gx, float gz, float dist, float c[3]) {
  float rx = gx, rz = gz - kFieldCz;
  float r = std::sqrt(rx * rx + rz * rz);
  // Outfield with mowing stripes parallel to the pitch and a fine grain.
  int band = static_cast<int>(std::floor((gx + 2.5f) / 5.0f + 1000.0f));
  bool light = (band & 1) == 0;
  float g[3] = {light ? 92.f : 74.f, light ? 164.f : 142.f, light ? 66.f : 52.f};
  float n = Hash01(static_cast<int>(std::floor(gx * 24)), static_cast<int>(std::floor(gz * 24)));
  // Grain cells are about 4 cm wide, so past 12 m their contrast fades rather than turning into
  // pixel noise.
  float grain = 1 + (n - 0.5f) * 0.06f * Clamp01(12 / dist);
  c[0] = g[0] * grain, c[1] = g[1] * grain, c[2] = g[2] * grain;
  // Thirty-yard circle, dashed.
  float aw = std::max(0.06f, dist * 0.0012f);
  float ang = std::atan2(rx, rz);
  // Angle times 27 is metres along the circle: 1.2 m painted in every 2 m, with 1000 added to keep
  // fmod positive.
  if (std::fabs(r - 27.0f) < aw && std::fmod(ang * 27.0f + 1000, 2.0f) < 1.2f) {
    float w[3] = {236, 240, 232};
    Mix3(c, w, 0.8f);
  }
  // Beyond the rope the grass is darker and unmown.
  if (r > kRope) c[0] *= 0.84f, c[1] *= 0.86f, c[2] *= 0.84f;
  float rw = std::max(0.3f, dist * 0.0032f);
  if (std::fabs(r - kRope) < rw) c[0] = 250, c[1] = 250, c[2] = 246;
  // Pitch strip with worn ends, then the crease markings.
  if (std::fabs(gx) < 1.6f && gz > -1.6f && gz < 21.7f) {
    float p[3] = {212, 190, 134};
    // Wear is full at each set of stumps and gone 3.5 m up the pitch. The blend below also
    // confines it to the middle, fading out between 0.3 and 1.1 m from the centre line.
    float wear = std::max(Smooth(3.5f, 0.0f, gz), Smooth(16.6f, 20.1f, gz));
    float worn[3] = {186, 158, 104};
    Mix3(p, worn, wear * (1 - Smooth(0.3f, 1.1f, std::fabs(gx))) * 0.9f);
    float pn = Hash01(static_cast<int>(std::floor(gx * 10)), static_cast<int>(std::floor(gz * 10)));
    float grain2 = 1 + (pn - 0.5f) * 0.06f;
    // At the strip's side the colour is half pitch, half grass, which softens the border.
    float edge = Smooth(1.45f, 1.6f, std::fabs(gx)) * 0.5f;
    for (int i = 0; i < 3; i++) c[i] = (p[i] * grain2) * (1 - edge) + c[i] * edge;
    float lw = std::max(0.04f, dist * 0.0011f);
    bool line = false;
    for (float zc : {0.0f, 20.12f}) {
      // The popping crease lies 1.22 m in front of the stumps, toward the other end: z = 1.22 and
      // z = 18.9.
      float pop = zc == 0 ? 1.22f : 20.12f - 1.22f;
      if (std::fabs(gz - pop) < lw) line = true;                          // popping crease
      if (std::fabs(gz - zc) < lw && std::fabs(gx) < 1.32f) line = true;  // bowling crease
      // Return creases run from the popping crease to 1.3 m behind the stumps: -1.3 to 1.22 at the
      // near end, 18.9 to 21.42 at the far end.
      float zlo = std::min(zc, pop) - (zc == 0 ? 1.3f : 0);
      float zhi = std::max(zc, pop) + (zc == 0 ? 0 : 1.3f);
      if (std::fabs(std::fabs(gx) - 1.32f) < lw && gz > zlo && gz < zhi) line = true;  // return
    }
    if (line) c[0] = 248, c[1] = 248, c[2] = 244;
  }
  // Distance haze toward the stands.
  float haze = Clamp01((dist - 30) / 140) * 0.25f;
  float hz[3] = {170, 200, 190};
  Mix3(c, hz, haze);
}

void RenderStadium(Canvas& cv, const View3& v) {
  float sp = v.SinP(), cp = v.CosP();
  cv.Shade(
      [&](float sx, float sy, float c[3]) {
        float u = (sx - v.cx) / v.focal, w = (sy - v.cy) / v.focal;
        // Tilts the ray down by the pitch. It is left unnormalised with a forward part of exactly
        // 1, which is why t below can serve as depth.
        float dx = u, dy = -sp + cp * w, dz = cp + sp * w;
        if (dy < 0) {
          // Distance at which the ray has dropped by the camera's height. At the image centre of
          // the default view, t = 6.2 / 0.199 = 31.1, which lands at z = 17.5.
          float t = v.camY / -dy;
          float gx = dx * t, gz = v.camZ + dz * t;
          float r = std::sqrt(gx * gx + (gz - kFieldCz) * (gz - kFieldCz));
          if (r < kStands) {
            GroundColour(gx, gz, t, c);
            return;
          }
        }
        Stands(dx, dy, dz, v, c);
      },
      2);
}

// Vertical ramp: factor `bottom` at y0 and `top` at y1.
Ink Gradient(int r, int g, int b, float y0, float y1, float top, float bottom) {
  // Places the ramp's origin where the factor is 1. For y 5 to 123 with bottom 0.85 and top 1.2, k
  // is 0.00297 and the origin is near y = 55.6. Equal factors or equal heights would divide by
  // zero.
  Ink ink = Plain(r, g, b);
  float k = (top - bottom) / (y1 - y0);
  ink.origin = {0, y0 - (bottom - 1) / k};
  ink.ramp = {0, k};
  return ink;
}

// All offsets scale with r, and the shading ramp is divided by it, so the small ball and the
// splash ball are lit alike.
void DrawBallAt(Canvas& c, V2 centre, float r) {
  c.Circle(centre, r, Shaded(Plain(196, 30, 34), centre, V2{-0.45f, 0.45f} * (1 / r)));
  c.Circle(centre + V2{-r * 0.38f, r * 0.38f}, r * 0.28f, Plain(255, 170, 160, 0.4f));
  // Seam: a band with stitches across the ball.
  V2 a = centre + V2{-r * 0.8f, -r * 0.55f}, b = centre + V2{r * 0.55f, r * 0.8f};
  c.Capsule(a, b, r * 0.09f, r * 0.09f, Plain(240, 226, 206));
  V2 d = (b - a) * (1 / Len(b - a));
  V2 n{-d.y, d.x};
  // Radius 13.5 gives 5 and radius 88 gives 35. The loop skips both ends of the seam, so one pair
  // fewer is drawn. Stitch radius never drops below half a pixel.
  int stitches = std::max(4, static_cast<int>(r / 2.5f));
  for (int i = 1; i < stitches; i++) {
    V2 p = Lerp(a, b, i / static_cast<float>(stitches));
    for (float s : {-1.0f, 1.0f})
      c.Capsule(p + n * (s * r * 0.13f), p + n * (s * r * 0.22f) + d * (r * 0.05f),
                std::max(0.5f, r * 0.03f), std::max(0.5f, r * 0.03f), Plain(236, 220, 200));
  }
}

// Works along d, from handle to toe, and across it along n, so the bat can lie at any angle. The
// two end points must differ.
void DrawBigBat(Canvas& c, V2 handleTop, V2 toe, float width) {
  V2 d = toe - handleTop;
  float len = Len(d);
  d = d * (1 / len);
  V2 n{-d.y, d.x};
  // The shoulder: the handle takes 30% of the length and the blade the rest.
  V2 sh = handleTop + d * (len * 0.3f);
  c.Capsule(handleTop - d * 4, sh, width * 0.2f, width * 0.2f, Plain(30, 30, 40));
  c.Capsule(handleTop, sh, width * 0.16f, width * 0.16f, Plain(50, 52, 64));
  for (int i = 1; i < 8; i++) {
    V2 p = Lerp(handleTop, sh, i / 8.0f);
    c.Capsule(p - n * (width * 0.16f), p + n * (width * 0.16f) - d * 2, 1.2f, 1.2f,
              Plain(80, 84, 100));
  }
  // The dark quad is the bat's edge. The lighter face laid over it is shifted away from n, leaving
  // a wider dark strip on the n side that reads as thickness.
  c.Polygon({sh + n * (width * 0.32f), sh - n * (width * 0.32f), toe - n * (width * 0.52f),
             toe + n * (width * 0.52f)},
            Plain(120, 84, 44), 4);
  c.Polygon({sh + n * (width * 0.2f) + d * 3, sh - n * (width * 0.26f) + d * 3,
             toe - n * (width * 0.44f) - d * 4, toe + n * (width * 0.32f) - d * 4},
            Shaded(Plain(232, 200, 142), sh, d * (-0.0006f)), 2);
  c.Polygon(
      {sh - n * (width * 0.2f) + d * (len * 0.1f), sh + n * (width * 0.12f) + d * (len * 0.1f),
       sh + n * (width * 0.14f) + d * (len * 0.26f), sh - n * (width * 0.24f) + d * (len * 0.26f)},
      Plain(200, 36, 40), 2);
}

}  // namespace

Canvas MakeGround(int w, int h, float focal, GroundCamera* camera) {
  // A long lens from high behind the bowler, as a broadcast camera looks down the pitch: the
  // batter reads large, the bowler stays in the foreground below him. The picture spans three
  // times the view's angle, so that the match camera can turn after a big hit and stay on it.
  View3 v;
  v.camY = 7, v.camZ = -38, v.pitchDeg = 5.6f;
  v.cx = w / 2.0f, v.cy = h / 2.0f, v.focal = focal;
  Canvas cv(w, h);
  RenderStadium(cv, v);
  if (camera) *camera = {v.camY, v.camZ, v.pitchDeg, v.focal};
  return cv;
}

Canvas MakeBall() {
  Canvas c(32, 32);
  DrawBallAt(c, {16, 16}, 13.5f);
  c.Outline(1.0f, 70, 12, 16);
  return c;
}

// Both pictures keep the same stump size, spacing and base height, but the hit one is twice as
// wide to hold the leaning stumps. They line up by their centres, x = 24 and x = 48.
Canvas MakeStumps(bool hit) {
  const Ink wood = Plain(238, 226, 196);
  const Ink woodDark = Plain(196, 176, 136);
  const Ink band = Plain(40, 80, 170);
  if (!hit) {
    Canvas c(48, 96);
    for (int i = -1; i <= 1; i++) {
      float x = 24 + i * 11.0f;
      c.Capsule({x, 3}, {x, 80}, 3.2f, 3.0f, Shaded(wood, {x, 40}, {-0.05f, 0}));
      c.Capsule({x + 1.2f, 5}, {x + 1.2f, 79}, 1.0f, 1.0f, woodDark);
      c.Capsule({x, 58}, {x, 64}, 3.3f, 3.1f, band);
    }
    c.Capsule({13.5f, 84}, {23, 84}, 2, 2, wood);
    c.Capsule({25, 84}, {34.5f, 84}, 2, 2, wood);
    c.Outline(1.2f, 60, 50, 40);
    return c;
  }
  Canvas c(96, 96);
  float lean[3] = {-14, 22, 6};
  for (int i = -1; i <= 1; i++) {
    V2 base{48 + i * 11.0f, 3};
    // Turns each stump about its base by its own angle, keeping the upright length of 77 pixels (3
    // to 80).
    V2 top = base + Dir(180 + lean[i + 1]) * 77;
    c.Capsule(base, top, 3.2f, 3.0f, wood);
    c.Capsule(base + V2{1.2f, 2}, top + V2{1.2f, -1}, 1.0f, 1.0f, woodDark);
    // Fractions of the length, so the band tilts with the stump; on an upright one they would be
    // about 58 to 65, close to the unhit picture.
    c.Capsule(Lerp(base, top, 0.72f), Lerp(base, top, 0.8f), 3.3f, 3.1f, band);
  }
  // Bails flying off, with splinters.
  c.Capsule({22, 88}, {30, 92}, 2, 2, wood);
  c.Capsule({66, 90}, {72, 84}, 2, 2, wood);
  for (V2 p : {V2{40, 88}, V2{56, 92}, V2{18, 78}, V2{78, 80}})
    c.Circle(p, 1.4f, Plain(250, 244, 220));
  c.Outline(1.2f, 60, 50, 40);
  return c;
}

Canvas MakePanel() {
  Canvas c(128, 128);
  c.RoundRect(2, 2, 126, 126, 22, Plain(236, 196, 84));
  // Inset by 3 with the corner radius also 3 smaller, so the gold border keeps an even width round
  // the corners.
  c.RoundRect(5, 5, 123, 123, 19, Gradient(22, 40, 72, 5, 123, 1.2f, 0.85f));
  c.RoundRect(8, 64, 120, 120, 16, Plain(255, 255, 255, 0.06f));
  return c;
}

// Square, so that one nine-slice scale keeps its corners round at any button size.
Canvas MakeButton(bool pressed) {
  Canvas c(72, 72);
  float off = pressed ? 3 : 0;
  if (!pressed) c.RoundRect(3, 1, 69, 62, 20, Plain(10, 40, 16, 0.5f));
  c.RoundRect(2, 5 - off, 70, 70 - off, 20, Plain(250, 250, 244));
  float y0 = 8 - off, y1 = 67 - off;
  if (pressed)
    c.RoundRect(5, y0, 67, y1, 17, Gradient(36, 128, 52, y0, y1, 0.85f, 1.1f));
  else
    c.RoundRect(5, y0, 67, y1, 17, Gradient(52, 170, 70, y0, y1, 1.25f, 0.85f));
  if (!pressed) c.RoundRect(12, y0 + 30, 60, y1 - 4, 13, Plain(255, 255, 255, 0.16f));
  return c;
}

// Flags waved in the stands: a strip that repeats side by side, scrolled in the match.
Canvas MakeFlags() {
  Canvas c(256, 32);
  const int colours[8][3] = {{230, 40, 40}, {250, 250, 244}, {40, 90, 220},  {250, 200, 40},
                             {30, 160, 70}, {240, 120, 30},  {150, 60, 190}, {40, 190, 220}};
  for (int i = 0; i < 8; i++) {
    float x = i * 32.0f + 6, lift = (i % 3) * 2.0f;
    // Rows count up from the bottom: the cloth hangs from the top of the pole.
    float top = 28 - lift;
    c.Capsule({x, 1}, {x, top}, 0.9f, 0.9f, Plain(90, 70, 50));
    // A cloth caught mid-wave: high at the pole, dipping, then rising at its tip.
    std::vector<V2> cloth{{x + 1, top},       {x + 10, top - 3},  {x + 19, top},
                          {x + 21, top - 10}, {x + 11, top - 13}, {x + 1, top - 10}};
    const int* k = colours[i];
    c.Polygon(cloth, Shaded(Plain(k[0], k[1], k[2]), {x, top}, {0.012f, -0.01f}), 1);
  }
  return c;
}

Canvas MakeKit() {
  Canvas c(128, 128);
  // Shirt front: body in the kit colour; cuffs, collar and side panels in the second colour.
  std::vector<V2> body{{38, 10},  {90, 10},  {92, 88},  {108, 74}, {122, 94}, {98, 116}, {78, 120},
                       {64, 112}, {50, 120}, {30, 116}, {6, 94},   {20, 74},  {36, 88}};
  // The outline mirrors about x = 64 (38 pairs with 90, 6 with 122), as do the trim pieces, so an
  // edit on one side needs its twin. The body goes first because the trim overlaps it.
  c.Polygon(body, Shaded(KeyInk(Key::Primary, 224), {64, 64}, {-0.003f, 0.0015f}), 3);
  c.Polygon({{6, 94}, {20, 74}, {26, 80}, {12, 100}}, KeyInk(Key::Secondary, 210), 1.5f);
  c.Polygon({{122, 94}, {108, 74}, {102, 80}, {116, 100}}, KeyInk(Key::Secondary, 210), 1.5f);
  c.Polygon({{50, 120}, {64, 112}, {78, 120}, {72, 124}, {64, 118}, {56, 124}},
            KeyInk(Key::Secondary, 220), 1);
  c.Polygon({{55, 119}, {64, 104}, {73, 119}, {64, 113}}, KeyInk(Key::Secondary, 196), 1);
  c.Polygon({{38, 10}, {44, 10}, {42, 100}, {36, 96}}, KeyInk(Key::Secondary, 190), 1);
  c.Polygon({{84, 10}, {90, 10}, {92, 96}, {86, 100}}, KeyInk(Key::Secondary, 190), 1);
  c.Outline(1.8f, 36, 30, 40);
  return c;
}

Canvas MakeSplash() {
  const int w = 1024, h = 576;
  View3 v;
  v.cx = w / 2.0f, v.cy = h * 0.40f, v.focal = w * 0.8f, v.camY = 9, v.camZ = -13, v.pitchDeg = 8;
  Canvas cv(w, h);
  RenderStadium(cv, v);
  // A dark band for the title text, then crossed bats behind a large ball.
  cv.RoundRect(-40, h * 0.64f, w + 40.0f, h * 0.64f + 110, 0, Plain(12, 24, 52, 0.55f));
  DrawBigBat(cv, {350, 470}, {690, 90}, 72);
  DrawBigBat(cv, {674, 470}, {334, 90}, 72);
  DrawBallAt(cv, {512, 230}, 88);
  return cv;
}

}  // namespace artgen
