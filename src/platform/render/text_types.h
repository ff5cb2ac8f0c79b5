#pragma once
// Enumerations shared by the world-space TextMesh and the UI Text.
#include "platform/reflect/reflect.h"

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
/// Line alignment of a multi-line TextMesh.
enum class TextAlignment { Left, Center, Right };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 bottom, 0.5 middle, 1 top) fraction.
inline float AnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AnchorY(TextAnchor a) { return 1.0f - static_cast<int>(a) / 3 * 0.5f; }

VLM_DECLARE_ENUM(TextAnchor)
VLM_DECLARE_ENUM(TextAlignment)
VLM_DECLARE_ENUM(FontStyle)
VLM_DECLARE_ENUM(HorizontalWrapMode)
VLM_DECLARE_ENUM(VerticalWrapMode)
