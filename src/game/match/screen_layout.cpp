/*
 * Rearranges the match interface when the screen changes shape. Awake saves the scene's rectangles
 * and field of view as the wide layout and subscribes to the size event, which only sets dirty_;
 * LateUpdate then picks a shape and applies it once. Apply starts from the saved wide layout each
 * time, so no shape inherits leftovers from the one before.
 */
#include "game/match/screen_layout.h"

#include <algorithm>
#include <cmath>

#include "framework/core/velmora.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

VLM_REGISTER(ScreenLayout::Placement, void)
    .Field("target", &ScreenLayout::Placement::target)
    .Field("anchorMin", &ScreenLayout::Placement::anchorMin)
    .Field("anchorMax", &ScreenLayout::Placement::anchorMax)
    .Field("offsetMin", &ScreenLayout::Placement::offsetMin)
    .Field("offsetMax", &ScreenLayout::Placement::offsetMax);
VLM_REGISTER(ScreenLayout, Behaviour)
    .Field("smallPlacements", &ScreenLayout::smallPlacements)
    .Field("portraitPlacements", &ScreenLayout::portraitPlacements)
    .Field("rows", &ScreenLayout::rows)
    .Field("portraitColumns", &ScreenLayout::portraitColumns)
    .Field("fieldCamera", &ScreenLayout::fieldCamera)
    .Field("portraitFieldOfView", &ScreenLayout::portraitFieldOfView);

namespace {
// Null for an unset reference and for an object whose transform is not a RectTransform; callers
// skip both.
RectTransform* RectOf(const Ref<GameObject>& go) {
  return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}
}  // namespace

ScreenLayout::Shape ScreenLayout::ShapeOf(int width, int height) {
  // Tested first, so an upright screen is Portrait whatever its size; a square one fails this test
  // and is judged by the limits below.
  if (height > width) return Shape::Portrait;
  // The canvas scales with the screen from 1280x720, so a wide layout is as wide as this.
  float units =
      static_cast<float>(width) / Canvas::ScaleForScreen(Vector2(1280, 720), width, height);
  return height < kSmallHeight || units < kWideWidth ? Shape::Small : Shape::Wide;
}

float ScreenLayout::FieldOfViewFor(float wide, float portrait, int width, int height) {
  // No portrait angle, or an empty screen, keeps the scene's view; the zero sizes would otherwise
  // reach the divisions below.
  if (portrait <= 0 || width <= 0 || height <= 0) return wide;
  constexpr float kDeg = 3.14159265f / 180;
  // As wide across as the 9:16 view is.
  float across = std::tan(portrait * 0.5f * kDeg) * 9.0f / 16.0f;
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  // A portrait angle of 90 gives across = 0.5625. At 9:16 this returns 90 again, on a square
  // screen about 58.7, and at 16:9 about 35.1, where a scene view of 60 wins through max.
  return std::max(wide, 2 * std::atan(across / aspect) / kDeg);
}

void ScreenLayout::Awake() {
  // The scene's own rectangles are the wide layout; keep them to go back to.
  for (const auto* list : {&smallPlacements, &portraitPlacements})
    for (const Placement& p : *list) {
      RectTransform* rt = RectOf(p.target);
      // An element listed for both shapes is saved once.
      if (!rt || std::any_of(wide_.begin(), wide_.end(),
                             [rt](const Saved& s) { return s.rect.get() == rt; }))
        continue;
      wide_.push_back({rt, rt->anchorMin, rt->anchorMax, rt->offsetMin, rt->offsetMax});
    }
  if (Camera* cam = fieldCamera.get()) wideFieldOfView_ = cam->fieldOfView;
  // Early, so that the framework's root sees the screen from its first frame on.
  subscription_ = Velmora::onScreenSizeChanged.Subscribe([this] { dirty_ = true; }, this);
}

void ScreenLayout::Start() { dirty_ = true; }

void ScreenLayout::OnDestroy() {
  if (subscription_ >= 0) Velmora::onScreenSizeChanged.Unsubscribe(subscription_);
  // Marks the subscription as gone, so a second call does not unsubscribe again.
  subscription_ = -1;
}

// After every Update, so rows filled in this frame (their first) are placed too.
void ScreenLayout::LateUpdate() {
  if (!dirty_) return;
  // Cleared before Apply, so several size events in one frame cost one layout, and one raised
  // during Apply is kept for the next frame.
  dirty_ = false;
  Apply(ShapeOf(Screen::width(), Screen::height()));
}

void ScreenLayout::Place(RectTransform* rt, Vector2 aMin, Vector2 aMax, Vector2 oMin,
                         Vector2 oMax) {
  rt->anchorMin = aMin;
  rt->anchorMax = aMax;
  rt->offsetMin = oMin;
  rt->offsetMax = oMax;
}

void ScreenLayout::Apply(Shape s) {
  // Everything returns to its wide rectangle first: an element listed only for Small must not keep
  // that rectangle when the screen turns Portrait.
  for (const Saved& w : wide_)
    if (RectTransform* rt = w.rect.get())
      Place(rt, w.anchorMin, w.anchorMax, w.offsetMin, w.offsetMax);
  const std::vector<Placement>* own = s == Shape::Small      ? &smallPlacements
                                      : s == Shape::Portrait ? &portraitPlacements
                                                             : nullptr;
  if (own)
    for (const Placement& p : *own)
      if (RectTransform* rt = RectOf(p.target))
        Place(rt, p.anchorMin, p.anchorMax, p.offsetMin, p.offsetMax);
  // Worked out from the saved scene angle, not the camera's current one, so repeated changes do
  // not add up.
  if (Camera* cam = fieldCamera.get())
    cam->fieldOfView =
        FieldOfViewFor(wideFieldOfView_, portraitFieldOfView, Screen::width(), Screen::height());
  PlaceRows(s);
  shape_ = s;
}

// Divides each row into equal cells by anchors alone. It runs for every shape, since a row wrapped
// in Portrait has to be spread over one line again afterwards.
void ScreenLayout::PlaceRows(Shape s) {
  for (const Ref<GameObject>& row : rows) {
    if (!row) continue;
    std::vector<RectTransform*> cells;
    for (Transform* c : row->transform()->children())
      if (auto* rt = dynamic_cast<RectTransform*>(c); rt && !c->gameObject()->IsDestroying())
        cells.push_back(rt);
    int n = static_cast<int>(cells.size());
    // An empty row would make cols 0 and the next division fail.
    if (n == 0) continue;
    int cols = s == Shape::Portrait && portraitColumns > 0 ? std::min(portraitColumns, n) : n;
    // Rounds up: 5 cells in 3 columns give (5 + 2) / 3 = 2 lines.
    int lines = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
      float c = static_cast<float>(i % cols), l = static_cast<float>(i / cols);
      float fc = static_cast<float>(cols), fl = static_cast<float>(lines);
      // Anchored cells replace any placement by position, so they follow the row's size.
      cells[i]->localPosition = Vector3(0, 0, 0);
      // Anchors count y from the bottom while lines count from the top, hence the 1 - . With 5
      // cells in 3 columns, cell 4 has c = 1 and l = 1: x from 1/3 to 2/3, y from 0 to 0.5.
      Place(cells[i], Vector2(c / fc, 1 - (l + 1) / fl), Vector2((c + 1) / fc, 1 - l / fl),
            Vector2(0, 0), Vector2(0, 0));
    }
  }
}
