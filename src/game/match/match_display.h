#pragma once
// Small scene components around the match: the pause screen, object switching, the splash
// scene, scene reload, and two data-only components.
#include <vector>

#include "platform/core/component.h"

/// On the pause screen: stops game time while enabled.
class Pauser : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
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
