#pragma once
// Texture2D: RGBA8 pixels held on the CPU. Row 0 is the BOTTOM row (pixel (0,0) is the lower-left
// corner), as in the engine we mimic. Renderers re-upload when version() changes (after Apply).
// A texture loaded from an image keeps the image's bytes (or, for one read from a file, the file's
// path once decoded), so a renderer may drop the pixels once uploaded; reading them decodes the
// image again. An image may also decode on the worker pool
// while the caller goes on: the size is known at once, the first read of the pixels waits.
// Engine-owned asset: create with Texture2D::Create, free with Object::Destroy.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math/color.h"
#include "platform/core/object.h"
#include "platform/reflect/reflect.h"

VLM_ENUM(FilterMode, Point, Bilinear, Trilinear);
VLM_ENUM(TextureWrapMode, Repeat, Clamp);

class Texture2D : public Object {
 public:
  Texture2D() = default;
  Texture2D(int width, int height);
  ~Texture2D() override;
  /// A new texture of `width` x `height` transparent black pixels (sizes below 0 count as 0).
  static Texture2D* Create(int width, int height);

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  int width() const { return width_; }
  int height() const { return height_; }

  /// Coordinates outside the texture wrap or clamp by wrapMode; an empty texture gives clear.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  /// Writes outside the texture are ignored. Call Apply to show the change.
  void SetPixel(int x, int y, const Color& c);
  /// Bilinear sample at normalised coordinates (0,0 lower-left, 1,1 upper-right).
  Color GetPixelBilinear(float u, float v) const;

  /// Every pixel, row by row from the bottom.
  std::vector<Color32> GetPixels32() const { return pixels(); }
  const std::vector<Color32>& pixels() const {
    if (pending_) Settle();
    if (released_) Restore();
    return pixels_;
  }
  /// Frees the CPU pixels when they can be decoded again from the loaded image (not after
  /// SetPixel or SetPixels32); reads bring them back. Renderers call it after uploading.
  void ReleasePixels() const;
  /// Hands the pixels once, top row first (`step` Color32s from one row to the next below it),
  /// without holding them after: released pixels are decoded straight into `take`, so a one-off
  /// read (an upload in new colours) never holds the picture twice. Damaged data reads as clear.
  using RowsSink = std::function<void(const Color32* top, std::ptrdiff_t step)>;
  void ReadPixelsOnce(const RowsSink& take) const;
  /// Whether the CPU pixels are held now (not while they are still being decoded).
  bool holdsPixels() const { return !released_ && !pending_; }
  /// Whether the pixels are still being decoded in the background.
  bool decoding() const { return pending_ != nullptr; }
  /// Throws InvalidOperationError unless `pixels` holds width * height entries.
  void SetPixels32(const std::vector<Color32>& pixels);
  /// Changes the size; the pixels become transparent black.
  void Reinitialize(int width, int height);

  /// Marks the pixels changed so renderers upload them again.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  /// Replaces size and pixels with a decoded PNG or JPEG; false on damaged data (texture
  /// unchanged). Applies on success.
  bool LoadImage(const uint8_t* data, size_t size);
  bool LoadImage(const std::vector<uint8_t>& bytes) {
    return LoadImage(bytes.data(), bytes.size());
  }
  /// As LoadImage, but a PNG whose chunks are whole is decoded later: the size is set and
  /// false returned for what the header and the chunk layout show at once, and the pixels come
  /// on the worker pool while something draws (see BeginDecodingAhead), else when first read.
  /// Pixels whose data turns out damaged read as clear (the failure is logged on first read).
  /// Other images decode here. With `file`, the file the bytes were read from, the bytes are
  /// let go once decoded and the file is read again should the pixels be wanted after release.
  bool LoadImageInBackground(std::vector<uint8_t> bytes, std::string file = {});
  /// As LoadImageInBackground for a PNG file, reading only its header and chunk layout now: the
  /// rest of the file is read when the pixels are decoded. False, with *error, for a file whose
  /// header or layout is damaged; *taken false (the texture unchanged) for an image this cannot
  /// take so, which the caller reads whole.
  bool LoadImageFileInBackground(const std::string& file, bool* taken, std::string* error);
  /// While at least one renderer that will read the pixels exists (between Begin and End),
  /// images loaded in the background decode on the worker pool at once, and so do those
  /// loaded before the first Begin; without one (headless) nothing decodes until read.
  static void BeginDecodingAhead();
  static void EndDecodingAhead();
  static bool decodingAhead();
  /// Pixels decoded ahead and not yet taken (queued and running included) stay within this,
  /// save for one picture larger than it alone and those a frame asks for (DecodeSoon): each
  /// decode goes to the device before many more are made. Those past it wait their turn, until
  /// a renderer draws (a frame ends, or pixels are taken for an upload): what is still waiting
  /// then is art no frame has asked for yet, which decodes only when asked for or read.
  static constexpr size_t kDecodeAheadBudget = size_t{6} << 20;
  static size_t decodedAheadBytes();
  /// Called once a drawn frame: pixels decoded ahead that nobody has read within `draws` calls
  /// of their decode ending are let go (art for a later screen), to be decoded again when read.
  /// Returns how many.
  static int DropUnreadDecodes(int draws);
  /// While decoding ahead: pixels let go unread start decoding again on the worker pool, so
  /// that a frame needing several waits for them side by side; a decode waiting for room
  /// among those decoded ahead starts now, past the budget.
  void DecodeSoon() const;

  struct Pending;  ///< a decode to come (texture.cpp)
  /// PNG bytes of the pixels; empty for an empty texture.
  std::vector<uint8_t> EncodeToPNG() const;

 private:
  int Wrap(int v, int size) const;
  void Restore() const;
  void StartDecode(std::shared_ptr<const std::vector<uint8_t>> source, std::string file, int width,
                   int height);
  /// Takes the background decode's pixels, waiting for them.
  void Settle() const;
  /// Forgets a background decode (its result is not wanted).
  void DropPending();
  int width_ = 0;
  int height_ = 0;
  // Dropped and decoded again on demand: a cache of `source_`, not state of its own.
  mutable std::vector<Color32> pixels_;
  mutable bool released_ = false;
  /// The image the pixels came from; none once they changed. Shared with a background decode.
  mutable std::shared_ptr<const std::vector<uint8_t>> source_;
  /// Where `source_` can be read again from; set only while the pixels come from that file.
  mutable std::string sourceFile_;
  mutable std::shared_ptr<Pending> pending_;
  uint64_t version_ = 1;
};
