#pragma once
// The size and mode of the screen the game draws to, in pixels. Backends set it; game code
// reads it. Headless defaults: 1280 x 720 at 96 dpi, windowed, landscape.
#include <functional>

enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

struct Screen {
  static int width();
  static int height();
  /// Called by backends when the drawable size changes; sizes below 1 are clamped to 1.
  static void SetSize(int w, int h);

  static float dpi();
  static void SetDpi(float dpi);

  static bool fullScreen();
  /// Asks for full screen or windowed. With a hook installed the hook applies it (and the
  /// backend reports the new size through SetSize); the flag follows at once either way.
  static void SetFullScreen(bool on);
  /// The desktop backend's way to switch modes; an empty function removes it.
  static void SetFullScreenHook(std::function<void(bool)> hook);

  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);

  /// Back to the headless defaults; removes the hook.
  static void Reset();
};
