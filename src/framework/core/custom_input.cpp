/*
 * Turns key states and named axis readings into values for controls that game code looks up by set
 * and control name. Start fills two levels of raw pointer maps, one from set name to set and one
 * inside each set from control name to control, and the static queries pass through FindSet and
 * GetControl before the control itself reads Input. Queries made before Start, or after OnDestroy
 * has emptied the map, throw KeyNotFoundError. Axis reads change the control: smoothing keeps its
 * last time and value, and edge detection keeps a fire frame and a reset flag that raw reads set.
 */
#include "framework/core/custom_input.h"

#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

// The parameter only picks the overload. The table is built on the first call and lives until the
// program ends, so callers may keep the reference.
const EnumInfo& VlmEnumInfo(KeyCode) {
  static const EnumInfo info = [] {
    EnumInfo e;
    e.name = "KeyCode";
    e.values.emplace_back("None", 0);
    for (KeyCode k : AllKeyCodes()) e.values.emplace_back(KeyCodeName(k), static_cast<int>(k));
    return e;
  }();
  return info;
}

VLM_REGISTER(ControlLink, void)
    .Field("set", &ControlLink::set)
    .Field("control", &ControlLink::control)
    .Field("axisEdge", &ControlLink::axisEdge);

// The last four fields are state written by the axis reads, the others are settings.
VLM_REGISTER(CustomInput::Control, InspectorHelper)
    .Field("nameLocked", &CustomInput::Control::nameLocked)
    .Field("type", &CustomInput::Control::type)
    .Field("axes", &CustomInput::Control::axes)
    .Field("positiveKeys", &CustomInput::Control::positiveKeys)
    .Field("negativeKeys", &CustomInput::Control::negativeKeys)
    .Field("gravity", &CustomInput::Control::gravity)
    .Field("acceleration", &CustomInput::Control::acceleration)
    .Field("axisSensitivity", &CustomInput::Control::axisSensitivity)
    .Field("deadZone", &CustomInput::Control::deadZone)
    .Field("inverted", &CustomInput::Control::inverted)
    .Field("active", &CustomInput::Control::active)
    .Field("disabledDirection", &CustomInput::Control::disabledDirection)
    .Field("axisFireFrame", &CustomInput::Control::axisFireFrame)
    .Field("axisReset", &CustomInput::Control::axisReset)
    .Field("lastAxisTime", &CustomInput::Control::lastAxisTime)
    .Field("lastAxisValue", &CustomInput::Control::lastAxisValue);

// The dictionary is left out because it holds addresses; Start rebuilds it from controls.
VLM_REGISTER(CustomInput::Set, InspectorHelper)
    .Field("nameLocked", &CustomInput::Set::nameLocked)
    .Field("controls", &CustomInput::Set::controls);

VLM_REGISTER(CustomInput, Behaviour)
    .Field("controlSets", &CustomInput::controlSets)
    .Field("knownAxes", &CustomInput::knownAxes);

// Holds addresses of elements in controlSets. Adding or removing sets or controls after Start can
// move those elements and leave the pointers dangling.
std::map<std::string, CustomInput::Set*> CustomInput::control;

// Both refer to a component, so they are dropped together. A name left in the map would make a
// later Start turn away its own set of that name.
VLM_ON_RESET({
  CustomInput::single = nullptr;
  CustomInput::control.clear();
});

namespace {

// The sign of 0 is +1, so a disabled +1 direction also silences a resting axis.
int Sign(float v) { return v >= 0.0f ? 1 : -1; }

float MoveTowards(float value, float target, float maxStep) {
  if (std::fabs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}

// Returns positions in the key list, not key codes, in list order.
template <class Pred>
std::vector<int> Matching(const std::vector<KeyCode>& keys, Pred pred) {
  std::vector<int> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (pred(keys[i])) out.push_back(static_cast<int>(i));
  }
  return out;
}

template <class Pred>
bool AnyOf(const std::vector<KeyCode>& keys, Pred pred) {
  for (KeyCode k : keys) {
    if (pred(k)) return true;
  }
  return false;
}

bool Held(KeyCode k) { return Input::GetKey(k); }
bool Pressed(KeyCode k) { return Input::GetKeyDown(k); }
bool Released(KeyCode k) { return Input::GetKeyUp(k); }

// Searches the scenes instead of using single, so set and control names can be listed before Start
// has run. The active scene is tried before the persistent one, and a scene that is null is
// skipped.
CustomInput* FirstInOpenScenes() {
  for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::PersistentScene()}) {
    if (!s) continue;
    for (GameObject* go : s->GetRootGameObjects()) {
      if (go->IsDestroying()) continue;
      if (CustomInput* ci = go->GetComponentInChildren<CustomInput>(true)) return ci;
    }
  }
  return nullptr;
}

}  // namespace

// --- ControlLink ---------------------------------------------------------------------------------

ControlLink::ControlLink(std::string set, std::string control)
    : set(std::move(set)), control(std::move(control)) {}

std::vector<std::string> ControlLink::GetSets() const {
  std::vector<std::string> out;
  if (CustomInput* ci = FirstInOpenScenes()) {
    for (const CustomInput::Set& s : ci->controlSets) out.push_back(s.name);
  }
  return out;
}

std::vector<std::string> ControlLink::GetControls() const {
  std::vector<std::string> out;
  if (set.empty()) return out;
  if (CustomInput* ci = FirstInOpenScenes()) {
    for (const CustomInput::Set& s : ci->controlSets) {
      if (s.name != set) continue;
      for (const CustomInput::Control& c : s.controls) out.push_back(c.name);
    }
  }
  return out;
}

// --- Control -------------------------------------------------------------------------------------

float CustomInput::Control::GetAxisRaw() {
  if (!active) return 0.0f;
  float v = 0.0f;
  // Later assignments win: with a positive and a negative key both held the value is -1, and a
  // non-zero named axis then replaces either.
  if (AnyOf(positiveKeys, Held)) v = 1.0f;
  if (AnyOf(negativeKeys, Held)) v = -1.0f;
  if (type == AxisType::Axis) {
    for (const std::string& axis : axes) {
      float reading = Input::GetAxisRaw(axis);
      if (reading != 0.0f) v = reading;
    }
  }
  // Inversion comes before the direction test, so disabledDirection refers to the final sign. A
  // held positive key on an inverted control gives -1 and is silenced by -1, not by +1.
  if (inverted) v = -v;
  // Rearms GetAxisEdge. It tests the value before blocking, so a push in a blocked direction does
  // not count as a return to rest.
  if (v == 0.0f) axisReset = true;
  return Sign(v) == disabledDirection ? 0.0f : v;
}

float CustomInput::Control::GetAxis() {
  if (!active) return 0.0f;
  float target = GetAxisRaw();
  float now = Time::realtimeSinceStartup;
  // On the first read no time has passed, so the step is 0 and the value starts moving only from
  // the second read.
  if (lastAxisTime == 0.0f) lastAxisTime = now;
  // With the default rates and 0.1 s between reads, a push from 0 towards 1 gives 0.4 (rate 4),
  // and a release from 0.4 gives 0.2 (rate 2). A reversal from 1 to -1 starts with gravity, since
  // the target is not larger in size, and changes to acceleration once the value has shrunk.
  float rate = std::fabs(target) > std::fabs(lastAxisValue) ? acceleration : gravity;
  float value = MoveTowards(lastAxisValue, target, (now - lastAxisTime) * rate);
  lastAxisTime = now;
  lastAxisValue = value;
  // The dead zone hides only the returned value. The stored one keeps moving, so a push can climb
  // out of the zone over several reads.
  if (std::fabs(value) <= deadZone) return 0.0f;
  // Needed besides the test in GetAxisRaw: after a direction is blocked, the stored value may
  // still be on that side while it falls back to 0.
  return Sign(value) == disabledDirection ? 0.0f : value;
}

float CustomInput::Control::GetAxisEdge() {
  if (!active) return 0.0f;
  float raw = GetAxisRaw();
  // The fire frame lets several callers see the same edge. A push first read in frame 10 returns
  // its sign to each read in that frame; in frame 11 axisReset is false, so the result is 0 until
  // a raw read has found the control at rest.
  if (Time::frameCount != axisFireFrame) {
    if (raw == 0.0f || !axisReset) return 0.0f;
    axisFireFrame = Time::frameCount;
    axisReset = false;
  } else if (raw == 0.0f) {
    return 0.0f;
  }
  // The size is dropped: a raw reading of 0.3 gives 1.
  int sign = Sign(raw);
  return sign == disabledDirection ? 0.0f : static_cast<float>(sign);
}

bool CustomInput::Control::Any() const {
  return active && disabledDirection != 1 && AnyOf(positiveKeys, Held);
}
bool CustomInput::Control::AnyDown() const {
  return active && disabledDirection != 1 && AnyOf(positiveKeys, Pressed);
}
bool CustomInput::Control::AnyUp() const {
  return active && disabledDirection != 1 && AnyOf(positiveKeys, Released);
}
// With no positive keys the loop finds nothing to reject, so an active control returns true here
// while Any returns false.
bool CustomInput::Control::All() const {
  if (!active || disabledDirection == 1) return false;
  for (KeyCode k : positiveKeys) {
    if (!Held(k)) return false;
  }
  return true;
}
std::vector<int> CustomInput::Control::Which() const {
  if (!active || disabledDirection == 1) return {};
  return Matching(positiveKeys, Held);
}
std::vector<int> CustomInput::Control::WhichDown() const {
  if (!active || disabledDirection == 1) return {};
  return Matching(positiveKeys, Pressed);
}
std::vector<int> CustomInput::Control::WhichUp() const {
  if (!active || disabledDirection == 1) return {};
  return Matching(positiveKeys, Released);
}

// --- Set -----------------------------------------------------------------------------------------

CustomInput::Set::Set(const Set& o)
    : InspectorHelper(o), nameLocked(o.nameLocked), controls(o.controls) {}

CustomInput::Set& CustomInput::Set::operator=(const Set& o) {
  if (this == &o) return *this;
  InspectorHelper::operator=(o);
  nameLocked = o.nameLocked;
  controls = o.controls;
  // Assigning controls replaces the elements the old entries pointed to, so lookups on this set
  // throw until Start fills the dictionary again.
  dictionary.clear();
  return *this;
}

// Const covers only the dictionary; the control reached through the stored pointer can still be
// changed.
CustomInput::Control& CustomInput::Set::operator[](const std::string& controlName) const {
  auto it = dictionary.find(controlName);
  if (it == dictionary.end()) {
    throw KeyNotFoundError("The given key '" + controlName + "' was not present in the set '" +
                           name + "'");
  }
  return *it->second;
}

// --- Shared operations ---------------------------------------------------------------------------

CustomInput::Set& CustomInput::FindSet(const std::string& set) {
  // Uses find because indexing the map would insert a null pointer for an unknown name.
  auto it = control.find(set);
  if (it == control.end()) {
    throw KeyNotFoundError("The given key '" + set + "' was not present in the control sets");
  }
  return *it->second;
}

CustomInput::Control& CustomInput::GetControl(const std::string& setName,
                                              const std::string& controlName) {
  return FindSet(setName)[controlName];
}

float CustomInput::GetAxis(const std::string& set, const std::string& name) {
  return GetControl(set, name).GetAxis();
}
float CustomInput::GetAxisRaw(const std::string& set, const std::string& name) {
  return GetControl(set, name).GetAxisRaw();
}
float CustomInput::GetAxisEdge(const std::string& set, const std::string& name) {
  return GetControl(set, name).GetAxisEdge();
}
bool CustomInput::GetKey(const std::string& set, const std::string& name) {
  return GetControl(set, name).Any();
}
bool CustomInput::GetKeyDown(const std::string& set, const std::string& name) {
  return GetControl(set, name).AnyDown();
}
bool CustomInput::GetKeyUp(const std::string& set, const std::string& name) {
  return GetControl(set, name).AnyUp();
}
bool CustomInput::AllKeys(const std::string& set, const std::string& name) {
  return GetControl(set, name).All();
}
std::vector<int> CustomInput::WhichKeys(const std::string& set, const std::string& name) {
  return GetControl(set, name).Which();
}
std::vector<int> CustomInput::WhichKeysDown(const std::string& set, const std::string& name) {
  return GetControl(set, name).WhichDown();
}
std::vector<int> CustomInput::WhichKeysUp(const std::string& set, const std::string& name) {
  return GetControl(set, name).WhichUp();
}

void CustomInput::EnableControl(const std::string& setName, const std::string& controlName) {
  Control& c = GetControl(setName, controlName);
  // Undoes both forms of DisableControl, whichever one was used.
  c.active = true;
  c.disabledDirection = 0;
}

void CustomInput::DisableControl(const std::string& setName, const std::string& controlName,
                                 int axisDirection) {
  Control& c = GetControl(setName, controlName);
  if (axisDirection != 0) {
    // Only one direction can be blocked at a time: blocking -1 and then +1 leaves just +1 blocked.
    c.disabledDirection = axisDirection;
  } else {
    c.active = false;
  }
}

void CustomInput::SetControlSetActive(const std::string& set, bool active) {
  // Leaves disabledDirection alone, so a blocked direction stays blocked when the set is switched
  // on again.
  for (Control& c : FindSet(set).controls) c.active = active;
}

bool CustomInput::Touching(int index) {
  if (index < 0 || index >= Input::touchCount()) return false;
  TouchPhase p = Input::touches()[index].phase;
  // Touches in other phases, such as Ended, are still in the list but do not count.
  return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary;
}

bool CustomInput::Touched(int index) {
  if (index < 0 || index >= Input::touchCount()) return false;
  return Input::touches()[index].phase == TouchPhase::Began;
}

Vector3 CustomInput::TouchPosition(int index) {
  // A real touch at the origin gives the same result, so use Touching to tell the two apart.
  if (index < 0 || index >= Input::touchCount()) return Vector3(0, 0, 0);
  Vector2 p = Input::touches()[index].position;
  return Vector3(p.x, p.y, 0);
}

// --- Lifecycle -----------------------------------------------------------------------------------

void CustomInput::Start() {
  // A second component removes its whole object and returns before touching the shared map, so the
  // first one's sets stay registered.
  if (single && single != this && !single->IsDestroying()) {
    Log::Info(gameObject()->name + " is a CustomInput but " + single->gameObject()->name +
              " is already the CustomInput");
    Object::Destroy(gameObject());
    return;
  }
  single = this;
  for (Set& set : controlSets) {
    set.dictionary.clear();
    for (Control& c : set.controls) {
      std::string error;
      if (c.name.empty()) {
        error = "a control needs a name";
      } else if (set.dictionary.count(c.name)) {
        error = "a control with the same name is already in the set";
      }
      if (!error.empty()) {
        Log::Info(c.name + " not added; " + error);
        // Skips just this control. The first one with a given name keeps it, and the skipped one
        // stays in the controls list.
        continue;
      }
      set.dictionary[c.name] = &c;
    }
    // The first set with a name wins here too. A rejected set keeps its filled dictionary but
    // cannot be reached through the static queries.
    if (set.name.empty() || control.count(set.name)) {
      Log::Warning(
          set.name + " control not added (" +
          (set.name.empty() ? "a set needs a name" : "a set with that name is registered") + ")");
      continue;
    }
    control[set.name] = &set;
  }
  // The shared pointers lead into this component, so its object has to outlive scene changes.
  Object::DontDestroyOnLoad(gameObject());
}

void CustomInput::OnDestroy() {
  // A duplicate turned away in Start also ends here and must not clear the tables of the component
  // in use.
  if (single != this) return;
  // The map points into this component's sets.
  single = nullptr;
  control.clear();
}
