#pragma once
// Drawing without a display: SDL's software renderer on a surface in memory. Needs no video
// driver, so picture tests and headless screenshots use it.
#include <memory>

#include "platform/backend/headless_backend.h"
#include "platform/render/frame_drawer.h"
#include "platform/render/render_list.h"
#include "platform/services/image_codec.h"

class FontMetrics;
class SdlRenderDevice;

class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  /// False when SDL could not make the surface or renderer.
  bool ok() const;
  int width() const { return width_; }
  int height() const { return height_; }
  /// A new size drops the cached textures.
  void Resize(int width, int height);

  /// Draws `list` and returns the picture (rows from the top, alpha 255 where drawn).
  Bitmap Draw(const RenderList& list);
  /// Follows the Screen size, builds the open scenes' list and draws it.
  Bitmap Capture();

  bool drawDebugLines = false;
  /// Valid while ok(); replaced by Resize.
  FrameDrawer& drawer();
  RenderDevice& device();
  /// The device's text measurer (valid while ok()).
  FontMetrics& deviceMetrics();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int width_ = 0, height_ = 0;
};

/// The headless backend that can also take a picture of a frame: set captureNextFrame before
/// Engine::Step, and the frame's render pass leaves the picture in `capture`.
class OffscreenBackend : public HeadlessBackend {
 public:
  OffscreenBackend(int width = 1280, int height = 720);
  void Render() override;

  bool captureNextFrame = false;
  Bitmap capture;
  OffscreenRenderer renderer;
};
