// Textures whose image decodes on the worker pool: the pixels read as a decode in place would
// give, whatever happens to the texture before they are read.
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/core/engine_fixture.h"
#include "platform/scene/resources.h"
#include "platform/services/application.h"
#include "platform/services/file_io.h"
#include "platform/services/image_codec.h"

namespace {

class TextureTest : public EngineTest {
 protected:
  static std::vector<uint8_t> Png(int w, int h, int seed = 0) {
    Bitmap img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.rgba.insert(img.rgba.end(),
                        {static_cast<uint8_t>(x * 7 + seed), static_cast<uint8_t>(y * 3),
                         static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(255 - x - y)});
    std::vector<uint8_t> png;
    EXPECT_TRUE(ImageCodec::EncodePng(img, png));
    return png;
  }
  static std::vector<Color32> DecodedInPlace(const std::vector<uint8_t>& png) {
    Texture2D* t = Texture2D::Create(0, 0);
    EXPECT_TRUE(t->LoadImage(png));
    std::vector<Color32> pixels = t->GetPixels32();
    Object::DestroyImmediate(t);
    return pixels;
  }
};

TEST_F(TextureTest, BackgroundDecodesReadAsDecodingInPlaceWithRowZeroAtTheBottom) {
  struct Size {
    int w, h;
    bool ahead;  // a renderer exists: the pool decodes at once, else the first read does
  } sizes[] = {{1, 1, false}, {37, 23, false}, {64, 3, true}, {3, 64, true}, {300, 200, true}};
  ASSERT_FALSE(Texture2D::decodingAhead());
  for (Size s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    if (s.ahead) Texture2D::BeginDecodingAhead();
    std::vector<uint8_t> png = Png(s.w, s.h);
    Texture2D* t = Texture2D::Create(5, 5);
    uint64_t v = t->version();
    ASSERT_TRUE(t->LoadImageInBackground(png));
    // The size is known before any pixel is.
    EXPECT_EQ(t->width(), s.w);
    EXPECT_EQ(t->height(), s.h);
    EXPECT_GT(t->version(), v);
    EXPECT_TRUE(t->decoding());
    EXPECT_FALSE(t->holdsPixels());
    // The image's top-left pixel is the texture's top row.
    Color32 topLeft(0, 0, 0, 255);
    EXPECT_EQ(t->GetPixel32(0, s.h - 1), topLeft);
    EXPECT_FALSE(t->decoding());
    EXPECT_EQ(t->GetPixels32(), DecodedInPlace(png));
    if (s.ahead) Texture2D::EndDecodingAhead();
  }
  // Loaded while nothing draws, then a renderer comes: the held decodes go to the pool.
  std::vector<uint8_t> png = Png(50, 40);
  Texture2D* early = Texture2D::Create(0, 0);
  ASSERT_TRUE(early->LoadImageInBackground(png));
  Texture2D::BeginDecodingAhead();
  Texture2D::BeginDecodingAhead();  // a second renderer
  Texture2D::EndDecodingAhead();
  EXPECT_TRUE(Texture2D::decodingAhead());
  EXPECT_EQ(early->GetPixels32(), DecodedInPlace(png));
  Texture2D::EndDecodingAhead();
  EXPECT_FALSE(Texture2D::decodingAhead());
}

TEST_F(TextureTest, WhatIsDoneToATextureWhileItDecodesWins) {
  const std::vector<uint8_t> png = Png(6, 4), other = Png(3, 2, 100);
  const std::vector<Color32> decoded = DecodedInPlace(png);
  struct Case {
    const char* name;
    std::function<void(Texture2D*)> edit;
    std::function<std::vector<Color32>()> expect;
    int w, h;
  } cases[] = {
      {"one pixel set", [](Texture2D* t) { t->SetPixel(1, 2, Color::red()); },
       [&] {
         auto p = decoded;
         p[2 * 6 + 1] = Color32(255, 0, 0, 255);
         return p;
       },
       6, 4},
      {"every pixel set", [](Texture2D* t) { t->SetPixels32(std::vector<Color32>(24)); },
       [] { return std::vector<Color32>(24); }, 6, 4},
      {"resized", [](Texture2D* t) { t->Reinitialize(2, 2); },
       [] { return std::vector<Color32>(4); }, 2, 2},
      {"another image loaded in place", [&](Texture2D* t) { ASSERT_TRUE(t->LoadImage(other)); },
       [&] { return DecodedInPlace(other); }, 3, 2},
      {"another image loaded in the background",
       [&](Texture2D* t) { ASSERT_TRUE(t->LoadImageInBackground(other)); },
       [&] { return DecodedInPlace(other); }, 3, 2},
      // Nothing is held yet to be released: the pixels arrive all the same.
      {"released", [](Texture2D* t) { t->ReleasePixels(); }, [&] { return decoded; }, 6, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Texture2D* t = Texture2D::Create(0, 0);
    ASSERT_TRUE(t->LoadImageInBackground(png));
    c.edit(t);
    EXPECT_EQ(t->width(), c.w);
    EXPECT_EQ(t->height(), c.h);
    EXPECT_EQ(t->GetPixels32(), c.expect());
    Object::DestroyImmediate(t);
  }
  // Gone before its pixels arrive: the decode finishes on its own.
  for (int i = 0; i < 8; ++i) {
    Texture2D* t = Texture2D::Create(0, 0);
    ASSERT_TRUE(t->LoadImageInBackground(Png(200, 100)));
    Object::DestroyImmediate(t);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TextureTest, DamageTheLayoutShowsFailsAtOnceAndDamageInsideTheDataReadsAsClear) {
  const std::vector<uint8_t> png = Png(8, 8);
  // Cut short: refused at once, as a decode in place refuses it, and the texture is unchanged.
  for (size_t keep : {png.size() / 2, size_t{8}, size_t{0}}) {
    SCOPED_TRACE(keep);
    Texture2D* t = Texture2D::Create(2, 1);
    t->SetPixel(0, 0, Color::blue());
    EXPECT_FALSE(t->LoadImageInBackground({png.begin(), png.begin() + keep}));
    EXPECT_FALSE(t->decoding());
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(0, 0, 255, 255));
  }
  // Whole chunks, but a compressed block of a kind that does not exist: found while decoding.
  std::vector<uint8_t> bad = png;
  size_t idat = 8 + 25;      // signature, then the header chunk
  bad[idat + 8 + 2] = 0x07;  // after the chunk's length and type and the stream's header
  Texture2D* t = Texture2D::Create(0, 0);
  t->name = "pitch";
  ASSERT_TRUE(t->LoadImageInBackground(bad));
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(t->GetPixels32(), std::vector<Color32>(64));
  EXPECT_TRUE(log.Contains("Texture2D \"pitch\": the image is damaged", LogLevel::Error));
  // Not decoded again on the next read.
  t->ReleasePixels();
  log.Clear();
  EXPECT_EQ(t->GetPixel32(3, 3), Color32(0, 0, 0, 0));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Once decoded, a texture read from a file keeps the file's name rather than its bytes: pixels
// released after upload come back from the file, and read as clear should it be gone.
TEST_F(TextureTest, ReleasedPixelsOfAFileTextureComeBackFromTheFile) {
  const std::vector<uint8_t> png = Png(40, 30);
  const std::vector<Color32> decoded = DecodedInPlace(png);
  for (bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "file removed" : "file kept");
    const std::string path = (dataDir / "field.png").string();
    ASSERT_TRUE(FileIO::WriteAllBytes(path, png));
    Texture2D* t = Texture2D::Create(0, 0);
    t->name = "field";
    ASSERT_TRUE(t->LoadImageInBackground(png, path));
    EXPECT_EQ(t->GetPixels32(), decoded);
    t->ReleasePixels();
    EXPECT_FALSE(t->holdsPixels());
    if (removed) std::filesystem::remove(path);
    EXPECT_EQ(t->GetPixels32(), removed ? std::vector<Color32>(40 * 30) : decoded);
    EXPECT_EQ(log.Contains("Texture2D \"field\": cannot read " + path, LogLevel::Error), removed);
    Object::DestroyImmediate(t);
  }
}

// Art decoded ahead for a screen that has not come yet is let go after a while; reading it, or
// asking for it soon, decodes it again to the same pixels.
TEST_F(TextureTest, DecodesLeftUnreadAreLetGoAndComeBackTheSame) {
  const std::vector<uint8_t> png = Png(64, 48);
  const std::vector<Color32> decoded = DecodedInPlace(png);
  Texture2D::BeginDecodingAhead();
  for (bool soon : {false, true}) {
    SCOPED_TRACE(soon ? "asked for soon" : "read");
    Texture2D* t = Texture2D::Create(0, 0);
    ASSERT_TRUE(t->LoadImageInBackground(png));
    EXPECT_EQ(Texture2D::DropUnreadDecodes(3), 0);
    EXPECT_EQ(Texture2D::DropUnreadDecodes(3), 0);
    EXPECT_EQ(Texture2D::DropUnreadDecodes(3), 0) << "not yet unread for long";
    while (Texture2D::DropUnreadDecodes(3) == 0) std::this_thread::yield();  // once decoded
    EXPECT_FALSE(t->holdsPixels());
    if (soon) t->DecodeSoon();
    EXPECT_EQ(t->GetPixels32(), decoded);
    Object::DestroyImmediate(t);
  }
  // Read in time: kept.
  Texture2D* t = Texture2D::Create(0, 0);
  ASSERT_TRUE(t->LoadImageInBackground(png));
  EXPECT_EQ(t->GetPixels32(), decoded);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Texture2D::DropUnreadDecodes(3), 0);
  EXPECT_TRUE(t->holdsPixels());
  Texture2D::EndDecodingAhead();
}

// Art loaded for a whole scene at once is not all decoded at once: what is decoded ahead and not
// yet taken stays within the budget, and every picture still reads as decoded in place.
TEST_F(TextureTest, DecodesAheadStayWithinTheirBudgetAndAllReadTheSame) {
  const int side = 640;  // 1.56 MiB of pixels each: the budget holds three
  const int count = 8;
  std::vector<std::vector<uint8_t>> pngs;
  pngs.reserve(count);
  for (int i = 0; i < count; ++i) pngs.push_back(Png(side, side, i));
  Texture2D::BeginDecodingAhead();
  std::vector<Texture2D*> textures;
  textures.reserve(pngs.size());
  for (const auto& png : pngs) {
    textures.push_back(Texture2D::Create(0, 0));
    ASSERT_TRUE(textures.back()->LoadImageInBackground(png));
    EXPECT_LE(Texture2D::decodedAheadBytes(), Texture2D::kDecodeAheadBudget);
  }
  EXPECT_GT(Texture2D::decodedAheadBytes(), 0u);
  for (int spin = 0; spin < 200; ++spin) {
    EXPECT_LE(Texture2D::decodedAheadBytes(), Texture2D::kDecodeAheadBudget);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Read last first: one still waiting decodes where it is read, the others go on.
  for (int i = count - 1; i >= 0; --i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(textures[static_cast<size_t>(i)]->GetPixels32(),
              DecodedInPlace(pngs[static_cast<size_t>(i)]));
    EXPECT_LE(Texture2D::decodedAheadBytes(), Texture2D::kDecodeAheadBudget);
  }
  EXPECT_EQ(Texture2D::decodedAheadBytes(), 0u);
  // One larger than the budget decodes all the same, alone.
  Texture2D* big = Texture2D::Create(0, 0);
  const std::vector<uint8_t> bigPng = Png(1400, 1200);
  ASSERT_TRUE(big->LoadImageInBackground(bigPng));
  Texture2D* small = Texture2D::Create(0, 0);
  ASSERT_TRUE(small->LoadImageInBackground(pngs[0]));
  Texture2D* wanted = Texture2D::Create(0, 0);
  ASSERT_TRUE(wanted->LoadImageInBackground(pngs[1]));
  const size_t bigBytes = size_t{1400} * 1200 * 4, smallBytes = size_t{side} * side * 4;
  EXPECT_EQ(Texture2D::decodedAheadBytes(), bigBytes) << "the small ones wait";
  wanted->DecodeSoon();  // a frame needs it: it starts past the budget
  EXPECT_EQ(Texture2D::decodedAheadBytes(), bigBytes + smallBytes);
  EXPECT_EQ(wanted->GetPixels32(), DecodedInPlace(pngs[1]));
  Object::DestroyImmediate(big);  // forgotten: its room goes to the one waiting
  EXPECT_EQ(Texture2D::decodedAheadBytes(), smallBytes);
  EXPECT_EQ(small->GetPixels32(), DecodedInPlace(pngs[0]));
  EXPECT_EQ(Texture2D::decodedAheadBytes(), 0u);
  for (Texture2D* t : textures) Object::DestroyImmediate(t);
  Object::DestroyImmediate(small);
  Object::DestroyImmediate(wanted);
  Texture2D::EndDecodingAhead();
}

// Once something draws, art still waiting for room is art no frame has asked for yet (a later
// screen's): it does not fill the room as that comes free, and decodes the same once asked for
// or read. Art loaded after the drawing (a scene built next) waits its turn as before.
TEST_F(TextureTest, ArtWaitingWhenSomethingDrawsDecodesOnlyOnceAskedForOrRead) {
  const int side = 640;  // 1.56 MiB of pixels each: the budget holds three
  const size_t each = size_t{side} * side * 4;
  std::vector<std::vector<uint8_t>> pngs;
  pngs.reserve(9);
  for (int i = 0; i < 9; ++i) pngs.push_back(Png(side, side, i));
  Texture2D::BeginDecodingAhead();
  std::vector<Texture2D*> t;
  t.reserve(pngs.size());
  auto load = [&](size_t i) {
    t.push_back(Texture2D::Create(0, 0));
    ASSERT_TRUE(t.back()->LoadImageInBackground(pngs[i]));
  };
  for (size_t i = 0; i < 5; ++i) load(i);
  ASSERT_EQ(Texture2D::decodedAheadBytes(), 3 * each) << "two wait for room";
  EXPECT_EQ(Texture2D::DropUnreadDecodes(100), 0);  // a frame drawn
  EXPECT_EQ(t[0]->GetPixels32(), DecodedInPlace(pngs[0]));
  EXPECT_EQ(Texture2D::decodedAheadBytes(), 2 * each) << "the room stays free";
  t[4]->DecodeSoon();
  EXPECT_EQ(Texture2D::decodedAheadBytes(), 3 * each) << "asked for: it starts";
  for (size_t i : {4, 3, 2, 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i]->GetPixels32(), DecodedInPlace(pngs[i]));  // 3 where it is read
  }
  EXPECT_EQ(Texture2D::decodedAheadBytes(), 0u);
  for (size_t i = 5; i < 9; ++i) load(i);
  ASSERT_EQ(Texture2D::decodedAheadBytes(), 3 * each);
  EXPECT_EQ(t[5]->GetPixels32(), DecodedInPlace(pngs[5]));
  EXPECT_EQ(Texture2D::decodedAheadBytes(), 3 * each) << "the one waiting takes the room";
  for (size_t i = 6; i < 9; ++i) EXPECT_EQ(t[i]->GetPixels32(), DecodedInPlace(pngs[i]));
  for (Texture2D* x : t) Object::DestroyImmediate(x);
  Texture2D::EndDecodingAhead();
}

// With nothing drawing, art is read only as far as its size and chunk layout until its pixels
// are wanted: a cut file still fails to load, naming itself, and a JPEG is read whole as before.
TEST_F(TextureTest, ArtLoadedWhileNothingDrawsReadsItsFileWhenThePixelsAreWanted) {
  const std::filesystem::path assets = dataDir / "assets";
  std::filesystem::create_directories(assets / "art");
  Application::SetAssetsPath(assets.string());
  const std::vector<uint8_t> png = Png(30, 20);
  std::vector<uint8_t> jpg;
  Bitmap grey;
  grey.width = 16, grey.height = 8;
  grey.rgba.assign(16 * 8 * 4, 128);
  stbi_write_jpg_to_func(
      [](void* out, void* data, int n) {
        auto* b = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(out)->insert(
            static_cast<std::vector<uint8_t>*>(out)->end(), b, b + n);
      },
      &jpg, 16, 8, 4, grey.rgba.data(), 95);
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    bool loads;
    bool later;  // decoded when read, the file read then
    int w, h;
  } cases[] = {
      {"whole.png", png, true, true, 30, 20},
      {"cut.png",
       {png.begin(), png.begin() + static_cast<ptrdiff_t>(png.size() / 2)},
       false,
       false,
       0,
       0},
      {"photo.jpg", jpg, true, false, 16, 8},
  };
  ASSERT_FALSE(Texture2D::decodingAhead());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string rel = std::string("art/") + c.file;
    ASSERT_TRUE(FileIO::WriteAllBytes((assets / rel).string(), c.bytes));
    log.Clear();
    auto* t = Resources::Load<Texture2D>(rel);
    ASSERT_EQ(t != nullptr, c.loads);
    if (!t) {
      EXPECT_TRUE(log.Contains(rel, LogLevel::Error));
      continue;
    }
    EXPECT_EQ(t->width(), c.w);
    EXPECT_EQ(t->height(), c.h);
    EXPECT_EQ(t->decoding(), c.later);
    EXPECT_EQ(t->GetPixels32(), DecodedInPlace(c.bytes));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

TEST_F(TextureTest, ArtLoadedThroughResourcesDecodesInTheBackground) {
  for (const char* name : {"ground", "ui_panel", "batter"}) {
    SCOPED_TRACE(name);
    auto* t = Resources::Load<Texture2D>(std::string("art/gen/") + name);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->decoding());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(
        FileIO::ReadAllBytes(std::string(CRICKET_ASSETS_DIR) + "/art/gen/" + name + ".png", bytes));
    EXPECT_EQ(t->GetPixels32(), DecodedInPlace(bytes));
  }
}

}  // namespace
