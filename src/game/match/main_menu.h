#pragma once
// MainMenu: the root of the menu that stands in the field in front of the camera. Its items
// (GameMenuItems) send their choices up to it by name; it starts the modes and opens the other
// screens, and gives the focus to its first menu whenever it is shown, so the keys start on the
// first mode.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class GameMenu;
class GameObject;
class TeamNameEntry;

class MainMenu : public Behaviour {
 public:
  /// The menu of the mode buttons; has the focus whenever the menu is shown.
  Ref<GameMenu> firstMenu;
  Ref<TeamNameEntry> nameEntry;
  Ref<GameObject> controlsScreen;
  Ref<GameObject> recordScreen;
  /// Shown once a match starts (the crowd's flags).
  Ref<GameObject> showOnPlay;
  /// Held still while the menu is up (the figures' idle animations), so that the renderer keeps
  /// the field behind the board composed instead of drawing it anew every frame.
  std::vector<Ref<Behaviour>> stillWhileShown;

  void QuickMatch();
  /// Asks for the name of the player's side first.
  void NewTournament();
  void ContinueTournament();
  void OpenControls();
  void OpenRecord();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Play();
};
