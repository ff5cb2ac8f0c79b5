#pragma once
// Keyboard, mouse, touch and game controller state for the current frame, the window's focus,
// plus the named axes.
//
// A backend (or a test) feeds the state once per frame: BeginFrame(dt) first, then the
// Set*/Touch*/Add* calls for what happened since the previous frame. Game code then reads it
// through the queries until the next BeginFrame. All of it is main-thread shared state.
#include <string>
#include <vector>

#include "platform/core/math/vector2.h"
#include "platform/core/math/vector3.h"
#include "platform/input/gamepad.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"

struct Input {
  // --- Queries -----------------------------------------------------------------------------
  /// Held now, or went down this frame (so a press released within the frame still counts).
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// By key name ("space", "left", "a", "LeftArrow"); throws KeyNotFoundError for an unknown one.
  static bool GetKey(const std::string& name);
  static bool GetKeyDown(const std::string& name);
  static bool GetKeyUp(const std::string& name);

  /// Buttons 0 (primary) to 6, the same state as KeyCode::Mouse0..Mouse6; throws IndexError
  /// outside that range.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  /// Any key or mouse button held, or a touch on the screen.
  static bool anyKey();
  /// Any key or mouse button went down this frame, or a touch began.
  static bool anyKeyDown();

  /// Pixels, origin bottom-left, y up, z = 0.
  static Vector3 mousePosition();
  /// Wheel movement this frame, in notches (y positive away from the user).
  static Vector2 mouseScrollDelta();

  static int touchCount();
  /// Throws IndexError unless 0 <= i < touchCount().
  static Touch GetTouch(int i);
  /// The current touches in the order they began; valid until the next feeding call.
  static const std::vector<Touch>& touches();

  /// "Horizontal" (right/D minus left/A), "Vertical" (up/W minus down/S): -1, 0 or 1 from the
  /// keys, or a device's value (see DefineAxis);
  /// "Mouse X", "Mouse Y": mouse movement this frame in pixels * 0.1; "Mouse ScrollWheel":
  /// wheel notches * 0.1. Throws KeyNotFoundError "Input Axis NAME is not setup" otherwise.
  static float GetAxisRaw(const std::string& name);
  /// As GetAxisRaw, but the configured axes ("Horizontal", "Vertical", ...) move towards the raw
  /// value at 3 units per second of frame time (snapping to 0 first when the direction reverses).
  static float GetAxis(const std::string& name);

  /// Configures the named axis `name` (a new one, or "Horizontal"/"Vertical" redefined): its raw
  /// value from the keys is +1 while a positive key is held, minus 1 while a negative key is, and
  /// a device value (SetAxisValue) that is not 0 wins over the keys.
  static void DefineAxis(const std::string& name, std::vector<KeyCode> positiveKeys,
                         std::vector<KeyCode> negativeKeys);
  /// Whether GetAxisRaw knows `name` (the mouse axes included).
  static bool HasAxis(const std::string& name);
  /// The configured axes, in the order they were first defined ("Horizontal", "Vertical" first).
  static std::vector<std::string> axisNames();

  /// Text typed this frame, UTF-8, in order; Backspace types "\b", Return and Enter "\n" and Tab
  /// "\t" while text input is on.
  static const std::string& inputString();

  /// Buttons of every connected controller together: held while any of them holds it.
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);
  /// The left stick of the controller moved last, each axis -1 to 1 (x right, y up); 0 within
  /// kStickDeadZone of the centre (a resting stick never reads quite 0), rescaled beyond it.
  static Vector2 leftStick();
  static constexpr float kStickDeadZone = 0.2f;
  /// Controllers connected now.
  static int gamepadCount();

  /// Whether the window has the keyboard focus (true without a window).
  static bool hasFocus();
  /// The focus went away during this frame.
  static bool focusLost();
  /// Text input: while on, a back end opens its input method or on-screen keyboard and the
  /// editing keys type their control characters. Off at the start.
  static void StartTextInput();
  static void StopTextInput();
  static bool textInputActive();

  static inline bool touchSupported = false;
  static inline bool mousePresent = true;
  /// The first touch also drives Mouse0 and the mouse position.
  static inline bool simulateMouseWithTouches = true;

  // --- Feeding (backends and tests) ----------------------------------------------------------
  /// Starts a frame of dt seconds: this frame's downs and ups become plain held and released
  /// state, touches that ended last frame go away, began/moved touches become stationary,
  /// typed text, scroll and mouse movement are cleared.
  static void BeginFrame(float dt);
  /// Throws away this frame's presses, releases and typed text (an overlay took them); held
  /// keys stay held.
  static void ConsumeFrame();
  static void SetKeyState(KeyCode key, bool down);
  static void SetMousePosition(Vector2 position);
  static void AddScroll(Vector2 delta);
  static void TouchDown(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchUp(int fingerId, Vector2 position);
  static void TouchCancel(int fingerId);
  static void AddText(const std::string& utf8);
  /// A device's reading for a named axis, -1 to 1, kept until set again. Throws
  /// KeyNotFoundError for an axis that is not configured.
  static void SetAxisValue(const std::string& name, float value);
  /// The left stick as the controller reports it, each axis -1 to 1, y up; it also feeds
  /// "Horizontal" and "Vertical" (as leftStick() reads it).
  static void SetLeftStick(Vector2 value);
  static void SetGamepadCount(int count);
  /// Losing the focus also lets go of everything held (ReleaseAll).
  static void SetFocus(bool focused);
  /// A key went down (or repeated) while text input is on: adds the control character it types
  /// (see inputString); other keys add nothing.
  static void AddKeyText(KeyCode key);
  /// Lets go of every held key and button and centres the stick.
  static void ReleaseAll();
  /// Back to the start state: nothing held, no touches, defaults restored.
  static void Reset();
};
