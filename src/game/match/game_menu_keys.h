#pragma once
// GameMenuKeys: the keyboard's and a game controller's way through the world-space menus. The
// arrow keys and W/A/S/D, the d-pad and the left stick move the highlight to the nearest item on
// the screen in that direction, into another menu too (which then has the focus); Return, Space
// and the controller's A activate the highlighted item. A press it uses is its alone: the rest
// of the frame sees no keys. A frame stands out round the highlighted item; it follows a touch
// or a click too. While the screen shows Buttons of its own, those have the keys.
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/rect.h"
#include "platform/core/object.h"
#include "platform/ui/navigation.h"

class GameMenu;
class GameMenuItem;
class GameObject;
class TeamNameEntry;

class GameMenuKeys : public Behaviour {
 public:
  /// Put behind the highlighted item's face, as large as the face and `margin` more each side.
  Ref<GameObject> frame;
  /// World units at the frame's own scale.
  float margin = 0.06f;

  /// The items a move can reach now: in shown menus, with a face on the screen.
  static std::vector<GameMenuItem*> Candidates();
  /// The item's face on the screen (pixels, origin bottom left); empty without a face.
  static Rect ScreenRectOf(const GameMenuItem* item);
  /// The highlighted item of the menu with the focus, when that menu is shown.
  static GameMenuItem* Current();

  void Update() override;
  void LateUpdate() override;

 private:
  void PlaceFrame(GameMenuItem* item);
  Navigation::StickMemory stick_;
  // Each menu's highlighted item at the last look: a touch that highlights an item in another
  // menu gives that menu the focus.
  std::vector<std::pair<Ref<GameMenu>, Ref<GameMenuItem>>> seen_;
};
