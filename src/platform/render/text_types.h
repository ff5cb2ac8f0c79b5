#pragma once
// Enumerations shared by the world-space TextMesh and the UI Text.
#include "platform/reflect/reflect.h"

VLM_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
         LowerLeft, LowerCenter, LowerRight);
/// Line alignment of a multi-line TextMesh.
VLM_ENUM(TextAlignment, Left, Center, Right);
VLM_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic);
VLM_ENUM(HorizontalWrapMode, Wrap, Overflow);
VLM_ENUM(VerticalWrapMode, Truncate, Overflow);

/// Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 bottom, 0.5 middle, 1 top) fraction.
inline float AnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AnchorY(TextAnchor a) { return 1.0f - static_cast<int>(a) / 3 * 0.5f; }
