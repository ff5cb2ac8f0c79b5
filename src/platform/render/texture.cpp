#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/core/log.h"
#include "platform/reflect/reflect.h"
#include "platform/services/file_io.h"
#include "platform/services/image_codec.h"
#include "platform/services/worker_pool.h"

// A background decode: the pool's thread fills it, the texture takes it on the main thread.
struct Texture2D::Pending {
  WorkerPool::Handle job;
  std::vector<Color32> pixels;
  bool ok = false;
  std::string error;
  double cost = 0;  // pixels to decode: the largest images start first
  // Decoded ahead but left unread for long: the pixels went, and a read decodes them again.
  bool dropped = false;
  uint64_t doneAt = 0;  // in DropUnreadDecodes calls; 0 until seen done
  // Decoded pixels it holds or will, counted against the decode-ahead budget while queued.
  size_t bytes = 0;
  bool counted = false;
  bool queued = false;
  uint64_t aheadSince = 0;  // the drawing seen when it was queued ahead (see Drew)
  ~Pending();
};

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

// A decode still running holds its own share of what it fills: its room among the decodes ahead
// goes now, to the next waiting.
Texture2D::~Texture2D() { DropPending(); }

Texture2D* Texture2D::Create(int width, int height) {
  auto* t = new Texture2D(width, height);
  t->SetTypeInfo(&TypeInfoOf<Texture2D>());
  return t;
}

void Texture2D::Reinitialize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0));
  released_ = false;
  source_.reset();
  sourceFile_.clear();
  DropPending();
  ++version_;
}

// `size` must be positive; GetPixel32 returns early on an empty texture. Without Clamp, indices
// repeat: for size 4, -1 % 4 is -1 in C++ and becomes 3, while Clamp gives 0.
int Texture2D::Wrap(int v, int size) const {
  if (wrapMode == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
  int m = v % size;
  return m < 0 ? m + size : m;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (width_ == 0 || height_ == 0) return Color32(0, 0, 0, 0);
  return pixels()[static_cast<size_t>(Wrap(y, height_)) * width_ + Wrap(x, width_)];
}

Color Texture2D::GetPixel(int x, int y) const { return Color(GetPixel32(x, y)); }

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (pending_) Settle();
  if (released_) Restore();
  source_.reset();
  sourceFile_.clear();
  pixels_[static_cast<size_t>(y) * width_ + x] = Color32(c);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return Color::clear();
  // Texel centres sit at half-integer coordinates.
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  // floor is needed because a cast rounds toward zero: u = 0 gives fx = -0.5 and x0 = -1, which
  // Wrap then handles. At width 2, u = 0.5 gives fx = 0.5, an equal mix of texels 0 and 1.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::Lerp(a, b, ty);
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != static_cast<size_t>(width_) * height_)
    throw InvalidOperationError("SetPixels32: " + std::to_string(pixels.size()) +
                                " pixels given for a " + std::to_string(width_) + "x" +
                                std::to_string(height_) + " texture");
  pixels_ = pixels;
  released_ = false;
  source_.reset();
  sourceFile_.clear();
  DropPending();
}

void Texture2D::ReleasePixels() const {
  if (released_ || pending_ || (!source_ && sourceFile_.empty())) return;
  std::vector<Color32>().swap(pixels_);
  released_ = true;
}

namespace {

// Pixels decoded ahead and not yet taken, so start-up never holds every picture at once.
constexpr size_t kAheadBudget = Texture2D::kDecodeAheadBudget;
std::atomic<size_t> aheadBytes{0};

// Decodes queued ahead that wait for the budget; those a frame asked for first.
std::deque<std::weak_ptr<Texture2D::Pending>>& Waiting() {
  static std::deque<std::weak_ptr<Texture2D::Pending>> waiting;
  return waiting;
}
std::deque<std::weak_ptr<Texture2D::Pending>>& Wanted() {
  static std::deque<std::weak_ptr<Texture2D::Pending>> wanted;
  return wanted;
}

// Decodes waiting for a renderer to appear, or to be read.
std::vector<std::weak_ptr<Texture2D::Pending>>& Held() {
  static std::vector<std::weak_ptr<Texture2D::Pending>> held;
  return held;
}
int readers = 0;

// Decodes queued ahead whose pixels nobody has taken yet, and the count of trims so far.
std::vector<std::weak_ptr<Texture2D::Pending>>& Unread() {
  static std::vector<std::weak_ptr<Texture2D::Pending>> unread;
  return unread;
}
uint64_t trims = 0;

// Bumped as a renderer draws (a frame ends, or it takes pixels to upload). A decode queued ahead
// before that and still waiting for room is for art that drawing has not asked for yet (art of a
// later screen): it waits to be asked for or read, rather than fill the room decoded and unread.
uint64_t drawing = 0;
void Drew() { ++drawing; }

bool Fits(size_t bytes) {
  const size_t held = aheadBytes.load();
  return held == 0 || held + bytes <= kAheadBudget;
}

void StartAhead(const std::shared_ptr<Texture2D::Pending>& pending) {
  pending->queued = true;
  pending->counted = true;
  aheadBytes += pending->bytes;
  WorkerPool::Shared().Queue(pending->job, pending->cost);
}

// Starts what a frame asked for, then what waits while the budget allows.
void Pump() {
  for (auto* list : {&Wanted(), &Waiting()})
    while (!list->empty()) {
      std::shared_ptr<Texture2D::Pending> p = list->front().lock();
      if (!p || p->queued || WorkerPool::Done(p->job)) {
        list->pop_front();
        continue;
      }
      if (list == &Waiting() && p->aheadSince != drawing) {
        list->pop_front();  // not started until asked for (DecodeSoon) or read
        continue;
      }
      if (list == &Waiting() && !Fits(p->bytes)) return;
      list->pop_front();
      StartAhead(p);
    }
}

void Uncount(Texture2D::Pending& p) {
  if (!p.counted) return;
  p.counted = false;
  aheadBytes -= p.bytes;
}

void QueueAhead(const std::shared_ptr<Texture2D::Pending>& pending) {
  pending->aheadSince = drawing;
  Unread().push_back(pending);
  if (Waiting().empty() && Fits(pending->bytes))
    StartAhead(pending);
  else
    Waiting().push_back(pending);
}

void Hold(const std::shared_ptr<Texture2D::Pending>& pending) {
  static size_t pruneAt = 256;
  auto& held = Held();
  if (held.size() >= pruneAt) {
    std::erase_if(held, [](const std::weak_ptr<Texture2D::Pending>& w) { return w.expired(); });
    pruneAt = std::max<size_t>(256, held.size() * 2);
  }
  held.push_back(pending);
}

// Decoded rows run top to bottom, texture rows bottom to top: the copy out of the decoder's
// buffer takes the rows in reverse, so no second pass flips them.
static_assert(sizeof(Color32) == 4, "Color32 is four bytes r, g, b, a");
void FromRgba(int w, int h, const uint8_t* rgba, std::vector<Color32>& pixels) {
  pixels.resize(static_cast<size_t>(w) * h);
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y) * w,
                rgba + static_cast<size_t>(h - 1 - y) * row, row);
}

}  // namespace

void Texture2D::Restore() const {
  // The bytes decoded once already; should they not now (the file changed or went), the
  // texture reads as clear.
  std::vector<uint8_t> reread;
  const std::vector<uint8_t>* bytes = source_.get();
  if (!bytes && !sourceFile_.empty()) {
    std::string why;
    if (FileIO::ReadAllBytes(sourceFile_, reread, &why))
      bytes = &reread;
    else
      Log::Error("Texture2D \"" + name + "\": cannot read " + sourceFile_ + " again (" + why +
                 "); it reads as clear");
  }
  bool ok = bytes && ImageCodec::Decode(bytes->data(), bytes->size(),
                                        [this](int w, int h, const uint8_t* rgba) {
                                          if (w == width_ && h == height_)
                                            FromRgba(w, h, rgba, pixels_);
                                        });
  if (!ok || pixels_.size() != static_cast<size_t>(width_) * height_)
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0));
  released_ = false;
}

void Texture2D::ReadPixelsOnce(const RowsSink& take) const {
  Drew();
  if (pending_) Settle();
  const size_t w = static_cast<size_t>(width_), h = static_cast<size_t>(height_);
  if (!released_) {
    if (w && h) take(pixels_.data() + (h - 1) * w, -static_cast<std::ptrdiff_t>(w));
    return;
  }
  std::vector<uint8_t> reread;
  const std::vector<uint8_t>* bytes = source_.get();
  if (!bytes && !sourceFile_.empty() && FileIO::ReadAllBytes(sourceFile_, reread)) bytes = &reread;
  bool given = false;
  if (bytes)
    ImageCodec::Decode(bytes->data(), bytes->size(), [&](int dw, int dh, const uint8_t* rgba) {
      if (dw != width_ || dh != height_) return;
      given = true;
      take(reinterpret_cast<const Color32*>(rgba), static_cast<std::ptrdiff_t>(w));
    });
  if (given || !w || !h) return;
  Restore();  // logs why, and reads as clear
  take(pixels_.data() + (h - 1) * w, -static_cast<std::ptrdiff_t>(w));
  ReleasePixels();
}

Texture2D::Pending::~Pending() {
  if (counted) aheadBytes -= bytes;
}

void Texture2D::DropPending() {
  if (pending_) Uncount(*pending_);
  pending_.reset();
  Pump();
}

void Texture2D::Settle() const {
  std::shared_ptr<Pending> p = std::move(pending_);
  pending_.reset();
  WorkerPool::Wait(p->job);
  Uncount(*p);
  Pump();
  if (p->dropped) {
    released_ = true;  // decoded again from the source by the read that follows
    return;
  }
  if (p->ok && p->pixels.size() == static_cast<size_t>(width_) * height_) {
    pixels_ = std::move(p->pixels);
    // The file holds the bytes as well as memory would.
    if (!sourceFile_.empty()) source_.reset();
  } else {
    Log::Error("Texture2D \"" + name + "\": the image is damaged (" + p->error +
               "); it reads as clear");
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0));
    source_.reset();  // nothing to decode again
    sourceFile_.clear();
  }
  released_ = false;
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size) {
  if (!data) return false;
  // The decoder's pixels go straight into ours: one decoded copy at a time.
  std::vector<Color32> pixels;
  int w = 0, h = 0;
  bool ok = ImageCodec::Decode(data, size, [&](int dw, int dh, const uint8_t* rgba) {
    FromRgba(dw, dh, rgba, pixels);
    w = dw;
    h = dh;
  });
  if (!ok) return false;
  DropPending();
  width_ = w;
  height_ = h;
  pixels_ = std::move(pixels);
  released_ = false;
  source_ = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  sourceFile_.clear();
  Apply();
  return true;
}

bool Texture2D::LoadImageInBackground(std::vector<uint8_t> bytes, std::string file) {
  ImageCodec::Info info;
  if (!ImageCodec::Inspect(bytes.data(), bytes.size(), info)) return false;
  if (!info.wholePng) {
    if (!LoadImage(bytes)) return false;
    if (!file.empty()) {
      source_.reset();
      sourceFile_ = std::move(file);
    }
    return true;
  }
  StartDecode(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), std::move(file),
              info.width, info.height);
  return true;
}

void Texture2D::StartDecode(std::shared_ptr<const std::vector<uint8_t>> source, std::string file,
                            int width, int height) {
  auto pending = std::make_shared<Pending>();
  // The job holds the bytes (or reads the file) but not the texture's side: one destroyed or
  // loaded again meanwhile wants no pixels, and no cycle keeps a job never run alive.
  std::weak_ptr<Pending> to = pending;
  pending->job = WorkerPool::Deferred([to, source, file] {
    std::shared_ptr<Pending> p = to.lock();
    if (!p) return;
    std::vector<uint8_t> read;
    if (!source && !FileIO::ReadAllBytes(file, read, &p->error)) return;
    const std::vector<uint8_t>& bytes = source ? *source : read;
    p->ok = ImageCodec::Decode(
        bytes.data(), bytes.size(),
        [&](int w, int h, const uint8_t* rgba) { FromRgba(w, h, rgba, p->pixels); }, &p->error);
  });
  pending->cost = static_cast<double>(width) * height;
  pending->bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (decodingAhead())
    QueueAhead(pending);
  else
    Hold(pending);
  pending_ = std::move(pending);
  width_ = width;
  height_ = height;
  std::vector<Color32>().swap(pixels_);
  released_ = false;
  source_ = std::move(source);
  sourceFile_ = std::move(file);
  Apply();
}

namespace {

uint32_t BigEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// What Inspect reads of a PNG: the signature, the header chunk, and each chunk's length and
// type through the end, at their places; the rest stays zero.
bool ReadSkeleton(const std::string& path, SparseFile& out, std::string* error) {
  if (!out.Open(path, error)) return false;
  if (out.ReadAt(0, 8 + 8 + 13)) {  // too short: Inspect says so
    size_t at = 8;
    for (int chunks = 0; at + 8 <= out.size() && chunks < 4096; ++chunks) {
      if (!out.ReadAt(at, 8)) break;
      const uint32_t length = BigEndian(out.bytes() + at);
      if (std::memcmp(out.bytes() + at + 4, "IEND", 4) == 0) break;
      at += 8 + static_cast<size_t>(length) + 4;
    }
  }
  out.Close();
  return true;
}

}  // namespace

bool Texture2D::LoadImageFileInBackground(const std::string& file, bool* taken,
                                          std::string* error) {
  *taken = false;
  SparseFile skeleton;
  ImageCodec::Info info;
  if (!ReadSkeleton(file, skeleton, error)) return false;
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (skeleton.size() < 8 || std::memcmp(skeleton.bytes(), kPng, 8) != 0) return true;
  if (!ImageCodec::Inspect(skeleton.bytes(), skeleton.size(), info, error)) return false;
  if (!info.wholePng) return true;  // read whole by the caller
  *taken = true;
  StartDecode(nullptr, file, info.width, info.height);
  return true;
}

void Texture2D::BeginDecodingAhead() {
  if (readers++ > 0) return;
  for (const auto& held : Held())
    if (auto pending = held.lock()) QueueAhead(pending);
  Held().clear();
}

void Texture2D::EndDecodingAhead() {
  if (readers > 0) --readers;
}

bool Texture2D::decodingAhead() { return readers > 0; }

size_t Texture2D::decodedAheadBytes() { return aheadBytes.load(); }

int Texture2D::DropUnreadDecodes(int draws) {
  ++trims;
  Drew();
  int dropped = 0;
  std::erase_if(Unread(), [draws, &dropped](const std::weak_ptr<Pending>& w) {
    std::shared_ptr<Pending> p = w.lock();
    if (!p) return true;  // taken or forgotten
    if (!p->doneAt) {
      if (!WorkerPool::Done(p->job)) return false;
      p->doneAt = trims;
    }
    if (trims - p->doneAt < static_cast<uint64_t>(std::max(draws, 0))) return false;
    p->dropped = true;
    std::vector<Color32>().swap(p->pixels);
    Uncount(*p);
    ++dropped;
    return true;
  });
  Pump();
  return dropped;
}

void Texture2D::DecodeSoon() const {
  if (!decodingAhead() || !pending_) return;
  if (!pending_->dropped) {
    // Waiting for the budget: the frame needs it now, side by side with the others it needs.
    if (!pending_->queued) {
      Wanted().push_back(pending_);
      Pump();
    }
    return;
  }
  std::shared_ptr<const std::vector<uint8_t>> source = source_;
  if (!source && !sourceFile_.empty()) {
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!FileIO::ReadAllBytes(sourceFile_, *bytes)) return;  // the read in place says why
    source = std::move(bytes);
  }
  if (!source) return;
  auto pending = std::make_shared<Pending>();
  std::weak_ptr<Pending> to = pending;
  const int w = width_, h = height_;
  pending->job = WorkerPool::Deferred([to, source, w, h] {
    std::shared_ptr<Pending> p = to.lock();
    if (!p) return;
    p->ok = ImageCodec::Decode(
        source->data(), source->size(),
        [&](int dw, int dh, const uint8_t* rgba) {
          if (dw == w && dh == h) FromRgba(dw, dh, rgba, p->pixels);
        },
        &p->error);
  });
  pending->cost = static_cast<double>(w) * h;
  WorkerPool::Shared().Queue(pending->job, pending->cost);
  pending_ = std::move(pending);
  released_ = false;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  Bitmap img;
  img.width = width_;
  img.height = height_;
  img.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    const Color32* src = pixels().data() + static_cast<size_t>(y) * width_;
    // Flips the rows back to top first, the reverse of FromRgba.
    uint8_t* dst = img.rgba.data() + static_cast<size_t>(height_ - 1 - y) * width_ * 4;
    for (int x = 0; x < width_; ++x, dst += 4) {
      dst[0] = src[x].r;
      dst[1] = src[x].g;
      dst[2] = src[x].b;
      dst[3] = src[x].a;
    }
  }
  if (!ImageCodec::EncodePng(img, out)) out.clear();
  return out;
}

VLM_REGISTER(Texture2D, Object)
    .Field("filterMode", &Texture2D::filterMode)
    .Field("wrapMode", &Texture2D::wrapMode);
