#pragma once
// Copies the software renderer would otherwise redo on every frame (rescaling the field and
// panels, tinting text, rasterising figures standing still) are prepared once into a texture of
// the size they are drawn at and then blended 1:1, which SDL does on a fast path.
//
// A copy is kept from the second frame that asks for it within a short while (a figure's pose
// comes back as it animates; what is drawn again only where it changed is asked for now and
// then): something asked for once, such as a ball on its way, is not worth keeping. Copies
// unused for a while are dropped, and the whole set stays within a memory budget.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

class PreparedCopies {
 public:
  /// What a copy shows: [0] its kind, [1] the source texture id, [2] width, [3] height, then
  /// whatever the kind needs to tell two copies apart.
  using Key = std::array<int32_t, 24>;

  struct Copy {
    SDL_Texture* texture = nullptr;
    bool opaque = false;  // every pixel fully opaque: may be copied without blending
  };

  PreparedCopies() = default;
  PreparedCopies(const PreparedCopies&) = delete;
  PreparedCopies& operator=(const PreparedCopies&) = delete;
  ~PreparedCopies() { Clear(); }

  /// The copy for `key`. `draw` draws the copy into the renderer's current target: a texture
  /// of key[2] x key[3] pixels cleared to transparent, with blending off. While a copy is not
  /// (yet) worth keeping it is made all the same, valid until the next Get, so that what is
  /// drawn does not depend on what was drawn before; empty only for one larger than the
  /// screen, or when the renderer cannot make it. Without `passing`, empty too until the copy
  /// is kept (the caller draws it another way meanwhile).
  template <class Draw>
  Copy Get(SDL_Renderer* r, const Key& key, Draw&& draw, bool passing = true) {
    if (Copy c = Find(key); c.texture) return c;
    const Worth worth = WorthMaking(key);
    if (worth == Worth::No || (worth == Worth::Pass && !passing)) return Copy();
    SDL_Texture* target = Begin(r, key);
    if (!target) return Copy();
    draw();
    return worth == Worth::Keep ? End(r, key, target) : Pass(r, key, target);
  }

  /// As Get, for a copy whose pixels `fill(pixels, pitch)` can write itself: key[3] rows of
  /// key[2] ARGB8888 pixels, cleared to transparent. Where the renderer's textures are memory
  /// it can write (the software one), that saves drawing into a target; when `fill` returns
  /// false, or elsewhere, the copy is made with `draw` as Get makes it.
  template <class Fill, class Draw>
  Copy GetFilled(SDL_Renderer* r, const Key& key, Fill&& fill, Draw&& draw, bool passing = true) {
    if (Copy c = Find(key); c.texture) return c;
    const Worth worth = WorthMaking(key);
    if (worth == Worth::No || (worth == Worth::Pass && !passing)) return Copy();
    auto thunk = [](void* f, uint32_t* pixels, int pitch) {
      return (*static_cast<std::remove_reference_t<Fill>*>(f))(pixels, pitch);
    };
    Copy made;
    if (targetsComeClear_ && Filled(r, key, worth == Worth::Keep, thunk, &fill, made)) return made;
    SDL_Texture* target = Begin(r, key);
    if (!target) return Copy();
    draw();
    return worth == Worth::Keep ? End(r, key, target) : Pass(r, key, target);
  }

  /// Whether a copy of `width` x `height` may be made at all (no larger than the screen).
  bool Fits(int width, int height) const {
    return width > 0 && height > 0 &&
           static_cast<size_t>(width) * static_cast<size_t>(height) * 4 <= budget_ / kScreens;
  }
  /// A copy made for this draw alone, as Get makes one not (yet) worth keeping.
  template <class Draw>
  Copy Passing(SDL_Renderer* r, const Key& key, Draw&& draw) {
    if (key[2] <= 0 || key[3] <= 0) return Copy();
    SDL_Texture* target = Begin(r, key);
    if (!target) return Copy();
    draw();
    return Pass(r, key, target);
  }

  /// Drops the copies made from texture `id` (changed or gone).
  void Forget(int id);
  /// Called once a frame, after it is shown.
  void EndFrame();
  void Clear();

  size_t count() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }

  /// Sizes the budget to an output of `width` x `height`: a few screens' worth, room for the
  /// field, its panels and the figures without holding copies the screen has no room for.
  void FitBudget(int width, int height);
  /// The renderer makes every new texture cleared to transparent black (the software one
  /// does), so a new copy need not be cleared again.
  void SetTargetsComeClear(bool clear) { targetsComeClear_ = clear; }
  size_t budget() const { return budget_; }

  static constexpr int kScreens = 2;

 private:
  bool targetsComeClear_ = false;
  static constexpr uint64_t kKeepFrames = 300;
  static constexpr uint64_t kAskedWithin = 30;  ///< frames between two asks that keep a copy

  struct Entry {
    Copy copy;
    uint64_t used = 0;
    size_t bytes = 0;
  };

  enum class Worth { No, Pass, Keep };
  Copy Find(const Key& key);
  Worth WorthMaking(const Key& key);
  /// Reads back (with `read`) whether every pixel of the copy being made is opaque, and puts
  /// the renderer back as it was.
  bool Finish(SDL_Renderer* r, const Key& key, bool read);
  Copy Pass(SDL_Renderer* r, const Key& key, SDL_Texture* target);
  SDL_Texture* Begin(SDL_Renderer* r, const Key& key);
  Copy End(SDL_Renderer* r, const Key& key, SDL_Texture* target);
  /// Makes the copy in a texture whose pixels `fill` writes; false (nothing made) when it
  /// cannot.
  bool Filled(SDL_Renderer* r, const Key& key, bool keep, bool (*fill)(void*, uint32_t*, int),
              void* context, Copy& made);
  /// The copy made, kept under `key` / handed over for this draw alone.
  Copy Kept(const Key& key, SDL_Texture* t, bool opaque);
  Copy Passed(SDL_Texture* t, bool opaque);
  void Drop(std::map<Key, Entry>::iterator it);

  std::map<Key, Entry> entries_;
  std::map<Key, uint64_t> asked_;   // asked for without a copy, by frame
  SDL_Texture* passing_ = nullptr;  // the last copy not kept
  std::vector<uint32_t> pixels_;    // read back from a copy being made
  uint64_t frame_ = 0;
  size_t bytes_ = 0;
  size_t budget_ = size_t{1280} * 720 * 4 * kScreens;
  // What making a copy changes on the renderer, put back after.
  SDL_Texture* previousTarget_ = nullptr;
  int previousBlend_ = 0;
  uint8_t previousColor_[4] = {0, 0, 0, 0};
  // A texture target (a layer) loses its clip when the target changes; the output keeps its.
  bool previousClipped_ = false;
  int previousClip_[4] = {0, 0, 0, 0};
};
