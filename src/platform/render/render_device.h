#pragma once
// RenderDevice: the little a backend does to put a frame on the screen. Everything above it
// (FrameDrawer and the render state) is backend-free, so a new backend only implements this.
//
// Device space is the output's pixels with the origin at the TOP left and y down; texture
// coordinates have (0, 0) at the top-left texel. Textures are RGBA8, straight (not
// premultiplied) alpha.
#include <cstdint>
#include <string>

#include "platform/core/math/color.h"
#include "platform/core/math/rect.h"
#include "platform/render/text_types.h"
#include "platform/services/image_codec.h"

struct DeviceVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  Color32 color{255, 255, 255, 255};
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  /// Size of the output in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;

  /// A new texture of undefined content; 0 when it cannot be made. `smooth` picks bilinear
  /// sampling, else nearest.
  virtual int CreateTexture(int width, int height, bool smooth) = 0;
  /// `rgba` holds width * height * 4 bytes, rows from the top.
  virtual void UpdateTexture(int texture, const uint8_t* rgba) = 0;
  /// Rows `y` to `y + rows` of a texture, `rgba` holding rows * width * 4 bytes, the top one
  /// first; an upload writes every row once, from the top. False when the device takes whole
  /// pictures only (UpdateTexture).
  virtual bool UpdateTextureRows(int /*texture*/, int /*y*/, int /*rows*/,
                                 const uint8_t* /*rgba*/) {
    return false;
  }
  virtual void DestroyTexture(int texture) = 0;

  /// Restricts drawing to a rectangle of device space; nullptr lifts the restriction.
  virtual void SetClip(const Rect* rect) = 0;
  /// Fills the whole output, ignoring the clip rectangle.
  virtual void Clear(Color32 color) = 0;
  /// Until the next call, the pixels inside `rect` (device space) are painted over with opaque
  /// ones later in the frame: draws may leave them as they are. nullptr: none.
  virtual void SetHidden(const Rect* /*rect*/) {}
  /// Triangles (three indices each) with one texture (0: untextured) and a BlendMode;
  /// vertex colours multiply the texture.
  virtual void DrawTriangles(int texture, int blend, const DeviceVertex* vertices, int vertexCount,
                             const int* indices, int indexCount) = 0;
  /// Layers: opaque pictures of the output's size, each drawn once and then copied in place of
  /// the draws it holds. Between BeginLayer and EndLayer every draw and clear goes to that
  /// layer instead of the output; false when the device has no layers (or cannot make one
  /// now), and draws go on to the output.
  static constexpr int kLayers = 2;
  virtual bool BeginLayer(int /*layer*/) { return false; }
  virtual void EndLayer() {}
  /// Copies a layer over the output (or another layer being drawn), within the clip; false
  /// when there is none.
  virtual bool DrawLayer(int /*layer*/) { return false; }
  virtual void DropLayer(int /*layer*/) {}

  /// The output as drawn so far (call before Present), rows from the top.
  virtual Bitmap ReadPixels() = 0;
  virtual void Present() = 0;

  /// Width in pixels of one line of text at a pixel size.
  virtual int TextWidth(const std::string& utf8, int pixelSize, FontStyle style) = 0;
  /// Distance in pixels from one line to the next at a pixel size.
  virtual int LineHeight(int pixelSize, FontStyle style) = 0;
  /// One line of text as white pixels whose alpha is the glyph coverage; false when nothing
  /// can be drawn (empty text, no font).
  virtual bool RasterizeText(const std::string& utf8, int pixelSize, FontStyle style,
                             Bitmap& out) = 0;
};
