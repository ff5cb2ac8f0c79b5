#pragma once
// Screen-space UI queries and the pointer pass that clicks Buttons.
//
// Order: root canvases by sortingOrder, then in scene order; within a canvas, the hierarchy
// depth first, so later siblings (and children) are in front. The pointer pass runs before
// Update: a press (mouse button 0 down, or a touch beginning) and a release over the same
// front-most Button click it once. The front-most element under the pointer is the last one in
// that order that is a raycast-target Graphic or a Button; a Graphic takes the Button found on
// its object or above it, so a panel in front blocks the buttons behind. With
// Input::simulateMouseWithTouches the first touch arrives as the mouse; otherwise each finger
// is tracked on its own.
#include <functional>
#include <vector>

#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"

class Button;
class Canvas;
class Component;
class GameObject;
class Graphic;

struct UI {
  /// The front-most raycast-target Graphic under a screen point, or nullptr.
  static Graphic* Raycast(const Vector2& screenPoint);
  /// Any raycast-target Graphic or Button under the point.
  static bool IsPointerOverUI(const Vector2& screenPoint);
  /// The interactable Button that a press at the point reaches, or nullptr.
  static Button* ButtonAt(const Vector2& screenPoint);
  /// ButtonAt for each point, given the DrawOrder() of now.
  static std::vector<Button*> ButtonsAt(const std::vector<GameObject*>& order,
                                        const std::vector<Vector2>& screenPoints);

  /// An object's rectangle on the screen: its RectTransform's, else the whole screen.
  static Rect ScreenRectOf(const GameObject* go);

  /// Whether the object is in DrawOrder().
  static bool IsDrawn(const GameObject* go);
  /// Root canvases on active objects, in drawing order.
  static std::vector<Canvas*> RootCanvases();
  /// Every active object under the root canvases, in drawing order (back to front).
  static std::vector<GameObject*> DrawOrder();
  /// The same for one root canvas, appended to `out`.
  static void DrawOrder(const Canvas* root, std::vector<GameObject*>& out);
  /// Every object beneath a canvas in the open scenes with a Button, active or not, in scene
  /// order: a superset of the buttons the draw order holds, kept between hierarchy changes.
  static const std::vector<GameObject*>& ButtonObjects();

  /// Runs the pointer pass once (the engine does it every frame before Update).
  static void ProcessPointer();
};

namespace ui_detail {
/// Every Canvas and Button alive, in no order: the UI's lookups start from these.
std::vector<const Component*>& Tracked();
void Track(const Component* c);
void Untrack(const Component* c);
}  // namespace ui_detail
