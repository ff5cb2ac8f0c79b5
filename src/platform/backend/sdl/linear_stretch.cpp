/*
 * Scales 32-bit pictures bilinearly in fixed point, aiming at the very bytes SDL's software scaler
 * gives. Set turns the sizes into a start and a step per side, and must have succeeded before
 * Draw. Draw samples the columns once, then for each output row blends two source rows into
 * blended_ and blends neighbouring columns of that into pixels. The columns_, weights_ and
 * blended_ buffers are reused between calls, so one object cannot draw on two threads at once.
 * SdlRounding runs Draw against SDL itself to find which rounding matches.
 */
#include "platform/backend/sdl/linear_stretch.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kOne = 128;  // a whole texel's weight: SDL keeps 7 bits of the fraction

// The blend between two source rows, `rows` bytes long: 16-bit sums of 7-bit weights (Wide) or
// those rounded down to 8 bits again (Narrow).
template <bool kNarrow>
void BlendRows(const uint8_t* up, const uint8_t* down, int weight, int bytes, uint16_t* out) {
  // Counts bytes, not pixels. The SSE2 loop takes 16 at a time and the plain loop finishes the
  // rest with the same arithmetic. The weights add up to 128, so a sum is at most 255 * 128 =
  // 32640, which also fits the signed 16-bit multiply in BlendColumns.
  int k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i wUp = _mm_set1_epi16(static_cast<int16_t>(kOne - weight));
  const __m128i wDown = _mm_set1_epi16(static_cast<int16_t>(weight));
  for (; k + 16 <= bytes; k += 16) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + k));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + k));
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), wUp),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), wDown));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(u, zero), wUp),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), wDown));
    if (kNarrow) lo = _mm_srli_epi16(lo, 7), hi = _mm_srli_epi16(hi, 7);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), hi);
  }
#endif
  for (; k < bytes; ++k) {
    const int v = up[k] * (kOne - weight) + down[k] * weight;
    out[k] = static_cast<uint16_t>(kNarrow ? v >> 7 : v);
  }
}

// Each output pixel from the blended columns it falls between.
template <bool kNarrow>
void BlendColumns(const uint16_t* blended, const int32_t* columns, const int32_t* weights,
                  int width, uint32_t* out) {
  // Wide input still carries the 7 weight bits of the row step, and the column step adds 7 more. A
  // full channel gives 255 * 128 * 128 >> 14 = 255; in Narrow it is 255 * 128 >> 7 = 255.
  constexpr int kShift = kNarrow ? 7 : 14;
  int i = 0;
#if defined(__SSE2__)
  for (; i + 2 <= width; i += 2) {
    // A pixel's four channels beside the next column's, paired channel by channel, times the
    // two weights and summed: SDL's own multiply-add.
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + 4 * columns[i]));
    // Each load takes two whole pixels, the column and its right neighbour, so blended must reach
    // one column past the last index. Draw sizes it so.
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + 4 * columns[i + 1]));
    a = _mm_unpacklo_epi16(a, _mm_srli_si128(a, 8));
    b = _mm_unpacklo_epi16(b, _mm_srli_si128(b, 8));
    // Each 32-bit lane holds own in its low half and next in its high half, the order in which the
    // unpacking above paired the channels.
    a = _mm_srli_epi32(_mm_madd_epi16(a, _mm_set1_epi32(weights[i])), kShift);
    b = _mm_srli_epi32(_mm_madd_epi16(b, _mm_set1_epi32(weights[i + 1])), kShift);
    // The values are at most 255 by now, so the saturating packs only narrow them.
    __m128i p = _mm_packs_epi32(a, b);
    p = _mm_packus_epi16(p, p);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), p);
  }
#endif
  for (; i < width; ++i) {
    const uint16_t* v = blended + 4 * columns[i];
    const int own = weights[i] & 0xffff, next = weights[i] >> 16;
    uint8_t px[4];
    for (int b = 0; b < 4; ++b)
      px[b] = static_cast<uint8_t>((v[b] * own + v[4 + b] * next) >> kShift);
    std::memcpy(out + i, px, 4);
  }
}

SDL_Surface* Surface(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

// Returns a texel that always has a neighbour after it, so callers may read texel + 1 unchecked.
// That needs at least two texels, which Set insists on.
void LinearStretch::Side::Sample(int i, int& texel, int& weight) const {
  const int fp = start + i * step;
  if (fp < 0) {
    texel = 0, weight = 0;  // before the first texel's centre: the first texel
    return;
  }
  const int index = static_cast<int>(static_cast<uint32_t>(fp) >> 16);
  if (index > texels - 2) {
    // Full weight on the neighbour shows the last texel alone without reading beyond it. Only this
    // case gives 128, since the mask below yields 0 to 127.
    texel = texels - 2, weight = kOne;  // past the last one's: the last
    return;
  }
  texel = index;
  // Keeps the top 7 of the 16 fraction bits: a fraction of 16384, a quarter texel, gives a weight
  // of 32.
  weight = static_cast<int>(static_cast<uint32_t>(fp >> 9) & (kOne - 1));
}

bool LinearStretch::Set(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  // Past 16384 texels SDL's running sum could leave an int.
  constexpr int kMost = 16384;
  // Refused sizes return before x_ or y_ is touched, so an earlier setting stays in force.
  if (srcWidth < 2 || srcHeight < 2 || dstWidth < 1 || dstHeight < 1 || srcWidth > kMost ||
      srcHeight > kMost || dstWidth > kMost || dstHeight > kMost)
    return false;
  for (auto [side, texels, pixels] :
       {std::tuple{&x_, srcWidth, dstWidth}, std::tuple{&y_, srcHeight, dstHeight}}) {
    side->texels = texels, side->pixels = pixels;
    side->step =
        static_cast<int>((static_cast<uint32_t>(texels) << 16) / static_cast<uint32_t>(pixels));
    // The first pixel's centre, rounded as SDL rounds it, less half a texel.
    const int64_t half = int64_t{side->step} * 0x8000;
    // Scaling 4 texels to 8 pixels gives a step of 32768 and a start of 16384 - 32768 = -16384.
    // Pixel 0 then lies before the first centre, pixel 1 a quarter of the way from texel 0 to
    // texel 1, and pixel 7 past the last centre.
    side->start = static_cast<int>((half + 0x8000) >> 16) - 0x8000;
  }
  return true;
}

void LinearStretch::Draw(const uint32_t* src, int srcPitch, int x, int y, int width, int height,
                         uint32_t* out, int outPitch, Rounding rounding) {
  // An empty part has to leave here, as front() and back() below need at least one column.
  if (width <= 0 || height <= 0) return;
  columns_.resize(static_cast<size_t>(width));
  weights_.resize(static_cast<size_t>(width));
  for (int i = 0; i < width; ++i) {
    int c = 0, w = 0;
    x_.Sample(x + i, c, w);
    columns_[static_cast<size_t>(i)] = c;
    weights_[static_cast<size_t>(i)] = w << 16 | (kOne - w);
  }
  // Source columns never decrease from left to right, so the first and last bound them all. The 2
  // takes in the last one's neighbour: columns 5 to 9 need 9 + 2 - 5 = 6 source columns, 5 to 10.
  const int first = columns_.front(), span = columns_.back() + 2 - first;
  // From here the indices count from the start of blended_, matching the shifted left pointer.
  for (int32_t& c : columns_) c -= first;
  blended_.resize(static_cast<size_t>(span) * 4);
  const uint8_t* left = reinterpret_cast<const uint8_t*>(src) + 4 * first;
  // The rounding comes in as a type, so the templates are chosen once per call and not tested for
  // each pixel.
  auto rows = [&](auto narrow) {
    constexpr bool kNarrow = decltype(narrow)::value;
    // Sample never gives -1, so the first row is always blended.
    int lastRow = -1, lastWeight = -1;
    for (int j = 0; j < height; ++j) {
      int r = 0, w = 0;
      y_.Sample(y + j, r, w);
      // Rows that sample the same two source rows alike (the padding at the edges) blend once.
      if (r != lastRow || w != lastWeight) {
        BlendRows<kNarrow>(left + static_cast<ptrdiff_t>(r) * srcPitch,
                           left + static_cast<ptrdiff_t>(r + 1) * srcPitch, w, 4 * span,
                           blended_.data());
        lastRow = r, lastWeight = w;
      }
      BlendColumns<kNarrow>(blended_.data(), columns_.data(), weights_.data(), width,
                            reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                                        static_cast<ptrdiff_t>(j) * outPitch));
    }
  };
  if (rounding == Rounding::Wide)
    rows(std::false_type{});
  else
    rows(std::true_type{});
}

std::vector<uint32_t> LinearStretch::SdlStretch(const std::vector<uint32_t>& src, int srcWidth,
                                                int srcHeight, int dstWidth, int dstHeight) {
  std::vector<uint32_t> out;
  SDL_Surface* from = Surface(srcWidth, srcHeight);
  SDL_Surface* to = Surface(dstWidth, dstHeight);
  if (from && to && src.size() == static_cast<size_t>(srcWidth) * srcHeight) {
    // Copied row by row because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < srcHeight; ++y)
      std::memcpy(static_cast<uint8_t*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch,
                  src.data() + static_cast<size_t>(y) * srcWidth,
                  static_cast<size_t>(srcWidth) * 4);
    if (SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
      out.resize(static_cast<size_t>(dstWidth) * dstHeight);
      for (int y = 0; y < dstHeight; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * dstWidth,
                    static_cast<const uint8_t*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch,
                    static_cast<size_t>(dstWidth) * 4);
    }
  }
  // Reached on success and failure alike; whichever surface was made is freed, and out stays empty
  // unless SDL scaled the picture.
  if (from) SDL_FreeSurface(from);
  if (to) SDL_FreeSurface(to);
  return out;
}

std::optional<LinearStretch::Rounding> LinearStretch::SdlRounding() {
  // A function-local static: the trial runs on the first call, and later calls return its answer.
  static const std::optional<Rounding> found = [] {
    // Up and down, wide and tall, texels of every value: the two roundings differ on most.
    struct Size {
      int sw, sh, dw, dh;
    };
    const Size sizes[] = {{7, 5, 19, 13}, {23, 17, 9, 6}, {5, 9, 12, 4}};
    uint32_t seed = 12345;
    bool wide = true, narrow = true;
    for (const Size& s : sizes) {
      std::vector<uint32_t> src(static_cast<size_t>(s.sw) * s.sh);
      // A fixed seed and wrapping unsigned arithmetic give the same test texels in every run.
      for (uint32_t& p : src) p = seed = seed * 1664525u + 1013904223u;
      const std::vector<uint32_t> sdl = SdlStretch(src, s.sw, s.sh, s.dw, s.dh);
      if (sdl.empty()) return std::optional<Rounding>();
      LinearStretch mine;
      mine.Set(s.sw, s.sh, s.dw, s.dh);
      std::vector<uint32_t> out(sdl.size());
      mine.Draw(src.data(), s.sw * 4, 0, 0, s.dw, s.dh, out.data(), s.dw * 4, Rounding::Wide);
      // One differing pixel in any of the sizes rules a rounding out for good.
      wide = wide && out == sdl;
      mine.Draw(src.data(), s.sw * 4, 0, 0, s.dw, s.dh, out.data(), s.dw * 4, Rounding::Narrow);
      narrow = narrow && out == sdl;
    }
    return wide     ? std::optional<Rounding>(Rounding::Wide)
           : narrow ? std::optional<Rounding>(Rounding::Narrow)
                    : std::optional<Rounding>();
  }();
  return found;
}
