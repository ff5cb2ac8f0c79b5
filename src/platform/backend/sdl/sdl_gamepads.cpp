/*
 * Turns SDL's game controller events into the engine's button keys, left stick and controller
 * count, and offers virtual controllers for tests. Start brings up the subsystem, and Handle then
 * opens, closes and reads controllers as events arrive. All open controllers act as one: a button
 * is down while one of them holds it, and the stick follows whichever moved last. The virtual ones
 * at the end are attached to SDL itself, so their input returns through Handle like that of real
 * hardware.
 */
#include "platform/backend/sdl/sdl_gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_keys.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace {
float StickAxis(SDL_GameController* c, SDL_GameControllerAxis axis) {
  // SDL's axis runs from -32768 to 32767, so full negative divides to slightly below -1 and needs
  // the clamp.
  return std::clamp(SDL_GameControllerGetAxis(c, axis) / 32767.0f, -1.0f, 1.0f);
}
}  // namespace

struct SdlGamepads::Impl {
  bool started = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads;  // open controllers by instance id
  SDL_JoystickID stickOwner = -1;                      // the controller whose stick moved last

  // Takes a device index, which is good only for opening; later events name the controller by
  // instance id, so that is the map's key. A controller announced twice is opened once.
  void Add(int deviceIndex) {
    if (pads.count(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
      Log::Warning(std::string("A game controller cannot be used: ") + SDL_GetError());
      return;
    }
    pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    Input::SetGamepadCount(static_cast<int>(pads.size()));
  }

  // What only the pulled-out controller held goes up, and its stick no longer counts.
  void Remove(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second);
    // Erased before the loop below, so that HeldByAny asks only the controllers that remain.
    pads.erase(it);
    Input::SetGamepadCount(static_cast<int>(pads.size()));
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      GamepadButton button;
      if (GamepadButtonFromSdl(b, button) && !HeldByAny(b))
        Input::SetKeyState(GamepadKey(button), false);
    }
    if (stickOwner == id) {
      stickOwner = -1;
      Input::SetLeftStick(Vector2(0.0f, 0.0f));
    }
  }

  bool HeldByAny(int b) const {
    for (const auto& [id, pad] : pads)
      if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b))) return true;
    return false;
  }

  void Button(const SDL_ControllerButtonEvent& e) {
    GamepadButton button;
    if (!pads.count(e.which) || !GamepadButtonFromSdl(e.button, button)) return;
    // Held on two controllers, a button goes up when the last one lets go.
    Input::SetKeyState(GamepadKey(button), e.state == SDL_PRESSED || HeldByAny(e.button));
  }

  void Axis(const SDL_ControllerAxisEvent& e) {
    auto it = pads.find(e.which);
    if (it == pads.end() ||
        (e.axis != SDL_CONTROLLER_AXIS_LEFTX && e.axis != SDL_CONTROLLER_AXIS_LEFTY))
      return;
    stickOwner = e.which;
    // SDL's y grows downwards.
    Input::SetLeftStick(Vector2(StickAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX),
                                -StickAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY)));
  }
};

SdlGamepads::SdlGamepads() : impl_(std::make_unique<Impl>()) {}

// Controllers are closed before the subsystem they belong to is quit.
SdlGamepads::~SdlGamepads() {
  for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
  if (!impl_->pads.empty()) Input::SetGamepadCount(0);
  if (impl_->started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Start() {
  impl_->started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!impl_->started)
    Log::Warning(std::string("Game controllers cannot be used: ") + SDL_GetError());
  return impl_->started;
}

// Returns whether the event was a controller's. `cdevice.which` is a device index when one is
// added but an instance id when one is removed, which is why Add and Remove take different
// arguments.
bool SdlGamepads::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: impl_->Add(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: impl_->Remove(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: impl_->Button(e.cbutton); return true;
    case SDL_CONTROLLERAXISMOTION: impl_->Axis(e.caxis); return true;
    default: return false;
  }
}

// --- Virtual controllers (SdlEvents) -----------------------------------------------------------

namespace {
// Our own handle on each virtual controller, by instance id: SDL takes its state through it.
std::map<int, SDL_Joystick*>& VirtualPads() {
  static std::map<int, SDL_Joystick*> pads;
  return pads;
}

// Indexes shift as devices come and go, so the index is looked up from the lasting id when it is
// needed.
int DeviceIndexOf(SDL_JoystickID id) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}
}  // namespace

int SdlEvents::AttachController() {
  // The tests' hidden window never has the focus, and SDL drops controller input without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // Every button and axis, so that joystick button n is controller button n.
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "Virtual controller";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return -1;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) {
    // Detached again, or a controller that no caller has an id for would stay plugged in.
    SDL_JoystickDetachVirtual(index);
    return -1;
  }
  int id = SDL_JoystickInstanceID(joystick);
  VirtualPads()[id] = joystick;
  return id;
}

void SdlEvents::ControllerButton(int controller, GamepadButton button, bool down) {
  auto it = VirtualPads().find(controller);
  if (it == VirtualPads().end()) return;
  SDL_JoystickSetVirtualButton(it->second, SdlFromGamepadButton(button),
                               down ? SDL_PRESSED : SDL_RELEASED);
}

void SdlEvents::ControllerStick(int controller, float x, float y) {
  auto it = VirtualPads().find(controller);
  if (it == VirtualPads().end()) return;
  // Scales to SDL's range and cuts the fraction: 0.5 becomes 16383. Stick up, y 1, is sent as
  // -32767 because SDL's y grows downwards, and SdlGamepads negates it back to 1.
  auto raw = [](float v) { return static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767.0f); };
  SDL_JoystickSetVirtualAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX, raw(x));
  SDL_JoystickSetVirtualAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY, raw(-y));
}

void SdlEvents::DetachController(int controller) {
  auto it = VirtualPads().find(controller);
  if (it == VirtualPads().end()) return;
  // Our handle is closed and forgotten first; the id stays valid for finding the device to detach.
  // The backend lets go of its own handle when it polls the removal event.
  SDL_JoystickClose(it->second);
  VirtualPads().erase(it);
  int index = DeviceIndexOf(controller);
  if (index >= 0) SDL_JoystickDetachVirtual(index);
}
