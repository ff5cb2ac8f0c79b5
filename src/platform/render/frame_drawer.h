#pragma once
// FrameDrawer: turns a RenderList into RenderDevice calls. It owns the device textures it
// makes: one per scene texture and kit colour set (re-uploaded when the texture's version
// changes), one per rasterised line of text, each dropped after it goes unused for a while.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math/color.h"
#include "platform/render/render_device.h"
#include "platform/render/render_list.h"

class Material;
class Texture2D;

/// The team-kit colours a material asks for. Art paints kit regions in key colours of any
/// shade k: primary (k, 0, k), secondary (0, k, k), skin (k, k/2, 0); a set colour replaces
/// its key scaled by k / 255, keeping the pixel's alpha.
struct KitColors {
  bool hasPrimary = false, hasSecondary = false, hasSkin = false;
  Color32 primary, secondary, skin;

  bool any() const { return hasPrimary || hasSecondary || hasSkin; }
  /// From the material's "_Primary", "_Secondary" and "_Skin"; none for nullptr.
  static KitColors Of(const Material* m);
  Color32 Apply(Color32 pixel) const;
};

/// One laid-out line of text in device space (top-left origin, y down).
struct TextLine {
  std::string text;
  float x = 0, y = 0;  ///< top-left corner of the line
  int width = 0;
};

struct TextLayout {
  int fontSize = 0;    ///< after best fit
  int lineHeight = 0;  ///< line to line, after line spacing
  std::vector<TextLine> lines;
};

class FrameDrawer {
 public:
  explicit FrameDrawer(RenderDevice& device);
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  /// Draws the camera passes, then the UI, over a black clear; does not present.
  void Draw(const RenderList& list);

  /// Lays out text the way Draw places it: word wrap at the rectangle's width, best fit,
  /// alignment, line spacing, and truncation of lines that do not fit below.
  static TextLayout LayoutText(RenderDevice& device, const TextItem& item, int screenHeight);

  /// Development-view lines of the camera passes.
  bool drawDebugLines = false;
  /// Leaves out what an opaque quad over the whole output hides (the field behind the menu):
  /// the picture is the same either way.
  bool skipHidden = true;
  /// Draws the part of the frame that has stayed the same for a few frames (the field behind
  /// the menu, the panels under the texts) once into a layer, then copies it in its place: the
  /// picture is the same either way.
  bool composeLayers = true;
  /// Draws after which an unused cached texture is dropped.
  int keepUnusedFrames = 120;
  /// Draws for which art decoded ahead and not yet drawn is held decoded (see
  /// Texture2D::DropUnreadDecodes).
  int keepUnreadDraws = 10;

  struct Stats {
    int drawCalls = 0;
    int textureUploads = 0;  ///< scene textures uploaded (first use, new version, new kit)
    int textRasterised = 0;  ///< lines of text rasterised (cache misses)
    int redrawnBoxes = 0;    ///< parts of the frame layer drawn again (0: whole frame or none)
  };
  /// Counts for the last Draw.
  const Stats& stats() const { return stats_; }
  size_t cachedTextureCount() const { return textures_.size() + texts_.size(); }
  /// Frees every device texture this drawer made.
  void ClearCaches();

 private:
  /// Which parts of a texture are opaque: a grid of cells, bit x of row y set when every
  /// texel of that cell has alpha 255 (rows from the bottom, as texture coordinates run).
  static constexpr int kOpacityCells = 16;
  struct TexEntry {
    int id = 0;
    bool opaque = false;  ///< every uploaded texel has alpha 255
    std::array<uint16_t, kOpacityCells> opaqueCells{};
    uint64_t version = 0;
    int64_t lastUsed = 0;
  };
  struct TextEntry {
    int id = 0;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
  };
  struct LayoutEntry {
    TextLayout layout;
    int64_t lastUsed = 0;
  };
  using TexKey = std::tuple<int, uint32_t, uint32_t, uint32_t, int>;
  using TextKey = std::tuple<std::string, int, int>;
  /// Text, the rectangle and line spacing as float bits, then the integer settings and the
  /// output height.
  using LayoutKey = std::tuple<std::string, std::array<uint32_t, 5>, std::array<int, 9>>;

  /// One step of a frame: the black clear, a camera pass's clear, item or lines, or a ui item.
  struct Op {
    int pass;  ///< camera pass index, or kClearPass, kUiPass
    int item;  ///< item index, or kPassStart, kPassLines
    size_t firstIndex;
  };
  static constexpr int kClearPass = -1, kUiPass = -2, kNoPass = -3;
  static constexpr int kPassStart = -1, kPassLines = -2;

  /// Integer device pixels, x0 <= x < x1, y0 <= y < y1 (top-left origin).
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box Joined(const Box& o) const;
    /// What is left after `o` hides its part, when that is a box (else this box whole).
    Box Cut(const Box& o) const;
    Box Within(const Box& o) const;
  };

  void DrawFrame(const RenderList& list);
  /// Fills boxes_ (what each op may touch) and covers_ (where it leaves only its own opaque
  /// pixels).
  void MeasureOps(const RenderList& list);
  /// Last frame's ops are known (their hashes, boxes and what changed among them).
  bool HaveLast() const;
  /// Pairs each op with the same one of last frame's, in order, where there is one (match_).
  void AlignOps();
  Box ClipOf(const RenderList& list, int pass) const;
  Box BatchBox(const ::DrawBatch& b) const;
  Box TextBox(const TextItem& t);
  Box BatchCover(const ::DrawBatch& b, size_t firstIndex) const;
  struct Piece;
  void MeasurePieces(const ::DrawBatch& b, size_t firstIndex, const Box& clip,
                     std::vector<Piece>& out) const;
  /// Where this frame differs from the last: the boxes of new, changed and gone ops, less
  /// what a later unchanged opaque op hides. False when last frame's ops are not known.
  bool FindDamage(std::vector<Box>& damage) const;
  static void JoinDamage(std::vector<Box>& damage);
  /// Redraws `area` of the frame layer being drawn: the base layer, then each op that reaches in.
  void Redraw(const RenderList& list, const Box& area);
  bool ClipSafe(const ::DrawBatch& b, size_t firstIndex);
  bool QuadsClipSafe(const Texture2D* texture, const std::vector<::Vertex>& vertices,
                     const int* indices, size_t count) const;
  /// Every op that Redraw would draw under a clip draws there as it would unclipped.
  bool ClipsExactly() const;

  /// Fills ops_ and hashes_: one hash per op of everything that decides its pixels.
  void BuildOps(const RenderList& list);
  /// Starts decoding, side by side, the art this frame uploads whose pixels are not held.
  void DecodeNeeded(const RenderList& list);
  uint64_t ItemHash(uint64_t seed, const ::DrawItem& item) const;
  /// With `hide` (the ops measured, drawn to the end of the frame), each op leaves out what a
  /// later opaque op paints over.
  void RunOps(const RenderList& list, size_t from, size_t to, bool hide = false);
  /// largeCovers_ from this frame's covers.
  void FindLargeCovers();
  /// The most of `within` that the cover of one large op after op `i` paints over.
  Box HiddenAfter(size_t i, const Box& within) const;
  /// Tells the device what is hidden now, when that changed (`hidden`: what it was told).
  void Hide(const Box& b, Box& hidden);
  void RunOp(const RenderList& list, const Op& op);
  void DropLayers();
  /// Keeps the base layer holding the longest run of ops that has stayed the same.
  void UpdateBase();
  /// The base layer, then the ops after it.
  void DrawFrom(const RenderList& list);
  /// Copies the base layer over `area` (as clipped now), less what a later cover paints over.
  bool DrawBase(const Box& area);
  static constexpr int kFrameLayer = 0, kBaseLayer = 1;
  void DrawEntry(const ::DrawItem& item, size_t firstIndex = 0);
  void DrawGeometry(const ::DrawBatch& batch, size_t firstIndex);
  /// Devices take texture coordinates in 0..1 only: triangles reaching past are cut along the
  /// texture's edges and each part moved into the texture (Repeat) or onto its edge (Clamp).
  /// False when every coordinate lies inside already.
  bool WrapTexture(const ::DrawBatch& batch, size_t firstIndex);
  /// Where drawing starts when something hides all before it: the ui item and the first index
  /// of its covering quad; false when nothing covers the output.
  bool FindCover(const RenderList& list, size_t& item, size_t& firstIndex);
  bool CoversOutput(const ::DrawBatch& b, size_t quad);
  void DrawText(const TextItem& text);
  void DrawLines(const std::vector<ScreenLine>& lines);
  void Fill(const Rect& deviceRect, Color32 c);
  static TexKey TexKeyOf(const Texture2D* tex, const Material* m);
  int TextureFor(const Texture2D* tex, const Material* m);
  const TextEntry* TextTexture(const std::string& line, int size, FontStyle style);
  const TextLayout& CachedLayout(const TextItem& item);
  void Evict();
  /// Drops the cache entries last used before frame `limit`, freeing their device textures.
  void DropUnused(int64_t limit);

  RenderDevice& device_;
  int height_ = 0;
  int64_t frame_ = 0;
  Stats stats_;
  std::map<TexKey, TexEntry> textures_;
  std::map<TextKey, TextEntry> texts_;
  std::map<LayoutKey, LayoutEntry> layouts_;
  std::vector<DeviceVertex> vertices_;
  std::vector<::Vertex> wrapped_;
  std::vector<int> wrappedIndices_;
  std::vector<const Texture2D*> uploaded_;  ///< this frame's, whose CPU pixels go after it
  /// Uploads this frame still has to make of each texture (one per kit colour set).
  std::unordered_map<const Texture2D*, int> uploadsDue_;
  std::vector<Op> ops_;
  std::vector<uint64_t> hashes_, lastHashes_;
  std::vector<int> match_;  ///< per op, the index of the same op last frame, or -1
  std::vector<std::pair<uint64_t, int>> lastByHash_;
  std::vector<bool> lastKept_;  ///< per op of last frame's, paired with one of this frame's
  std::vector<Box> boxes_, lastBoxes_, covers_, damage_;
  std::vector<size_t> largeCovers_;  ///< ops whose covers are large, this frame
  std::vector<bool> clipSafe_, lastClipSafe_;
  /// A batch's six-index groups (quads), each hashed with what it is drawn with, and its box.
  struct Piece {
    uint64_t hash = 0;
    Box box;
  };
  std::vector<std::vector<Piece>> pieces_, lastPieces_;
  std::vector<Op> lastOps_;
  std::vector<int> counterpart_;        ///< per changed op, last frame's op it replaces, or -1
  std::vector<bool> lastPaired_;        ///< per op of last frame's, replaced by a changed one
  const RenderList* list_ = nullptr;    ///< the list being drawn
  bool frameFresh_ = false;             ///< the frame layer holds last frame's picture
  std::vector<uint64_t> base_;          ///< the ops the base layer holds
  int baseWidth_ = 0, baseHeight_ = 0;  ///< the output size the base layer was drawn at
  std::array<size_t, 8> stableRing_{};  ///< ops unchanged, the last frames
};
