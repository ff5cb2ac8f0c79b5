/*
 * Drives material colours and draw order at run time. ColorCycler settles on its material in
 * Start, then derives a neighbouring pair of list entries from the clock in each update, so no
 * progress is carried between frames. SetRenderQueueOfChildren does its work once, in a task begun
 * by Start.
 */
#include "framework/render/render_helpers.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

VLM_REGISTER(ColorCycler, Behaviour)
    .Field("colors", &ColorCycler::colors)
    .Field("colorsPerSecond", &ColorCycler::colorsPerSecond)
    .Field("material", &ColorCycler::material)
    .Field("setFields", &ColorCycler::setFields)
    .Field("timeOffset", &ColorCycler::timeOffset);
VLM_REGISTER(SetRenderQueueOfChildren, Behaviour)
    .Field("ensureAbove", &SetRenderQueueOfChildren::ensureAbove)
    .Field("waitFrames", &SetRenderQueueOfChildren::waitFrames);

void ColorCycler::Start() {
  if (!material) {
    if (Renderer* r = GetComponent<Renderer>()) material = r->material();
  }
  if (!material && !colors.empty())
    Log::Error("Color Cycler on '" + gameObject()->name +
               "' has no material and no renderer with one to colour");
  fromColor_ = 0;
}

void ColorCycler::Update() {
  if (colors.empty()) return;
  Material* m = material.get();
  float t = Time::time * colorsPerSecond + timeOffset;
  // Converting NaN or infinity to long is undefined, so such a frame leaves the colour as it was.
  if (!std::isfinite(t)) return;
  // With three colours, t = 4.5 gives k = 4 and f = 0.5, so toColor_ is 1, fromColor_ is 0 and the
  // result lies halfway between them.
  long k = static_cast<long>(t);  // truncated towards zero
  float f = t - static_cast<float>(k);
  long n = static_cast<long>(colors.size());
  toColor_ = static_cast<int>(((k % n) + n) % n);  // a negative offset still picks an entry
  fromColor_ = toColor_ == 0 ? static_cast<int>(n - 1) : toColor_ - 1;
  Color c = Color::Lerp(colors[fromColor_], colors[toColor_], f);
  if (!m) return;
  if (setFields.empty()) {
    m->color = c;
  } else {
    for (const std::string& field : setFields) m->SetColor(field, c);
  }
}

void SetRenderQueueOfChildren::Start() { StartTask(LiftQueues()); }

Task SetRenderQueueOfChildren::LiftQueues() {
  while (waitFrames > 0) {
    --waitFrames;
    co_await NextFrame();
  }
  for (Renderer* r : GetComponentsInChildren<Renderer>()) {
    Material* shared = r->sharedMaterial.get();
    // Tested on the shared material, so a renderer already above the threshold is not given its
    // own copy.
    if (!shared || shared->renderQueue > ensureAbove) continue;
    Material* own = r->material();
    own->renderQueue += ensureAbove;
  }
}
