#pragma once
// ControlsScreen: lists the batting controls with their keys and lets the player give one of
// them a new key: Listen(row), then the next key pressed (not a mouse button) becomes that
// control's key, kept in the preferences through BattingControls.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Text;

class ControlsScreen : public Behaviour {
 public:
  /// Control names of the "Batting" set, one per row.
  std::vector<std::string> controls;
  /// Per row, the text that shows the control's keys.
  std::vector<Ref<Text>> keyTexts;
  /// Says what the screen waits for.
  Ref<Text> hint;
  std::string idleHint = "Choose a control to change";
  std::string listenHint = "Press the new key";

  /// Waits for a key for row `row`.
  void Listen(int row);
  /// Back to the scene's keys.
  void ResetKeys();
  /// Writes every row's keys.
  void Refresh();
  int listening() const { return listening_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int listening_ = -1;
};
