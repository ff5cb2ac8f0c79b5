/*
 * Builds the scene side of a UI text: a canvas object, then a label parented to it whose
 * rectangle, string and style are filled in before its Text is returned.
 */
#include "platform/backend/sdl/ui_text_helper.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

GameObject* MakeUiCanvas() {
  GameObject* go = GameObject::Create("Canvas", true);
  go->AddComponent<Canvas>();
  return go;
}

Text* MakeUiText(GameObject* canvas, const std::string& s, Vector2 aMin, Vector2 aMax, Vector2 oMin,
                 Vector2 oMax, int fontSize, Color color, TextAnchor alignment) {
  GameObject* go = GameObject::Create("Label", true);
  go->transform()->SetParent(canvas->transform(), false);
  // The cast is unchecked, so it relies on Create, called with true, having given the label a
  // RectTransform.
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->anchorMin = aMin;
  rt->anchorMax = aMax;
  rt->offsetMin = oMin;
  rt->offsetMax = oMax;
  Text* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  return t;
}

Rect UiTextRect(const Text* t) { return t->ScreenRect(); }
