#include "platform/backend/sdl/sdl_render_device.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/render_list.h"

static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

struct SdlRenderDevice::Impl {
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;  // id - 1
  std::vector<int> freeIds;
  std::map<std::pair<int, int>, TTF_Font*> fonts;
  bool ttf = false;
  bool fontWarned = false;

  TTF_Font* Font(int size, FontStyle style) {
    if (!ttf) return nullptr;
    size = std::clamp(size, 1, 512);
    auto key = std::make_pair(size, static_cast<int>(style));
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    TTF_Font* f = TTF_OpenFont(bold ? kBoldFontPath : kFontPath, size);
    if (!f && bold) f = TTF_OpenFont(kFontPath, size);
    if (f && italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
    if (!f && !fontWarned) {
      fontWarned = true;
      Log::Warning(std::string("No font for text: ") + TTF_GetError());
    }
    fonts[key] = f;
    return f;
  }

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

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  impl_->ttf = TTF_Init() == 0;
  if (!impl_->ttf) Log::Warning(std::string("Text is off: ") + TTF_GetError());
}

SdlRenderDevice::~SdlRenderDevice() {
  for (SDL_Texture* t : impl_->textures)
    if (t) SDL_DestroyTexture(t);
  for (auto& [k, f] : impl_->fonts)
    if (f) TTF_CloseFont(f);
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
  SDL_Texture* t =
      SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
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

void SdlRenderDevice::UpdateTexture(int id, const uint8_t* rgba) {
  SDL_Texture* t = impl_->Texture(id);
  if (!t || !rgba) return;
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  SDL_UpdateTexture(t, nullptr, rgba, w * 4);
  bool opaque = true;
  for (size_t i = 3, n = static_cast<size_t>(w) * h * 4; i < n && opaque; i += 4)
    opaque = rgba[i] == 255;
  impl_->opaque[id - 1] = opaque;
}

void SdlRenderDevice::DestroyTexture(int id) {
  SDL_Texture* t = impl_->Texture(id);
  if (!t) return;
  SDL_DestroyTexture(t);
  impl_->textures[id - 1] = nullptr;
  impl_->freeIds.push_back(id);
}

int SdlRenderDevice::liveTextures() const {
  return static_cast<int>(std::count_if(impl_->textures.begin(), impl_->textures.end(),
                                        [](SDL_Texture* t) { return t != nullptr; }));
}

void SdlRenderDevice::SetClip(const Rect* r) {
  if (!r) {
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::lround(r->x)), y0 = static_cast<int>(std::lround(r->y));
  int x1 = static_cast<int>(std::lround(r->x + r->width));
  int y1 = static_cast<int>(std::lround(r->y + r->height));
  SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(impl_->renderer, &rect);
}

void SdlRenderDevice::Clear(Color32 c) {
  SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(impl_->renderer);
}

namespace {

bool SameColor(Color32 a, Color32 b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// An axis-aligned, evenly coloured quad whose texture coordinates land on whole texels.
struct RectQuad {
  SDL_FRect dst;
  SDL_Rect src;
  SDL_RendererFlip flip;
  Color32 color;
};

// Projected corners of a quad square to the camera differ by rounding only.
bool Near(float a, float b) { return std::fabs(a - b) < 0.05f; }

bool AsRect(const DeviceVertex* v, int n, const int* q, int tw, int th, RectQuad& out) {
  // Quads come as (a, b, c, a, c, d).
  if (q[3] != q[0] || q[4] != q[2]) return false;
  const int ids[4] = {q[0], q[1], q[2], q[5]};
  for (int i : ids)
    if (i < 0 || i >= n) return false;
  float x0 = v[ids[0]].x, x1 = x0, y0 = v[ids[0]].y, y1 = y0;
  for (int i : ids) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
    if (!SameColor(v[i].color, v[ids[0]].color)) return false;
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
    if (v[i].u != uAt[right] || v[i].v != vAt[bottom]) return false;
  }
  if (!(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1])) return false;
  if (tw > 0) {
    float sx0 = std::min(uAt[0], uAt[1]) * tw, sx1 = std::max(uAt[0], uAt[1]) * tw;
    float sy0 = std::min(vAt[0], vAt[1]) * th, sy1 = std::max(vAt[0], vAt[1]) * th;
    for (float f : {sx0, sx1, sy0, sy1})
      if (std::fabs(f - std::round(f)) > 0.01f) return false;
    if (sx0 < -0.01f || sy0 < -0.01f || sx1 > tw + 0.01f || sy1 > th + 0.01f) return false;
    out.src = {static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
               static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    if (out.src.w <= 0 || out.src.h <= 0) return false;
  }
  int flip = SDL_FLIP_NONE;
  if (uAt[0] > uAt[1]) flip |= SDL_FLIP_HORIZONTAL;
  if (vAt[0] > vAt[1]) flip |= SDL_FLIP_VERTICAL;
  out.flip = static_cast<SDL_RendererFlip>(flip);
  out.dst = {x0, y0, x1 - x0, y1 - y0};
  out.color = v[ids[0]].color;
  return true;
}

// Sprites, images, text and fills are rectangles: copying them samples texels exactly (the
// software renderer's triangles are off by up to a texel) and faster than triangles.
bool DrawRectangles(SDL_Renderer* r, SDL_Texture* t, const DeviceVertex* v, int n,
                    const int* indices, int ni) {
  if (ni % 6 != 0 || ni > 6 * 64) return false;
  int tw = 0, th = 0;
  if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  RectQuad quads[64];
  int count = ni / 6;
  for (int i = 0; i < count; ++i)
    if (!AsRect(v, n, indices + 6 * i, tw, th, quads[i])) return false;
  for (int i = 0; i < count; ++i) {
    const RectQuad& q = quads[i];
    if (t) {
      SDL_SetTextureColorMod(t, q.color.r, q.color.g, q.color.b);
      SDL_SetTextureAlphaMod(t, q.color.a);
      SDL_RenderCopyExF(r, t, &q.src, &q.dst, 0, nullptr, q.flip);
    } else {
      SDL_SetRenderDrawColor(r, q.color.r, q.color.g, q.color.b, q.color.a);
      SDL_RenderFillRectF(r, &q.dst);
    }
  }
  return true;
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
  if (DrawRectangles(impl_->renderer, t, v, n, indices, ni)) return;
  constexpr int stride = static_cast<int>(sizeof(DeviceVertex));
  SDL_RenderGeometryRaw(impl_->renderer, t, &v->x, stride,
                        reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->u, stride, n,
                        indices, ni, sizeof(int));
}

Bitmap SdlRenderDevice::ReadPixels() {
  Bitmap img;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  if (w <= 0 || h <= 0) return img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                           w * 4) != 0) {
    Log::Warning(std::string("Cannot read the picture back: ") + SDL_GetError());
    img = Bitmap();
  }
  return img;
}

void SdlRenderDevice::Present() { SDL_RenderPresent(impl_->renderer); }

int SdlRenderDevice::TextWidth(const std::string& utf8, int size, FontStyle style) {
  if (utf8.empty()) return 0;
  TTF_Font* f = impl_->Font(size, style);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

int SdlRenderDevice::LineHeight(int size, FontStyle style) {
  TTF_Font* f = impl_->Font(size, style);
  if (!f) return std::max(1, size);
  return std::max(TTF_FontLineSkip(f), TTF_FontHeight(f));
}

bool SdlRenderDevice::RasterizeText(const std::string& utf8, int size, FontStyle style,
                                    Bitmap& out) {
  if (utf8.empty()) return false;
  TTF_Font* f = impl_->Font(size, style);
  if (!f) return false;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}
