#pragma once
// Textured quads rasterised as SDL's software renderer rasterises them with blending off and one
// vertex colour for all corners, pixel for pixel, without its two 64-bit divisions per pixel: along
// a row the texture-coordinate numerators change by a constant, so their quotients are kept
// incrementally. Cases it does not cover are left to SDL (the calls return false).
#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;

class SwTriangles {
 public:
  struct Vertex {
    float x = 0, y = 0;  // pixels
    float u = 0, v = 0;  // 0 to 1 across the texture
  };
  struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
  };
  struct Pixels {  // ARGB8888, pitch in bytes
    uint32_t* data = nullptr;
    int width = 0, height = 0, pitch = 0;
  };

  SwTriangles() = default;
  SwTriangles(const SwTriangles&) = delete;
  SwTriangles& operator=(const SwTriangles&) = delete;
  ~SwTriangles() { Release(); }

  /// Draws the triangles (0, 1, 2) and (0, 2, 3) of `quad` from `source` over `target` as SDL's
  /// software renderer does on a target of that size with no clip and scale 1: texels
  /// multiplied by `color` (each channel * c / 255), nothing blended. False, with nothing
  /// written, for what it does not cover.
  static bool DrawQuad(const Vertex (&quad)[4], Color color, const Pixels& source,
                       const Pixels& target);

  /// The same quad from a streaming ARGB8888 texture of the software renderer (its pixels are
  /// read in place).
  static bool DrawQuadFrom(SDL_Texture* source, const Vertex (&quad)[4], Color color,
                           const Pixels& target);

  /// The same quad from a streaming ARGB8888 texture into the renderer's current target, an
  /// ARGB8888 texture cleared to transparent: rasterised into a scratch texture and copied
  /// over the target whole. False, with nothing drawn, for what it does not cover.
  bool DrawQuadToTarget(SDL_Renderer* r, SDL_Texture* source, const Vertex (&quad)[4], Color color);

  /// Frees the scratch texture (before its renderer goes).
  void Release();

 private:
  SDL_Texture* scratch_ = nullptr;
  int scratchWidth_ = 0, scratchHeight_ = 0;
};
