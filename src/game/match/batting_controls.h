#pragma once
// BattingControls: the batting keys as the "Batting" set of the CustomInput on the same scene
// object (SwingLeft, SwingRight, Continue, Pause; the match controller and the pause read them),
// with the player's own keys for them kept in the preferences store, so a remapped key still
// swings after a restart.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/key_code.h"

class BattingControls : public Behaviour {
 public:
  static constexpr const char* kSet = "Batting";
  /// Preferences key of a control's keys: this plus the control's name; the value lists key
  /// names separated by commas ("Q,LeftArrow").
  static constexpr const char* kPrefsPrefix = "controls.Batting.";

  /// Gives `control` of the live set these keys and stores them. InvalidOperationError for an
  /// empty list (a control nobody could press); KeyNotFoundError for an unknown control.
  static void Rebind(const std::string& control, const std::vector<KeyCode>& keys);
  /// Back to the keys of the scene, forgetting the stored ones.
  static void ResetBindings();

  /// Puts the stored keys into the CustomInput's sets before it registers them.
  void Awake() override;

 private:
  static inline std::vector<std::pair<std::string, std::vector<KeyCode>>> defaults_;
};
