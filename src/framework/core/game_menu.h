#pragma once
// GameMenu: a world-space menu of GameMenuItems, which are ordinary scene objects with
// colliders. One menu at a time has the focus (currentGameMenu); each menu remembers which of
// its items is highlighted.
#include "framework/core/vlm_behaviour.h"
#include "platform/core/object.h"

class GameMenuItem;

class GameMenu : public VLMBehaviour {
 public:
  /// The highlighted item of this menu.
  Ref<GameMenuItem> currentItem;

  /// The menu with the focus; none at start, and none once that menu is destroyed.
  static GameMenu* currentGameMenu() { return _current.get(); }
  /// Tells the menu losing the focus, then the one getting it; nothing when `value` already
  /// has it.
  static void SetCurrentGameMenu(GameMenu* value);

  /// Overridden by menus that show or hide themselves with the focus.
  virtual void OnBecameActive() {}
  virtual void OnBecameInactive() {}

 private:
  static inline Ref<GameMenu> _current;
};
