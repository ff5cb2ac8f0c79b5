#pragma once
// Bilinear scaling with the arithmetic of SDL's software scaler (SDL_SoftStretchLinear), for any
// part of the scaled picture alone. SDL scales a picture that reaches past its target whole,
// into a picture of its own, before it copies the part that shows: the field seen close up is
// several screens of pixels of which one shows.
#include <cstdint>
#include <optional>
#include <vector>

class LinearStretch {
 public:
  /// How the scaler rounds: SDL's SSE2 scaler keeps the vertical step's 14 bits to the end, its
  /// plain C one (elsewhere) rounds to 8 bits between the steps.
  enum class Rounding { Wide, Narrow };

  /// The rounding of the SDL this program runs with, found once by scaling small pictures both
  /// ways; none when neither matches (SDL then scales everything itself).
  static std::optional<Rounding> SdlRounding();

  /// SDL's own scaling of a whole `srcWidth` x `srcHeight` picture (rows `srcWidth` apart) to
  /// `dstWidth` x `dstHeight`; empty when SDL refuses.
  static std::vector<uint32_t> SdlStretch(const std::vector<uint32_t>& src, int srcWidth,
                                          int srcHeight, int dstWidth, int dstHeight);

  /// Scales `srcWidth` x `srcHeight` texels to `dstWidth` x `dstHeight` pixels; false for sizes
  /// left to SDL (a side under two texels, or past its fixed point).
  bool Set(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

  /// Pixels [x, x + width) x [y, y + height) of the scaled picture into `out` (rows `outPitch`
  /// bytes apart), from the texels at `src` (rows `srcPitch` bytes apart). The part must lie
  /// inside the scaled picture. The four bytes of a pixel are scaled each on its own, as SDL
  /// does, so any 32-bit format works.
  void Draw(const uint32_t* src, int srcPitch, int x, int y, int width, int height, uint32_t* out,
            int outPitch, Rounding rounding);

 private:
  // SDL's fixed point along one side: a pixel's source position is start + i * step, in 1/65536
  // of a texel.
  struct Side {
    int texels = 0, pixels = 0;
    int start = 0, step = 0;
    /// The texel before pixel i's centre and the 7-bit weight of the one after it.
    void Sample(int i, int& texel, int& weight) const;
  };

  Side x_, y_;
  std::vector<int32_t> columns_;   // per output column: first source column (from the part's)
  std::vector<int32_t> weights_;   // per output column: weight of the next column << 16 | own
  std::vector<uint16_t> blended_;  // a row of source columns blended between two source rows
};
