#pragma once
// RenderDevice on an SDL_Renderer (a window's or a software renderer on a surface), with text
// from SDL2_ttf. The renderer is not owned. No SDL header here: callers see engine types only.
#include <memory>
#include <string>

#include "platform/render/font_metrics.h"
#include "platform/render/render_device.h"

struct SDL_Renderer;

/// Also measures text with its fonts (TTF_SizeUTF8); never left installed past its life.
class SdlRenderDevice : public RenderDevice, public FontMetrics {
 public:
  /// `artAhead`: art loaded from now on (and that loaded before) decodes on the worker pool, as
  /// for a window that draws every frame; else from the first DecodeArtAhead.
  explicit SdlRenderDevice(SDL_Renderer* renderer, bool artAhead = true);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  /// The font the game ships in its assets (fonts/), regular or bold.
  static std::string FontPath(bool bold);

  int width() const override;
  int height() const override;
  int CreateTexture(int width, int height, bool smooth) override;
  void UpdateTexture(int texture, const uint8_t* rgba) override;
  bool UpdateTextureRows(int texture, int y, int rows, const uint8_t* rgba) override;
  void DestroyTexture(int texture) override;
  void SetClip(const Rect* rect) override;
  void SetHidden(const Rect* rect) override;
  void Clear(Color32 color) override;
  void DrawTriangles(int texture, int blend, const DeviceVertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;
  bool BeginLayer(int layer) override;
  void EndLayer() override;
  bool DrawLayer(int layer) override;
  void DropLayer(int layer) override;
  Bitmap ReadPixels() override;
  void Present() override;
  int TextWidth(const std::string& utf8, int pixelSize, FontStyle style) override;
  int LineHeight(int pixelSize, FontStyle style) override;
  int LineWidth(const std::string& utf8, int pixelSize, FontStyle style) override;
  bool RasterizeText(const std::string& utf8, int pixelSize, FontStyle style, Bitmap& out) override;

  int liveTextures() const;
  /// Copies kept ready-scaled (software renderer only; see prepared_copies.h).
  int preparedCopies() const;
  void DecodeArtAhead();
  /// On (the default), a scaled picture not kept as a prepared copy is scaled only where it
  /// shows, with SDL's own arithmetic, and a figure reaching past the right or bottom edge is
  /// rasterised only as far as it shows; off, SDL draws each whole. The picture is the same.
  void SetShownPartsOnly(bool on);
  /// Font faces open now: the most recently used sizes and styles, at most a few.
  int openFonts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
