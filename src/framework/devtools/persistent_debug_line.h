#pragma once
// Debug line segments kept across frames. For now only the segment record that launch records
// carry in scene data.
#include "platform/core/math/color.h"
#include "platform/core/math/vector3.h"

class PersistentDebugLine {
 public:
  struct Segment {
    Vector3 from;  ///< world coordinates
    Vector3 to;
    Color color{1, 1, 1, 1};

    Segment() = default;
    Segment(const Vector3& f, const Vector3& t, const Color& c) : from(f), to(t), color(c) {}
  };
};
