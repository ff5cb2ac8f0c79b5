#include "platform/render/frame_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace {

// Red takes the lowest byte: (1, 2, 3, 4) packs to 0x04030201.
uint32_t Pack(Color32 c) {
  return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
         static_cast<uint32_t>(c.b) << 16 | static_cast<uint32_t>(c.a) << 24;
}

// Scales a channel by k / 255, rounded to nearest. k = 255 leaves it as it is, and 200 at k = 128
// gives 100.
uint8_t Shade(uint8_t channel, int k) { return static_cast<uint8_t>((channel * k + 127) / 255); }

/// Byte length of the UTF-8 sequence starting with `lead`.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one character, so loops that step by this length still
  // move on.
  return 1;
}

// Starts with one entry, so empty text is one empty paragraph and "a\n" is two. Carriage returns
// are dropped, which makes "\r\n" a single break.
std::vector<std::string> SplitParagraphs(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\n') {
      out.emplace_back();
    } else if (c != '\r') {
      out.back() += c;
    }
  }
  return out;
}

struct Measured {
  std::string text;
  int width;
};

// Fills each line with as many words as fit and appends at least one line to `out`, even for an
// empty paragraph, so blank lines keep their height.
void WrapParagraph(RenderDevice& d, const std::string& para, int size, FontStyle style,
                   float maxWidth, std::vector<Measured>& out) {
  auto width = [&](const std::string& s) { return d.TextWidth(s, size, style); };
  // WrapAll passes 0 when wrapping is off.
  if (maxWidth <= 0) {
    out.push_back({para, width(para)});
    return;
  }
  std::vector<std::string> words;
  size_t start = 0;
  // The test includes the end of the text, so "a " gives "a" and an empty word. Empty words keep
  // runs of spaces intact when the words are joined again.
  while (start <= para.size()) {
    size_t sp = para.find(' ', start);
    if (sp == std::string::npos) sp = para.size();
    words.push_back(para.substr(start, sp - start));
    start = sp + 1;
  }
  std::string line;
  int lineWidth = 0;
  bool started = false;
  for (const std::string& word : words) {
    std::string candidate = started ? line + " " + word : word;
    int w = width(candidate);
    // The first word is accepted at any width, as there is no earlier line to close; the loop
    // below then breaks it if needed.
    if (w <= maxWidth || !started) {
      line = candidate;
      lineWidth = w;
      started = true;
    } else {
      out.push_back({line, lineWidth});
      line = word;
      lineWidth = width(line);
    }
    // A word wider than the line is broken between characters.
    while (lineWidth > maxWidth && line.size() > Utf8Length(line[0])) {
      // The cut starts after one whole character, so each round shortens the line even if that
      // character alone is too wide. The remainder stays in `line`, where the next word may join
      // it.
      size_t cut = Utf8Length(line[0]);
      for (size_t next = cut; next < line.size();) {
        size_t n = next + Utf8Length(line[next]);
        if (width(line.substr(0, n)) > maxWidth) break;
        cut = next = n;
      }
      out.push_back({line.substr(0, cut), width(line.substr(0, cut))});
      line = line.substr(cut);
      lineWidth = width(line);
    }
  }
  out.push_back({line, lineWidth});
}

/// Erases the entries last used before frame `limit`, handing each to `release` first.
template <class Map, class Release>
void EraseUnused(Map& m, int64_t limit, Release release) {
  for (auto it = m.begin(); it != m.end();) {
    if (it->second.lastUsed < limit) {
      release(it->second);
      it = m.erase(it);
    } else {
      ++it;
    }
  }
}

// Compares and hashes floats by exact bits: 0 and -0 differ, while a NaN equals one with the same
// bits.
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

std::vector<Measured> WrapAll(RenderDevice& d, const TextItem& t, int size) {
  std::vector<Measured> lines;
  for (const std::string& p : SplitParagraphs(t.text))
    WrapParagraph(d, p, size, t.fontStyle, t.wrap ? t.rect.width : 0, lines);
  return lines;
}

}  // namespace

// --- Kit colours ------------------------------------------------------------------------------

KitColors KitColors::Of(const Material* m) {
  KitColors k;
  if (!m) return k;
  // The flag is set and tested at once, so a colour is read only from a material that has the
  // property. A null material leaves no flag set by this function.
  if ((k.hasPrimary = m->HasProperty("_Primary"))) k.primary = Color32(m->GetColor("_Primary"));
  if ((k.hasSecondary = m->HasProperty("_Secondary")))
    k.secondary = Color32(m->GetColor("_Secondary"));
  if ((k.hasSkin = m->HasProperty("_Skin"))) k.skin = Color32(m->GetColor("_Skin"));
  return k;
}

// Recolours marker pixels and keeps their brightness and alpha. Equal red and blue without green
// mean primary, equal green and blue without red mean secondary, and red with half as much green
// and no blue means skin. With primary (200, 100, 0), the pixel (128, 0, 128) becomes (100, 50,
// 0). The tolerance of 1 for skin is there because an odd red has no exact half: red 255 matches
// green 127 or 128.
Color32 KitColors::Apply(Color32 p) const {
  const Color32* c = nullptr;
  int k = 0;
  if (hasPrimary && p.g == 0 && p.r == p.b && p.r > 0) {
    c = &primary, k = p.r;
  } else if (hasSecondary && p.r == 0 && p.g == p.b && p.g > 0) {
    c = &secondary, k = p.g;
  } else if (hasSkin && p.b == 0 && p.r > 0 && std::abs(2 * p.g - p.r) <= 1) {
    c = &skin, k = p.r;
  }
  if (!c) return p;
  return Color32(Shade(c->r, k), Shade(c->g, k), Shade(c->b, k), p.a);
}

// --- Text layout ------------------------------------------------------------------------------

TextLayout FrameDrawer::LayoutText(RenderDevice& d, const TextItem& t, int screenHeight) {
  // Picks the size, wraps the text, drops lines that don't fit if asked, then places the rest.
  // Positions come out in device coordinates, measured from the top.
  TextLayout out;
  int size = std::max(1, t.fontSize);
  std::vector<Measured> lines;
  auto lineStep = [&](int s) {
    return std::max(1, static_cast<int>(std::lround(d.LineHeight(s, t.fontStyle) * t.lineSpacing)));
  };
  // The last line takes its full glyph height, not a step: three lines of height 20 with spacing
  // 1.5 need 2 * 30 + 20 = 80.
  auto blockHeight = [&](int s, size_t n) {
    return n == 0 ? 0 : lineStep(s) * static_cast<int>(n - 1) + d.LineHeight(s, t.fontStyle);
  };
  if (t.bestFit) {
    // Keeps the search range valid: sizes start at 1, and a minimum above the maximum shrinks the
    // range to the maximum.
    int lo = std::max(1, std::min(t.minSize, t.maxSize)), hi = std::max(lo, t.maxSize);
    // Words are only broken at the smallest size: a fitting size keeps every word whole.
    std::vector<std::string> words;
    for (const std::string& p : SplitParagraphs(t.text)) {
      size_t start = 0;
      while (start <= p.size()) {
        size_t sp = std::min(p.find(' ', start), p.size());
        if (sp > start) words.push_back(p.substr(start, sp - start));
        start = sp + 1;
      }
    }
    // `ls` may be overwritten even when the size fails, so callers pass a scratch vector and copy
    // it on success. Half a pixel of slack absorbs fractional rectangles.
    auto fits = [&](int s, std::vector<Measured>& ls) {
      if (t.wrap)
        for (const std::string& w : words)
          if (d.TextWidth(w, s, t.fontStyle) > t.rect.width + 0.5f) return false;
      ls = WrapAll(d, t, s);
      if (blockHeight(s, ls.size()) > t.rect.height + 0.5f) return false;
      for (const Measured& m : ls)
        if (m.width > t.rect.width + 0.5f) return false;
      return true;
    };
    size = lo;
    std::vector<Measured> trial;
    if (fits(lo, trial)) {
      lines = trial;
      while (lo < hi) {  // largest size that fits
        // Rounding up is needed for the loop to end: with lo = 10 and hi = 11 this tries 11,
        // whereas rounding down would try 10 again and again.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid, trial)) {
          lo = mid;
          lines = trial;
        } else {
          hi = mid - 1;
        }
      }
      size = lo;
    } else {
      // Even the smallest size doesn't fit, so it is used anyway and the text may be broken inside
      // words or run over.
      lines = WrapAll(d, t, lo);
    }
  } else {
    lines = WrapAll(d, t, size);
  }

  out.fontSize = size;
  out.lineHeight = lineStep(size);
  int glyphHeight = d.LineHeight(size, t.fontStyle);
  size_t keep = lines.size();
  // Only lines that fit whole are kept. With a step of 30, a glyph height of 20 and a height of
  // 75, two lines need 50 and stay, while a third would need 80.
  if (t.clipVertical) {
    keep = 0;
    while (keep < lines.size() &&
           out.lineHeight * static_cast<float>(keep) + glyphHeight <= t.rect.height + 0.5f)
      ++keep;
  }
  // The rectangle's y is its bottom edge measured upwards: on a screen 600 high, y = 100 and
  // height 50 put the top at 450.
  float top = static_cast<float>(screenHeight) - (t.rect.y + t.rect.height);
  float block = static_cast<float>(blockHeight(size, keep));
  // An AnchorY of 1 puts the block at the top and 0 at the bottom. A block taller than the
  // rectangle makes the spare height negative and spills over by the same rule.
  float y = top + (t.rect.height - block) * (1.0f - AnchorY(t.alignment));
  for (size_t i = 0; i < keep; ++i) {
    TextLine l;
    l.text = std::move(lines[i].text);
    l.width = lines[i].width;
    // Whole pixels line the text's texture up with the output, since DrawText draws it at its own
    // size.
    l.x = std::round(t.rect.x + (t.rect.width - l.width) * AnchorX(t.alignment));
    l.y = std::round(y + out.lineHeight * static_cast<float>(i));
    out.lines.push_back(std::move(l));
  }
  return out;
}

// --- Drawing ----------------------------------------------------------------------------------

FrameDrawer::FrameDrawer(RenderDevice& device) : device_(device) {}

// This calls into the device, so the device must outlive the drawer.
FrameDrawer::~FrameDrawer() { ClearCaches(); }

void FrameDrawer::ClearCaches() {
  DropLayers();
  // Without the old hashes the next frame counts as changed and is drawn in full. The limit below
  // is above any frame number, so it empties all three caches.
  lastHashes_.clear();
  DropUnused(std::numeric_limits<int64_t>::max());
}

void FrameDrawer::Draw(const RenderList& list) {
  DrawFrame(list);
  // Held on the device now; the same frame's other kit colours have been made from them too.
  for (const Texture2D* t : uploaded_) t->ReleasePixels();
  uploaded_.clear();
  // Art for a later screen is not held decoded meanwhile.
  Texture2D::DropUnreadDecodes(keepUnreadDraws);
}

void FrameDrawer::DecodeNeeded(const RenderList& list) {
  uploadsDue_.clear();
  std::vector<TexKey> dueKeys;
  for (const Op& op : ops_) {
    if (op.item < 0) continue;
    const ::DrawItem& item =
        op.pass == kUiPass
            ? list.ui[static_cast<size_t>(op.item)]
            : list.cameras[static_cast<size_t>(op.pass)].items[static_cast<size_t>(op.item)];
    const Texture2D* tex = item.isText ? nullptr : item.batch.texture;
    if (!tex || tex->holdsPixels()) continue;
    TexKey key = TexKeyOf(tex, item.batch.material);
    auto it = textures_.find(key);
    if (it == textures_.end() || !it->second.id || it->second.version != tex->version()) {
      tex->DecodeSoon();
      if (std::find(dueKeys.begin(), dueKeys.end(), key) == dueKeys.end()) {
        dueKeys.push_back(key);
        ++uploadsDue_[tex];
      }
    }
  }
}

namespace {

// FNV-1a over bytes, folded into a running hash.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Hashes raw bytes, so T must have no padding. Its size matters too: 1 as an int and 1 as a size_t
// hash differently.
template <class T>
uint64_t MixValue(uint64_t h, const T& v) {
  return Mix(h, &v, sizeof v);
}

uint64_t MixRect(uint64_t h, const Rect& r) {
  for (float f : {r.x, r.y, r.width, r.height}) h = MixValue(h, Bits(f));
  return h;
}

constexpr uint64_t kHashSeed = 14695981039346656037ull;

}  // namespace

void FrameDrawer::DrawFrame(const RenderList& list) {
  ++frame_;
  stats_ = Stats();
  height_ = device_.height();
  device_.SetClip(nullptr);
  BuildOps(list);
  DecodeNeeded(list);
  list_ = &list;
  if (!composeLayers) {
    largeCovers_.clear();
    RunOps(list, 0, ops_.size());
    device_.SetClip(nullptr);
    if (frame_ % 30 == 0) Evict();
    return;
  }
  AlignOps();
  MeasureOps(list);
  FindLargeCovers();
  UpdateBase();
  // The frame layer keeps the last picture: only where it differs is drawn again, unless that
  // is most of it, when drawing the frame directly costs less than drawing and copying it.
  int64_t changed = std::numeric_limits<int64_t>::max();
  if (FindDamage(damage_)) {
    changed = 0;
    for (const Box& d : damage_) changed += d.area();
  }
  const int64_t screen = int64_t{device_.width()} * height_;
  const bool small = changed <= screen * 3 / 5;
  bool drawn = false;
  if (small && frameFresh_ && !ClipsExactly()) {
    device_.DropLayer(kFrameLayer);
    frameFresh_ = false;
  }
  if (small && frameFresh_) {
    if (!damage_.empty()) {
      frameFresh_ = device_.BeginLayer(kFrameLayer);
      if (frameFresh_) {
        for (const Box& d : damage_) Redraw(list, d);
        stats_.redrawnBoxes = static_cast<int>(damage_.size());
        device_.EndLayer();
      }
    }
  } else if (small && device_.BeginLayer(kFrameLayer)) {
    DrawFrom(list);
    device_.EndLayer();
    frameFresh_ = true;
  }
  device_.SetClip(nullptr);
  if (small && frameFresh_) {
    drawn = device_.DrawLayer(kFrameLayer);
    if (drawn) ++stats_.drawCalls;
  }
  if (!drawn) {
    if (frameFresh_) device_.DropLayer(kFrameLayer);
    frameFresh_ = false;
    DrawFrom(list);
  }
  lastHashes_.swap(hashes_);
  lastBoxes_.swap(boxes_);
  lastClipSafe_.swap(clipSafe_);
  lastPieces_.swap(pieces_);
  lastOps_ = ops_;
  device_.SetClip(nullptr);
  if (frame_ % 30 == 0) Evict();
}

FrameDrawer::Box FrameDrawer::Box::Joined(const Box& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

FrameDrawer::Box FrameDrawer::Box::Cut(const Box& c) const {
  if (empty() || !Overlaps(c)) return *this;
  const bool spansX = c.x0 <= x0 && c.x1 >= x1, spansY = c.y0 <= y0 && c.y1 >= y1;
  Box r = *this;
  if (spansX && spansY) return Box();
  // Only what leaves a box is cut away: a hole in the middle stays drawn.
  if (spansX) {
    if (c.y0 <= y0)
      r.y0 = c.y1;
    else if (c.y1 >= y1)
      r.y1 = c.y0;
  } else if (spansY) {
    if (c.x0 <= x0)
      r.x0 = c.x1;
    else if (c.x1 >= x1)
      r.x1 = c.x0;
  }
  return r;
}

FrameDrawer::Box FrameDrawer::Box::Within(const Box& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

FrameDrawer::Box FrameDrawer::ClipOf(const RenderList& list, int pass) const {
  if (pass < 0) return {0, 0, device_.width(), height_};
  // Rounded as SetClip rounds the pass's rectangle.
  const Rect& r = list.cameras[static_cast<size_t>(pass)].pixelRect;
  float top = static_cast<float>(height_) - (r.y + r.height);
  Box b{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(top)),
        static_cast<int>(std::lround(r.x + r.width)),
        static_cast<int>(std::lround(top + r.height))};
  return b.Within({0, 0, device_.width(), height_});
}

FrameDrawer::Box FrameDrawer::BatchBox(const ::DrawBatch& b) const {
  if (b.vertices.empty()) return Box();
  float x0 = b.vertices[0].pos.x, x1 = x0, y0 = b.vertices[0].pos.y, y1 = y0;
  for (const Vertex& v : b.vertices) {
    x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
    y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
  }
  // A margin for the device's rounding; huge coordinates end at the output's edges.
  const float h = static_cast<float>(height_), w = static_cast<float>(device_.width());
  auto px = [](float f, float lo, float hi) { return static_cast<int>(std::clamp(f, lo, hi)); };
  Box box{px(std::floor(x0) - 2, 0, w), px(std::floor(h - y1) - 2, 0, h),
          px(std::ceil(x1) + 2, 0, w), px(std::ceil(h - y0) + 2, 0, h)};
  return box;
}

FrameDrawer::Box FrameDrawer::TextBox(const TextItem& t) {
  if (t.text.empty() || t.color.a <= 0) return Box();
  const TextLayout& layout = CachedLayout(t);
  Box box;
  for (const TextLine& l : layout.lines) {
    if (l.text.empty()) continue;
    // The rasterised line's size when it is known; otherwise more than a line can take.
    auto it = texts_.find(TextKey{l.text, layout.fontSize, static_cast<int>(t.fontStyle)});
    int w = l.width + layout.fontSize, h = 2 * layout.fontSize + layout.lineHeight;
    if (it != texts_.end()) w = it->second.width, h = it->second.height;
    int x = static_cast<int>(std::floor(l.x)), y = static_cast<int>(std::floor(l.y));
    box = box.Joined({x - 2, y - 2, x + w + 3, y + h + 3});
  }
  return box.Within({0, 0, device_.width(), height_});
}

FrameDrawer::Box FrameDrawer::BatchCover(const ::DrawBatch& b, size_t firstIndex) const {
  if (b.blend == kBlendAdditive || b.vertices.empty()) return Box();
  const TexEntry* tex = nullptr;
  if (b.texture) {
    auto it = textures_.find(TexKeyOf(b.texture, b.material));
    if (it == textures_.end() || !it->second.id || it->second.version != b.texture->version())
      return Box();
    tex = &it->second;
  }
  const int n = static_cast<int>(b.vertices.size());
  const float h = static_cast<float>(height_);
  Box best;
  for (size_t q0 = firstIndex; q0 + 6 <= b.indices.size(); q0 += 6) {
    const int* q = b.indices.data() + q0;
    if (q[3] != q[0] || q[4] != q[2]) continue;
    const int ids[4] = {q[0], q[1], q[2], q[5]};
    bool ok = true;
    for (int k : ids) ok = ok && k >= 0 && k < n;
    if (!ok) continue;
    const Vertex &a = b.vertices[ids[0]], &c = b.vertices[ids[2]];
    const Vertex &bb = b.vertices[ids[1]], &d = b.vertices[ids[3]];
    // An axis-aligned box: opposite corners differ in both axes, neighbours share one.
    if (a.pos.x == c.pos.x || a.pos.y == c.pos.y || bb.pos.x == d.pos.x || bb.pos.y == d.pos.y)
      continue;
    float x0 = std::min(a.pos.x, c.pos.x), x1 = std::max(a.pos.x, c.pos.x);
    float y0 = std::min(a.pos.y, c.pos.y), y1 = std::max(a.pos.y, c.pos.y);
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (int k : ids) {
      const Vertex& v = b.vertices[k];
      ok = ok && (v.pos.x == x0 || v.pos.x == x1) && (v.pos.y == y0 || v.pos.y == y1);
      ok = ok && (b.blend == kBlendOpaque || v.color.a == 255);
      u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x);
      v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
    }
    if (!ok) continue;
    if (tex && b.blend != kBlendOpaque && !tex->opaque) {
      // Every cell the quad samples, a texel beyond for filtering, must be opaque.
      if (u0 < 0 || v0 < 0 || u1 > 1 || v1 > 1) continue;
      const int tw = b.texture->width(), th = b.texture->height();
      const int cw = (tw + kOpacityCells - 1) / kOpacityCells;
      const int ch = (th + kOpacityCells - 1) / kOpacityCells;
      int tx0 = std::max(0, static_cast<int>(std::floor(u0 * tw)) - 1);
      int tx1 = std::min(tw, static_cast<int>(std::ceil(u1 * tw)) + 1);
      int ty0 = std::max(0, static_cast<int>(std::floor(v0 * th)) - 1);
      int ty1 = std::min(th, static_cast<int>(std::ceil(v1 * th)) + 1);
      if (tx1 <= tx0 || ty1 <= ty0) continue;
      uint16_t need = 0;
      for (int cx = tx0 / cw; cx <= (tx1 - 1) / cw; ++cx) need |= static_cast<uint16_t>(1u << cx);
      for (int cy = ty0 / ch; ok && cy <= (ty1 - 1) / ch; ++cy)
        ok = (tex->opaqueCells[static_cast<size_t>(cy)] & need) == need;
      if (!ok) continue;
    }
    // A pixel inside, for the device's rounding at the edges.
    Box box{static_cast<int>(std::ceil(x0)) + 1, static_cast<int>(std::ceil(h - y1)) + 1,
            static_cast<int>(std::floor(x1)) - 1, static_cast<int>(std::floor(h - y0)) - 1};
    if (box.area() > best.area()) best = box;
  }
  return best.Within({0, 0, device_.width(), height_});
}

namespace {}  // namespace

bool FrameDrawer::ClipSafe(const ::DrawBatch& b, size_t firstIndex) {
  // Past its edges a texture is drawn as the pieces that fall inside it.
  if (b.texture && WrapTexture(b, firstIndex))
    return QuadsClipSafe(b.texture, wrapped_, wrappedIndices_.data(), wrappedIndices_.size());
  if (b.indices.size() < firstIndex) return false;
  return QuadsClipSafe(b.texture, b.vertices, b.indices.data() + firstIndex,
                       b.indices.size() - firstIndex);
}

namespace {

/// A fill whose corners sit on an axis-aligned box, each on its own corner, split along a
/// diagonal: devices fill it as the box. Layout leaves corners a rounding apart (270.548 and
/// 270.549), far less than devices tell apart.
bool OnBox(const std::vector<::Vertex>& v, const int (&ids)[4], float x0, float y0, float x1,
           float y1) {
  constexpr float kSlack = 1.0f / 64;
  if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return false;
  auto side = [](float p, float lo, float hi) {
    return std::fabs(p - lo) <= kSlack ? 0 : std::fabs(p - hi) <= kSlack ? 1 : -1;
  };
  int seen = 0, corner[4];
  for (int k = 0; k < 4; ++k) {
    const Vector2& p = v[static_cast<size_t>(ids[k])].pos;
    const int sx = side(p.x, x0, x1), sy = side(p.y, y0, y1);
    if (sx < 0 || sy < 0) return false;
    corner[k] = sx + 2 * sy;
    seen |= 1 << corner[k];
  }
  // The shared edge joins opposite corners.
  return seen == 15 && (corner[0] ^ corner[2]) == 3;
}

}  // namespace

bool FrameDrawer::QuadsClipSafe(const Texture2D* texture, const std::vector<::Vertex>& vertices,
                                const int* indices, size_t count) const {
  // Evenly coloured quads no larger than the output are copies, whose pixels a clip only cuts;
  // triangles rasterised under a clip may step across their texture differently.
  const int64_t screen = int64_t{device_.width()} * height_;
  const int n = static_cast<int>(vertices.size());
  if (count % 6 != 0) return false;
  for (size_t q0 = 0; q0 < count; q0 += 6) {
    int ids[4];
    if (!render_detail::QuadCorners(indices + q0, n, ids)) return false;
    const Vertex& a = vertices[ids[0]];
    float x0 = a.pos.x, x1 = x0, y0 = a.pos.y, y1 = y0;
    for (int k : ids) {
      const Vertex& v = vertices[k];
      if (!(v.color == a.color) || v.uv.x < 0 || v.uv.x > 1 || v.uv.y < 0 || v.uv.y > 1)
        return false;
      x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
      y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
    }
    if (!texture && !OnBox(vertices, ids, x0, y0, x1, y1)) return false;
    if ((std::ceil(x1) - std::floor(x0)) * (std::ceil(y1) - std::floor(y0)) >
        static_cast<float>(screen))
      return false;
  }
  return true;
}

bool FrameDrawer::HaveLast() const {
  const size_t n = lastHashes_.size();
  return n > 0 && lastBoxes_.size() == n && lastClipSafe_.size() == n && lastOps_.size() == n &&
         lastPieces_.size() == n;
}

void FrameDrawer::AlignOps() {
  const size_t n = hashes_.size();
  match_.assign(n, -1);
  if (!HaveLast()) return;
  const size_t m = lastHashes_.size();
  lastKept_.assign(m, false);
  // Most frames differ from the last in a few ops, if any: the same run at each end, and in
  // between each op paired with the next unpaired one of last frame's that hashes the same.
  size_t head = 0;
  for (; head < n && head < m && hashes_[head] == lastHashes_[head]; ++head)
    match_[head] = static_cast<int>(head);
  size_t tail = 0;
  for (; tail < n - head && tail < m - head && hashes_[n - 1 - tail] == lastHashes_[m - 1 - tail];
       ++tail)
    match_[n - 1 - tail] = static_cast<int>(m - 1 - tail);
  auto keep = [this] {
    for (int j : match_)
      if (j >= 0) lastKept_[static_cast<size_t>(j)] = true;
  };
  if (head + tail == n || head + tail == m) return keep();
  lastByHash_.clear();
  for (size_t j = head; j < m - tail; ++j)
    lastByHash_.emplace_back(lastHashes_[j], static_cast<int>(j));
  std::sort(lastByHash_.begin(), lastByHash_.end());
  int next = static_cast<int>(head);
  for (size_t i = head; i < n - tail; ++i) {
    auto it =
        std::lower_bound(lastByHash_.begin(), lastByHash_.end(), std::make_pair(hashes_[i], next));
    if (it == lastByHash_.end() || it->first != hashes_[i]) continue;
    match_[i] = it->second;
    next = it->second + 1;
  }
  keep();
}

void FrameDrawer::MeasureOps(const RenderList& list) {
  boxes_.resize(ops_.size());
  covers_.resize(ops_.size());
  clipSafe_.assign(ops_.size(), true);
  pieces_.resize(ops_.size());
  const Box all{0, 0, device_.width(), height_};
  for (size_t i = 0; i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    Box& box = boxes_[i];
    Box& cover = covers_[i] = Box();
    pieces_[i].clear();
    // An op drawn as one of last frame's, in a pass placed as then, reaches where it did.
    if (match_[i] >= 0 && op.item >= 0) {
      pieces_[i].swap(lastPieces_[static_cast<size_t>(match_[i])]);
      box = lastBoxes_[static_cast<size_t>(match_[i])];
      clipSafe_[i] = lastClipSafe_[static_cast<size_t>(match_[i])];
      const ::DrawItem& item =
          op.pass == kUiPass
              ? list.ui[static_cast<size_t>(op.item)]
              : list.cameras[static_cast<size_t>(op.pass)].items[static_cast<size_t>(op.item)];
      if (!item.isText) cover = BatchCover(item.batch, op.firstIndex).Within(ClipOf(list, op.pass));
      continue;
    }
    if (op.pass == kClearPass) {
      box = cover = all;
      continue;
    }
    const ::DrawItem* item = nullptr;
    Box clip = ClipOf(list, op.pass);
    if (op.pass == kUiPass) {
      item = &list.ui[static_cast<size_t>(op.item)];
    } else if (op.item >= 0) {
      item = &list.cameras[static_cast<size_t>(op.pass)].items[static_cast<size_t>(op.item)];
    } else {
      box = clip;
      clipSafe_[i] = op.item != kPassLines;
      CameraClearFlags f = list.cameras[static_cast<size_t>(op.pass)].clearFlags;
      if (op.item == kPassStart &&
          (f == CameraClearFlags::SolidColor || f == CameraClearFlags::Skybox))
        cover = clip;
      continue;
    }
    if (item->isText) {
      box = TextBox(item->text).Within(clip);
    } else {
      box = BatchBox(item->batch).Within(clip);
      cover = BatchCover(item->batch, op.firstIndex).Within(clip);
      clipSafe_[i] = ClipSafe(item->batch, op.firstIndex);
      MeasurePieces(item->batch, op.firstIndex, clip, pieces_[i]);
    }
  }
  // A changed batch in the place of one of last frame's, drawn the same way, is compared
  // piece by piece (the fielders merged into one batch, one of them moving).
  counterpart_.assign(ops_.size(), -1);
  lastPaired_.assign(lastOps_.size(), false);
  if (!HaveLast()) return;
  // Last frame's op in the same place: as far after the nearest op paired before it (the
  // batter and the fielders after him both moving), and before the next one paired, so that
  // what is drawn over it stays over it.
  int prev = -1;
  size_t next = 0;
  for (size_t i = 0; i < ops_.size(); ++i) {
    if (match_[i] >= 0) prev = static_cast<int>(i);
    if (match_[i] >= 0 || pieces_[i].empty()) continue;
    const int j = prev < 0 ? static_cast<int>(i)
                           : match_[static_cast<size_t>(prev)] + (static_cast<int>(i) - prev);
    for (next = std::max(next, i); next < ops_.size() && match_[next] < 0;) ++next;
    const int before = next < ops_.size() ? match_[next] : static_cast<int>(lastOps_.size());
    if (j < 0 || j >= before) continue;
    const size_t k = static_cast<size_t>(j);
    const Op& was = lastOps_[k];
    if (lastKept_[k] || lastPaired_[k] || was.pass != ops_[i].pass ||
        was.firstIndex != ops_[i].firstIndex || lastPieces_[k].size() != pieces_[i].size())
      continue;
    counterpart_[i] = j;
    lastPaired_[k] = true;
  }
}

void FrameDrawer::MeasurePieces(const ::DrawBatch& b, size_t firstIndex, const Box& clip,
                                std::vector<Piece>& out) const {
  out.clear();
  const size_t count = b.indices.size() - std::min(firstIndex, b.indices.size());
  if (count < 12 || count % 6 != 0) return;
  // What a piece draws with besides its corners, so that pieces of batches drawn differently
  // never compare the same.
  uint64_t head = MixValue(MixValue(kHashSeed, b.blend), b.material);
  if (b.texture) {
    head = MixValue(head, TexKeyOf(b.texture, b.material));
    head = MixValue(head, b.texture->version());
    head = MixValue(head, static_cast<int>(b.texture->filterMode));
    head = MixValue(head, static_cast<int>(b.texture->wrapMode));
  }
  const int n = static_cast<int>(b.vertices.size());
  const float h = static_cast<float>(height_), w = static_cast<float>(device_.width());
  for (size_t q = firstIndex; q + 6 <= b.indices.size(); q += 6) {
    uint64_t hash = head;
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (size_t k = q; k < q + 6; ++k) {
      const int id = b.indices[k];
      if (id < 0 || id >= n) {
        out.clear();
        return;
      }
      const Vertex& v = b.vertices[static_cast<size_t>(id)];
      for (float f : {v.pos.x, v.pos.y, v.uv.x, v.uv.y}) hash = MixValue(hash, Bits(f));
      hash = MixValue(hash, Pack(v.color));
      x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
      y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
    }
    // As BatchBox: a margin for the device's rounding.
    auto px = [](float f, float lo, float hi) { return static_cast<int>(std::clamp(f, lo, hi)); };
    Box box{px(std::floor(x0) - 2, 0, w), px(std::floor(h - y1) - 2, 0, h),
            px(std::ceil(x1) + 2, 0, w), px(std::ceil(h - y0) + 2, 0, h)};
    out.push_back({hash, box.Within(clip)});
  }
}

bool FrameDrawer::FindDamage(std::vector<Box>& damage) const {
  damage.clear();
  if (!HaveLast()) return false;
  // A pixel that no new, changed or gone op reaches is drawn by the same ops in the same order
  // as last frame. What an unchanged opaque op drawn after one of them hides stays too.
  auto hidden = [this](Box d, size_t from) {
    for (size_t k = from; k < ops_.size() && !d.empty(); ++k)
      if (match_[k] >= 0 && !covers_[k].empty()) d = d.Cut(covers_[k]);
    return d;
  };
  for (size_t i = 0; i < ops_.size(); ++i) {
    if (match_[i] >= 0) continue;
    const int j = counterpart_[i];
    if (j >= 0) {
      // The same batch with some of its pieces changed: only theirs, where they were and are.
      // Past a few, the batch's own box: a camera moving changes every piece.
      const std::vector<Piece>&now = pieces_[i], &was = lastPieces_[static_cast<size_t>(j)];
      constexpr size_t kFewPieces = 4;
      const size_t start = damage.size();
      for (size_t k = 0; k < now.size(); ++k) {
        if (now[k].hash == was[k].hash) continue;
        if (damage.size() - start == kFewPieces) {
          damage.resize(start);
          Box d = hidden(boxes_[i].Joined(lastBoxes_[static_cast<size_t>(j)]), i + 1);
          if (!d.empty()) damage.push_back(d);
          break;
        }
        Box d = hidden(now[k].box.Joined(was[k].box), i + 1);
        if (!d.empty()) damage.push_back(d);
      }
      continue;
    }
    Box d = hidden(boxes_[i], i + 1);
    if (!d.empty()) damage.push_back(d);
  }
  size_t after = 0;  // the first op paired with one drawn after last frame's op j
  for (size_t j = 0; j < lastHashes_.size(); ++j) {
    while (after < ops_.size() && match_[after] <= static_cast<int>(j)) ++after;
    if (lastKept_[j] || lastPaired_[j]) continue;
    Box d = hidden(lastBoxes_[j], after);
    if (!d.empty()) damage.push_back(d);
  }
  JoinDamage(damage);
  return true;
}

void FrameDrawer::JoinDamage(std::vector<Box>& damage) {
  // Overlapping boxes joined, so no pixel is drawn twice. Past a few, the two whose join adds
  // the least: far apart pieces (the flags along the top, a fielder) stay apart.
  constexpr size_t kMostBoxes = 8, kWeighed = 48;
  // Past many (a screen changing everywhere), neighbours in drawing order first: the choice
  // below weighs every pair.
  while (damage.size() > kWeighed) {
    Box last = damage.back();
    damage.pop_back();
    damage.back() = damage.back().Joined(last);
  }
  for (;;) {
    size_t bi = 0, bj = 0;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < damage.size() && best > 0; ++i)
      for (size_t j = i + 1; j < damage.size() && best > 0; ++j) {
        if (damage[i].Overlaps(damage[j])) {
          best = 0, bi = i, bj = j;
        } else if (damage.size() > kMostBoxes) {
          const int64_t added =
              damage[i].Joined(damage[j]).area() - damage[i].area() - damage[j].area();
          if (added < best) best = added, bi = i, bj = j;
        }
      }
    if (best == std::numeric_limits<int64_t>::max()) return;
    damage[bi] = damage[bi].Joined(damage[bj]);
    damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

bool FrameDrawer::ClipsExactly() const {
  const size_t from = base_.size();
  for (const Box& d : damage_)
    for (size_t i = from; i < ops_.size(); ++i) {
      // A clip around all of an op leaves its rasterising as it is.
      const Box& b = boxes_[i];
      bool inside = b.x0 >= d.x0 && b.y0 >= d.y0 && b.x1 <= d.x1 && b.y1 <= d.y1;
      if (!clipSafe_[i] && b.Overlaps(d) && !inside) return false;
    }
  return true;
}

void FrameDrawer::Redraw(const RenderList& list, const Box& area) {
  auto clipTo = [this](const Box& b) {
    Rect r(static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 - b.x0),
           static_cast<float>(b.y1 - b.y0));
    device_.SetClip(&r);
  };
  clipTo(area);
  size_t from = 0;
  if (!base_.empty() && DrawBase(area)) from = base_.size();
  Box current = area, hidden;
  for (size_t i = from; i < ops_.size(); ++i) {
    if (!boxes_[i].Overlaps(area)) continue;
    const Op& op = ops_[i];
    Box clip = area.Within(ClipOf(list, op.pass));
    if (clip.empty()) continue;
    // A later cover reaching into the area is drawn here too.
    Hide(HiddenAfter(i, boxes_[i].Within(area)), hidden);
    if (clip.x0 != current.x0 || clip.y0 != current.y0 || clip.x1 != current.x1 ||
        clip.y1 != current.y1) {
      clipTo(clip);
      current = clip;
    }
    if (op.pass == kClearPass) {
      // A clear ignores the clip; a fill keeps to it.
      Fill(Rect(static_cast<float>(clip.x0), static_cast<float>(clip.y0),
                static_cast<float>(clip.x1 - clip.x0), static_cast<float>(clip.y1 - clip.y0)),
           Color32(0, 0, 0, 255));
    } else {
      RunOp(list, op);
    }
  }
  Hide(Box(), hidden);
}

void FrameDrawer::UpdateBase() {
  // The ops drawn the same as last frame and the one before: the field under moving figures.
  size_t stable = 0;
  while (stable < hashes_.size() && stable < lastHashes_.size() &&
         hashes_[stable] == lastHashes_[stable])
    ++stable;
  bool holds =
      base_.size() <= hashes_.size() && std::equal(base_.begin(), base_.end(), hashes_.begin());
  if (!holds) {
    device_.DropLayer(kBaseLayer);
    base_.clear();
  }
  // What has held for a while, so that a still moment in a moving scene does not remake it.
  const size_t ring = stableRing_.size();
  const size_t before = stableRing_[static_cast<size_t>(frame_ - 1) % ring];
  stableRing_[static_cast<size_t>(frame_) % ring] = stable;
  size_t lasting = *std::min_element(stableRing_.begin(), stableRing_.end());
  // Triangles a clip would step across differently keep every frame whole until the base
  // holds them: held two frames running, they go into it now.
  const size_t soon = std::min(stable, before);
  for (size_t i = base_.size(); i < soon && lasting < soon; ++i)
    if (!clipSafe_[i]) lasting = soon;
  if (lasting > base_.size()) {
    // The layer still holds the ops it had (a layer keeps its pixels): only those that have
    // held since are drawn on top, so the field under them is not drawn again.
    const bool sameSize = baseWidth_ == device_.width() && baseHeight_ == height_;
    const size_t from = sameSize ? base_.size() : 0;
    if (device_.BeginLayer(kBaseLayer)) {
      RunOps(*list_, from, lasting);
      device_.EndLayer();
      base_.assign(hashes_.begin(), hashes_.begin() + static_cast<std::ptrdiff_t>(lasting));
      baseWidth_ = device_.width(), baseHeight_ = height_;
    }
  }
}

bool FrameDrawer::DrawBase(const Box& area) {
  // What a cover after the base paints over is not copied from it (the field under a panel).
  Box hidden;
  if (composeLayers) Hide(HiddenAfter(base_.size() - 1, area), hidden);
  const bool drawn = device_.DrawLayer(kBaseLayer);
  Hide(Box(), hidden);
  if (drawn) ++stats_.drawCalls;
  return drawn;
}

void FrameDrawer::DrawFrom(const RenderList& list) {
  size_t from = 0;
  device_.SetClip(nullptr);
  if (!base_.empty() && DrawBase({0, 0, device_.width(), height_})) from = base_.size();
  RunOps(list, from, ops_.size(), composeLayers);
}

// The records go together with the layers, or later frames would trust pictures that are gone.
// With the ring at zero, a new base needs a full ring of stable frames.
void FrameDrawer::DropLayers() {
  device_.DropLayer(kFrameLayer);
  device_.DropLayer(kBaseLayer);
  frameFresh_ = false;
  base_.clear();
  stableRing_.fill(0);
}

void FrameDrawer::BuildOps(const RenderList& list) {
  ops_.clear();
  hashes_.clear();
  uint64_t size = MixValue(MixValue(kHashSeed, device_.width()), height_);
  size_t coverItem = 0, coverIndex = 0;
  if (skipHidden && FindCover(list, coverItem, coverIndex)) {
    for (size_t i = coverItem; i < list.ui.size(); ++i) {
      size_t first = i == coverItem ? coverIndex : 0;
      ops_.push_back({kUiPass, static_cast<int>(i), first});
      hashes_.push_back(MixValue(ItemHash(size, list.ui[i]), first));
    }
    return;
  }
  // A first camera clearing the whole output makes the black clear redundant (a full-screen
  // fill costs the software renderer a fraction of a millisecond).
  bool covered = false;
  if (!list.cameras.empty()) {
    const CameraPass& first = list.cameras.front();
    const Rect& r = first.pixelRect;
    covered = (first.clearFlags == CameraClearFlags::SolidColor ||
               first.clearFlags == CameraClearFlags::Skybox) &&
              r.x <= 0 && r.y <= 0 && r.x + r.width >= device_.width() &&
              r.y + r.height >= static_cast<float>(height_);
  }
  if (!covered) {
    ops_.push_back({kClearPass, kPassStart, 0});
    hashes_.push_back(MixValue(size, 1));
  }
  for (size_t p = 0; p < list.cameras.size(); ++p) {
    const CameraPass& pass = list.cameras[p];
    int pi = static_cast<int>(p);
    uint64_t h = MixRect(MixValue(size, 2), pass.pixelRect);
    h = MixValue(h, static_cast<int>(pass.clearFlags));
    h = MixValue(h, Pack(Color32(pass.backgroundColor)));
    ops_.push_back({pi, kPassStart, 0});
    hashes_.push_back(h);
    // The pass's place and clear go into its items' hashes: an item is the same as last
    // frame's only where it is clipped and drawn over the same.
    for (size_t i = 0; i < pass.items.size(); ++i) {
      ops_.push_back({pi, static_cast<int>(i), 0});
      hashes_.push_back(ItemHash(h, pass.items[i]));
    }
    if (drawDebugLines && !pass.lines.empty()) {
      ops_.push_back({pi, kPassLines, 0});
      hashes_.push_back(
          Mix(MixValue(h, 3), pass.lines.data(), pass.lines.size() * sizeof(ScreenLine)));
    }
  }
  for (size_t i = 0; i < list.ui.size(); ++i) {
    ops_.push_back({kUiPass, static_cast<int>(i), 0});
    hashes_.push_back(ItemHash(size, list.ui[i]));
  }
}

uint64_t FrameDrawer::ItemHash(uint64_t h, const ::DrawItem& item) const {
  if (item.isText) {
    const TextItem& t = item.text;
    h = Mix(MixValue(h, 4), t.text.data(), t.text.size());
    h = MixRect(h, t.rect);
    for (float f : {t.color.r, t.color.g, t.color.b, t.color.a, t.lineSpacing})
      h = MixValue(h, Bits(f));
    for (int v : {t.fontSize, static_cast<int>(t.alignment), static_cast<int>(t.fontStyle),
                  t.wrap ? 1 : 0, t.clipVertical ? 1 : 0, t.bestFit ? 1 : 0, t.minSize, t.maxSize})
      h = MixValue(h, v);
    return h;
  }
  const ::DrawBatch& b = item.batch;
  h = MixValue(MixValue(h, 5), b.blend);
  if (b.texture) {
    TexKey key = TexKeyOf(b.texture, b.material);
    h = MixValue(h, std::get<0>(key));
    h = MixValue(h, std::get<1>(key));
    h = MixValue(h, std::get<2>(key));
    h = MixValue(h, std::get<3>(key));
    h = MixValue(h, std::get<4>(key));
    h = MixValue(h, b.texture->version());
    h = MixValue(h, b.texture->width());
    h = MixValue(h, b.texture->height());
    h = MixValue(h, static_cast<int>(b.texture->filterMode));
    h = MixValue(h, static_cast<int>(b.texture->wrapMode));
  }
  for (const Vertex& v : b.vertices) {
    for (float f : {v.pos.x, v.pos.y, v.uv.x, v.uv.y}) h = MixValue(h, Bits(f));
    h = MixValue(h, Pack(v.color));
  }
  return Mix(h, b.indices.data(), b.indices.size() * sizeof(int));
}

void FrameDrawer::FindLargeCovers() {
  // The covers of the few ops that hide a sixteenth of the output or more.
  largeCovers_.clear();
  if (covers_.size() != ops_.size() || boxes_.size() != ops_.size()) return;
  const int64_t sixteenth = int64_t{device_.width()} * height_ / 16;
  for (size_t i = 0; i < ops_.size(); ++i)
    if (covers_[i].area() >= sixteenth) largeCovers_.push_back(i);
}

FrameDrawer::Box FrameDrawer::HiddenAfter(size_t i, const Box& within) const {
  Box best;
  for (size_t j : largeCovers_)
    if (j > i && covers_[j].Within(within).area() > best.area()) best = covers_[j].Within(within);
  return best;
}

void FrameDrawer::Hide(const Box& b, Box& hidden) {
  if (b.x0 == hidden.x0 && b.y0 == hidden.y0 && b.x1 == hidden.x1 && b.y1 == hidden.y1) return;
  hidden = b;
  Rect r(static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 - b.x0),
         static_cast<float>(b.y1 - b.y0));
  device_.SetHidden(b.empty() ? nullptr : &r);
}

void FrameDrawer::RunOps(const RenderList& list, size_t from, size_t to, bool hide) {
  // Drawn to the end of the frame, an op may leave out what a large opaque op after it paints
  // over (the field under a panel).
  hide = hide && to == ops_.size() && boxes_.size() == ops_.size() && !largeCovers_.empty();
  Box hidden;
  int clipPass = kNoPass;
  for (size_t i = from; i < to; ++i) {
    const Op& op = ops_[i];
    if (hide) Hide(HiddenAfter(i, boxes_[i]), hidden);
    if (op.pass != clipPass) {
      clipPass = op.pass;
      if (op.pass >= 0) {
        const Rect& r = list.cameras[static_cast<size_t>(op.pass)].pixelRect;
        Rect clip(r.x, static_cast<float>(height_) - (r.y + r.height), r.width, r.height);
        device_.SetClip(&clip);
      } else {
        device_.SetClip(nullptr);
      }
    }
    if (op.pass == kClearPass)
      device_.Clear(Color32(0, 0, 0, 255));
    else
      RunOp(list, op);
  }
  Hide(Box(), hidden);
}

void FrameDrawer::RunOp(const RenderList& list, const Op& op) {
  if (op.pass == kUiPass) {
    DrawEntry(list.ui[static_cast<size_t>(op.item)], op.firstIndex);
    return;
  }
  const CameraPass& pass = list.cameras[static_cast<size_t>(op.pass)];
  if (op.item == kPassStart) {
    if (pass.clearFlags == CameraClearFlags::SolidColor ||
        pass.clearFlags == CameraClearFlags::Skybox) {
      const Rect& r = pass.pixelRect;
      Color32 bg(pass.backgroundColor);
      bg.a = 255;
      Fill(Rect(r.x, static_cast<float>(height_) - (r.y + r.height), r.width, r.height), bg);
    }
  } else if (op.item == kPassLines) {
    DrawLines(pass.lines);
  } else {
    DrawEntry(pass.items[static_cast<size_t>(op.item)]);
  }
}

void FrameDrawer::DrawEntry(const ::DrawItem& item, size_t firstIndex) {
  if (item.isText)
    DrawText(item.text);
  else
    DrawGeometry(item.batch, firstIndex);
}

// True if this quad alone hides the whole output, texture aside. The caller must make sure that
// six indices exist from 6 * quad on.
bool FrameDrawer::CoversOutput(const ::DrawBatch& b, size_t quad) {
  const int* q = b.indices.data() + 6 * quad;
  // Two triangles (a, b, c) and (a, c, d) over an axis-aligned box.
  if (q[3] != q[0] || q[4] != q[2]) return false;
  // The four distinct corners: the fifth index repeats the third, so d is the sixth.
  int ids[4] = {q[0], q[1], q[2], q[5]};
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int k = 0; k < 4; ++k) {
    if (ids[k] < 0 || ids[k] >= static_cast<int>(b.vertices.size())) return false;
    const Vertex& v = b.vertices[ids[k]];
    // One translucent corner lets the background through, unless the batch ignores alpha.
    if (b.blend != kBlendOpaque && v.color.a != 255) return false;
    if (k == 0 || v.pos.x < x0) x0 = v.pos.x;
    if (k == 0 || v.pos.x > x1) x1 = v.pos.x;
    if (k == 0 || v.pos.y < y0) y0 = v.pos.y;
    if (k == 0 || v.pos.y > y1) y1 = v.pos.y;
  }
  if (x0 > 0 || y0 > 0 || x1 < device_.width() || y1 < static_cast<float>(height_)) return false;
  // Each corner must sit on a corner of the bounding box, which rules out rotated or skewed quads
  // whose box covers more than they do.
  for (int k : ids) {
    const Vector2& p = b.vertices[k].pos;
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
  }
  // Opposite corners of each triangle differ in both axes, so the quad is the whole box.
  const Vector2 &a = b.vertices[ids[0]].pos, &c = b.vertices[ids[2]].pos;
  const Vector2 &bb = b.vertices[ids[1]].pos, &d = b.vertices[ids[3]].pos;
  return a.x != c.x && a.y != c.y && bb.x != d.x && bb.y != d.y;
}

bool FrameDrawer::FindCover(const RenderList& list, size_t& item, size_t& firstIndex) {
  // Goes from the topmost item down, so the first cover found hides the most.
  for (size_t i = list.ui.size(); i-- > 0;) {
    const ::DrawItem& it = list.ui[i];
    if (it.isText) continue;
    const ::DrawBatch& b = it.batch;
    // Additive drawing adds to what is below it and so can't hide it.
    if (b.blend == kBlendAdditive || b.indices.size() < 6 || b.vertices.empty()) continue;
    bool opaqueTexture = true;
    if (b.texture) {
      // Uploading it now costs nothing extra: the quad is drawn this frame either way.
      int id = TextureFor(b.texture, b.material);
      if (id <= 0) continue;
      // TextureFor has just filled this entry, so its `opaque` flag matches the current pixels and
      // kit colours.
      opaqueTexture = textures_[TexKeyOf(b.texture, b.material)].opaque;
    }
    if (!opaqueTexture && b.blend != kBlendOpaque) continue;
    // Quads are tried last to first, and leftover indices are ignored: 14 indices make two quads.
    // This relies on quads starting at multiples of six.
    for (size_t quad = b.indices.size() / 6; quad-- > 0;) {
      if (CoversOutput(b, quad)) {
        item = i;
        firstIndex = quad * 6;
        return true;
      }
    }
  }
  return false;
}

void FrameDrawer::DrawGeometry(const ::DrawBatch& b, size_t firstIndex) {
  if (b.vertices.empty() || b.indices.size() < firstIndex + 3) return;
  int tex = 0;
  if (b.texture) {
    tex = TextureFor(b.texture, b.material);
    if (tex < 0) return;  // an empty texture shows nothing
  }
  const std::vector<::Vertex>* verts = &b.vertices;
  const int* indices = b.indices.data() + firstIndex;
  size_t count = (b.indices.size() - firstIndex) / 3 * 3;
  if (b.texture && WrapTexture(b, firstIndex)) {
    verts = &wrapped_;
    indices = wrappedIndices_.data();
    count = wrappedIndices_.size();
    if (count == 0) return;
  }
  vertices_.resize(verts->size());
  float h = static_cast<float>(height_);
  bool clamp = b.texture != nullptr;  // rounding may step past an edge, which devices refuse
  for (size_t i = 0; i < verts->size(); ++i) {
    const Vertex& v = (*verts)[i];
    float u = v.uv.x, tv = v.uv.y;
    if (clamp) u = std::clamp(u, 0.0f, 1.0f), tv = std::clamp(tv, 0.0f, 1.0f);
    vertices_[i] = {v.pos.x, h - v.pos.y, u, 1.0f - tv, v.color};
  }
  device_.DrawTriangles(tex, b.blend, vertices_.data(), static_cast<int>(vertices_.size()), indices,
                        static_cast<int>(count));
  ++stats_.drawCalls;
}

namespace {

constexpr float kUvSlack = 1e-4f;  // rounding past an edge, not a repeat

bool InTexture(const Vector2& uv) {
  return uv.x >= -kUvSlack && uv.x <= 1 + kUvSlack && uv.y >= -kUvSlack && uv.y <= 1 + kUvSlack;
}

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
  auto mix = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t,
          Color32(mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                  mix(a.color.a, b.color.a))};
}

float Coord(const Vertex& v, int axis) { return axis == 0 ? v.uv.x : v.uv.y; }

/// Cuts a convex polygon along the line where the texture coordinate `axis` equals `k`.
void Cut(const std::vector<Vertex>& poly, int axis, float k, std::vector<Vertex>& below,
         std::vector<Vertex>& above) {
  below.clear();
  above.clear();
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vertex& a = poly[i];
    const Vertex& b = poly[(i + 1) % poly.size()];
    float ca = Coord(a, axis) - k, cb = Coord(b, axis) - k;
    if (ca <= 0) below.push_back(a);
    if (ca >= 0) above.push_back(a);
    if ((ca < 0 && cb > 0) || (ca > 0 && cb < 0)) {
      Vertex m = Lerp(a, b, ca / (ca - cb));
      below.push_back(m);
      above.push_back(m);
    }
  }
  if (below.size() < 3) below.clear();
  if (above.size() < 3) above.clear();
}

/// Corners a, b, c, d in turn where a + c = b + d in place, texture and colour: one affine
/// mapping over the quad, so cutting it whole draws what cutting its triangles would.
bool Parallelogram(const std::vector<Vertex>& v, const int (&ids)[4]) {
  const Vertex &a = v[static_cast<size_t>(ids[0])], &b = v[static_cast<size_t>(ids[1])];
  const Vertex &c = v[static_cast<size_t>(ids[2])], &d = v[static_cast<size_t>(ids[3])];
  auto near = [](float x, float y) {
    return std::fabs(x - y) <= 1e-4f * std::max(1.0f, std::max(std::fabs(x), std::fabs(y)));
  };
  return near(a.pos.x + c.pos.x, b.pos.x + d.pos.x) && near(a.pos.y + c.pos.y, b.pos.y + d.pos.y) &&
         near(a.uv.x + c.uv.x, b.uv.x + d.uv.x) && near(a.uv.y + c.uv.y, b.uv.y + d.uv.y) &&
         a.color == b.color && a.color == c.color && a.color == d.color;
}

/// Splits a polygon into the parts that lie within one whole step of `axis` each.
void Slice(const std::vector<Vertex>& poly, int axis, std::vector<std::vector<Vertex>>& out) {
  float lo = Coord(poly[0], axis), hi = lo;
  for (const Vertex& v : poly) lo = std::min(lo, Coord(v, axis)), hi = std::max(hi, Coord(v, axis));
  // Far past the texture a repeat is a blur anyway: at most this many copies per triangle.
  constexpr float kMaxRepeats = 64;
  if (hi - lo > kMaxRepeats) {
    out.push_back(poly);
    return;
  }
  std::vector<Vertex> rest = poly, below, above;
  for (float k = std::floor(lo + kUvSlack) + 1; k < hi - kUvSlack && !rest.empty(); ++k) {
    Cut(rest, axis, k, below, above);
    if (!below.empty()) out.push_back(below);
    rest.swap(above);
  }
  if (!rest.empty()) out.push_back(rest);
}

}  // namespace

bool FrameDrawer::WrapTexture(const ::DrawBatch& b, size_t firstIndex) {
  size_t end = firstIndex + (b.indices.size() - firstIndex) / 3 * 3;
  int n = static_cast<int>(b.vertices.size());
  bool inside = true;
  for (size_t i = firstIndex; i < end && inside; ++i) {
    int k = b.indices[i];
    inside = k < 0 || k >= n || InTexture(b.vertices[static_cast<size_t>(k)].uv);
  }
  if (inside) return false;
  bool repeat = b.texture->wrapMode == TextureWrapMode::Repeat;
  wrapped_.clear();
  wrappedIndices_.clear();
  std::vector<std::vector<Vertex>> strips, cells;
  std::vector<Vertex> tri;
  for (size_t i = firstIndex; i < end; i += 3) {
    int t[3] = {b.indices[i], b.indices[i + 1], b.indices[i + 2]};
    if (std::any_of(t, t + 3, [n](int k) { return k < 0 || k >= n; })) continue;
    int ids[4];
    if (i + 6 <= end && render_detail::QuadCorners(b.indices.data() + i, n, ids) &&
        Parallelogram(b.vertices, ids)) {
      // Cut whole, a quad with one mapping onto its texture comes apart into quads, which
      // devices copy rather than rasterise.
      tri.clear();
      for (int k : ids) tri.push_back(b.vertices[static_cast<size_t>(k)]);
      i += 3;
    } else {
      tri = {b.vertices[static_cast<size_t>(t[0])], b.vertices[static_cast<size_t>(t[1])],
             b.vertices[static_cast<size_t>(t[2])]};
    }
    strips.clear();
    cells.clear();
    Slice(tri, 0, strips);
    for (const auto& s : strips) Slice(s, 1, cells);
    for (auto& cell : cells) {
      Vector2 mid(0, 0);
      for (const Vertex& v : cell) mid += v.uv;
      mid = mid * (1.0f / static_cast<float>(cell.size()));
      Vector2 shift(std::floor(mid.x), std::floor(mid.y));
      int base = static_cast<int>(wrapped_.size());
      for (Vertex v : cell) {
        if (repeat) v.uv = v.uv - shift;
        v.uv = Vector2(std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f));
        wrapped_.push_back(v);
      }
      for (int k = 1; k + 1 < static_cast<int>(cell.size()); ++k)
        wrappedIndices_.insert(wrappedIndices_.end(), {base, base + k, base + k + 1});
    }
  }
  return true;
}

// Takes device coordinates, so callers flip y first. Texture 0 means plain colour.
void FrameDrawer::Fill(const Rect& r, Color32 c) {
  DeviceVertex v[4] = {{r.x, r.y, 0, 0, c},
                       {r.x + r.width, r.y, 0, 0, c},
                       {r.x + r.width, r.y + r.height, 0, 0, c},
                       {r.x, r.y + r.height, 0, 0, c}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  device_.DrawTriangles(0, kBlendOpaque, v, 4, idx, 6);
  ++stats_.drawCalls;
}

void FrameDrawer::DrawLines(const std::vector<ScreenLine>& lines) {
  if (lines.empty()) return;
  std::vector<DeviceVertex> v;
  std::vector<int> idx;
  float h = static_cast<float>(height_);
  for (const ScreenLine& l : lines) {
    float ax = l.from.x, ay = h - l.from.y, bx = l.to.x, by = h - l.to.y;
    float dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    // So short a line has no usable direction, and dividing by its length could fail.
    if (len < 1e-4f) continue;
    // 1.5 pixels wide, so thin lines survive any rasteriser.
    float nx = -dy / len * 0.75f, ny = dx / len * 0.75f;
    // Indices count from this line's first vertex: the second line drawn starts at 4 and uses 4,
    // 5, 6, 4, 6, 7.
    int base = static_cast<int>(v.size());
    v.push_back({ax + nx, ay + ny, 0, 0, l.color});
    v.push_back({bx + nx, by + ny, 0, 0, l.color});
    v.push_back({bx - nx, by - ny, 0, 0, l.color});
    v.push_back({ax - nx, ay - ny, 0, 0, l.color});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
  }
  if (idx.empty()) return;
  device_.DrawTriangles(0, kBlendAlpha, v.data(), static_cast<int>(v.size()), idx.data(),
                        static_cast<int>(idx.size()));
  ++stats_.drawCalls;
}

// One texture has a separate device copy for each set of kit colours. The flags tell a missing
// colour from one that packs to 0.
FrameDrawer::TexKey FrameDrawer::TexKeyOf(const Texture2D* tex, const Material* m) {
  KitColors kit = KitColors::Of(m);
  int flags = (kit.hasPrimary ? 1 : 0) | (kit.hasSecondary ? 2 : 0) | (kit.hasSkin ? 4 : 0);
  return TexKey{tex->GetInstanceID(), kit.hasPrimary ? Pack(kit.primary) : 0,
                kit.hasSecondary ? Pack(kit.secondary) : 0, kit.hasSkin ? Pack(kit.skin) : 0,
                flags};
}

int FrameDrawer::TextureFor(const Texture2D* tex, const Material* m) {
  KitColors kit = KitColors::Of(m);
  TexKey key = TexKeyOf(tex, m);
  int w = tex->width(), h = tex->height();
  if (w <= 0 || h <= 0) return -1;
  TexEntry& e = textures_[key];
  e.lastUsed = frame_;
  if (e.id && e.version == tex->version()) return e.id;
  if (e.id) {
    device_.DestroyTexture(e.id);  // the size may have changed too
  } else {
    // A texture in new kit colours (a side chosen): the colours it had before and no longer
    // shows go now rather than when they would expire.
    auto it = textures_.lower_bound(TexKey{std::get<0>(key), 0, 0, 0, 0});
    while (it != textures_.end() && std::get<0>(it->first) == std::get<0>(key)) {
      if (it->first != key && it->second.lastUsed < frame_) {
        if (it->second.id) device_.DestroyTexture(it->second.id);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }
  e.id = device_.CreateTexture(w, h, tex->filterMode != FilterMode::Point);
  e.version = tex->version();
  if (!e.id) return -1;
  // Every byte is written below, so the staging copy starts uninitialised; it is only needed
  // while uploading, a band of rows at a time where the device takes them so.
  static_assert(sizeof(Color32) == 4, "Color32 is four bytes, r first");
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  const int band = std::clamp(static_cast<int>((256u << 10) / rowBytes), 1, h);
  const bool banded = device_.UpdateTextureRows(e.id, 0, 0, nullptr);
  const int staged = banded ? band : h;
  std::unique_ptr<uint8_t[]> upload(new uint8_t[rowBytes * static_cast<size_t>(staged)]);
  bool opaque = true;
  const int cw = (w + kOpacityCells - 1) / kOpacityCells,
            ch = (h + kOpacityCells - 1) / kOpacityCells;
  e.opaqueCells.fill(0xffff);
  const bool recolour = kit.any();
  const int id = e.id;
  auto send = [&](const Color32* top, std::ptrdiff_t step) {
    for (int y = 0; y < h; ++y) {
      const Color32* row = top + step * y;
      uint16_t& cells = e.opaqueCells[static_cast<size_t>((h - 1 - y) / ch)];
      uint8_t* dst = upload.get() + static_cast<size_t>(y % staged) * rowBytes;
      if (recolour) {
        for (int x = 0; x < w; ++x) {
          Color32 c = kit.Apply(row[x]);
          std::memcpy(dst + 4 * x, &c, 4);
        }
      } else {
        std::memcpy(dst, row, static_cast<size_t>(w) * 4);
      }
      for (int x = 0; x < w; ++x)
        if (dst[4 * x + 3] != 255) {
          opaque = false;
          cells = static_cast<uint16_t>(cells & ~(1u << (x / cw)));
        }
      if (banded && (y % staged == staged - 1 || y == h - 1))
        device_.UpdateTextureRows(id, y - y % staged, y % staged + 1, upload.get());
    }
  };
  // Pixels let go already (new kit colours) are decoded straight into the upload, not held.
  tex->ReadPixelsOnce(send);
  e.opaque = opaque;
  if (!banded) device_.UpdateTexture(e.id, upload.get());
  // Held on the device now: the CPU pixels go at once, unless this frame makes the texture in
  // other kit colours too, from the same pixels.
  auto due = uploadsDue_.find(tex);
  if (due != uploadsDue_.end() && --due->second > 0)
    uploaded_.push_back(tex);
  else
    tex->ReleasePixels();
  ++stats_.textureUploads;
  return e.id;
}

const FrameDrawer::TextEntry* FrameDrawer::TextTexture(const std::string& line, int size,
                                                       FontStyle style) {
  TextKey key{line, size, static_cast<int>(style)};
  auto it = texts_.find(key);
  // A line that can't be rasterised is cached too, with id 0, so it isn't tried again on each
  // draw.
  if (it == texts_.end()) {
    TextEntry e;
    Bitmap img;
    ++stats_.textRasterised;
    if (device_.RasterizeText(line, size, style, img) && img.width > 0 && img.height > 0) {
      e.id = device_.CreateTexture(img.width, img.height, true);
      if (e.id) device_.UpdateTexture(e.id, img.rgba.data());
      e.width = img.width;
      e.height = img.height;
    }
    it = texts_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  // The pointer leads into the cache and holds until the entry is evicted.
  return it->second.id ? &it->second : nullptr;
}

const TextLayout& FrameDrawer::CachedLayout(const TextItem& t) {
  // Floats by their bits: a layout is reused only for exactly the same rectangle.
  LayoutKey key{
      t.text,
      {Bits(t.rect.x), Bits(t.rect.y), Bits(t.rect.width), Bits(t.rect.height),
       Bits(t.lineSpacing)},
      {t.fontSize, static_cast<int>(t.alignment), static_cast<int>(t.fontStyle), t.wrap ? 1 : 0,
       t.clipVertical ? 1 : 0, t.bestFit ? 1 : 0, t.minSize, t.maxSize, height_}};
  // The key holds the screen height because positions are measured from the top. Colour is not in
  // it, so fading text keeps its layout.
  auto it = layouts_.find(key);
  if (it == layouts_.end())
    it = layouts_.emplace(std::move(key), LayoutEntry{LayoutText(device_, t, height_), 0}).first;
  it->second.lastUsed = frame_;
  return it->second.layout;
}

void FrameDrawer::DrawText(const TextItem& t) {
  if (t.text.empty() || t.color.a <= 0) return;
  const TextLayout& layout = CachedLayout(t);
  Color32 c(t.color);
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (const TextLine& l : layout.lines) {
    // An empty line has already taken its space in the layout.
    if (l.text.empty()) continue;
    const TextEntry* e = TextTexture(l.text, layout.fontSize, t.fontStyle);
    if (!e) continue;
    // No flip is needed here, as the layout is already in device coordinates.
    float x0 = l.x, y0 = l.y, x1 = l.x + e->width, y1 = l.y + e->height;
    DeviceVertex v[4] = {
        {x0, y0, 0, 0, c}, {x1, y0, 1, 0, c}, {x1, y1, 1, 1, c}, {x0, y1, 0, 1, c}};
    device_.DrawTriangles(e->id, kBlendAlpha, v, 4, idx, 6);
    ++stats_.drawCalls;
  }
}

// If keepUnusedFrames were 120, frame 300 would drop entries last used before frame 180. Frames
// copied from a layer don't stamp the text they show, so its entries can go and are made again
// when next drawn.
void FrameDrawer::Evict() { DropUnused(frame_ - keepUnusedFrames); }

void FrameDrawer::DropUnused(int64_t limit) {
  auto destroy = [this](const auto& e) {
    if (e.id) device_.DestroyTexture(e.id);
  };
  EraseUnused(textures_, limit, destroy);
  EraseUnused(texts_, limit, destroy);
  // Layouts hold nothing on the device, so there is nothing to release.
  EraseUnused(layouts_, limit, [](const LayoutEntry&) {});
}
