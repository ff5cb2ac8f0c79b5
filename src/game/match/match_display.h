#pragma once
// Small scene components around the match: the pause screen, object switching, the splash
// scene, scene reload, and two data-only components.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

/// On the pause screen: stops game time while enabled.
class Pauser : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

/// On a control shown only while an innings is under way (the pause button): the batting set's
/// Pause control (Escape, P or a controller's Start unless the player chose other keys; without
/// the set Escape or Start) shows the pause screen and hides it again, and the window losing the
/// focus shows it. While the pause screen shows, presses are its own: nothing under it sees them.
class MatchPause : public Behaviour {
 public:
  Ref<GameObject> pauseScreen;
  /// Off while the bot plays, which no one comes back to resume.
  static inline bool onFocusLoss = true;
  void Update() override;
};

/// Switches its own scene object (called from frame messages and controls).
class EventStuff : public Behaviour {
 public:
  void EnableObject();
  void DisableObject();
};

/// On the menu: Escape asks the program to quit (the desktop loop ends after the frame).
class QuitOnEscape : public Behaviour {
 public:
  void Update() override;
};

/// On the splash scene: loads build index 1 one second after it starts.
class Splash : public Behaviour {
 public:
  void Start() override;
  /// Reached by name (the delayed call); not for other callers.
  void GoToMain();
};

class Reload : public Behaviour {
 public:
  void ReloadScene();
};

class Video : public Behaviour {};

class WhileActiveAlsoEnable : public Behaviour {
 public:
  std::vector<Ref<Behaviour>> targets;
};
