/*
 * Moves the focus between menus through one static handle.
 */
#include "framework/core/game_menu.h"

#include "framework/core/game_menu_item.h"
#include "platform/core/engine.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(GameMenu, VLMBehaviour).Field("currentItem", &GameMenu::currentItem);

VLM_ON_RESET({ GameMenu::SetCurrentGameMenu(nullptr); });

void GameMenu::SetCurrentGameMenu(GameMenu* value) {
  GameMenu* old = _current.get();
  if (old == value) return;
  if (old) old->OnBecameInactive();
  // Changed between the two calls: OnBecameInactive still sees the old menu as current,
  // OnBecameActive already sees the new one.
  _current = value;
  if (value) value->OnBecameActive();
}
