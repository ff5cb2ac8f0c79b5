#pragma once
// MenuHighlight: turns on the keyboard's and the controller's way through the screens' buttons
// and shows a frame round the selected one. The frame moves into the selected button, so it
// stays on it when a layout moves or resizes the button.
#include "platform/core/component.h"
#include "platform/core/object.h"

class ControlsScreen;
class GameObject;
class TeamNameEntry;

class MenuHighlight : public Behaviour {
 public:
  /// A screen-space element (not a raycast target) shown round the selected button.
  Ref<GameObject> frame;
  /// How far the frame stands out of the button, in canvas units.
  float margin = 7;
  /// While its name is being typed the keyboard is the entry's (a controller still moves).
  Ref<TeamNameEntry> nameEntry;
  /// While it waits for a new key nothing navigates.
  Ref<ControlsScreen> controlsScreen;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
};
