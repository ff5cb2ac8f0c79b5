#pragma once
// UI texts for the picture tests. graphic.h (the UI Image) and image_codec.h (the pixel Image)
// cannot share a source file, so the scene side lives in its own.
#include <string>

#include "platform/core/math/color.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/render/text_types.h"

class GameObject;
class Text;

GameObject* MakeUiCanvas();
/// A Text under `canvas` spanning the anchors plus the pixel offsets.
Text* MakeUiText(GameObject* canvas, const std::string& text, Vector2 anchorMin, Vector2 anchorMax,
                 Vector2 offsetMin, Vector2 offsetMax, int fontSize, Color color,
                 TextAnchor alignment = TextAnchor::UpperLeft);
/// Its rectangle on the screen (origin bottom left).
Rect UiTextRect(const Text* t);
