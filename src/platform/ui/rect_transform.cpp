/*
 * Works out where a RectTransform lies on the screen. Resolve() is the core: it climbs through the
 * parents to a screen root or to a parent that is no RectTransform, then gives each level a
 * rectangle in its own units, measured from its pivot, and a map from those units to screen
 * pixels. The other screen queries read parts of that result. Placement is stored as anchors,
 * offsets and pivot, and the setters turn size and anchored position into offsets.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/reflect/reflect.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/canvas.h"

namespace {
Vector2 Mul(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }

// Scene files give a rect's size and anchored position; they are applied through the setters.
[[maybe_unused]] const bool kPlacerSet = [] {
  SceneFile::SetRectPlacer([](Transform* t, const Vector2* sizeDelta, const Vector2* anchored) {
    auto* rt = static_cast<RectTransform*>(t);
    if (sizeDelta) rt->SetSizeDelta(*sizeDelta);
    if (anchored) rt->SetAnchoredPosition(*anchored);
  });
  return true;
}();
}  // namespace

void RectTransform::SetSizeDelta(const Vector2& s) {
  Vector2 ap = anchoredPosition();
  // The pivot point stays put: size (100, 40) at anchored position (10, 0) with pivot (0.5, 0.5)
  // gives offsets (-40, -20) and (60, 20).
  offsetMin = ap - Mul(s, pivot);
  offsetMax = ap + Mul(s, Vector2(1 - pivot.x, 1 - pivot.y));
}

Vector2 RectTransform::anchoredPosition() const { return offsetMin + Mul(sizeDelta(), pivot); }

void RectTransform::SetAnchoredPosition(const Vector2& p) {
  Vector2 d = p - anchoredPosition();
  offsetMin += d;
  offsetMax += d;
}

void RectTransform::SetPivot(const Vector2& p) {
  // Both values depend on the offsets and the old pivot, so they are read before it changes. They
  // are kept, and the rectangle shifts around the new pivot.
  Vector2 ap = anchoredPosition();
  Vector2 sd = sizeDelta();
  pivot = p;
  offsetMin = ap - Mul(sd, pivot);
  offsetMax = offsetMin + sd;
}

bool RectTransform::IsScreenRoot() const {
  // A canvas that died without a hierarchy change also forces a new search. Resolve() relies on
  // this when it uses ownCanvas_ without a null check.
  if (rootAt_ != Engine::hierarchyVersion || (ownCanvas_.WasAssigned() && !ownCanvas_)) {
    Canvas* own = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    Transform* p = parent();
    screenRoot_ = own && (!p || !p->gameObject()->GetComponentInParent<Canvas>());
    ownCanvas_ = own;
    rootAt_ = Engine::hierarchyVersion;
  }
  return screenRoot_;
}

Vector2 RectTransform::ParentSize() const {
  Rect pr;
  ScreenMap pm;
  ParentSpace(pr, pm);
  return {pr.width, pr.height};
}

void RectTransform::ParentSpace(Rect& parentRect, ScreenMap& parentMap) const {
  if (const auto* p = FastCast<RectTransform>(parent())) {
    p->Resolve(parentRect, parentMap);
  } else {
    parentRect =
        Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    parentMap = ScreenMap{};
  }
}

void RectTransform::Resolve(Rect& r, ScreenMap& m) const {
  if (IsScreenRoot()) {
    // The canvas is the screen; its own placement fields do not move it. Its units are
    // scaleFactor() pixels each.
    const Canvas* canvas = ownCanvas_.get();
    // On a 1920 x 1080 screen with a 1280 x 720 reference, k is 1.5 and the canvas measures 1280 x
    // 720 units.
    float k =
        Canvas::ScaleForScreen(canvas->referenceResolution, Screen::width(), Screen::height());
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Vector2 size(w / k, h / k);
    r = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    m = ScreenMap{Vector2(pivot.x * w, pivot.y * h), Vector2(k, k)};
    return;
  }
  // The parent is resolved once for both: asking it for its rectangle and its map separately
  // doubles the work at every level.
  Rect pr;
  ScreenMap pm;
  ParentSpace(pr, pm);
  Vector2 pmin(pr.x, pr.y), psize(pr.width, pr.height);
  // A parent 400 wide, anchors at 0.25 and 0.75 and a size delta of -20 give 400 * 0.5 - 20 = 180.
  Vector2 size = Mul(psize, anchorMax - anchorMin) + sizeDelta();
  r = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  Vector2 lo = pmin + Mul(psize, anchorMin) + offsetMin;
  Vector2 hi = pmin + Mul(psize, anchorMax) + offsetMax;
  // localPosition is added in the parent's units, before the parent's map turns the point into
  // pixels.
  Vector2 pivotPoint = lo + Mul(hi - lo, pivot) + Vector2(localPosition.x, localPosition.y);
  m = ScreenMap{pm.Apply(pivotPoint), Mul(pm.scale, Vector2(localScale.x, localScale.y))};
}

Rect RectTransform::rect() const {
  Rect r;
  ScreenMap m;
  Resolve(r, m);
  return r;
}

RectTransform::ScreenMap RectTransform::GetScreenMap() const {
  Rect r;
  ScreenMap m;
  Resolve(r, m);
  return m;
}

Rect RectTransform::ResolvedRect() const {
  Rect r;
  ScreenMap m;
  Resolve(r, m);
  Vector2 a = m.Apply({r.x, r.y});
  Vector2 b = m.Apply({r.x + r.width, r.y + r.height});
  // A negative scale swaps the corners; taking the smaller and larger ones keeps width and height
  // from going negative.
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Rect r = ResolvedRect();
  corners[0] = Vector3(r.x, r.y, 0);
  corners[1] = Vector3(r.x, r.y + r.height, 0);
  corners[2] = Vector3(r.x + r.width, r.y + r.height, 0);
  corners[3] = Vector3(r.x + r.width, r.y, 0);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vector2 sd = sizeDelta();
  // Solves the size formula of Resolve() for the delta: a width of 300 in a parent 400 wide with
  // anchors 0.5 apart needs 300 - 200 = 100.
  sd[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int i = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
  bool far = edge == Edge::Right || edge == Edge::Top;
  float anchor = far ? 1.0f : 0.0f;
  Vector2 ap = anchoredPosition();
  Vector2 sd = sizeDelta();
  anchorMin[i] = anchor;
  anchorMax[i] = anchor;
  sd[i] = size;
  // From the far edge the offsets are negative: Right with inset 10, size 100 and pivot 0.5 gives
  // -10 - 50 = -60, so they run from -110 to -10.
  ap[i] = far ? -inset - size * (1 - pivot[i]) : inset + size * pivot[i];
  offsetMin = ap - Mul(sd, pivot);
  offsetMax = offsetMin + sd;
}

void RectTransform::CopyPlacementFrom(const Transform& o) {
  Transform::CopyPlacementFrom(o);
  // A plain Transform has no anchors to give, so this one keeps its own anchors, offsets and
  // pivot.
  if (auto* r = dynamic_cast<const RectTransform*>(&o)) {
    anchorMin = r->anchorMin;
    anchorMax = r->anchorMax;
    offsetMin = r->offsetMin;
    offsetMax = r->offsetMax;
    pivot = r->pivot;
  }
}

VLM_REGISTER(RectTransform, Transform)
    .Field("anchorMin", &RectTransform::anchorMin)
    .Field("anchorMax", &RectTransform::anchorMax)
    .Field("offsetMin", &RectTransform::offsetMin)
    .Field("offsetMax", &RectTransform::offsetMax)
    .Field("pivot", &RectTransform::pivot);
