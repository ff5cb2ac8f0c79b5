/*
 * Keeps ready-drawn pictures as textures under a key whose third and fourth numbers are width and
 * height, within a byte budget. WorthMaking decides whether a missing copy is kept or only passes
 * through. Its pixels come either from drawing between Begin and End or Pass, or from the callback
 * given to Filled. Kept copies live in entries_ until they are evicted, forgotten or cleared,
 * while a passing one sits in passing_ until the next replaces it or the frame ends. EndFrame
 * advances the frame counter by which all ages are measured.
 */
#include "platform/backend/sdl/prepared_copies.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

// A hit also marks the copy as used in this frame, which protects it from eviction by age. A miss
// returns a default Copy.
PreparedCopies::Copy PreparedCopies::Find(const Key& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return Copy();
  it->second.used = frame_;
  return it->second.copy;
}

PreparedCopies::Worth PreparedCopies::WorthMaking(const Key& key) {
  if (!Fits(key[2], key[3])) return Worth::No;  // larger than the screen
  size_t bytes = static_cast<size_t>(key[2]) * static_cast<size_t>(key[3]) * 4;
  auto asked = asked_.find(key);
  // The first request, or one after too long a gap, only notes the frame. Asked for in frame 10 a
  // copy passes, again in frame 10 it still passes, and in frame 11 it is kept if kAskedWithin is
  // at least 1.
  if (asked == asked_.end() || asked->second + kAskedWithin < frame_) {
    asked_[key] = frame_;
    return Worth::Pass;
  }
  if (asked->second == frame_) return Worth::Pass;
  asked_.erase(asked);
  // Makes room before the new copy exists by dropping the least recently used ones. An empty cache
  // ends the loop even if the copy alone exceeds the budget.
  while (bytes_ + bytes > budget_ && !entries_.empty()) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    Drop(oldest);
  }
  return Worth::Keep;
}

// Saves the renderer's target, clip, blend mode and colour, then points it at a new texture. A
// non-null result must be followed by End or Pass, which restore them. There is one set of saved
// fields, so a second Begin may not come in between.
SDL_Texture* PreparedCopies::Begin(SDL_Renderer* r, const Key& key) {
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key[2], key[3]);
  if (!t) return nullptr;
  previousTarget_ = SDL_GetRenderTarget(r);
  SDL_Rect clip{0, 0, 0, 0};
  previousClipped_ = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
  SDL_RenderGetClipRect(r, &clip);
  previousClip_[0] = clip.x, previousClip_[1] = clip.y, previousClip_[2] = clip.w,
  previousClip_[3] = clip.h;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(r, &blend);
  previousBlend_ = blend;
  SDL_GetRenderDrawColor(r, &previousColor_[0], &previousColor_[1], &previousColor_[2],
                         &previousColor_[3]);
  // On failure the old target is put back here and the caller gets null, so no End or Pass is due.
  if (SDL_SetRenderTarget(r, t) != 0) {
    SDL_SetRenderTarget(r, previousTarget_);
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  // Pixels nobody draws on must be transparent, not leftover memory, both for blending and for the
  // opacity test in Finish.
  if (!targetsComeClear_) SDL_RenderClear(r);
  return t;
}

bool PreparedCopies::Finish(SDL_Renderer* r, const Key& key, bool read) {
  // Read back a band of rows at a time: a whole copy's worth at once would briefly hold as
  // much again as the copy.
  constexpr int kBandBytes = 256 * 1024;
  // A copy 1000 pixels wide has 4000-byte rows, so a band is 262144 / 4000 = 65 rows. At least one
  // row is taken, as a band of zero would never advance the loop.
  const int band = std::max(1, std::min(key[3], kBandBytes / (key[2] * 4)));
  if (read) pixels_.resize(static_cast<size_t>(key[2]) * band);
  bool opaque = read;
  for (int y = 0; y < key[3] && opaque; y += band) {
    SDL_Rect rows{0, y, key[2], std::min(band, key[3] - y)};
    const auto end = pixels_.begin() + static_cast<ptrdiff_t>(rows.w) * rows.h;
    // Reads from the current target, so this must come before the old one is restored. A failed
    // read counts as not opaque, and the first pixel that is not opaque ends the search.
    opaque =
        SDL_RenderReadPixels(r, &rows, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), key[2] * 4) == 0 &&
        std::all_of(pixels_.begin(), end, [](uint32_t p) { return p >> 24 == 255; });
  }
  SDL_SetRenderTarget(r, previousTarget_);
  // SDL brings back the clip of the renderer's own target by itself, so only a texture target
  // needs it set again.
  if (previousTarget_ && previousClipped_) {
    SDL_Rect clip{previousClip_[0], previousClip_[1], previousClip_[2], previousClip_[3]};
    SDL_RenderSetClipRect(r, &clip);
  }
  SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(previousBlend_));
  SDL_SetRenderDrawColor(r, previousColor_[0], previousColor_[1], previousColor_[2],
                         previousColor_[3]);
  return opaque;
}

PreparedCopies::Copy PreparedCopies::End(SDL_Renderer* r, const Key& key, SDL_Texture* target) {
  return Kept(key, target, Finish(r, key, true));
}

PreparedCopies::Copy PreparedCopies::Pass(SDL_Renderer* r, const Key& key, SDL_Texture* target) {
  // Blended, its opaque pixels are copied as they are: whether all are is worth reading back
  // only for a copy drawn again.
  return Passed(target, Finish(r, key, false));
}

// Returns false with made untouched if the texture cannot be made or locked, or if fill declines;
// the texture is then destroyed. The pitch handed to fill is in bytes.
bool PreparedCopies::Filled(SDL_Renderer* r, const Key& key, bool keep,
                            bool (*fill)(void*, uint32_t*, int), void* context, Copy& made) {
  // A streaming texture of the software renderer is its surface: written in place, and made
  // cleared like every texture there.
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, key[2], key[3]);
  if (!t) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return false;
  }
  const bool filled = fill(context, static_cast<uint32_t*>(pixels), pitch);
  // Opacity is only looked for in copies that stay, and while the pixels are still locked.
  bool opaque = filled && keep;
  for (int y = 0; y < key[3] && opaque; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                        static_cast<ptrdiff_t>(y) * pitch);
    opaque = std::all_of(row, row + key[2], [](uint32_t p) { return p >> 24 == 255; });
  }
  SDL_UnlockTexture(t);
  if (!filled) {
    SDL_DestroyTexture(t);
    return false;
  }
  made = keep ? Kept(key, t, opaque) : Passed(t, false);
  return true;
}

// Takes ownership of the texture and charges its bytes, 100 x 50 pixels costing 20000. The key
// must not be held already, since nothing of an older entry is released here.
PreparedCopies::Copy PreparedCopies::Kept(const Key& key, SDL_Texture* t, bool opaque) {
  Entry e;
  e.copy.texture = t;
  e.copy.opaque = opaque;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  e.used = frame_;
  e.bytes = static_cast<size_t>(key[2]) * key[3] * 4;
  bytes_ += e.bytes;
  entries_[key] = e;
  return e.copy;
}

// There is a single slot, so the returned copy is good only until the next passing copy, EndFrame
// or Clear.
PreparedCopies::Copy PreparedCopies::Passed(SDL_Texture* t, bool opaque) {
  Copy c{t, opaque};
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // The one before has been drawn by now (SDL draws what it queued before destroying it).
  if (passing_) SDL_DestroyTexture(passing_);
  passing_ = t;
  return c;
}

// Keeps bytes_ equal to the sum over entries_. The iterator is dead afterwards, which is why the
// loops that go on take the next one first.
void PreparedCopies::Drop(std::map<Key, Entry>::iterator it) {
  bytes_ -= it->second.bytes;
  SDL_DestroyTexture(it->second.copy.texture);
  entries_.erase(it);
}

// Compares the second number of the key, so copies of every size made for that id go, along with
// their pending requests.
void PreparedCopies::Forget(int id) {
  std::erase_if(asked_, [&](const auto& kv) { return kv.first[1] == id; });
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (it->first[1] == id) Drop(it);
    it = next;
  }
}

void PreparedCopies::FitBudget(int width, int height) {
  // Widening before multiplying keeps the product out of int. A 1280 x 720 screen counts 3686400
  // bytes, times kScreens.
  budget_ = static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1)) * 4 *
            kScreens;
  while (bytes_ > budget_ && !entries_.empty()) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    Drop(oldest);
  }
}

void PreparedCopies::EndFrame() {
  ++frame_;
  // Shown by now; a copy not worth keeping is made again next time anyway, and one the size of
  // the screen is not worth holding until the next is made.
  if (passing_) SDL_DestroyTexture(passing_);
  passing_ = nullptr;
  // Ages are swept only every 60th frame, so an unused copy can outlast kKeepFrames by up to that
  // long.
  if (frame_ % 60 != 0) return;
  std::erase_if(asked_, [&](const auto& kv) { return frame_ - kv.second > kAskedWithin; });
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (frame_ - it->second.used > kKeepFrames) Drop(it);
    it = next;
  }
}

// Must run while the renderer still exists, because SDL frees a renderer's textures along with it.
// The budget and the frame count carry on.
void PreparedCopies::Clear() {
  if (passing_) SDL_DestroyTexture(passing_);
  passing_ = nullptr;
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.copy.texture);
  entries_.clear();
  asked_.clear();
  bytes_ = 0;
}
