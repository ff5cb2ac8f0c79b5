#pragma once
// The desktop backend: an SDL window with its renderer, keyboard, mouse, touch and typed text
// fed into Input, the drawable size into Screen, F11 for full screen, and a closed window
// asking Application to quit.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/services/image_codec.h"

class FrameDrawer;

struct SdlWindowOptions {
  int width = 1280, height = 720;
  std::string title = "cricket";
  bool vsync = true;
  bool hidden = false;
  bool fullScreen = false;
  bool debugLines = false;
  /// The window's icon; none when empty.
  Bitmap icon;
};

class SdlBackend : public Backend {
 public:
  /// nullptr, with a reason in `error`, when SDL cannot open the window.
  static std::unique_ptr<SdlBackend> Create(const SdlWindowOptions& options,
                                            std::string* error = nullptr);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void PollInput() override;
  void Render() override;
  bool QuitRequested() const override;

  /// Set before a frame: its render pass leaves the window's picture in `capture`.
  bool captureNextFrame = false;
  Bitmap capture;

  /// Whether presenting waits for the display (else the caller paces the loop).
  bool vsync() const;
  /// The display's refresh rate in Hz; 0 when unknown.
  int refreshRate() const;
  void SetWindowSize(int width, int height);
  FrameDrawer& drawer();

 private:
  SdlBackend();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
