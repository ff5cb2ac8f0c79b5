/*
 * Collects world-space lines in one shared list, each stamped with the unscaled time at which it
 * expires, and passes log calls on to Log. A frame hook on the DebugLines pass removes the expired
 * ones, so readers of lines() must run before it in the frame.
 */
#include "platform/render/debug_draw.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {
std::vector<DebugLine>& Lines() {
  static std::vector<DebugLine> l;
  return l;
}
}  // namespace

VLM_ON_RESET({ Lines().clear(); });

void Debug::DrawLine(const Vector3& from, const Vector3& to, const Color& color, float duration,
                     bool depthTest) {
  // A negative duration counts as 0.
  Lines().push_back(
      {from, to, color, depthTest, Time::unscaledTimeAsDouble + std::max(0.0f, duration)});
}

void Debug::DrawRay(const Vector3& start, const Vector3& dir, const Color& color, float duration,
                    bool depthTest) {
  DrawLine(start, start + dir, color, duration, depthTest);
}

const std::vector<DebugLine>& Debug::lines() { return Lines(); }
void Debug::ClearLines() { Lines().clear(); }

void Debug::Log(const std::string& text) { ::Log::Info(text); }
void Debug::LogWarning(const std::string& text) { ::Log::Warning(text); }
void Debug::LogError(const std::string& text) { ::Log::Error(text); }

namespace {
// After the frame's render pass: drop the lines whose time is up.
[[maybe_unused]] const int kExpireHook = Engine::AddFrameHook(FramePass::DebugLines, [] {
  double now = Time::unscaledTimeAsDouble;
  auto& l = Lines();
  // A line of duration 0 expires at the very time it was drawn, so the comparison includes
  // equality, with a small margin for rounding.
  l.erase(std::remove_if(l.begin(), l.end(),
                         [now](const DebugLine& d) { return d.expires <= now + 1e-9; }),
          l.end());
});
}  // namespace
