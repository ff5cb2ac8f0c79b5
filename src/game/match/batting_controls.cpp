/*
 * Keeps the batting keys in step between the live control set and the preferences store. Awake
 * records the scene's keys as defaults, then lays stored keys over them; Rebind changes both
 * places, and ResetBindings goes back to the recorded defaults, so it has nothing to restore
 * before Awake has run.
 */
#include "game/match/batting_controls.h"

#include "framework/core/custom_input.h"
#include "framework/util/text_extensions.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/reflect/reflect.h"
#include "platform/services/preferences.h"

VLM_REGISTER(BattingControls, Behaviour);

namespace {

std::string Join(const std::vector<KeyCode>& keys) {
  std::string out;
  for (KeyCode k : keys) out += (out.empty() ? "" : ",") + KeyCodeName(k);
  return out;
}

// False (and a warning naming the entry) for a damaged entry, which then changes nothing.
bool Parse(const std::string& pref, const std::string& text, std::vector<KeyCode>& out) {
  // After a failure `out` may still hold the names read before the bad one, so callers must use it
  // only on true.
  out.clear();
  if (text.empty()) {
    Log::Warning("Preference " + pref + " lists no keys; the usual keys stay");
    return false;
  }
  for (const std::string& name : TextExtensions::SplitAt(text, ',')) {
    KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None) {
      Log::Warning("Preference " + pref + ": unknown key '" + name + "'; the usual keys stay");
      return false;
    }
    out.push_back(k);
  }
  return true;
}

}  // namespace

void BattingControls::Rebind(const std::string& control, const std::vector<KeyCode>& keys) {
  if (keys.empty())
    throw InvalidOperationError("BattingControls.Rebind: " + control + " needs at least one key");
  for (KeyCode k : keys) {
    if (KeyCodeName(k).empty())
      throw InvalidOperationError("BattingControls.Rebind: " + control +
                                  " given a key that is none");
  }
  // The lookup comes before the store is written, so an unknown control throws and leaves no stray
  // preference behind.
  CustomInput::GetControl(kSet, control).positiveKeys = keys;
  PlayerPrefs::SetString(kPrefsPrefix + control, Join(keys));
  PlayerPrefs::Save();
}

void BattingControls::ResetBindings() {
  for (const auto& [name, keys] : defaults_) {
    PlayerPrefs::DeleteKey(kPrefsPrefix + name);
    // Stored keys are deleted either way; live ones are touched only while the set is registered.
    if (CustomInput::control.count(kSet)) CustomInput::GetControl(kSet, name).positiveKeys = keys;
  }
  PlayerPrefs::Save();
}

void BattingControls::Awake() {
  CustomInput* ci = gameObject()->GetComponent<CustomInput>();
  if (!ci) {
    Log::Error(gameObject()->name + " has BattingControls but no CustomInput");
    return;
  }
  defaults_.clear();
  for (CustomInput::Set& set : ci->controlSets) {
    if (set.name != kSet) continue;
    for (CustomInput::Control& c : set.controls) {
      // Recorded before a stored list can replace them, or ResetBindings would bring back the
      // player's keys.
      defaults_.emplace_back(c.name, c.positiveKeys);
      std::string pref = kPrefsPrefix + c.name;
      if (!PlayerPrefs::HasKey(pref)) continue;
      std::vector<KeyCode> keys;
      if (Parse(pref, PlayerPrefs::GetString(pref), keys)) c.positiveKeys = keys;
    }
  }
}
