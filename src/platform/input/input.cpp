#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/errors.h"

namespace {

// Repeated taps count up when the next one starts this soon and this close to the last.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 40.0f;

constexpr float kAxisRate = 3.0f;        // gravity and sensitivity of the smoothed axes
constexpr float kMouseAxisScale = 0.1f;  // "Mouse X"/"Mouse Y"/"Mouse ScrollWheel"

enum class PendingEnd { None, Ended, Canceled };

struct TouchExtra {
  PendingEnd pending = PendingEnd::None;
  double lastChange = 0.0;     // time of the last change in an earlier frame
  long long changedFrame = 0;  // frame of the latest change
};

struct SmoothAxis {
  float value = 0.0f;
  long long updatedFrame = -1;
};

struct State {
  std::array<bool, kKeyCodeLimit> held{};
  std::array<bool, kKeyCodeLimit> down{};
  std::array<bool, kKeyCodeLimit> up{};
  int heldCount = 0;
  bool anyDown = false;
  bool touchBegan = false;

  Vector2 mouse{0.0f, 0.0f};
  bool mouseKnown = false;  // the first position ever set is no movement
  Vector2 mouseDelta{0.0f, 0.0f};
  Vector2 scroll{0.0f, 0.0f};
  std::string text;
  bool textInput = false;

  std::vector<Touch> touches;
  std::vector<TouchExtra> extra;  // parallel to touches
  int mouseFinger = -1;           // the touch that acts as the mouse, or -1
  bool haveLastTap = false;
  Vector2 lastTapPos{0.0f, 0.0f};
  double lastTapTime = 0.0;
  int lastTapCount = 0;

  Vector2 stick{0.0f, 0.0f};
  int gamepads = 0;
  bool focused = true;
  bool focusLost = false;

  double now = 0.0;
  float dt = 0.0f;
  long long frame = 0;
};

State& S() {
  static State s;
  return s;
}

int Slot(KeyCode key) {
  int i = static_cast<int>(key);
  return (i > 0 && i < kKeyCodeLimit) ? i : -1;
}

KeyCode NamedKey(const std::string& name) {
  KeyCode key = KeyCodeFromName(name);
  if (key == KeyCode::None && name != "None") {
    throw KeyNotFoundError("Input Key named: " + name + " is unknown");
  }
  return key;
}

bool Ended(const Touch& t) {
  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

// The live touch of that finger: not ended and not already lifted this frame.
int FindLive(int fingerId) {
  auto& s = S();
  for (int i = static_cast<int>(s.touches.size()) - 1; i >= 0; --i) {
    const Touch& t = s.touches[i];
    if (t.fingerId == fingerId && !Ended(t) && s.extra[i].pending == PendingEnd::None) return i;
  }
  return -1;
}

void EraseTouch(int i) {
  auto& s = S();
  s.touches.erase(s.touches.begin() + i);
  s.extra.erase(s.extra.begin() + i);
}

// deltaTime is the time since the touch last changed in an earlier frame, so several events
// within one frame do not reset it to zero.
void MarkChanged(int i) {
  auto& s = S();
  TouchExtra& x = s.extra[i];
  if (x.changedFrame == s.frame) return;
  s.touches[i].deltaTime = static_cast<float>(s.now - x.lastChange);
  x.lastChange = s.now;
  x.changedFrame = s.frame;
}

TouchPhase EndPhase(PendingEnd how) {
  return how == PendingEnd::Ended ? TouchPhase::Ended : TouchPhase::Canceled;
}

// Ends touch i (`how` is Ended or Canceled), letting go of Mouse0 when it was the mouse. A touch
// that began this frame keeps Began and ends at the next BeginFrame, so both phases are seen.
void EndTouch(int i, PendingEnd how) {
  auto& s = S();
  MarkChanged(i);
  Touch& t = s.touches[i];
  if (t.phase == TouchPhase::Began) {
    s.extra[i].pending = how;
  } else {
    t.phase = EndPhase(how);
  }
  if (s.mouseFinger == t.fingerId) {
    Input::SetKeyState(KeyCode::Mouse0, false);
    s.mouseFinger = -1;
  }
}

// A configured axis: keys, and a device reading that wins when it is not 0.
struct NamedAxis {
  std::string name;
  std::vector<KeyCode> positive, negative;
  float device = 0.0f;
  SmoothAxis smooth;
};

std::vector<NamedAxis> DefaultAxes() {
  std::vector<NamedAxis> list(2);
  list[0].name = "Horizontal";
  list[0].positive = {KeyCode::RightArrow, KeyCode::D};
  list[0].negative = {KeyCode::LeftArrow, KeyCode::A};
  list[1].name = "Vertical";
  list[1].positive = {KeyCode::UpArrow, KeyCode::W};
  list[1].negative = {KeyCode::DownArrow, KeyCode::S};
  return list;
}

std::vector<NamedAxis>& Axes() {
  static std::vector<NamedAxis> list = DefaultAxes();
  return list;
}

NamedAxis* FindAxis(const std::string& name) {
  for (NamedAxis& a : Axes()) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

bool AnyHeld(const std::vector<KeyCode>& keys) {
  for (KeyCode k : keys) {
    if (Input::GetKey(k)) return true;
  }
  return false;
}

float RawOf(const NamedAxis& a) {
  if (a.device != 0.0f) return a.device;
  return (AnyHeld(a.positive) ? 1.0f : 0.0f) - (AnyHeld(a.negative) ? 1.0f : 0.0f);
}

float MoveTowards(float value, float target, float maxStep) {
  if (std::fabs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}

void Integrate(SmoothAxis& axis, float raw, float dt) {
  if (raw != 0.0f) {
    // Reversing snaps through zero instead of coasting back across it.
    if (axis.value != 0.0f && (axis.value > 0.0f) != (raw > 0.0f)) axis.value = 0.0f;
    axis.value = MoveTowards(axis.value, raw, kAxisRate * dt);
  } else {
    axis.value = MoveTowards(axis.value, 0.0f, kAxisRate * dt);
  }
}

// Smoothing runs once per frame: on the first read, or at the next BeginFrame when the frame
// went unread, so the value does not depend on how often it is read.
float Smoothed(SmoothAxis& axis, float raw) {
  auto& s = S();
  if (axis.updatedFrame != s.frame) {
    Integrate(axis, raw, s.dt);
    axis.updatedFrame = s.frame;
  }
  return axis.value;
}

}  // namespace

// --- Queries ---------------------------------------------------------------------------------

bool Input::GetKey(KeyCode key) {
  int i = Slot(key);
  return i >= 0 && (S().held[i] || S().down[i]);
}
bool Input::GetKeyDown(KeyCode key) {
  int i = Slot(key);
  return i >= 0 && S().down[i];
}
bool Input::GetKeyUp(KeyCode key) {
  int i = Slot(key);
  return i >= 0 && S().up[i];
}
bool Input::GetKey(const std::string& name) { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(const std::string& name) { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(const std::string& name) { return GetKeyUp(NamedKey(name)); }

bool Input::GetMouseButton(int button) { return GetKey(MouseButtonKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseButtonKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseButtonKey(button)); }

bool Input::anyKey() {
  const auto& s = S();
  if (s.heldCount > 0 || s.anyDown) return true;
  for (const Touch& t : s.touches) {
    if (!Ended(t)) return true;
  }
  return false;
}

bool Input::anyKeyDown() { return S().anyDown || S().touchBegan; }

Vector3 Input::mousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0.0f); }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int i) {
  const auto& list = S().touches;
  if (i < 0 || i >= static_cast<int>(list.size())) {
    throw IndexError("Index out of bounds: touch " + std::to_string(i) + " of " +
                     std::to_string(list.size()));
  }
  return list[i];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

float Input::GetAxisRaw(const std::string& name) {
  auto& s = S();
  if (const NamedAxis* a = FindAxis(name)) return RawOf(*a);
  if (name == "Mouse X") return s.mouseDelta.x * kMouseAxisScale;
  if (name == "Mouse Y") return s.mouseDelta.y * kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return s.scroll.y * kMouseAxisScale;
  throw KeyNotFoundError("Input Axis " + name + " is not setup");
}

float Input::GetAxis(const std::string& name) {
  if (NamedAxis* a = FindAxis(name)) return Smoothed(a->smooth, RawOf(*a));
  return GetAxisRaw(name);
}

void Input::DefineAxis(const std::string& name, std::vector<KeyCode> positiveKeys,
                       std::vector<KeyCode> negativeKeys) {
  if (name.empty()) throw InvalidOperationError("Input.DefineAxis: an axis needs a name");
  NamedAxis* a = FindAxis(name);
  if (!a) {
    Axes().emplace_back();
    a = &Axes().back();
    a->name = name;
  }
  a->positive = std::move(positiveKeys);
  a->negative = std::move(negativeKeys);
}

bool Input::HasAxis(const std::string& name) {
  return FindAxis(name) || name == "Mouse X" || name == "Mouse Y" || name == "Mouse ScrollWheel";
}

std::vector<std::string> Input::axisNames() {
  std::vector<std::string> out;
  for (const NamedAxis& a : Axes()) out.push_back(a.name);
  return out;
}

const std::string& Input::inputString() { return S().text; }

bool Input::GetGamepadButton(GamepadButton button) { return GetKey(GamepadKey(button)); }
bool Input::GetGamepadButtonDown(GamepadButton button) { return GetKeyDown(GamepadKey(button)); }
bool Input::GetGamepadButtonUp(GamepadButton button) { return GetKeyUp(GamepadKey(button)); }

Vector2 Input::leftStick() {
  Vector2 v = S().stick;
  float length = std::hypot(v.x, v.y);
  if (length <= kStickDeadZone) return Vector2(0.0f, 0.0f);
  // Radial: the dead zone does not bend diagonals towards the axes.
  float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
  return Vector2(v.x / length * scaled, v.y / length * scaled);
}

int Input::gamepadCount() { return S().gamepads; }

bool Input::hasFocus() { return S().focused; }
bool Input::focusLost() { return S().focusLost; }

// --- Feeding ---------------------------------------------------------------------------------

void Input::BeginFrame(float dt) {
  auto& s = S();
  // Finish the smoothing of a frame nobody read, with the state it ended in.
  for (NamedAxis& a : Axes()) {
    if (a.smooth.updatedFrame != s.frame) Smoothed(a.smooth, RawOf(a));
  }

  ConsumeFrame();
  s.mouseDelta = Vector2(0.0f, 0.0f);
  s.scroll = Vector2(0.0f, 0.0f);

  s.focusLost = false;

  s.now += dt;
  s.dt = dt;
  ++s.frame;

  for (int i = static_cast<int>(s.touches.size()) - 1; i >= 0; --i) {
    if (Ended(s.touches[i])) EraseTouch(i);
  }
  for (size_t i = 0; i < s.touches.size(); ++i) {
    Touch& t = s.touches[i];
    t.deltaPosition = Vector2(0.0f, 0.0f);
    PendingEnd& pending = s.extra[i].pending;
    if (pending != PendingEnd::None) {
      // Began and lifted within one frame: it reported Began then, it ends now.
      t.phase = EndPhase(pending);
      pending = PendingEnd::None;
    } else {
      t.phase = TouchPhase::Stationary;
    }
  }
}

void Input::ConsumeFrame() {
  auto& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.anyDown = false;
  s.touchBegan = false;
  s.text.clear();
}

void Input::SetKeyState(KeyCode key, bool down) {
  int i = Slot(key);
  if (i < 0) {
    if (key == KeyCode::None) return;
    throw IndexError("Key code out of range: " + std::to_string(static_cast<int>(key)));
  }
  auto& s = S();
  if (down == s.held[i]) return;  // key repeat, or a release of a key never pressed
  s.held[i] = down;
  if (down) {
    s.down[i] = true;
    s.anyDown = true;
    ++s.heldCount;
  } else {
    s.up[i] = true;
    --s.heldCount;
  }
}

void Input::SetMousePosition(Vector2 position) {
  auto& s = S();
  if (s.mouseKnown) {
    s.mouseDelta.x += position.x - s.mouse.x;
    s.mouseDelta.y += position.y - s.mouse.y;
  }
  s.mouse = position;
  s.mouseKnown = true;
}

void Input::SetAxisValue(const std::string& name, float value) {
  NamedAxis* a = FindAxis(name);
  if (!a) throw KeyNotFoundError("Input Axis " + name + " is not setup");
  a->device = std::clamp(value, -1.0f, 1.0f);
}

void Input::AddScroll(Vector2 delta) {
  auto& s = S();
  s.scroll.x += delta.x;
  s.scroll.y += delta.y;
}

void Input::TouchDown(int fingerId, Vector2 position) {
  auto& s = S();
  if (FindLive(fingerId) >= 0) {  // a down we already know: at most a move
    TouchMove(fingerId, position);
    return;
  }
  Touch t;
  t.fingerId = fingerId;
  t.position = position;
  t.phase = TouchPhase::Began;
  t.tapCount = 1;
  if (s.haveLastTap && s.now - s.lastTapTime <= kMultiTapSeconds &&
      std::hypot(position.x - s.lastTapPos.x, position.y - s.lastTapPos.y) <= kMultiTapPixels) {
    t.tapCount = s.lastTapCount + 1;
  }
  s.touches.push_back(t);
  s.extra.push_back(TouchExtra{PendingEnd::None, s.now, s.frame});
  s.touchBegan = true;

  if (simulateMouseWithTouches && s.mouseFinger < 0) {
    s.mouseFinger = fingerId;
    SetMousePosition(position);
    SetKeyState(KeyCode::Mouse0, true);
  }
}

void Input::TouchMove(int fingerId, Vector2 position) {
  auto& s = S();
  int i = FindLive(fingerId);
  if (i < 0) return;
  Touch& t = s.touches[i];
  if (t.position.x == position.x && t.position.y == position.y) return;
  t.deltaPosition.x += position.x - t.position.x;
  t.deltaPosition.y += position.y - t.position.y;
  t.position = position;
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
  MarkChanged(i);
  if (s.mouseFinger == fingerId) SetMousePosition(position);
}

void Input::TouchUp(int fingerId, Vector2 position) {
  auto& s = S();
  int i = FindLive(fingerId);
  if (i < 0) return;
  TouchMove(fingerId, position);
  EndTouch(i, PendingEnd::Ended);
  s.haveLastTap = true;
  s.lastTapPos = position;
  s.lastTapTime = s.now;
  s.lastTapCount = s.touches[i].tapCount;
}

void Input::TouchCancel(int fingerId) {
  int i = FindLive(fingerId);
  if (i >= 0) EndTouch(i, PendingEnd::Canceled);
}

void Input::AddText(const std::string& utf8) { S().text += utf8; }

void Input::SetLeftStick(Vector2 value) {
  S().stick = Vector2(std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f));
  // The stick, past its dead zone, is the device reading of the two movement axes.
  Vector2 v = leftStick();
  if (NamedAxis* h = FindAxis("Horizontal")) h->device = v.x;
  if (NamedAxis* a = FindAxis("Vertical")) a->device = v.y;
}

void Input::SetGamepadCount(int count) { S().gamepads = std::max(0, count); }

void Input::SetFocus(bool focused) {
  auto& s = S();
  if (focused == s.focused) return;
  s.focused = focused;
  if (focused) return;
  s.focusLost = true;
  ReleaseAll();
}

void Input::AddKeyText(KeyCode key) {
  auto& s = S();
  if (!s.textInput) return;
  switch (key) {
    case KeyCode::Backspace: s.text += '\b'; break;
    case KeyCode::Return:
    case KeyCode::KeypadEnter: s.text += '\n'; break;
    case KeyCode::Tab: s.text += '\t'; break;
    default: break;
  }
}

void Input::StartTextInput() { S().textInput = true; }
void Input::StopTextInput() { S().textInput = false; }
bool Input::textInputActive() { return S().textInput; }

void Input::ReleaseAll() {
  auto& s = S();
  for (NamedAxis& a : Axes()) a.device = 0.0f;
  for (int i = 1; i < kKeyCodeLimit; ++i) {
    if (s.held[i]) SetKeyState(static_cast<KeyCode>(i), false);
  }
  s.stick = Vector2(0.0f, 0.0f);
}

void Input::Reset() {
  S() = State();
  Axes() = DefaultAxes();
  touchSupported = false;
  mousePresent = true;
  simulateMouseWithTouches = true;
}

namespace {
// Key, button and touch states turn over at the start of every frame, before the back end polls.
[[maybe_unused]] const int kFrameHook =
    Engine::AddFrameHook(FramePass::InputFrame, [] { Input::BeginFrame(Engine::stepDeltaTime()); });
}  // namespace
