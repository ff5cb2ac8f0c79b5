#include "platform/backend/sdl/offscreen_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/backend/sdl/sdl_render_device.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"

struct OffscreenRenderer::Impl {
  SDL_Surface* surface = nullptr;
  // The surface's pixels: zeroed pages from the system that cost nothing until drawn on, where
  // SDL's own surface would clear them at once (most headless runs never draw).
  void* pixels = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderDevice> device;
  std::unique_ptr<FrameDrawer> drawer;

  ~Impl() {
    drawer.reset();
    device.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    std::free(pixels);
  }
};

OffscreenRenderer::OffscreenRenderer(int width, int height) { Resize(width, height); }

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::Resize(int width, int height) {
  if (impl_ && width == width_ && height == height_) return;
  impl_.reset();
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  auto impl = std::make_unique<Impl>();
  const size_t pitch = static_cast<size_t>(width_) * 4;
  impl->pixels = std::calloc(static_cast<size_t>(height_), pitch);
  if (impl->pixels)
    impl->surface = SDL_CreateRGBSurfaceWithFormatFrom(
        impl->pixels, width_, height_, 32, static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888);
  if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) {
    Log::Error(std::string("Cannot draw off screen: ") + SDL_GetError());
  } else {
    // Off screen, a picture may never be asked for: art decodes when the first one is.
    impl->device = std::make_unique<SdlRenderDevice>(impl->renderer, false);
    impl->drawer = std::make_unique<FrameDrawer>(*impl->device);
  }
  impl_ = std::move(impl);
  if (impl_->drawer) impl_->drawer->drawDebugLines = drawDebugLines;
}

bool OffscreenRenderer::ok() const { return impl_ && impl_->drawer; }

FrameDrawer& OffscreenRenderer::drawer() { return *impl_->drawer; }
RenderDevice& OffscreenRenderer::device() { return *impl_->device; }
FontMetrics& OffscreenRenderer::deviceMetrics() { return *impl_->device; }

Bitmap OffscreenRenderer::Draw(const RenderList& list) {
  if (!ok()) return Bitmap();
  impl_->device->DecodeArtAhead();
  impl_->drawer->drawDebugLines = drawDebugLines;
  impl_->drawer->Draw(list);
  Bitmap img = impl_->device->ReadPixels();
  impl_->device->Present();
  return img;
}

Bitmap OffscreenRenderer::Capture() {
  Resize(Screen::width(), Screen::height());
  RenderList list = RenderList::Build();
  list.MergeBatches();
  return Draw(list);
}

// Text meshes measure with the font they are drawn in; a resize makes a new device.
OffscreenBackend::OffscreenBackend(int width, int height)
    : HeadlessBackend(width, height), renderer(width, height) {
  if (renderer.ok()) FontMetrics::Install(&renderer.deviceMetrics());
}

void OffscreenBackend::Render() {
  if (!captureNextFrame) return;
  captureNextFrame = false;
  capture = renderer.Capture();
  if (renderer.ok()) FontMetrics::Install(&renderer.deviceMetrics());
}
