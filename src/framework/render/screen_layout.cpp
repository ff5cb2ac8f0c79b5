/*
 * Recomputes transforms and rectangles from the screen size, a camera's view, a parent rectangle
 * or a renderer's bounds. Apart from ResizeBasedOnAspectRatio, the components lead both their
 * frame and edit-pass callbacks into one Apply. ConformToBounds and FramingRenderer remember the
 * last input they handled and skip rescaling while it is unchanged; the others work their result
 * out afresh each time.
 */
#include "framework/render/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"

VLM_REGISTER(AnchorToScreenPoint, Behaviour)
    .Field("ofCamera", &AnchorToScreenPoint::ofCamera)
    .Field("position", &AnchorToScreenPoint::position)
    .Field("lateUpdateInsteadOfUpdate", &AnchorToScreenPoint::lateUpdateInsteadOfUpdate)
    .Field("disregardZ", &AnchorToScreenPoint::disregardZ);
VLM_REGISTER(RelativeOffset, VLMBehaviour)
    .Field("minOffset", &RelativeOffset::minOffset)
    .Field("maxOffset", &RelativeOffset::maxOffset);
VLM_REGISTER(NoOffsetsOnRect, Behaviour).Field("enableMove", &NoOffsetsOnRect::enableMove);
VLM_REGISTER(ResizeBasedOnAspectRatio, Behaviour)
    .Field("targetAspect", &ResizeBasedOnAspectRatio::targetAspect)
    .Field("effect", &ResizeBasedOnAspectRatio::effect)
    .Field("current", &ResizeBasedOnAspectRatio::current);
VLM_REGISTER(ConformToBounds, VLMBehaviour)
    .Field("minBounds", &ConformToBounds::minBounds)
    .Field("maxBounds", &ConformToBounds::maxBounds);
VLM_REGISTER(FramingRenderer, Behaviour)
    .Field("target", &FramingRenderer::target)
    .Field("positionOffset", &FramingRenderer::positionOffset)
    .Field("offsetLocalToTarget", &FramingRenderer::offsetLocalToTarget)
    .Field("frameSize", &FramingRenderer::frameSize);

void AnchorToScreenPoint::Start() { tx_ = transform(); }

void AnchorToScreenPoint::Update() {
  if (!lateUpdateInsteadOfUpdate) Apply();
}

void AnchorToScreenPoint::LateUpdate() {
  if (lateUpdateInsteadOfUpdate) Apply();
}

void AnchorToScreenPoint::Apply() {
  Camera* cam = ofCamera.get();
  if (!cam) return;
  Transform* t = tx_ ? tx_.get() : transform();  // the edit pass runs before Start
  // Read before the move, because the converted point brings a z of its own. On a 1920 by 1080
  // screen, position (0.5, 0.5, 10) asks for pixel (960, 540) at depth 10.
  float z0 = t->position().z;
  Vector3 p = cam->ScreenToWorldPoint(
      Vector3(position.x * Screen::width(), position.y * Screen::height(), position.z));
  if (disregardZ) p.z = z0;
  t->SetPosition(p);
}

void RelativeOffset::Apply() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;  // only interface rectangles have corner offsets
  // The screen size stands in when the parent is not an interface rectangle. Under a 400 by 200
  // parent, a minOffset of (0.1, 0.1) becomes an offsetMin of (40, 20).
  Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (auto* parent = dynamic_cast<RectTransform*>(rt->parent())) {
    Rect r = parent->rect();
    size = Vector2(r.width, r.height);
  }
  rt->offsetMin = Vector2(size.x * minOffset.x, size.y * minOffset.y);
  rt->offsetMax = Vector2(size.x * maxOffset.x, size.y * maxOffset.y);
}

void NoOffsetsOnRect::Awake() { rt_ = dynamic_cast<RectTransform*>(transform()); }

void NoOffsetsOnRect::Apply() {
  // Looks the rectangle up on the spot when Awake has not filled rt_.
  RectTransform* rt = rt_ ? rt_.get() : dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  if (enableMove && Screen::width() > 0 && Screen::height() > 0) {
    // The anchors must take the offset over before it is zeroed below. Both move by the same d, so
    // the anchor area keeps its size: an offsetMin.x of 192 on a 1920 wide screen shifts them by
    // 0.1. On the next pass the offset is 0, so the anchors do not drift.
    Vector2 d(rt->offsetMin.x / Screen::width(), rt->offsetMin.y / Screen::height());
    rt->anchorMin = rt->anchorMin + d;
    rt->anchorMax = rt->anchorMax + d;
  }
  rt->offsetMin = Vector2(0, 0);
  rt->offsetMax = Vector2(0, 0);
}

void ResizeBasedOnAspectRatio::Start() {
  // Update scales from this stored value and not from the current localScale, so the factor does
  // not compound from frame to frame.
  original_ = transform()->localScale;
  // Written as a negated test so that NaN is rejected too; target_ is then never computed from a
  // zero or negative side.
  if (!(targetAspect.x > 0 && targetAspect.y > 0)) {
    Log::Error("Resize Based On Aspect Ratio on '" + gameObject()->name +
               "' needs a target aspect with a width and height above 0 (it has " +
               std::to_string(targetAspect.x) + " by " + std::to_string(targetAspect.y) +
               "); it stays switched off");
    SetEnabled(false);
    return;
  }
  target_ = targetAspect.x / targetAspect.y;
}

void ResizeBasedOnAspectRatio::Update() {
  if (Screen::height() <= 0) return;
  // A 1440 by 1080 screen against a 16 by 9 target gives 1.333 / 1.778 = 0.75. An axis with
  // original scale 2 and effect 0.5 then gets 2 + (1.5 - 2) * 0.5 = 1.75.
  current = (static_cast<float>(Screen::width()) / Screen::height()) / target_;
  auto axis = [this](float o, float e) {
    return o + (o * current - o) * std::clamp(e, 0.0f, 1.0f);
  };
  transform()->localScale = Vector3(axis(original_.x, effect.x), axis(original_.y, effect.y),
                                    axis(original_.z, effect.z));
}

void ConformToBounds::Start() {
  r_ = GetComponent<Renderer>();
  if (!r_) {
    Log::Error("Conform To Bounds can only run on a renderer!");
    Object::Destroy(this);
  }
}

// Finds the renderer itself, as Start may not have run; without one it does nothing, where Start
// would log and destroy the component.
void ConformToBounds::EditUpdate() {
  if (!r_) r_ = GetComponent<Renderer>();
  if (r_) Apply();
}

void ConformToBounds::Apply() {
  Transform* lo = minBounds.get();
  Transform* hi = maxBounds.get();
  Renderer* r = r_.get();
  if (!lo || !hi || !r) return;
  Vector3 a = lo->position(), b = hi->position();
  // Only a change in a marker's position leads to a new fit.
  if (a == lastMin_ && b == lastMax_) return;
  lastMin_ = a;
  lastMax_ = b;
  Vector3 span(std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(b.z - a.z));
  Vector3 size = r->bounds().size();
  Transform* t = transform();
  t->SetPosition((a + b) * 0.5f);
  // An axis the renderer has no extent on (a flat sprite's z) cannot be stretched.
  auto ratio = [](float s, float z) { return z > 0 ? s / z : 1.0f; };
  // The present scale is multiplied by wanted over measured size: a renderer 2 wide at scale 1.5,
  // between markers 6 apart, gets ratio 3 and scale 4.5.
  Vector3 s = t->localScale;
  t->localScale = Vector3(s.x * ratio(span.x, size.x), s.y * ratio(span.y, size.y),
                          s.z * ratio(span.z, size.z));
}

void FramingRenderer::Apply() {
  Renderer* r = target.get();
  if (!r) return;
  Bounds b = r->bounds();
  Vector3 size = b.size();
  Transform* t = transform();
  Vector3 off = offsetLocalToTarget ? r->transform()->rotation() * positionOffset : positionOffset;
  // Set before the size check, so the frame keeps following a target that moves without changing
  // size.
  t->SetPosition(b.center + off);
  if (size == lastSize_) return;
  lastSize_ = size;
  // The margin is a total per axis: with no position offset, a frameSize.x of 1 leaves 0.5 on
  // either side.
  Vector3 framed = size + frameSize;
  if (Transform* p = t->parent()) {
    Vector3 ps = p->lossyScale();
    // Dividing by the parent's world scale cancels it out: a framed size of 6 under a parent
    // scaled by 2 needs a local scale of 3. A parent scale of 0 would divide by zero, so that axis
    // gets 1.
    auto axis = [](float s, float q) { return q == 0 ? 1.0f : s / q; };
    t->localScale = Vector3(axis(framed.x, ps.x), axis(framed.y, ps.y), axis(framed.z, ps.z));
  } else {
    t->localScale = Quaternion::Inverse(t->rotation()) * framed;
  }
}
