#pragma once
// Development-view lines in world space. A line stays in Debug::lines() for `duration` seconds
// of unscaled time, and at least until the end of the frame it was drawn in, so a renderer
// running in that frame's render pass sees lines drawn with duration 0.
#include <string>
#include <vector>

#include "platform/core/math/color.h"
#include "platform/core/math/vector3.h"

struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color{1, 1, 1, 1};
  bool depthTest = true;
  double expires = 0;  ///< unscaled time after which the line goes
};

struct Debug {
  static void DrawLine(const Vector3& from, const Vector3& to,
                       const Color& color = Color(1, 1, 1, 1), float duration = 0,
                       bool depthTest = true);
  static void DrawRay(const Vector3& start, const Vector3& dir,
                      const Color& color = Color(1, 1, 1, 1), float duration = 0,
                      bool depthTest = true);
  static const std::vector<DebugLine>& lines();
  static void ClearLines();

  /// Log::Info, Log::Warning and Log::Error.
  static void Log(const std::string& text);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);
};
