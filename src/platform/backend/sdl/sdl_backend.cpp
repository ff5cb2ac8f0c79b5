/*
 * Owns an SDL window and its renderer and connects them to the engine. Create builds the parts in
 * order and gives up at the first essential one that fails. After that PollInput drains SDL's
 * queue into Input, Screen and Application, and Render draws the frame's list and presents it.
 * Positions are converted from window units to bottom-left screen pixels on the way in, which
 * relies on the current window and output sizes. The event builders at the end push onto the same
 * queue, so synthetic input takes the same path through PollInput as real input.
 */
#include "platform/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_gamepads.h"
#include "platform/backend/sdl/sdl_keys.h"
#include "platform/backend/sdl/sdl_render_device.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/frame_drawer.h"
#include "platform/render/render_list.h"
#include "platform/services/application.h"

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

struct SdlBackend::Impl {
  bool sdl = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderDevice> device;
  std::unique_ptr<FrameDrawer> drawer;
  bool vsync = false;
  std::map<SDL_FingerID, int> fingers;  // SDL's finger -> the engine's small fingerId
  SdlGamepads pads;

  // Runs in reverse order of creation: the drawer refers to the device, the device to the
  // renderer, and the renderer to the window. Each step is guarded, so this also cleans up after a
  // Create that stopped halfway. The pads member is destroyed after this body; SDL counts its
  // controller subsystem separately, so that one is still up then.
  ~Impl() {
    drawer.reset();
    device.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdl) SDL_QuitSubSystem(kSubsystems);
  }

  // Looks up the small id of a finger. With `add` an unknown finger gets one, without it the
  // result is -1. With fingers 0 and 1 down, lifting the first frees 0, and the next finger to
  // land gets 0 again while the other keeps 1.
  int FingerId(SDL_FingerID f, bool add) {
    auto it = fingers.find(f);
    if (it != fingers.end()) return it->second;
    if (!add) return -1;
    int id = 0;  // the lowest id not in use, as touch screens number fingers
    auto used = [&](int n) {
      for (auto& [k, v] : fingers)
        if (v == n) return true;
      return false;
    };
    while (used(id)) ++id;
    fingers[f] = id;
    return id;
  }

  // A point in the window (top-left origin, window units) to screen pixels (bottom-left origin),
  // kept on the screen: a point on the window's right or top edge lies on its last pixel.
  Vector2 ToScreen(float x, float y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // Window units and output pixels differ on high-DPI displays. With an 800x600 window and a
    // 1600x1200 output both scales are 2, so the point (400, 150) becomes (800, 1200 - 300) =
    // (800, 900). A point at y 0 gives 1200 and is clamped to 1199, the top row.
    float sx = ww > 0 ? static_cast<float>(ow) / ww : 1,
          sy = wh > 0 ? static_cast<float>(oh) / wh : 1;
    float px = x * sx, py = static_cast<float>(oh) - y * sy;
    return Vector2(std::clamp(px, 0.0f, static_cast<float>(std::max(ow - 1, 0))),
                   std::clamp(py, 0.0f, static_cast<float>(std::max(oh - 1, 0))));
  }
  // The mouse reports the pixel it is over; its bottom-left corner (window y + 1) is the
  // screen pixel's index.
  Vector2 MouseToScreen(int x, int y) const {
    // In a window 600 high at scale 1, the bottom row y 599 gives 600 - 600 = 0 and the top row y
    // 0 gives 599. Without the + 1 the rows would run from 1 to 600 and row 0 could not be
    // reached.
    return ToScreen(static_cast<float>(x), static_cast<float>(y) + 1);
  }
  // Fingers report fractions of the window.
  Vector2 FingerToScreen(float fx, float fy) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    return ToScreen(fx * static_cast<float>(ww), fy * static_cast<float>(wh));
  }

  void UpdateSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // An output with no area is ignored, so Screen keeps its last usable size, and an unchanged
    // size is not set again.
    if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
  }
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlWindowOptions& o, std::string* error) {
  // The message is built before `b` is destroyed on return, while SDL's error text still belongs
  // to the call that failed.
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  // Touches arrive as touches only; Input makes the first one the mouse when asked to.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  Impl& m = *b->impl_;
  if (SDL_InitSubSystem(kSubsystems) != 0) return fail("SDL cannot start");
  // Set only once the subsystems are up, so that the destructors do not quit or use what never
  // started.
  m.sdl = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, o.width), std::max(1, o.height), flags);
  if (!m.window) return fail("SDL cannot open a window");
  // The pixel count must match the stated size, 4 bytes each: a 32x32 icon needs exactly 4096
  // bytes. Otherwise the window is left without this icon, which is not an error.
  if (!o.icon.rgba.empty() &&
      o.icon.rgba.size() == static_cast<size_t>(o.icon.width) * o.icon.height * 4) {
    // SDL copies the pixels; the surface only borrows them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(o.icon.rgba.data()), o.icon.width, o.icon.height, 32, o.icon.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      SDL_SetWindowIcon(m.window, icon);
      SDL_FreeSurface(icon);
    }
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  m.renderer = SDL_CreateRenderer(m.window, -1, rflags);
  // With no flags SDL may choose any renderer, including the software one. Vsync is not requested
  // on this second try, which is why m.vsync is read from the renderer's info below and not from
  // the options.
  if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, 0);
  if (!m.renderer) return fail("SDL cannot draw in the window");
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(m.renderer, &info) == 0) {
    m.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info(std::string("Drawing with SDL's ") + info.name + " renderer" +
              (m.vsync ? " (vsync)" : ""));
  }
  // A failure here only means no controllers, so the result is not checked. Controllers already
  // plugged in are announced through events and get opened by the first PollInput.
  m.pads.Start();
  m.device = std::make_unique<SdlRenderDevice>(m.renderer);
  m.drawer = std::make_unique<FrameDrawer>(*m.device);
  m.drawer->drawDebugLines = o.debugLines;
  FontMetrics::Install(m.device.get());  // text meshes measure with the font they are drawn in
  // SDL starts with text input on; it follows Input's state from the first poll.
  SDL_StopTextInput();

  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m.window), &ddpi, nullptr, nullptr) == 0 &&
      ddpi > 0)
    Screen::SetDpi(ddpi);
  Input::touchSupported = SDL_GetNumTouchDevices() > 0;
  Input::mousePresent = true;
  m.UpdateSize();
  // The window was already created in this mode, so the state is recorded before the hook that
  // would switch the window is installed.
  Screen::SetFullScreen(o.fullScreen);
  SDL_Window* window = m.window;
  // The hook holds the bare window pointer, so it must be removed before the window is destroyed;
  // ~SdlBackend does that.
  Screen::SetFullScreenHook([window](bool on) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  });
  return b;
}

// This body runs before impl_ is destroyed, so the hook is gone while its window still exists.
// After a Create that failed to start SDL, text input is left alone.
SdlBackend::~SdlBackend() {
  Screen::SetFullScreenHook({});
  if (impl_->sdl) SDL_StopTextInput();
}

bool SdlBackend::vsync() const { return impl_->vsync; }

int SdlBackend::refreshRate() const {
  SDL_DisplayMode mode;
  // Callers see 0 both when the query fails and when SDL itself reports the rate as unspecified.
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(impl_->window), &mode) != 0) return 0;
  return mode.refresh_rate;
}

void SdlBackend::SetWindowSize(int w, int h) {
  SDL_SetWindowSize(impl_->window, std::max(1, w), std::max(1, h));
  // Updates Screen at once, so that code running before the next PollInput does not work with the
  // old size.
  impl_->UpdateSize();
}

FrameDrawer& SdlBackend::drawer() { return *impl_->drawer; }

bool SdlBackend::QuitRequested() const { return Application::quitRequested(); }

void SdlBackend::PollInput() {
  Impl& m = *impl_;
  m.UpdateSize();  // positions below are converted with the current size
  // Compares the two states on each poll and calls SDL only when they differ, so text input is not
  // restarted every frame.
  if (Input::textInputActive() != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (Input::textInputActive())
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::SetFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::SetFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m.UpdateSize();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCode k = KeyFromSdl(e.key.keysym.sym);
        if (e.type == SDL_KEYDOWN) Input::AddKeyText(k);  // repeats too: held Backspace erases on
        // Repeats stop here, after their text was added: the key state changes only on a real
        // press or release, and holding F11 does not flip full screen back and forth.
        if (e.key.repeat) break;
        bool down = e.type == SDL_KEYDOWN;
        if (k == KeyCode::F11 && down) Screen::SetFullScreen(!Screen::fullScreen());
        if (k != KeyCode::None) Input::SetKeyState(k, down);
        break;
      }
      case SDL_TEXTINPUT:
        if (Input::textInputActive()) Input::AddText(e.text.text);  // not one queued before off
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::SetMousePosition(m.MouseToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // The position goes first, so a click counts where it happened even when no motion event
        // came before it.
        Input::SetMousePosition(m.MouseToScreen(e.button.x, e.button.y));
        KeyCode k = MouseButtonFromSdl(e.button.button);
        if (k != KeyCode::None) Input::SetKeyState(k, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // With a flipped ("natural") direction SDL reports the opposite sign, so a y of 1 becomes
        // -1 and scrolling reads the same on both settings.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::AddScroll(Vector2(e.wheel.x * flip, e.wheel.y * flip));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // A touch screen may not have been listed when the window was created; its first event
        // turns support on.
        Input::touchSupported = true;
        Vector2 p = m.FingerToScreen(e.tfinger.x, e.tfinger.y);
        int id = m.FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;  // a finger that went down before the window saw it
        if (e.type == SDL_FINGERDOWN) {
          Input::TouchDown(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
          Input::TouchMove(id, p);
        } else {
          Input::TouchUp(id, p);
          // Forgotten only after the touch has ended, which frees the small id for the next finger
          // that lands.
          m.fingers.erase(e.tfinger.fingerId);
        }
        break;
      }
      default: m.pads.Handle(e); break;
    }
  }
}

void SdlBackend::Render() {
  Impl& m = *impl_;
  RenderList list = RenderList::Build();
  // Merging has to come before Draw, which takes the list as it stands.
  list.MergeBatches();
  m.drawer->Draw(list);
  // Read before Present, because SDL does not promise what the back buffer holds afterwards. The
  // flag is cleared first, so one request captures one frame.
  if (captureNextFrame) {
    captureNextFrame = false;
    capture = m.device->ReadPixels();
  }
  m.device->Present();
}

// --- Synthetic events -------------------------------------------------------------------------

namespace {
// Gives 0 when none of our windows has the keyboard, as with a hidden one. PollInput does not look
// at windowID, so such events are still handled.
Uint32 FocusWindow() {
  SDL_Window* w = SDL_GetKeyboardFocus();
  return w ? SDL_GetWindowID(w) : 0;
}
}  // namespace

// The zeroed event leaves `repeat` at 0, so PollInput takes it for a fresh press. SDL copies the
// event into its queue, so a local one is enough here and in the builders below.
void SdlEvents::Key(KeyCode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = FocusWindow();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SdlFromKey(key);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  SDL_PushEvent(&e);
}

// `which` stays 0 and so differs from SDL_TOUCH_MOUSEID, whose events PollInput skips.
void SdlEvents::MouseButton(int button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = FocusWindow();
  e.button.button = static_cast<Uint8>(SdlFromMouseButton(button));
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void SdlEvents::MouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = FocusWindow();
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void SdlEvents::Wheel(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = FocusWindow();
  e.wheel.x = x;
  e.wheel.y = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

void SdlEvents::Text(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = FocusWindow();
  // SDL's text field holds 32 bytes. At most 31 are copied and the zeroed event supplies the
  // terminator; longer text is cut. PollInput drops the event unless text input is active when it
  // is read.
  std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
  SDL_PushEvent(&e);
}

// A gesture must use one fingerId from Down to Up: PollInput gives out an id on Down, and ignores
// a Move or Up of a finger it does not know.
void SdlEvents::Finger(FingerAction action, int64_t fingerId, float x, float y) {
  SDL_Event e{};
  e.type = action == FingerAction::Down   ? SDL_FINGERDOWN
           : action == FingerAction::Move ? SDL_FINGERMOTION
                                          : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = fingerId;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
}

void SdlEvents::FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = FocusWindow();
  SDL_PushEvent(&e);
}

void SdlEvents::FocusGained() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  e.window.windowID = FocusWindow();
  SDL_PushEvent(&e);
}

void SdlEvents::Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}
