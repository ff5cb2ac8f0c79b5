/*
 * Shows the keys bound to each batting control and rebinds one of them on request. Listen marks a
 * row as waiting, Update takes the next key that goes down and hands it to BattingControls, and
 * Refresh writes the rows again. listening_ holds the waiting row, or -1 when no key is awaited.
 */
#include "game/match/controls_screen.h"

#include "framework/core/custom_input.h"
#include "game/match/batting_controls.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(ControlsScreen, Behaviour)
    .Field("controls", &ControlsScreen::controls)
    .Field("keyTexts", &ControlsScreen::keyTexts)
    .Field("hint", &ControlsScreen::hint)
    .Field("idleHint", &ControlsScreen::idleHint)
    .Field("listenHint", &ControlsScreen::listenHint)
    .Method("Listen", &ControlsScreen::Listen)
    .Method("ResetKeys", &ControlsScreen::ResetKeys);

namespace {

void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* p = t.get()) p->text = s;
}

// Mouse buttons press the screen's own buttons; they are no batting keys.
bool IsMouse(KeyCode k) {
  // Relies on the mouse codes lying next to each other in KeyCode.
  int v = static_cast<int>(k);
  return v >= static_cast<int>(KeyCode::Mouse0) && v <= static_cast<int>(KeyCode::Mouse6);
}

}  // namespace

void ControlsScreen::OnEnable() {
  listening_ = -1;
  Refresh();
}

void ControlsScreen::OnDisable() { listening_ = -1; }

void ControlsScreen::Listen(int row) {
  if (row < 0 || row >= static_cast<int>(controls.size()))
    throw IndexError("ControlsScreen.Listen: row " + std::to_string(row) + " of " +
                     std::to_string(controls.size()));
  // Puts back the keys of a row that was already waiting. It must come before the hint is set,
  // since Refresh writes idleHint.
  Refresh();
  listening_ = row;
  if (row < static_cast<int>(keyTexts.size())) SetText(keyTexts[row], "...");
  SetText(hint, listenHint);
}

void ControlsScreen::ResetKeys() {
  BattingControls::ResetBindings();
  listening_ = -1;
  Refresh();
}

void ControlsScreen::Refresh() {
  for (size_t i = 0; i < controls.size() && i < keyTexts.size(); ++i) {
    std::string keys;
    // Without the batting set in the scene the rows are left blank.
    if (CustomInput::control.count(BattingControls::kSet)) {
      for (KeyCode k : CustomInput::GetControl(BattingControls::kSet, controls[i]).positiveKeys)
        keys += (keys.empty() ? "" : " / ") + KeyCodeName(k);
    }
    SetText(keyTexts[i], keys);
  }
  SetText(hint, idleHint);
}

void ControlsScreen::Update() {
  if (listening_ < 0) return;
  for (KeyCode k : AllKeyCodes()) {
    if (IsMouse(k) || !Input::GetKeyDown(k)) continue;
    int row = listening_;
    // Cleared before the rebind, so one press changes one row.
    listening_ = -1;
    // The new key takes the keyboard's place; the controller's buttons stay.
    std::vector<KeyCode> keys{k};
    // With Space and JoystickButton0 bound, pressing B gives B and JoystickButton0. The old != k
    // test keeps a pressed controller button from being listed twice.
    for (KeyCode old : CustomInput::GetControl(BattingControls::kSet, controls[row]).positiveKeys) {
      int v = static_cast<int>(old);
      if (old != k && v >= static_cast<int>(KeyCode::JoystickButton0)) keys.push_back(old);
    }
    BattingControls::Rebind(controls[row], keys);
    // The key was for this screen: nothing else reads it as a press.
    Input::ConsumeFrame();
    Refresh();
    return;
  }
}
