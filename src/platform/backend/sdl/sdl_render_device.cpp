#include "platform/backend/sdl/sdl_render_device.h"

#include <SDL.h>
#include <SDL_ttf.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/sdl/linear_stretch.h"
#include "platform/backend/sdl/prepared_copies.h"
#include "platform/backend/sdl/sw_triangles.h"
#include "platform/core/log.h"
#include "platform/render/render_list.h"
#include "platform/render/texture.h"
#include "platform/services/application.h"
#include "platform/services/file_io.h"

// Vertex colours reach SDL_RenderGeometryRaw through a pointer cast, so the r, g, b, a order has
// to match SDL_Color as well as the size checked here.
static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

namespace {

// An axis-aligned, evenly coloured quad whose texture coordinates land on whole texels.
struct RectQuad {
  SDL_FRect dst;
  SDL_Rect src;
  SDL_RendererFlip flip;
  Color32 color;
  bool thin = false;  // under half a pixel across: rasterised as it is
  bool exact = true;  // src lands on whole texels; else texel edges left, right, top, bottom:
  float texels[4] = {0, 0, 0, 0};
};

// Projected corners of a quad square to the camera differ by rounding only.
bool Near(float a, float b) { return std::fabs(a - b) < 0.05f; }

bool AsRect(const DeviceVertex* v, int n, const int* q, int tw, int th, RectQuad& out) {
  int ids[4];
  if (!render_detail::QuadCorners(q, n, ids)) return false;
  float x0 = v[ids[0]].x, x1 = x0, y0 = v[ids[0]].y, y1 = y0;
  for (int i : ids) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
    if (v[i].color != v[ids[0]].color) return false;
  }
  if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return false;
  // Every corner sits on the box, and u follows x and v follows y.
  float uAt[2] = {0, 0}, vAt[2] = {0, 0};
  bool seen[2][2] = {{false, false}, {false, false}};
  for (int i : ids) {
    bool left = Near(v[i].x, x0), right = Near(v[i].x, x1), top = Near(v[i].y, y0),
         bottom = Near(v[i].y, y1);
    if (left == right || top == bottom) return false;
    seen[right][bottom] = true;
    uAt[right] = v[i].u;
    vAt[bottom] = v[i].v;
  }
  for (int i : ids) {
    bool right = Near(v[i].x, x1), bottom = Near(v[i].y, y1);
    // Corners made by cutting a repeating texture differ in the last bits.
    if (std::fabs(v[i].u - uAt[right]) > 1e-5f || std::fabs(v[i].v - vAt[bottom]) > 1e-5f)
      return false;
  }
  if (!(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1])) return false;
  // The shared edge must be a diagonal: two triangles on one side overlap and leave a gap.
  if (Near(v[ids[0]].x, v[ids[2]].x) || Near(v[ids[0]].y, v[ids[2]].y)) return false;
  if (tw > 0) {
    float sx0 = std::min(uAt[0], uAt[1]) * tw, sx1 = std::max(uAt[0], uAt[1]) * tw;
    float sy0 = std::min(vAt[0], vAt[1]) * th, sy1 = std::max(vAt[0], vAt[1]) * th;
    if (sx0 < -0.01f || sy0 < -0.01f || sx1 > tw + 0.01f || sy1 > th + 0.01f) return false;
    out.exact = true;
    for (float f : {sx0, sx1, sy0, sy1})
      out.exact = out.exact && std::fabs(f - std::round(f)) <= 0.01f;
    out.texels[0] = uAt[0] * tw, out.texels[1] = uAt[1] * tw;
    out.texels[2] = vAt[0] * th, out.texels[3] = vAt[1] * th;
    out.src = {static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
               static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    if (out.exact && (out.src.w <= 0 || out.src.h <= 0)) return false;
  }
  int flip = SDL_FLIP_NONE;
  if (uAt[0] > uAt[1]) flip |= SDL_FLIP_HORIZONTAL;
  if (vAt[0] > vAt[1]) flip |= SDL_FLIP_VERTICAL;
  out.flip = static_cast<SDL_RendererFlip>(flip);
  out.dst = {x0, y0, x1 - x0, y1 - y0};
  out.color = v[ids[0]].color;
  return true;
}

bool Thin(const DeviceVertex* v, int n, const int* q) {
  int ids[4];
  if (!render_detail::QuadCorners(q, n, ids)) return false;
  float x0 = v[ids[0]].x, x1 = x0, y0 = v[ids[0]].y, y1 = y0;
  for (int i : ids) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  return x1 - x0 < 0.5f || y1 - y0 < 0.5f;
}

// Whole pixels with each edge rounded on its own, so quads sharing an edge meet without a seam.
SDL_Rect Pixels(const SDL_FRect& f) {
  // Edges at 10.4 and 15.6 become 10 and 16, so the width is 6, and a neighbour starting at 15.6
  // starts at 16. Rounding the width 5.2 by itself would give 5 and leave a gap.
  int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
  int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

struct SdlRenderDevice::Impl {
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;  // id - 1
  std::vector<int> freeIds;
  bool ttf = false;
  bool fontWarned = false;
  bool software = false;  // the renderer scales and blends on the CPU
  bool artAhead = false;  // art loaded decodes on the worker pool (Texture2D)
  PreparedCopies prepared;
  SDL_Texture* layers[kLayers] = {};
  SDL_Texture* beforeLayer = nullptr;  // the target drawn to before the layer began
  bool inLayer = false;
  int budgetWidth = 0, budgetHeight = 0;  // the output size the copies' budget was fitted to
  std::vector<RectQuad> rects;
  // Texels picked for a rectangle whose texture coordinates fall between texels, drawn 1:1.
  SDL_Texture* sampled = nullptr;
  int sampledWidth = 0, sampledHeight = 0;
  std::vector<int> columns;
  SwTriangles triangles;  // perspective quads rasterised as SDL would, only faster
  // Painted over later in the frame (w 0: nothing): copies and fills leave it out.
  SDL_Rect hidden{0, 0, 0, 0};
  /// The parts of `r` outside `hidden`: at most four, above, below, left and right of it.
  int Unhidden(const SDL_Rect& r, SDL_Rect (&out)[4]) const;
  /// Whatever of the vertices' box shows is painted over later (a figure behind a panel).
  bool AllHidden(const DeviceVertex* v, int n) const;
  /// A 1:1 copy of `src` from `t` to `dst` (the same size), less what is hidden.
  void CopyUnhidden(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst);
  // Bands of a scaled picture that shows only in part, scaled there alone.
  bool shownPartsOnly = true;
  LinearStretch stretch;
  SDL_Texture* band = nullptr;
  int bandWidth = 0;

  bool DrawSampled(SDL_Texture* t, SDL_BlendMode mode, const RectQuad& q, const SDL_Rect& dst);
  /// Whether DrawScaledPart can draw `q` from `t`.
  bool CanScalePart(SDL_Texture* t, const RectQuad& q) const;
  bool DrawScaledPart(SDL_Texture* t, SDL_BlendMode mode, const RectQuad& q, const SDL_Rect& dst);
  SDL_Rect Visible() const;
  void DrawCopy(const PreparedCopies::Copy& c, SDL_BlendMode mode, const SDL_Rect& dst);

  // Both functions return false before drawing anything, so DrawTriangles can hand the same batch
  // to the next path; true means the whole batch is dealt with.
  bool DrawRectangles(int id, SDL_Texture* t, SDL_BlendMode mode, const DeviceVertex* v, int n,
                      const int* indices, int ni);
  bool DrawQuads(int id, SDL_Texture* t, SDL_BlendMode mode, const DeviceVertex* v, int n,
                 const int* indices, int ni);

  // A face per size and style, each holding its own tables and glyph cache (about 150 kB):
  // text fitted to its box asks for many sizes, so only the most recently used stay open. The
  // files are read once and faces open from memory.
  static constexpr size_t kOpenFonts = 16;
  struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t used = 0;
  };
  std::map<std::pair<int, int>, OpenFont> fonts;
  uint64_t fontUses = 0;
  struct FontFile {
    bool read = false;
    std::vector<uint8_t> bytes;
    std::string error;
  } fontFiles[2];

  TTF_Font* OpenFace(const std::string& path, FontFile& file, int size) {
    if (!file.read) {
      file.read = true;
      if (!FileIO::ReadAllBytes(path, file.bytes, &file.error)) file.bytes.clear();
    }
    if (file.bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  }

  TTF_Font* Font(int size, FontStyle style) {
    if (!ttf) return nullptr;
    size = std::clamp(size, 1, 512);
    auto key = std::make_pair(size, static_cast<int>(style));
    auto it = fonts.find(key);
    if (it != fonts.end()) {
      it->second.used = ++fontUses;
      return it->second.font;
    }
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    TTF_Font* f = bold ? OpenFace(FontPath(true), fontFiles[1], size) : nullptr;
    if (!f) f = OpenFace(FontPath(false), fontFiles[0], size);
    if (f && italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
    if (!f && !fontWarned) {
      fontWarned = true;
      std::string why = fontFiles[0].error.empty() ? TTF_GetError() : fontFiles[0].error;
      Log::Warning("No font for text: " + why);
    }
    if (f && OpenFonts() >= kOpenFonts) CloseLeastUsedFont();
    fonts[key] = OpenFont{f, ++fontUses};
    return f;
  }
  size_t OpenFonts() const {
    return static_cast<size_t>(
        std::count_if(fonts.begin(), fonts.end(), [](const auto& kv) { return kv.second.font; }));
  }
  void CloseLeastUsedFont() {
    auto oldest = fonts.end();
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
      if (it->second.font && (oldest == fonts.end() || it->second.used < oldest->second.used))
        oldest = it;
    if (oldest == fonts.end()) return;
    TTF_CloseFont(oldest->second.font);
    fonts.erase(oldest);
  }

  // Gives null for 0, for a number out of range and for a destroyed texture; DrawTriangles then
  // draws plain colour.
  SDL_Texture* Texture(int id) const {
    return id > 0 && id <= static_cast<int>(textures.size()) ? textures[id - 1] : nullptr;
  }
  // Textures without a transparent pixel; drawn opaque they skip blending, which the software
  // renderer pays for per pixel.
  std::vector<char> opaque;
  bool Opaque(int id) const {
    return id > 0 && id <= static_cast<int>(opaque.size()) && opaque[id - 1];
  }
};

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, bool artAhead)
    : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  SDL_RendererInfo info;
  impl_->software =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_GetRendererOutputSize(renderer, &impl_->budgetWidth, &impl_->budgetHeight);
  impl_->prepared.FitBudget(impl_->budgetWidth, impl_->budgetHeight);
  impl_->prepared.SetTargetsComeClear(impl_->software);  // its textures are zeroed memory
  impl_->ttf = TTF_Init() == 0;
  if (!impl_->ttf) Log::Warning(std::string("Text is off: ") + TTF_GetError());
  if (artAhead) DecodeArtAhead();
}

void SdlRenderDevice::SetShownPartsOnly(bool on) { impl_->shownPartsOnly = on; }

void SdlRenderDevice::DecodeArtAhead() {
  if (impl_->artAhead) return;
  impl_->artAhead = true;
  Texture2D::BeginDecodingAhead();
}

SdlRenderDevice::~SdlRenderDevice() {
  if (impl_->artAhead) Texture2D::EndDecodingAhead();
  FontMetrics::Uninstall(this);
  impl_->prepared.Clear();
  if (impl_->sampled) SDL_DestroyTexture(impl_->sampled);
  impl_->triangles.Release();
  if (impl_->band) SDL_DestroyTexture(impl_->band);
  for (int i = 0; i < kLayers; ++i) DropLayer(i);
  for (SDL_Texture* t : impl_->textures)
    if (t) SDL_DestroyTexture(t);
  for (auto& [k, f] : impl_->fonts)
    if (f.font) TTF_CloseFont(f.font);
  if (impl_->ttf) TTF_Quit();
}

int SdlRenderDevice::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return w;
}

int SdlRenderDevice::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return h;
}

int SdlRenderDevice::CreateTexture(int w, int h, bool smooth) {
  if (w <= 0 || h <= 0) return 0;
  // The software renderer's streaming texture is its surface, so an upload writes the pixels in
  // place; elsewhere streaming keeps a second copy of them, and static is the better choice.
  SDL_Texture* t = SDL_CreateTexture(
      impl_->renderer, SDL_PIXELFORMAT_ARGB8888,
      impl_->software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    Log::Warning(std::string("Cannot make a texture: ") + SDL_GetError());
    return 0;
  }
  SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  int id;
  if (!impl_->freeIds.empty()) {
    id = impl_->freeIds.back();
    impl_->freeIds.pop_back();
    impl_->textures[id - 1] = t;
    impl_->opaque[id - 1] = 0;
  } else {
    impl_->textures.push_back(t);
    impl_->opaque.push_back(0);
    id = static_cast<int>(impl_->textures.size());
  }
  return id;
}

namespace {

// ARGB8888: the format SDL's software blitters have fast paths for. False when a pixel is not
// opaque.
bool ToArgb(const uint8_t* rgba, size_t count, uint32_t* argb) {
  uint8_t alphas = 255;
  for (size_t i = 0; i < count; ++i, rgba += 4) {
    argb[i] = static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
              static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
    alphas &= rgba[3];
  }
  return alphas == 255;
}

bool ZeroPage(const uint8_t* p, size_t bytes) {
  uint64_t any = 0;
  for (size_t i = 0; i < bytes; i += 64) {
    uint64_t w[8];
    std::memcpy(w, p + i, sizeof w);
    for (uint64_t x : w) any |= x;
    if (any) return false;
  }
  return true;
}

// The software renderer's texture is memory of its own, cleared when made. Its whole pages that
// hold only transparent black (the empty cells of a sheet of figures) go back to the system:
// they read as zeros again, the same pixels, and cost nothing until written.
void ReturnZeroPages(uint8_t* begin, size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  static const auto kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  if (kPage == 0 || (kPage & (kPage - 1)) != 0 || kPage % 64 != 0) return;
  const size_t head = (kPage - reinterpret_cast<uintptr_t>(begin) % kPage) % kPage;
  if (bytes < head + kPage) return;
  uint8_t* const from = begin + head;
  uint8_t* const to = from + (bytes - head) / kPage * kPage;
  uint8_t* run = nullptr;  // start of the zero pages met last
  auto give = [&run](uint8_t* end) {
    if (run && end > run) madvise(run, static_cast<size_t>(end - run), MADV_DONTNEED);
    run = nullptr;
  };
  for (uint8_t* at = from; at < to; at += kPage) {
    if (!ZeroPage(at, kPage))
      give(at);
    else if (!run)
      run = at;
  }
  give(to);
#else
  (void)begin;
  (void)bytes;
#endif
}

}  // namespace

void SdlRenderDevice::UpdateTexture(int id, const uint8_t* rgba) {
  SDL_Texture* t = impl_->Texture(id);
  if (!t || !rgba) return;
  int w = 0, h = 0, access = 0;
  SDL_QueryTexture(t, nullptr, &access, &w, &h);
  size_t row = static_cast<size_t>(w) * 4;
  bool opaque = true;
  void* pixels = nullptr;
  int pitch = 0;
  if (access == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < h; ++y)
      opaque &= ToArgb(rgba + y * row, w,
                       reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch));
    if (!opaque)
      ReturnZeroPages(static_cast<uint8_t*>(pixels),
                      static_cast<size_t>(h) * static_cast<size_t>(pitch));
    SDL_UnlockTexture(t);
  } else {
    // A band of rows at a time: the converted copy stays small.
    int band = std::max(1, std::min(h, (256 << 10) / std::max(1, w * 4)));
    std::vector<uint32_t> argb(static_cast<size_t>(w) * band);
    for (int y = 0; y < h; y += band) {
      int rows = std::min(band, h - y);
      opaque &= ToArgb(rgba + y * row, static_cast<size_t>(w) * rows, argb.data());
      SDL_Rect r{0, y, w, rows};
      SDL_UpdateTexture(t, &r, argb.data(), w * 4);
    }
  }
  impl_->opaque[id - 1] = opaque;
  impl_->prepared.Forget(id);
}

bool SdlRenderDevice::UpdateTextureRows(int id, int y, int rows, const uint8_t* rgba) {
  SDL_Texture* t = impl_->Texture(id);
  if (!t || !rgba) return t != nullptr;
  int w = 0, h = 0, access = 0;
  SDL_QueryTexture(t, nullptr, &access, &w, &h);
  rows = std::min(rows, h - y);
  if (y < 0 || rows <= 0) return true;
  if (y == 0) {
    impl_->opaque[id - 1] = 1;
    impl_->prepared.Forget(id);
  }
  bool opaque = true;
  SDL_Rect band{0, y, w, rows};
  void* pixels = nullptr;
  int pitch = 0;
  const size_t row = static_cast<size_t>(w) * 4;
  if (access == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(t, &band, &pixels, &pitch) == 0) {
    for (int r = 0; r < rows; ++r)
      opaque &= ToArgb(rgba + r * row, w,
                       reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + r * pitch));
    if (!opaque)
      ReturnZeroPages(static_cast<uint8_t*>(pixels),
                      static_cast<size_t>(rows) * static_cast<size_t>(pitch));
    SDL_UnlockTexture(t);
  } else {
    std::vector<uint32_t> argb(static_cast<size_t>(w) * rows);
    opaque = ToArgb(rgba, argb.size(), argb.data());
    SDL_UpdateTexture(t, &band, argb.data(), w * 4);
  }
  impl_->opaque[id - 1] = impl_->opaque[id - 1] && opaque;
  return true;
}

void SdlRenderDevice::DestroyTexture(int id) {
  SDL_Texture* t = impl_->Texture(id);
  if (!t) return;
  SDL_DestroyTexture(t);
  // The id can be given to a new texture, which must not be drawn with copies of this one.
  impl_->prepared.Forget(id);
  impl_->textures[id - 1] = nullptr;
  impl_->freeIds.push_back(id);
}

int SdlRenderDevice::liveTextures() const {
  return static_cast<int>(std::count_if(impl_->textures.begin(), impl_->textures.end(),
                                        [](SDL_Texture* t) { return t != nullptr; }));
}

int SdlRenderDevice::preparedCopies() const { return static_cast<int>(impl_->prepared.count()); }

int SdlRenderDevice::openFonts() const { return static_cast<int>(impl_->OpenFonts()); }

void SdlRenderDevice::SetClip(const Rect* r) {
  if (!r) {
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    return;
  }
  // Edges are rounded one by one as in Pixels, so a clip and a quad with the same bounds cover the
  // same pixels. A negative size becomes 0.
  int x0 = static_cast<int>(std::lround(r->x)), y0 = static_cast<int>(std::lround(r->y));
  int x1 = static_cast<int>(std::lround(r->x + r->width));
  int y1 = static_cast<int>(std::lround(r->y + r->height));
  SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(impl_->renderer, &rect);
}

void SdlRenderDevice::SetHidden(const Rect* r) {
  SDL_Rect& h = impl_->hidden;
  h = SDL_Rect{0, 0, 0, 0};
  if (!r || !impl_->software) return;
  // Whole pixels inside the rectangle only.
  const int x0 = static_cast<int>(std::ceil(r->x)), y0 = static_cast<int>(std::ceil(r->y));
  const int x1 = static_cast<int>(std::floor(r->x + r->width));
  const int y1 = static_cast<int>(std::floor(r->y + r->height));
  if (x1 > x0 && y1 > y0) h = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

int SdlRenderDevice::Impl::Unhidden(const SDL_Rect& r, SDL_Rect (&out)[4]) const {
  SDL_Rect h;
  if (hidden.w <= 0 || !SDL_IntersectRect(&r, &hidden, &h)) {
    out[0] = r;
    return 1;
  }
  int n = 0;
  auto add = [&](int x, int y, int w, int hh) {
    if (w > 0 && hh > 0) out[n++] = SDL_Rect{x, y, w, hh};
  };
  add(r.x, r.y, r.w, h.y - r.y);
  add(r.x, h.y + h.h, r.w, r.y + r.h - (h.y + h.h));
  add(r.x, h.y, h.x - r.x, h.h);
  add(h.x + h.w, h.y, r.x + r.w - (h.x + h.w), h.h);
  return n;
}

bool SdlRenderDevice::Impl::AllHidden(const DeviceVertex* v, int n) const {
  if (hidden.w <= 0) return false;
  float x0 = v[0].x, x1 = x0, y0 = v[0].y, y1 = y0;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  // A pixel more on each side than any rounding reaches.
  const float big = 1e6f;
  const SDL_Rect box{static_cast<int>(std::floor(std::clamp(x0, -big, big))) - 1,
                     static_cast<int>(std::floor(std::clamp(y0, -big, big))) - 1,
                     static_cast<int>(std::ceil(std::clamp(x1 - x0, 0.0f, 2 * big))) + 3,
                     static_cast<int>(std::ceil(std::clamp(y1 - y0, 0.0f, 2 * big))) + 3};
  const SDL_Rect visible = Visible();
  SDL_Rect shown, left;
  if (!SDL_IntersectRect(&box, &visible, &shown)) return true;
  return SDL_IntersectRect(&shown, &hidden, &left) && left.x == shown.x && left.y == shown.y &&
         left.w == shown.w && left.h == shown.h;
}

void SdlRenderDevice::Impl::CopyUnhidden(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst) {
  SDL_Rect parts[4];
  const int n = Unhidden(dst, parts);
  if (n == 1 && parts[0].w == dst.w && parts[0].h == dst.h) {
    SDL_RenderCopy(renderer, t, &src, &dst);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const SDL_Rect& p = parts[i];
    SDL_Rect from{src.x + p.x - dst.x, src.y + p.y - dst.y, p.w, p.h};
    SDL_RenderCopy(renderer, t, &from, &p);
  }
}

void SdlRenderDevice::Clear(Color32 c) {
  SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(impl_->renderer);
}

namespace {

// Gives each colour its own 32-bit number for use in cache keys: 255, 128, 0, 255 becomes
// 0xFF8000FF.
uint32_t Pack(Color32 c) {
  return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 |
         static_cast<uint32_t>(c.b) << 8 | c.a;
}

constexpr Color32 kWhite(255, 255, 255, 255);
// Rows in the prepared copy of a translucent fill.
constexpr int kFillBand = 32;
// Rows of a picture scaled in part at a time.
constexpr int kBandRows = 32;

// SDL keeps these values on the texture until they are changed, so a draw has to set its own tint
// rather than count on white.
void Tint(SDL_Texture* t, Color32 c) {
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
}

}  // namespace

void SdlRenderDevice::DrawTriangles(int texture, int blend, const DeviceVertex* v, int n,
                                    const int* indices, int ni) {
  if (!v || n <= 0 || !indices || ni < 3) return;
  SDL_BlendMode mode = blend == kBlendOpaque     ? SDL_BLENDMODE_NONE
                       : blend == kBlendAdditive ? SDL_BLENDMODE_ADD
                                                 : SDL_BLENDMODE_BLEND;
  SDL_Texture* t = impl_->Texture(texture);
  if (mode == SDL_BLENDMODE_BLEND && (!t || impl_->Opaque(texture))) {
    bool solid = true;
    for (int i = 0; i < n && solid; ++i) solid = v[i].color.a == 255;
    if (solid) mode = SDL_BLENDMODE_NONE;
  }
  if (t)
    SDL_SetTextureBlendMode(t, mode);
  else
    SDL_SetRenderDrawBlendMode(impl_->renderer, mode);
  if (mode != SDL_BLENDMODE_NONE &&
      std::all_of(v, v + n, [](const DeviceVertex& x) { return x.color.a == 0; }))
    return;  // invisible, as raycast targets are
  if (impl_->AllHidden(v, n)) return;
  if (impl_->DrawRectangles(texture, t, mode, v, n, indices, ni)) return;
  if (impl_->DrawQuads(texture, t, mode, v, n, indices, ni)) return;
  if (t) Tint(t, kWhite);
  constexpr int stride = static_cast<int>(sizeof(DeviceVertex));
  SDL_RenderGeometryRaw(impl_->renderer, t, &v->x, stride,
                        reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->u, stride, n,
                        indices, ni, sizeof(int));
}

// Sprites, images, text and fills are rectangles: copying them samples texels exactly (the
// software renderer's triangles are off by up to a texel) and is faster than triangles.
bool SdlRenderDevice::Impl::DrawRectangles(int id, SDL_Texture* t, SDL_BlendMode mode,
                                           const DeviceVertex* v, int n, const int* indices,
                                           int ni) {
  if (ni % 6 != 0) return false;
  SDL_Renderer* r = renderer;
  int tw = 0, th = 0;
  if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  rects.resize(static_cast<size_t>(ni / 6));
  int access = 0;
  if (t) SDL_QueryTexture(t, nullptr, &access, nullptr, nullptr);
  // Between texels, only the software renderer's own textures are sampled here.
  const bool sample = software && access == SDL_TEXTUREACCESS_STREAMING;
  for (size_t i = 0; i < rects.size(); ++i) {
    RectQuad& q = rects[i];
    q.thin = false;
    if (!AsRect(v, n, indices + 6 * i, tw, th, q)) {
      // A sliver left where a repeating texture is cut near an edge.
      if (!sample || !Thin(v, n, indices + 6 * i)) {
        return false;
      }
      q.thin = true;
      q.exact = false;
      q.color = kWhite;
      q.dst = SDL_FRect{0, 0, 0, 0};
    }
    if (!q.exact && !(sample && q.color == kWhite)) return false;
  }
  // What falls outside the output and the clip draws nothing; SDL would still scale it whole
  // into a picture of its own first.
  const SDL_Rect visible = Visible();
  for (const RectQuad& q : rects) {
    SDL_Rect dst = Pixels(q.dst);
    if (!q.thin && (dst.w <= 0 || dst.h <= 0 || (mode != SDL_BLENDMODE_NONE && q.color.a == 0)))
      continue;
    if (SDL_Rect part; !q.thin && !SDL_IntersectRect(&dst, &visible, &part)) continue;
    if (!t) {
      if (software && mode == SDL_BLENDMODE_BLEND) {
        // Blending a copy is several times faster than blending a fill. Every row of the copy
        // is the same, so a band of rows as wide as the fill, blended down it band by band,
        // gives the pixels a whole copy would at a fraction of its memory.
        const int band = std::min(dst.h, kFillBand);
        PreparedCopies::Key key{2, 0, dst.w, band, static_cast<int32_t>(Pack(q.color))};
        PreparedCopies::Copy c = prepared.Get(r, key, [&] {
          SDL_SetRenderDrawColor(r, q.color.r, q.color.g, q.color.b, q.color.a);
          SDL_RenderFillRect(r, nullptr);
        });
        if (c.texture) {
          SDL_SetTextureBlendMode(c.texture, c.opaque ? SDL_BLENDMODE_NONE : mode);
          SDL_Rect parts[4];
          const int n = Unhidden(dst, parts);
          for (int i = 0; i < n; ++i) {
            const SDL_Rect& p = parts[i];
            for (int y = 0; y < p.h; y += band) {
              const int rows = std::min(band, p.h - y);
              SDL_Rect src{0, 0, p.w, rows}, part{p.x, p.y + y, p.w, rows};
              SDL_RenderCopy(r, c.texture, &src, &part);
            }
          }
          continue;
        }
      }
      SDL_SetRenderDrawColor(r, q.color.r, q.color.g, q.color.b, q.color.a);
      SDL_RenderFillRect(r, &dst);
      continue;
    }
    if (!q.exact) {
      if (!q.thin && DrawSampled(t, mode, q, dst)) continue;
      // Without the copy: rasterised as triangles would be.
      SDL_SetTextureBlendMode(t, mode);
      Tint(t, kWhite);
      constexpr int stride = static_cast<int>(sizeof(DeviceVertex));
      static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
      const int* quad = indices + 6 * (&q - rects.data());
      int ids[4];
      render_detail::QuadCorners(quad, n, ids);
      DeviceVertex corners[4] = {v[ids[0]], v[ids[1]], v[ids[2]], v[ids[3]]};
      SDL_RenderGeometryRaw(r, t, &corners->x, stride,
                            reinterpret_cast<const SDL_Color*>(&corners->color), stride,
                            &corners->u, stride, 4, order, 6, sizeof(int));
      continue;
    }
    bool plain = dst.w == q.src.w && dst.h == q.src.h && q.flip == SDL_FLIP_NONE &&
                 (q.color == kWhite || mode == SDL_BLENDMODE_NONE);
    if (software && !plain) {
      // Scaled, flipped and tinted once; kept for as long as it is drawn the same. Until a copy
      // is kept, an untinted picture is scaled where it shows: a passing copy would scale it
      // whole. (A tint goes into a copy as SDL tints while it scales, so a tinted one keeps to
      // copies wherever SDL would make one.)
      const bool part = q.color == kWhite && CanScalePart(t, q);
      PreparedCopies::Key key{
          0,       id,      dst.w,   dst.h,   static_cast<int32_t>(Pack(q.color)),
          q.src.x, q.src.y, q.src.w, q.src.h, static_cast<int32_t>(q.flip)};
      PreparedCopies::Copy c = prepared.Get(
          r, key,
          [&] {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            Tint(t, q.color);
            SDL_RenderCopyEx(r, t, &q.src, nullptr, 0, nullptr, q.flip);
          },
          !part);
      if (!c.texture && (part || CanScalePart(t, q)) && DrawScaledPart(t, mode, q, dst)) continue;
      if (c.texture) {
        DrawCopy(c, mode, dst);
        continue;
      }
    }
    SDL_SetTextureBlendMode(t, mode);
    Tint(t, q.color);
    if (plain)
      CopyUnhidden(t, q.src, dst);
    else if (q.flip == SDL_FLIP_NONE)
      SDL_RenderCopy(r, t, &q.src, &dst);
    else
      SDL_RenderCopyEx(r, t, &q.src, &dst, 0, nullptr, q.flip);
  }
  return true;
}

// A prepared copy holds its colour already; an opaque one needs no blending.
void SdlRenderDevice::Impl::DrawCopy(const PreparedCopies::Copy& c, SDL_BlendMode mode,
                                     const SDL_Rect& dst) {
  SDL_SetTextureBlendMode(c.texture,
                          c.opaque && mode == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : mode);
  CopyUnhidden(c.texture, SDL_Rect{0, 0, dst.w, dst.h}, dst);
}

SDL_Rect SdlRenderDevice::Impl::Visible() const {
  SDL_Rect visible{0, 0, 0, 0};
  SDL_GetRendererOutputSize(renderer, &visible.w, &visible.h);
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip, both;
    SDL_RenderGetClipRect(renderer, &clip);
    visible = SDL_IntersectRect(&visible, &clip, &both) ? both : SDL_Rect{0, 0, 0, 0};
  }
  return visible;
}

bool SdlRenderDevice::Impl::CanScalePart(SDL_Texture* t, const RectQuad& q) const {
  if (!software || !shownPartsOnly || !t || !q.exact || q.flip != SDL_FLIP_NONE ||
      !LinearStretch::SdlRounding())
    return false;
  int access = 0;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  SDL_QueryTexture(t, nullptr, &access, nullptr, nullptr);
  SDL_GetTextureScaleMode(t, &scale);
  return access == SDL_TEXTUREACCESS_STREAMING && scale != SDL_ScaleModeNearest;
}

// SDL scales a copy that reaches past the output whole into a picture of its own and copies the
// part that shows; scaled with SDL's arithmetic a band at a time, only that part is, then copied
// with the blending and tint SDL would copy it with. A copy inside the output is scaled the same.
bool SdlRenderDevice::Impl::DrawScaledPart(SDL_Texture* t, SDL_BlendMode mode, const RectQuad& q,
                                           const SDL_Rect& dst) {
  if (!stretch.Set(q.src.w, q.src.h, dst.w, dst.h)) return false;
  const SDL_Rect visible = Visible();
  SDL_Rect shown;
  if (!SDL_IntersectRect(&dst, &visible, &shown)) return true;
  if (!band || shown.w > bandWidth) {
    if (band) SDL_DestroyTexture(band);
    bandWidth = std::max(bandWidth, shown.w);
    band = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                             bandWidth, kBandRows);
    if (!band) {
      bandWidth = 0;
      return false;
    }
  }
  void* from = nullptr;
  int fromPitch = 0;
  if (SDL_LockTexture(t, nullptr, &from, &fromPitch) != 0) return false;
  const auto* texels = reinterpret_cast<const uint32_t*>(
      static_cast<const uint8_t*>(from) + static_cast<ptrdiff_t>(q.src.y) * fromPitch +
      static_cast<ptrdiff_t>(q.src.x) * 4);
  const LinearStretch::Rounding rounding = *LinearStretch::SdlRounding();
  SDL_SetTextureBlendMode(band, mode);
  Tint(band, q.color);
  SDL_Rect parts[4];
  const int n = Unhidden(shown, parts);
  bool drawn = false, failed = false;
  for (int i = 0; i < n && !failed; ++i) {
    const SDL_Rect& part = parts[i];
    for (int y = 0; y < part.h; y += kBandRows) {
      const int rows = std::min(kBandRows, part.h - y);
      SDL_Rect corner{0, 0, part.w, rows};
      void* to = nullptr;
      int toPitch = 0;
      // Locking the band again draws the copy queued from it first.
      if ((failed = SDL_LockTexture(band, &corner, &to, &toPitch) != 0)) break;
      stretch.Draw(texels, fromPitch, part.x - dst.x, part.y + y - dst.y, part.w, rows,
                   static_cast<uint32_t*>(to), toPitch, rounding);
      SDL_UnlockTexture(band);
      SDL_Rect at{part.x, part.y + y, part.w, rows};
      SDL_RenderCopy(renderer, band, &corner, &at);
      drawn = true;
    }
  }
  SDL_UnlockTexture(t);
  return drawn || !failed;  // else SDL draws it all
}

// The texel nearest each pixel's centre, as triangles sample, into a passing texture that is
// then blended 1:1: the software renderer's triangles cost several times as much.
bool SdlRenderDevice::Impl::DrawSampled(SDL_Texture* t, SDL_BlendMode mode, const RectQuad& q,
                                        const SDL_Rect& dst) {
  int tw = 0, th = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  if (tw <= 0 || th <= 0 || q.dst.w <= 0 || q.dst.h <= 0) return false;
  // Only the part the clip leaves is picked.
  SDL_Rect part = dst;
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    if (!SDL_IntersectRect(&dst, &clip, &part)) return true;
  }
  if (!sampled || part.w > sampledWidth || part.h > sampledHeight) {
    if (sampled) SDL_DestroyTexture(sampled);
    sampledWidth = std::max(sampledWidth, part.w), sampledHeight = std::max(sampledHeight, part.h);
    sampled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                sampledWidth, sampledHeight);
    if (!sampled) {
      sampledWidth = sampledHeight = 0;
      return false;
    }
  }
  void* from = nullptr;
  int fromPitch = 0;
  if (SDL_LockTexture(t, nullptr, &from, &fromPitch) != 0) return false;
  void* to = nullptr;
  int toPitch = 0;
  SDL_Rect corner{0, 0, part.w, part.h};
  if (SDL_LockTexture(sampled, &corner, &to, &toPitch) != 0) {
    SDL_UnlockTexture(t);
    return false;
  }
  auto texel = [](float edge0, float edge1, float at, int size) {
    return std::clamp(static_cast<int>(std::floor(edge0 + (edge1 - edge0) * at)), 0, size - 1);
  };
  columns.resize(static_cast<size_t>(part.w));
  for (int x = 0; x < part.w; ++x)
    columns[static_cast<size_t>(x)] = texel(
        q.texels[0], q.texels[1], (static_cast<float>(part.x + x) + 0.5f - q.dst.x) / q.dst.w, tw);
  for (int y = 0; y < part.h; ++y) {
    const int row = texel(q.texels[2], q.texels[3],
                          (static_cast<float>(part.y + y) + 0.5f - q.dst.y) / q.dst.h, th);
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from) +
                                                        static_cast<ptrdiff_t>(row) * fromPitch);
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) +
                                            static_cast<ptrdiff_t>(y) * toPitch);
    for (int x = 0; x < part.w; ++x) out[x] = src[columns[static_cast<size_t>(x)]];
  }
  SDL_UnlockTexture(sampled);
  SDL_UnlockTexture(t);
  SDL_SetTextureBlendMode(sampled, mode);
  Tint(sampled, kWhite);
  SDL_RenderCopy(renderer, sampled, &corner, &part);
  return true;
}

// Textured quads that are not rectangles (figures seen in perspective): on the software
// renderer each is rasterised once into a copy of its bounding box, which later frames blend.
bool SdlRenderDevice::Impl::DrawQuads(int id, SDL_Texture* t, SDL_BlendMode mode,
                                      const DeviceVertex* v, int n, const int* indices, int ni) {
  if (!software || !t || ni % 6 != 0) return false;
  int ids[4];
  for (int i = 0; i < ni; i += 6)
    if (!render_detail::QuadCorners(indices + i, n, ids)) return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  constexpr int stride = static_cast<int>(sizeof(DeviceVertex));
  for (int i = 0; i < ni; i += 6) {
    const int* q = indices + i;
    render_detail::QuadCorners(q, n, ids);
    const Color32 color = v[ids[0]].color;
    bool even = true;
    float x0 = v[ids[0]].x, x1 = x0, y0 = v[ids[0]].y, y1 = y0;
    for (int k : ids) {
      even = even && v[k].color == color;
      x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
      y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
    }
    if (mode != SDL_BLENDMODE_NONE && even && color.a == 0) continue;
    SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    box.w = static_cast<int>(std::ceil(x1)) - box.x;
    box.h = static_cast<int>(std::ceil(y1)) - box.y;
    if (even && box.w > 0 && box.h > 0) {
      PreparedCopies::Key key{1, id, box.w, box.h, static_cast<int32_t>(Pack(color))};
      for (int k = 0; k < 4; ++k) {
        const DeviceVertex& p = v[ids[k]];
        key[5 + 4 * k] = static_cast<int32_t>(std::lround((p.x - box.x) * 64));
        key[6 + 4 * k] = static_cast<int32_t>(std::lround((p.y - box.y) * 64));
        key[7 + 4 * k] = static_cast<int32_t>(std::lround(p.u * tw * 16));
        key[8 + 4 * k] = static_cast<int32_t>(std::lround(p.v * th * 16));
      }
      // A box reaching past the right or bottom of what shows (a figure below the screen) is
      // rasterised, until a copy of it is kept, only as far as it shows: its pixels keep their
      // place in the box, and the rasteriser's are the same wherever it is cut.
      const SDL_Rect visible = Visible();
      const int shownW = std::min(box.w, visible.x + visible.w - box.x);
      const int shownH = std::min(box.h, visible.y + visible.h - box.y);
      if (shownW <= 0 || shownH <= 0 || box.x + box.w <= visible.x || box.y + box.h <= visible.y)
        continue;  // nothing of it shows
      // (One larger than the screen is rasterised in place, as ever.)
      const bool cut =
          shownPartsOnly && (shownW < box.w || shownH < box.h) && prepared.Fits(box.w, box.h);
      DeviceVertex local[4];
      for (int k = 0; k < 4; ++k) {
        local[k] = v[ids[k]];
        local[k].x -= static_cast<float>(box.x);
        local[k].y -= static_cast<float>(box.y);
      }
      SwTriangles::Vertex quad[4];
      for (int k = 0; k < 4; ++k) quad[k] = {local[k].x, local[k].y, local[k].u, local[k].v};
      const SwTriangles::Color tint{color.r, color.g, color.b, color.a};
      // The whole box's copy is rasterised straight into its own pixels.
      auto fill = [&](uint32_t* pixels, int pitch) {
        return SwTriangles::DrawQuadFrom(t, quad, tint,
                                         SwTriangles::Pixels{pixels, box.w, box.h, pitch});
      };
      auto draw = [&] {
        if (triangles.DrawQuadToTarget(renderer, t, quad, tint)) return;
        static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        Tint(t, kWhite);
        SDL_RenderGeometryRaw(renderer, t, &local->x, stride,
                              reinterpret_cast<const SDL_Color*>(&local->color), stride, &local->u,
                              stride, 4, order, 6, sizeof(int));
      };
      PreparedCopies::Copy c = prepared.GetFilled(renderer, key, fill, draw, !cut);
      if (!c.texture && cut) {
        PreparedCopies::Key shown = key;
        shown[0] = 3, shown[2] = shownW, shown[3] = shownH;
        c = prepared.Passing(renderer, shown, draw);
        box.w = shownW, box.h = shownH;
      }
      if (c.texture) {
        DrawCopy(c, mode, box);
        continue;
      }
    }
    SDL_SetTextureBlendMode(t, mode);
    Tint(t, kWhite);
    SDL_RenderGeometryRaw(renderer, t, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->color),
                          stride, &v->u, stride, n, q, 6, sizeof(int));
  }
  return true;
}

// Only the software renderer pays per pixel for what a layer saves.
bool SdlRenderDevice::BeginLayer(int index) {
  // On true, drawing goes into an output-sized texture until EndLayer. On false the target is as
  // it was, and the caller has to draw without a layer. Layers do not nest.
  Impl& m = *impl_;
  if (!m.software || m.inLayer || index < 0 || index >= kLayers ||
      !SDL_RenderTargetSupported(m.renderer))
    return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  if (w <= 0 || h <= 0) return false;
  // A reference to the slot, so that when DropLayer nulls it after a size change, the test below
  // sees that and makes a new texture.
  SDL_Texture*& layer = m.layers[index];
  int lw = 0, lh = 0;
  if (layer) SDL_QueryTexture(layer, nullptr, nullptr, &lw, &lh);
  if (layer && (lw != w || lh != h)) DropLayer(index);
  if (!layer)
    layer = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!layer) return false;
  // Read before the switch, because EndLayer returns to this target, which need not be the window.
  m.beforeLayer = SDL_GetRenderTarget(m.renderer);
  if (SDL_SetRenderTarget(m.renderer, layer) != 0) {
    SDL_SetRenderTarget(m.renderer, m.beforeLayer);
    DropLayer(index);
    return false;
  }
  m.inLayer = true;
  return true;
}

void SdlRenderDevice::EndLayer() {
  Impl& m = *impl_;
  if (!m.inLayer) return;
  SDL_SetRenderTarget(m.renderer, m.beforeLayer);
  m.inLayer = false;
}

bool SdlRenderDevice::DrawLayer(int index) {
  Impl& m = *impl_;
  if (index < 0 || index >= kLayers) return false;
  SDL_Texture* layer = m.layers[index];
  if (!layer || SDL_GetRenderTarget(m.renderer) == layer) return false;
  SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(layer, 255, 255, 255);
  SDL_SetTextureAlphaMod(layer, 255);
  if (m.hidden.w <= 0) return SDL_RenderCopy(m.renderer, layer, nullptr, nullptr) == 0;
  int w = 0, h = 0;
  SDL_QueryTexture(layer, nullptr, nullptr, &w, &h);
  m.CopyUnhidden(layer, SDL_Rect{0, 0, w, h}, SDL_Rect{0, 0, w, h});
  return true;
}

void SdlRenderDevice::DropLayer(int index) {
  Impl& m = *impl_;
  if (index < 0 || index >= kLayers || !m.layers[index]) return;
  // Leaves the layer first, so SDL is not left drawing into a destroyed texture and inLayer does
  // not stay set.
  if (SDL_GetRenderTarget(m.renderer) == m.layers[index]) EndLayer();
  SDL_DestroyTexture(m.layers[index]);
  m.layers[index] = nullptr;
}

// Call it before Present, since the back buffer's content is not defined afterwards. On failure
// the bitmap comes back empty.
Bitmap SdlRenderDevice::ReadPixels() {
  Bitmap img;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  if (w <= 0 || h <= 0) return img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  // RGBA32 means the bytes r, g, b, a in memory on either byte order, and w * 4 leaves no padding
  // between rows.
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                           w * 4) != 0) {
    Log::Warning(std::string("Cannot read the picture back: ") + SDL_GetError());
    img = Bitmap();
  }
  return img;
}

void SdlRenderDevice::Present() {
  SDL_RenderPresent(impl_->renderer);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  // The budget follows the output size, so it is refitted only after a resize.
  if (w != impl_->budgetWidth || h != impl_->budgetHeight) {
    impl_->budgetWidth = w, impl_->budgetHeight = h;
    impl_->prepared.FitBudget(w, h);
  }
  // Comes once per frame, after its last draw.
  impl_->prepared.EndFrame();
}

int SdlRenderDevice::TextWidth(const std::string& utf8, int size, FontStyle style) {
  if (utf8.empty()) return 0;
  TTF_Font* f = impl_->Font(size, style);
  int w = 0, h = 0;
  // Text that cannot be measured counts as 0 wide, as empty text does.
  if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

int SdlRenderDevice::LineWidth(const std::string& utf8, int size, FontStyle style) {
  if (impl_->Font(size, style)) return TextWidth(utf8, size, style);
  // No font: the fixed-width model, so that text still has a size.
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return static_cast<int>(std::lround(n * size * FontMetrics::kFixedWidth));
}

int SdlRenderDevice::LineHeight(int size, FontStyle style) {
  TTF_Font* f = impl_->Font(size, style);
  // Layout still gets a height of at least 1 when there is no font.
  if (!f) return std::max(1, size);
  // The larger value is taken because a font's line skip can be smaller than its glyph height, and
  // lines would then overlap.
  return std::max(TTF_FontLineSkip(f), TTF_FontHeight(f));
}

bool SdlRenderDevice::RasterizeText(const std::string& utf8, int size, FontStyle style,
                                    Bitmap& out) {
  if (utf8.empty()) return false;
  TTF_Font* f = impl_->Font(size, style);
  if (!f) return false;
  // Rendered in white, so that vertex colours can give the text its colour when it is drawn.
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  // Converted to the r, g, b, a byte order that UpdateTexture reads.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than its width times 4, while the
  // bitmap has no padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

std::string SdlRenderDevice::FontPath(bool bold) {
  return Application::assetsPath() +
         (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
}
