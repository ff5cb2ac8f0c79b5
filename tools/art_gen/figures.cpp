/*
 * Draws the players and the umpire from jointed poses and packs the frames into sprite sheets.
 * Each sheet maker writes its animations as lists of poses, often by copying the previous pose and
 * changing a few joints, and hands them to Assemble. Assemble draws every pose on a canvas of its
 * own through DrawFigure and copies it into a grid with one row for each animation. DrawFigure
 * places the torso joints, lets Solve find elbows and knees, and paints the parts from back to
 * front, so the order of its calls decides what hides what. Key inks mark the areas that take team
 * and skin colours, while plain inks stay as they are.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Body measures in pixels for a figure about 150 px tall.
constexpr float kThigh = 34, kShin = 33, kUpperArm = 23, kForeArm = 21, kTorso = 44;
constexpr float kHeadR = 12;
constexpr int kOutline[3] = {36, 30, 40};

// Plain inks keep their colour whatever the team. Shirts, sleeves, caps and skin are made from key
// inks where they are drawn.
const Ink kWhite = Plain(238, 236, 228);
const Ink kPad = Plain(248, 248, 242);
const Ink kPadRidge = Plain(206, 208, 200);
const Ink kShoe = Plain(242, 242, 240);
const Ink kSole = Plain(118, 120, 126);
const Ink kBlade = Plain(228, 194, 136);
const Ink kBladeEdge = Plain(184, 142, 86);
const Ink kGrip = Plain(58, 60, 72);
const Ink kEye = Plain(40, 28, 26);
const Ink kHair = Plain(60, 42, 30);
const Ink kGrille = Plain(104, 108, 118);
const Ink kBall = Plain(196, 28, 32);

enum class View { Front, Back };

// What stays the same through a whole sheet; whatever changes from frame to frame is in Pose.
struct Style {
  View view = View::Front;
  bool batter = false;  // helmet, pads, gloves, bat
};

// Joint targets in pixels, measured from a point between the feet, with y up. L and R are sides of
// the picture and not of the figure, so they mean the same in front and back views. Hands and feet
// are only targets: Solve pulls a limb back when its target is out of reach.
struct Pose {
  V2 pelvis{0, 72};
  float lean = 0;  // torso tilt in degrees, positive toward +x
  float shoulderHalf = 15, hipHalf = 7;
  V2 handL{-18, 40}, handR{18, 40};
  float elbowL = -1, elbowR = 1;  // bend side and amount (0 = foreshortened straight)
  bool armLBehind = false, armRBehind = false;
  V2 footL{-10, 0}, footR{10, 0};
  float kneeL = -0.3f, kneeR = 0.3f;
  float toeL = -1, toeR = 1;          // toe direction on screen
  bool soleL = false, soleR = false;  // lifted foot seen from behind: show the sole
  // NAN stands for no bat, since 0 is a real angle.
  float bat = NAN;                    // bat angle (0 points down) when holding one
  bool ballInHandR = false;
  float headTilt = 0;
};

// Two-bone solve: returns the middle joint; end is moved within reach. bend picks the side
// (positive turns counter-clockwise) and scales the bulge, so 0 gives a foreshortened limb.
V2 Solve(V2 root, V2& end, float l1, float l2, float bend) {
  V2 d = end - root;
  float dist = Len(d);
  if (dist < 1e-3f) d = {0, -1}, dist = 1e-3f;
  V2 dir = d * (1 / dist);
  // Keeps the triangle of the two bones solvable: longer than their difference and a little
  // shorter than their sum. For a leg of 34 and 33 that is 1.5 to 66.99.
  float reach = std::clamp(dist, std::fabs(l1 - l2) + 0.5f, l1 + l2 - 0.01f);
  // Writes the reachable end back to the caller. A hand asked for 60 pixels away on an arm of 23
  // and 21 ends up at 44.
  end = root + dir * std::min(dist, l1 + l2);
  // The law of cosines gives how far along the straight line the joint lies, and Pythagoras how
  // far off it. With bones 34 and 33 and a reach of 60, that is about 30.6 along and 14.9 to the
  // side.
  float along = (l1 * l1 - l2 * l2 + reach * reach) / (2 * reach);
  float h = std::sqrt(std::max(0.0f, l1 * l1 - along * along));
  // Below 1 only when the target is nearer than the shortest reach; the joint then moves in along
  // the line by the same share.
  float scale = dist / reach;
  // For a limb hanging straight down this points to +x, so a positive bend pushes the joint to the
  // right of the picture and a negative one to the left.
  V2 perp{-dir.y, dir.x};
  return root + dir * (along * std::min(scale, 1.0f)) + perp * (h * bend);
}

// The torso's joints in canvas pixels, with its own up and right directions, so that clothes drawn
// from them lean with the body.
struct Rig {
  V2 pelvis, neck, head, up, right;
  V2 shL, shR, hipL, hipR;
};

Rig Build(const Pose& p, V2 origin) {
  Rig r;
  r.pelvis = origin + p.pelvis;
  // Angle 0 points down, so 180 is upright. Taking the lean away tips the top toward +x when the
  // lean is positive.
  r.up = Dir(180 - p.lean);
  r.right = {r.up.y, -r.up.x};
  r.neck = r.pelvis + r.up * kTorso;
  // The head's tilt adds to the torso's lean. The centre lies 16 pixels from the neck, a head
  // radius and 4 more.
  r.head = r.neck + Dir(180 - p.lean - p.headTilt) * (kHeadR + 4);
  r.shL = r.neck - r.right * p.shoulderHalf - r.up * 4;
  r.shR = r.neck + r.right * p.shoulderHalf - r.up * 4;
  r.hipL = r.pelvis - r.right * p.hipHalf;
  r.hipR = r.pelvis + r.right * p.hipHalf;
  return r;
}

// The foot is the point on the ground and the ankle sits 6 above it. Solve may move the ankle but
// not the foot: an ordinary shoe is placed from the foot, a visible sole from the solved ankle.
void DrawLeg(Canvas& c, const Style& s, V2 hip, V2 foot, float knee, float toe, bool sole) {
  V2 ankle = foot + V2{0, 6};
  // The factor tames the bend, so a knee of 1 shows 60 percent of the full sideways bulge.
  V2 k = Solve(hip, ankle, kThigh, kShin, knee * 0.6f);
  V2 ramp{-0.004f, 0.002f};
  c.Capsule(hip, k, 8, 6.5f, Shaded(kWhite, hip, ramp));
  if (s.batter) {
    // Pad from above the knee to the ankle with a kit-coloured knee roll.
    V2 top = Lerp(k, hip, 0.22f), bot = ankle;
    c.Capsule(top, bot, 8.5f, 7, Shaded(kPad, top, ramp));
    V2 ax = bot - top;
    V2 side{-ax.y, ax.x};
    // The floor on the length avoids a division by zero when both ends of the pad fall on one
    // point.
    side = side * (1 / std::max(Len(side), 1e-3f));
    for (float o : {-3.5f, 0.0f, 3.5f})
      c.Capsule(Lerp(top, bot, 0.28f) + side * o, Lerp(top, bot, 0.92f) + side * o, 0.8f, 0.8f,
                kPadRidge);
    V2 trim = Lerp(top, bot, 0.1f);
    c.Capsule(trim - side * 6.5f, trim + side * 6.5f, 1.7f, 1.7f, KeyInk(Key::Secondary, 210));
  } else {
    c.Capsule(k, ankle, 6.5f, 5, Shaded(kWhite, k, ramp));
  }
  if (sole) {
    c.Ellipse(ankle + V2{0, 1}, 5.5f, 6.5f, kShoe);
    c.Ellipse(ankle + V2{0, 1}, 4, 5, kSole);
  } else {
    // The sign of toe turns the shoe. With 1 its sole runs from 2 pixels behind the foot point to
    // 10 in front of it.
    c.Ellipse(foot + V2{toe * 4, 3.5f}, 7.5f, 4, kShoe);
    c.Capsule(foot + V2{toe * -2, 0.8f}, foot + V2{toe * 10, 0.8f}, 1.2f, 1.2f, kSole);
  }
}

void DrawArm(Canvas& c, const Style& s, V2 shoulder, V2 hand, float bend, bool ball) {
  // Solve changes its end point, so it works on a copy; the glove or hand and the ball are then
  // drawn where the arm really ends.
  V2 h = hand;
  V2 e = Solve(shoulder, h, kUpperArm, kForeArm, bend);
  // The sleeve covers 45 percent of the upper arm. It is painted after the skin, so its wider end
  // lies over the arm as a cuff.
  V2 sleeveEnd = Lerp(shoulder, e, 0.45f);
  Ink skin = Shaded(KeyInk(Key::Skin, 214), shoulder, {-0.003f, 0.002f});
  c.Capsule(sleeveEnd, e, 4.6f, 4.2f, skin);
  c.Capsule(e, h, 4.2f, 3.6f, skin);
  c.Capsule(shoulder, sleeveEnd, 6.0f, 5.2f, KeyInk(Key::Secondary, 204));
  if (s.batter) {
    c.Circle(h, 5.2f, Plain(246, 246, 240));
    c.Capsule(h + V2{-3, 1}, h + V2{3, 1}, 0.8f, 0.8f, Plain(200, 200, 196));
    c.Capsule(Lerp(e, h, 0.74f), Lerp(e, h, 0.8f), 4.4f, 4.4f, KeyInk(Key::Secondary, 180));
  } else {
    c.Circle(h, 4.2f, KeyInk(Key::Skin, 222));
  }
  if (ball) {
    c.Circle(h + V2{0, 3}, 3.6f, kBall);
    c.Capsule(h + V2{-2.5f, 3}, h + V2{2.5f, 3}, 0.5f, 0.5f, Plain(240, 224, 206));
  }
}

// Everything is measured along the bat from the grip: the handle runs from 9 behind it to 12
// beyond, and the blade from there to 66. The second direction, n, goes across the blade.
void DrawBat(Canvas& c, V2 grip, float angle) {
  V2 b = Dir(angle);
  V2 n{-b.y, b.x};
  V2 top = grip - b * 9, shoulder = grip + b * 12, toe = grip + b * 66;
  c.Capsule(top, shoulder, 2.6f, 2.6f, kGrip);
  // The darker shape goes first and the smaller face over it, set off centre, so that more of the
  // edge shows on the n side.
  c.Polygon({shoulder + n * 3.5f, shoulder - n * 3.5f, toe - n * 5, toe + n * 5}, kBladeEdge, 1.2f);
  c.Polygon({shoulder + n * 2.2f + b * 1, shoulder - n * 3 + b * 1, toe - n * 4.2f - b * 1.5f,
             toe + n * 3.4f - b * 1.5f},
            kBlade);
  c.Capsule(Lerp(shoulder, toe, 0.15f) - n * 0.5f, Lerp(shoulder, toe, 0.3f) - n * 0.5f, 2, 2,
            Plain(40, 90, 170));
}

void DrawTorso(Canvas& c, const Style& s, const Rig& r) {
  // Trousers' seat, then the shirt over it.
  c.Polygon({r.hipL - r.right * 2 - r.up * 6, r.hipR + r.right * 2 - r.up * 6,
             r.hipR + r.right * 1 + r.up * 8, r.hipL - r.right * 1 + r.up * 8},
            kWhite, 3);
  // The points go round the outline in order: hips, one shoulder, the neck, the other shoulder.
  // Out of order the sides would cross.
  std::vector<V2> shirt{r.hipL - r.right * 2.5f + r.up * 1, r.hipR + r.right * 2.5f + r.up * 1,
                        r.shR + r.right * 3 + r.up * 1,     r.neck + r.right * 6 + r.up * 2,
                        r.neck - r.right * 6 + r.up * 2,    r.shL - r.right * 3 + r.up * 1};
  c.Polygon(shirt, Shaded(KeyInk(Key::Primary, 222), r.neck, {-0.006f, 0.002f}), 3);
  // Piping down the sides in the second colour gives the shirt its cut.
  c.Capsule(r.hipR + r.right * 0.5f + r.up * 3, r.shR + r.right * 1 - r.up * 7, 1.5f, 1.5f,
            KeyInk(Key::Secondary, 200));
  c.Capsule(r.hipL - r.right * 0.5f + r.up * 3, r.shL - r.right * 1 - r.up * 7, 1.5f, 1.5f,
            KeyInk(Key::Secondary, 200));
  if (s.view == View::Front) {
    // V neck with a collar band.
    c.Polygon(
        {r.neck - r.right * 6.5f + r.up * 2, r.neck + r.right * 6.5f + r.up * 2, r.neck - r.up * 7},
        KeyInk(Key::Secondary, 214), 1);
    // A smaller triangle of skin over the collar's leaves the band: 4 against 6.5 pixels to each
    // side at the top, and 4 against 7 deep.
    c.Polygon({r.neck - r.right * 4 + r.up * 2, r.neck + r.right * 4 + r.up * 2, r.neck - r.up * 4},
              KeyInk(Key::Skin, 206));
  } else {
    // Yoke across the back and a collar.
    c.Polygon({r.shL - r.right * 2 + r.up * 0.5f, r.shR + r.right * 2 + r.up * 0.5f,
               r.shR + r.right * 1 - r.up * 5, r.shL - r.right * 1 - r.up * 5},
              KeyInk(Key::Secondary, 200), 2);
    c.Capsule(r.neck - r.right * 5 + r.up * 1.5f, r.neck + r.right * 5 + r.up * 1.5f, 2.2f, 2.2f,
              KeyInk(Key::Secondary, 170));
  }
}

// The tilt passed in already includes the torso's lean, so the face and headgear turn by the sum
// of both, while the neck starts from the torso's own direction.
void DrawHead(Canvas& c, const Style& s, const Rig& r, float tilt) {
  V2 up = Dir(180 - tilt);
  V2 h = r.head;
  V2 rt{up.y, -up.x};
  c.Capsule(r.neck - r.up * 2, h, 4.5f, 4.5f, KeyInk(Key::Skin, 196));
  if (s.view == View::Back) {
    // The ears go under the head. Their outer edge is 13.5 pixels from the centre and the head's
    // is 12, so a narrow rim shows.
    c.Circle(h - rt * 10.5f + up * -1, 3, KeyInk(Key::Skin, 206));
    c.Circle(h + rt * 10.5f + up * -1, 3, KeyInk(Key::Skin, 206));
    c.Circle(h, kHeadR, kHair);
    c.Polygon({h - rt * 4.5f - up * 8, h + rt * 4.5f - up * 8, h + rt * 3.5f - up * 12.5f,
               h - rt * 3.5f - up * 12.5f},
              KeyInk(Key::Skin, 200), 1);
  } else {
    c.Circle(h - rt * 10.5f, 3, KeyInk(Key::Skin, 206));
    c.Circle(h + rt * 10.5f, 3, KeyInk(Key::Skin, 206));
    c.Circle(h, kHeadR, Shaded(KeyInk(Key::Skin, 226), h, {-0.006f, 0.004f}));
    c.Circle(h - rt * 4 + up * 0.5f, 1.4f, kEye);
    c.Circle(h + rt * 4 + up * 0.5f, 1.4f, kEye);
    c.Capsule(h - rt * 2.5f - up * 5, h + rt * 2.5f - up * 5, 0.7f, 0.7f, Plain(150, 70, 60));
  }
  if (s.batter) {
    // Helmet shell with a peak and a face grille.
    c.Fill(
        {h.x - 14, h.y - 14, h.x + 14, h.y + 14},
        [=](V2 p) {
          float d = SdCircle(p, h, kHeadR + 2.2f);
          float cut = Dot(p - h, up) - 0.5f;
          // The larger of two distances keeps only what is inside both shapes, here the circle and
          // the half above the cut line. A point 5 above the centre gives the larger of -9.2 and
          // -4.5, which is inside; one 5 below gives 5.5, which is outside.
          return std::max(d, -cut);
        },
        Shaded(KeyInk(Key::Secondary, 214), h, {-0.008f, 0.006f}));
    if (s.view == View::Front) {
      c.Ellipse(h + up * 1.5f, kHeadR + 3.5f, 2.8f, KeyInk(Key::Secondary, 160));
      for (float o : {-3.0f, -7.5f})
        c.Capsule(h - rt * 9 + up * o, h + rt * 9 + up * o, 0.9f, 0.9f, kGrille);
      c.Capsule(h + up * 0.5f, h - up * 9, 0.9f, 0.9f, kGrille);
    }
  } else {
    c.Fill(
        {h.x - 14, h.y - 14, h.x + 14, h.y + 14},
        [=](V2 p) {
          float d = SdCircle(p, h, kHeadR + 1.2f);
          // Seen from behind the cap comes down to 1.5 below the centre and covers more of the
          // hair; in front it stops 2.5 above, clear of the eyes.
          float cut = Dot(p - h, up) - (s.view == View::Back ? -1.5f : 2.5f);
          return std::max(d, -cut);
        },
        Shaded(KeyInk(Key::Secondary, 214), h, {-0.008f, 0.006f}));
    if (s.view == View::Front) c.Ellipse(h + up * 3, kHeadR + 3, 2.4f, KeyInk(Key::Secondary, 166));
    c.Circle(h + up * (kHeadR + 0.6f), 1.6f, KeyInk(Key::Secondary, 150));
  }
}

// Paints from back to front: arms marked as behind, legs, torso, head, bat, then the other arms.
// Moving a call changes what covers what.
void DrawFigure(Canvas& c, const Style& s, const Pose& p) {
  // The pose's zero point is the middle of the frame, 2 pixels up, which leaves room under the
  // shoes for the 1.6 pixel outline.
  V2 origin{c.Width() / 2.0f, 2};
  Rig r = Build(p, origin);
  V2 hl = origin + p.handL, hr = origin + p.handR;
  bool hasBat = s.batter && !std::isnan(p.bat);
  if (p.armLBehind) DrawArm(c, s, r.shL, hl, p.elbowL, false);
  if (p.armRBehind) DrawArm(c, s, r.shR, hr, p.elbowR, p.ballInHandR);
  DrawLeg(c, s, r.hipL, origin + p.footL, p.kneeL, p.toeL, p.soleL);
  DrawLeg(c, s, r.hipR, origin + p.footR, p.kneeR, p.toeR, p.soleR);
  DrawTorso(c, s, r);
  DrawHead(c, s, r, p.lean + p.headTilt);
  // The bat sits halfway between the two hand targets and goes before the front arms, so the
  // gloves close over the handle.
  if (hasBat) DrawBat(c, Lerp(hl, hr, 0.5f), p.bat);
  if (!p.armLBehind) DrawArm(c, s, r.shL, hl, p.elbowL, false);
  if (!p.armRBehind) DrawArm(c, s, r.shR, hr, p.elbowR, p.ballInHandR);
  // Has to come last, since it surrounds only what has been drawn so far.
  c.Outline(1.6f, kOutline[0], kOutline[1], kOutline[2]);
}

// Lays out one row for each animation and one cell for each pose. The mirror list needs an entry
// for every row, as it is read by row number.
SheetArt Assemble(const std::string& file, int fw, int fh, const Style& style,
                  const std::vector<std::pair<AnimationInfo, std::vector<Pose>>>& rows,
                  const std::vector<bool>& mirrorRow) {
  SheetArt sheet;
  sheet.file = file;
  sheet.frameWidth = fw, sheet.frameHeight = fh;
  // The longest animation sets the width: the batter's swing of 8 frames makes that sheet 8 times
  // 192, or 1536 pixels, wide.
  size_t cols = 0;
  for (auto& row : rows) cols = std::max(cols, row.second.size());
  sheet.image = Canvas(static_cast<int>(cols) * fw, static_cast<int>(rows.size()) * fh);
  for (size_t ri = 0; ri < rows.size(); ri++) {
    AnimationInfo info = rows[ri].first;
    // Counted here from the poses, so the makers leave it at 0 and it cannot disagree with the
    // picture.
    info.frameCount = static_cast<int>(rows[ri].second.size());
    sheet.animations.push_back(info);
    // This must agree with the frame rectangles in the manifest, which are worked out from the
    // same top-down order.
    int y = static_cast<int>(rows.size() - 1 - ri) * fh;  // first row at the top
    for (size_t fi = 0; fi < rows[ri].second.size(); fi++) {
      // A canvas of its own keeps the outline and the mirroring to this one frame.
      Canvas frame(fw, fh);
      DrawFigure(frame, style, rows[ri].second[fi]);
      // Flipping single frames keeps them in playing order from left to right; flipping a finished
      // row would reverse them.
      if (mirrorRow[ri]) frame.FlipX();
      sheet.image.Blit(frame, static_cast<int>(fi) * fw, y);
    }
  }
  return sheet;
}

Pose BatterStance() {
  Pose p;
  p.pelvis = {0, 70};
  p.footL = {-13, 0}, p.footR = {13, 0};
  p.kneeL = -0.4f, p.kneeR = 0.4f;
  p.handL = {-1, 74}, p.handR = {1, 68};
  p.elbowL = -0.7f, p.elbowR = 0.7f;
  p.bat = 4;
  p.headTilt = 0;
  return p;
}

// Puts the hands 3 pixels to either side of the grip along the bat, so that the midpoint DrawBat
// is given is the grip again. With the bat at 0 the left hand is the upper one. The shift dx moves
// only the pelvis; hands and feet stay where they are.
Pose WithHands(Pose p, V2 grip, float bat, float lean, float dx = 0) {
  V2 b = Dir(bat);
  p.handL = grip - b * 3;
  p.handR = grip + b * 3;
  p.bat = bat;
  p.lean = lean;
  p.pelvis.x += dx;
  return p;
}

// The second frame of an idle: body and hands raised (or sunk) by `dy` as if breathing.
Pose Breathing(Pose p, float dy) {
  // The feet stay put, so Solve bends or straightens the knees to take up the difference.
  p.pelvis.y += dy;
  p.handL.y += dy, p.handR.y += dy;
  return p;
}

// Running, seen from the front: one knee up, the arms pumping; `bat` carries one low in the
// hands (a batter between the wickets).
Pose RunFront(bool leftUp, bool high, bool bat) {
  // The two flags for leg and height give the four frames of a running cycle. The high frames lift
  // the pelvis by 4, and the raised foot is 20 off the ground.
  Pose p;
  p.pelvis = {0, high ? 76.f : 72.f};
  p.elbowL = -0.8f, p.elbowR = 0.8f;
  float side = leftUp ? 1 : -1;
  p.footL = leftUp ? V2{-7, 20} : V2{-6, 0};
  p.footR = leftUp ? V2{6, 0} : V2{7, 20};
  p.kneeL = leftUp ? -1.0f : -0.2f, p.kneeR = leftUp ? 0.2f : 1.0f;
  p.handL = {-16, high ? 74.f : 64.f};
  p.handR = {16, high ? 64.f : 74.f};
  if (high) p.handL.x += 2 * side, p.handR.x += 2 * side;
  if (bat) {
    // Replaces the pumping arms set above: both hands meet low on one side to hold the bat.
    p.handL = {10, 62}, p.handR = {14, 60};
    p.bat = 35;
  }
  return p;
}
}  // namespace

SheetArt MakeBatterSheet() {
  Style s;
  s.batter = true;
  Pose st = BatterStance();
  Pose st2 = st;
  // Small steps from the stance: the body sinks a little and the bat opens from 4 to 8 and then 14
  // degrees.
  st2.pelvis.y -= 1.5f;
  st2.handL.y -= 1, st2.handR.y -= 1;
  st2.bat = 8;
  Pose st3 = st2;
  st3.bat = 14, st3.handL = st.handL + V2{1.5f, 2}, st3.handR = st.handR + V2{2, 2};

  // Swing sweeping to screen left: backlift on the right, contact low in front.
  Pose a = st;
  // The step into the shot: the left foot goes from -13 to -20 while the other stays planted.
  a.footL = {-20, 0};
  a.kneeL = -0.7f;
  std::vector<Pose> swing;
  swing.push_back(WithHands(st, {8, 76}, 70, 2));
  swing.push_back(WithHands(st, {20, 98}, 160, 6, 2));
  swing.push_back(WithHands(a, {14, 82}, 110, 2, 1));
  // This pose has index 3, which both swing animations below name as their contact frame. A pose
  // added or removed before it means changing those numbers too.
  swing.push_back(WithHands(a, {-4, 68}, -25, -6, -2));  // contact
  swing.push_back(WithHands(a, {-20, 76}, -100, -10, -3));
  swing.push_back(WithHands(a, {-24, 96}, -150, -10, -3));
  // Angles run on below -180 to follow the sweep. Only the direction is drawn, so -200 looks the
  // same as 160.
  swing.push_back(WithHands(a, {-14, 104}, -200, -6, -2));
  swing.push_back(WithHands(st, {-6, 80}, -60, -2));
  for (auto& p : swing) p.elbowL = -0.6f, p.elbowR = 0.6f;

  Pose out = st;
  out.lean = 0, out.headTilt = 18;
  out.handL = {-2, 66}, out.handR = {0, 62};
  out.bat = 20;
  Pose out2 = out;
  out2.headTilt = 24, out2.pelvis.y -= 1;

  // An empty event name with frame -1 means no event, and the manifest then leaves the field out.
  AnimationInfo stance{"Stance", 0, true, "", -1};
  AnimationInfo left{"SwingLeft", 0, false, "contactFrame", 3};
  AnimationInfo right{"SwingRight", 0, false, "contactFrame", 3};
  AnimationInfo outA{"Out", 0, false, "", -1};
  AnimationInfo runA{"Run", 0, true, "", -1};
  std::vector<Pose> run = {RunFront(true, false, true), RunFront(true, true, true),
                           RunFront(false, false, true), RunFront(false, true, true)};
  // The two swings share one list of poses, and the third flag mirrors the second of them. The
  // stance returns through its second pose, so its loop has no jump.
  return Assemble("batter.png", 192, 192, s,
                  {{stance, {st, st2, st3, st2}},
                   {left, swing},
                   {right, swing},
                   {outA, {out, out2}},
                   {runA, run}},
                  {false, false, true, false, false});
}

SheetArt MakeBowlerSheet() {
  Style s;
  s.view = View::Back;
  Pose idle;
  idle.pelvis = {0, 71};
  idle.footL = {-9, 0}, idle.footR = {9, 0};
  idle.handL = {-20, 44}, idle.handR = {20, 44};
  idle.ballInHandR = true;
  Pose idle2 = Breathing(idle, 1);

  // Running away from the camera: lifted feet trail toward the viewer and show their soles.
  auto run = [](bool leftDown, float t) {
    // With t above 0 the runner is in the air. Both feet rise by 4 and the hands go halfway to a
    // middle position: the left one from (-14, 100) to (-16, 90).
    Pose p;
    p.ballInHandR = true;
    p.pelvis = {0, t > 0 ? 76.f : 72.f};
    p.elbowL = -0.3f, p.elbowR = 0.3f;
    if (leftDown) {
      p.footL = {-5, 0}, p.footR = {6, 16}, p.soleR = true;
      p.handL = {-14, 100}, p.handR = {20, 66};
    } else {
      p.footR = {5, 0}, p.footL = {-6, 16}, p.soleL = true;
      p.handR = {16, 100}, p.handL = {-20, 66};
    }
    if (t > 0) {
      p.footL.y += 4, p.footR.y += 4;
      p.handL = Lerp(p.handL, {-18, 80}, 0.5f), p.handR = Lerp(p.handR, {18, 80}, 0.5f);
    }
    return p;
  };
  // Six running frames come first, then bound, coil, stride, release and two frames of
  // follow-through, 12 in all.
  std::vector<Pose> pitch;
  pitch.push_back(run(true, 0));
  pitch.push_back(run(true, 1));
  pitch.push_back(run(false, 0));
  pitch.push_back(run(false, 1));
  pitch.push_back(run(true, 0));
  pitch.push_back(run(false, 1));
  Pose bound;
  bound.pelvis = {0, 86};
  bound.footL = {-8, 14}, bound.footR = {7, 20}, bound.soleR = true;
  bound.handL = {-8, 112}, bound.handR = {10, 108};
  bound.elbowL = -0.4f, bound.elbowR = 0.4f;
  bound.ballInHandR = true;
  pitch.push_back(bound);
  Pose coil;
  coil.pelvis = {2, 72};
  coil.lean = 8;
  coil.footL = {-10, 6}, coil.footR = {10, 0};
  coil.handL = {-16, 150}, coil.handR = {24, 66};
  coil.elbowL = -0.3f, coil.elbowR = 0.5f;
  coil.ballInHandR = true;
  pitch.push_back(coil);
  // Copied from the coil, so whatever is not set again carries over, such as the ball in the hand.
  Pose stride = coil;
  stride.lean = 2;
  stride.footL = {-12, 0}, stride.footR = {10, 8};
  stride.handL = {-26, 108}, stride.handR = {30, 104};
  stride.elbowR = 0.2f;
  pitch.push_back(stride);
  Pose release = stride;
  release.lean = -6;
  release.pelvis = {0, 70};
  // The right hand's target is about 47 pixels from the shoulder, more than the 44 the arm spans,
  // so Solve draws the arm out to its full length.
  release.handL = {-24, 70}, release.handR = {10, 158};
  release.elbowR = 0.05f, release.elbowL = -0.5f;
  // This is index 9, the number given as the release frame below; the two have to change together.
  pitch.push_back(release);  // release frame
  Pose follow = release;
  // The ball leaves the picture from the frame after the release. The running pose used for the
  // last frame carries one, so it is cleared there again.
  follow.ballInHandR = false;
  follow.lean = -12;
  follow.pelvis = {-2, 66};
  follow.footR = {8, 12}, follow.soleR = true;
  follow.handR = {-8, 76}, follow.handL = {-26, 60};
  follow.armRBehind = false;
  pitch.push_back(follow);
  Pose follow2 = run(true, 0);
  follow2.ballInHandR = false;
  follow2.handR = {14, 56}, follow2.handL = {-20, 60};
  pitch.push_back(follow2);
  pitch[9].ballInHandR = true;

  AnimationInfo idleA{"Idle", 0, true, "", -1};
  AnimationInfo pitchA{"Pitch", 0, false, "releaseFrame", 9};
  return Assemble("bowler.png", 128, 192, s, {{idleA, {idle, idle2}}, {pitchA, pitch}},
                  {false, false});
}

SheetArt MakeUmpireSheet() {
  // Seen from behind like the bowler beside him, standing square with empty hands low in front.
  Style s;
  s.view = View::Back;
  Pose stand;
  stand.pelvis = {0, 72};
  stand.footL = {-8, 0}, stand.footR = {8, 0};
  stand.handL = {-12, 52}, stand.handR = {12, 52};
  stand.elbowL = -0.4f, stand.elbowR = 0.4f;
  Pose stand2 = Breathing(stand, 1);
  AnimationInfo idleA{"Idle", 0, true, "", -1};
  // One row of two frames makes a sheet of 256 by 192.
  return Assemble("umpire.png", 128, 192, s, {{idleA, {stand, stand2}}}, {false});
}

SheetArt MakeFielderSheet() {
  Style s;
  // A crouch: the pelvis is 12 lower than the default and the feet are twice as far apart, which
  // leaves the knees room to bend outward.
  Pose ready;
  ready.pelvis = {0, 60};
  ready.footL = {-20, 0}, ready.footR = {20, 0};
  ready.kneeL = -1, ready.kneeR = 1;
  ready.lean = 0;
  ready.handL = {-10, 46}, ready.handR = {10, 46};
  ready.elbowL = -0.6f, ready.elbowR = 0.6f;
  Pose ready2 = Breathing(ready, -2);

  // Dive to screen left; the right-hand side mirrors the sprite.
  std::vector<Pose> dive;
  Pose d0 = ready;
  d0.pelvis = {-6, 54}, d0.lean = -18;
  d0.footL = {-24, 0};
  d0.handL = {-34, 60}, d0.handR = {-22, 58};
  dive.push_back(d0);
  // Starts from a fresh pose, not from the crouch, so the limbs not set here have their default
  // values. The next three dive poses are copied on from this one.
  Pose d1;
  d1.pelvis = {-8, 62}, d1.lean = -55;
  d1.footL = {10, 8}, d1.footR = {26, 0};
  d1.kneeL = 0.5f, d1.kneeR = 0.3f;
  d1.handL = {-72, 100}, d1.handR = {-66, 92};
  d1.elbowL = -0.2f, d1.elbowR = 0.2f;
  dive.push_back(d1);
  Pose d2 = d1;
  d2.pelvis = {4, 46}, d2.lean = -84;
  d2.footL = {64, 46}, d2.footR = {70, 36};
  d2.kneeL = 0.2f, d2.kneeR = 0.2f;
  // Frames are 192 wide, which leaves 96 pixels to each side of the middle; this target at -86 is
  // the dive's furthest reach to the left.
  d2.handL = {-86, 58}, d2.handR = {-84, 48};
  dive.push_back(d2);
  Pose d3 = d2;
  // A lean past -90 brings the neck below the pelvis: at -92 the 44 pixel torso drops by about
  // 1.5.
  d3.pelvis = {10, 22}, d3.lean = -92;
  d3.footL = {76, 18}, d3.footR = {80, 8};
  d3.handL = {-80, 20}, d3.handR = {-78, 12};
  dive.push_back(d3);
  Pose d4 = d3;
  d4.pelvis = {12, 16}, d4.lean = -96;
  d4.footL = {78, 10}, d4.footR = {78, 2};
  d4.handL = {-62, 10}, d4.handR = {-66, 4};
  d4.elbowL = -0.6f, d4.elbowR = -0.6f;
  dive.push_back(d4);
  // Goes back to the crouch as its base, so the fielder is getting up again in the last frame.
  Pose d5 = ready;
  d5.pelvis = {-4, 44}, d5.lean = -25;
  d5.footL = {-30, 0}, d5.footR = {10, 0};
  d5.kneeL = -1, d5.kneeR = 1;
  d5.handL = {-40, 20}, d5.handR = {-30, 30};
  dive.push_back(d5);

  // Catch above the head, then the ball comes in to the chest.
  std::vector<Pose> katch;
  Pose c0 = ready;
  c0.pelvis = {0, 66};
  c0.footL = {-14, 0}, c0.footR = {14, 0};
  c0.handL = {-14, 120}, c0.handR = {14, 120};
  katch.push_back(c0);
  Pose c1 = c0;
  c1.pelvis = {0, 72};
  // Both feet are 4 off the ground for the jump. The next pose is copied from the one before this,
  // which puts them back down.
  c1.footL = {-10, 4}, c1.footR = {10, 4};
  c1.handL = {-5, 152}, c1.handR = {5, 152};
  c1.elbowL = -0.3f, c1.elbowR = 0.3f;
  katch.push_back(c1);
  Pose c2 = c0;
  c2.handL = {-4, 104}, c2.handR = {4, 104};
  c2.elbowL = -0.9f, c2.elbowR = 0.9f;
  katch.push_back(c2);
  Pose c3 = ready;
  c3.pelvis = {0, 68};
  c3.footL = {-12, 0}, c3.footR = {12, 0};
  c3.handL = {-3, 96}, c3.handR = {3, 96};
  c3.elbowL = -1, c3.elbowR = 1;
  katch.push_back(c3);

  AnimationInfo stance{"Stance", 0, true, "", -1};
  AnimationInfo diveA{"Dive", 0, false, "", -1};
  AnimationInfo catchA{"Catch", 0, false, "", -1};
  AnimationInfo runA{"Run", 0, true, "", -1};
  std::vector<Pose> run = {RunFront(true, false, false), RunFront(true, true, false),
                           RunFront(false, false, false), RunFront(false, true, false)};
  // The dive's 6 frames are the longest row, so four rows of 192 make a sheet of 1152 by 768.
  return Assemble("fielder.png", 192, 192, s,
                  {{stance, {ready, ready2}}, {diveA, dive}, {catchA, katch}, {runA, run}},
                  {false, false, false, false});
}

}  // namespace artgen
