/*
 * Checks ImageCodec on PNG data: decoding, encoding, saving and loading files, and Inspect, which
 * judges a PNG without decoding its pixels. Inputs come mainly from encoding a Gradient bitmap and
 * cutting the result, or from patching a small fixed PNG at known header offsets. Failure is a
 * false return plus an optional error text, and several cases also check that the output keeps
 * what it held before the call.
 */
#include "platform/services/image_codec.h"

#include <gtest/gtest.h>

#include "platform/services/file_io.h"
#include "platform/services/temp_dir.h"

namespace {

// A 2x2 RGBA PNG written by an independent encoder: top row red (opaque), green (alpha 128);
// bottom row blue (opaque), (10, 20, 30) fully transparent.
const std::vector<uint8_t> kReferencePng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x17, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x08, 0x1b, 0x18, 0x80, 0xf4, 0x7f, 0x2e, 0x11, 0x39, 0x06, 0x00, 0x3b, 0x7c, 0x05, 0xb8,
    0x43, 0xcc, 0xa5, 0x25, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Four bytes per pixel, top row first. The last pixel keeps its colour 10, 20, 30 although its
// alpha is 0, so a decoder that cleared or premultiplied transparent pixels would fail the
// comparison.
const std::vector<uint8_t> kReferencePixels = {255, 0, 0,   255, 0,  255, 0,  128,
                                               0,   0, 255, 255, 10, 20,  30, 0};

// Makes w * h * 4 bytes in which the channels vary differently with x and y, so swapped channels
// or axes show up. Pixel (3, 2) is 27, 10, 1, 5; larger products wrap to 8 bits, which is harmless
// as only equality matters.
Bitmap Gradient(int w, int h) {
  Bitmap img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.rgba.insert(img.rgba.end(), {static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 5),
                                       static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x + y)});
  return img;
}

TEST(ImageCodecTest, DecodesRowsTopToBottomWithAlpha) {
  Bitmap img;
  std::string error;
  ASSERT_TRUE(ImageCodec::Decode(kReferencePng.data(), kReferencePng.size(), img, &error)) << error;
  EXPECT_EQ(img.width, 2);
  EXPECT_EQ(img.height, 2);
  EXPECT_EQ(img.rgba, kReferencePixels);
}

TEST(ImageCodecTest, EncodeDecodeRoundTripIsLossless) {
  Bitmap original = Gradient(37, 23);  // odd sizes catch stride mistakes
  std::vector<uint8_t> png;
  ASSERT_TRUE(ImageCodec::EncodePng(original, png));
  ASSERT_GT(png.size(), 8u);
  // The first 8 bytes of a PNG are its fixed signature, so the reference file can supply the
  // expected value.
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
            std::vector<uint8_t>(kReferencePng.begin(), kReferencePng.begin() + 8));
  Bitmap back;
  ASSERT_TRUE(ImageCodec::Decode(png.data(), png.size(), back, nullptr));
  EXPECT_EQ(back.width, 37);
  EXPECT_EQ(back.height, 23);
  EXPECT_EQ(back.rgba, original.rgba);
}

TEST(ImageCodecTest, SaveAndLoadFile) {
  TempDir dir;
  Bitmap original = Gradient(4, 3);
  ASSERT_TRUE(ImageCodec::SavePng(dir / "appimage0.png", original));
  Bitmap back;
  std::string error;
  ASSERT_TRUE(ImageCodec::LoadFile(dir / "appimage0.png", back, &error)) << error;
  EXPECT_EQ(back.rgba, original.rgba);
  // The saved file must be the only entry, so a temporary file left behind by saving would fail
  // here.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"appimage0.png"});

  EXPECT_FALSE(ImageCodec::LoadFile(dir / "appimage1.png", back, &error));
  EXPECT_NE(error.find("appimage1.png"), std::string::npos) << error;
}

TEST(ImageCodecTest, DamagedOrTruncatedDataFailsCleanly) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(ImageCodec::EncodePng(Gradient(64, 64), png));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The 33 bytes of "header only" are the 8-byte signature and the IHDR chunk: 4 for length, 4 for
  // type, 13 of data and 4 of CRC.
  std::vector<Case> cases = {
      {"signature only", {png.begin(), png.begin() + 8}},
      {"header only", {png.begin(), png.begin() + 33}},
      {"cut in the pixel data", {png.begin(), png.begin() + png.size() / 2}},
      {"not an image", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"one byte", {0x89}},
  };
  // Only PNG and JPEG are decoded: the decoder's other formats (PNM, BMP, TGA, ...) are refused
  // by their first bytes, whether well formed or hostile (a PGM header that reads past the data).
  const std::string pgm = "P5 2 2 255\n\x01\x02\x03\x04";
  cases.push_back({"well-formed PGM", {pgm.begin(), pgm.end()}});
  const std::string hostilePgm = "P505555\r5108\n55553";
  cases.push_back({"hostile PGM", {hostilePgm.begin(), hostilePgm.end()}});
  // A header announcing a huge image must be refused before anything is allocated.
  std::vector<uint8_t> huge = kReferencePng;
  huge[16] = 0x00, huge[17] = 0x10, huge[18] = 0x00, huge[19] = 0x00;  // width 1048576
  cases.push_back({"huge size", huge});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as a valid 1x1 image of 4 bytes, not an empty one, so that a failed decode which
    // cleared or resized it would be noticed.
    Bitmap img = Gradient(1, 1);
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(c.bytes.data(), c.bytes.size(), img, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(img.width, 1) << "output untouched";
    EXPECT_EQ(img.rgba.size(), 4u);
  }
  Bitmap img;
  EXPECT_FALSE(ImageCodec::Decode(nullptr, 0, img, nullptr)) << "null error pointer is fine";
}

// A PNG of a 128x128 header and then one empty IDAT chunk, 41 bytes, with its size replaced.
std::vector<uint8_t> HeaderThenEmptyData(uint32_t w, uint32_t h) {
  // The 41 bytes are the signature (8), the IHDR chunk (25), and the length and type of an IDAT
  // chunk (8) whose length is 0.
  std::vector<uint8_t> b = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00,
                            0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00,
                            0x00, 0x80, 0x08, 0x06, 0x00, 0x00, 0x00, 0xc3, 0x3e, 0x61, 0xcb,
                            0x00, 0x00, 0x00, 0x00, 0x49, 0x44, 0x41, 0x54};
  // PNG stores numbers with the high byte first: width at offsets 16 to 19, height at 20 to 23. A
  // height of 4097 (0x1001) becomes 00 00 10 01. The header's CRC is left as it was, so the cases
  // below rely on the size or the empty chunk being reported first.
  for (int i = 0; i < 4; ++i) {
    b[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
    b[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
  }
  return b;
}

TEST(ImageCodecTest, OversizedHeadersAndMalformedChunksAreRefusedBeforeDecoding) {
  // The limit on pixels is 4096 * 4096 = 16777216. 4096x4097 has 4096 too many, and 16384x1025
  // makes 16793600, also too many though it is only 1025 rows high. Exactly 4096x4096 passes the
  // size check and must fail on its empty chunk instead.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty first IDAT", HeaderThenEmptyData(128, 128), "starts with an empty chunk"},
      {"16384x16384", HeaderThenEmptyData(16384, 16384), "16384x16384 is out of range"},
      {"one row past 4096x4096", HeaderThenEmptyData(4096, 4097), "4096x4097 is out of range"},
      {"a long strip past the pixel count", HeaderThenEmptyData(16384, 1025), "out of range"},
      {"at the pixel limit the data is what fails", HeaderThenEmptyData(4096, 4096),
       "starts with an empty chunk"},
  };
  ASSERT_EQ(cases[0].bytes.size(), 41u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap img = Gradient(1, 1);
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(c.bytes.data(), c.bytes.size(), img, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(img.width, 1) << "output untouched";
  }

  // A chunk announcing more bytes than the file holds.
  std::vector<uint8_t> torn = kReferencePng;
  // Offset 33 follows the signature and IHDR, so this is the high byte of the length: 0x00000017
  // becomes 0x7f000017.
  torn[33] = 0x7f;  // the IDAT length
  Bitmap img;
  std::string error;
  EXPECT_FALSE(ImageCodec::Decode(torn.data(), torn.size(), img, &error));
  EXPECT_NE(error.find("past the end"), std::string::npos) << error;
}

TEST(ImageCodecTest, InspectTellsAWholePngFromACutOneWithoutDecoding) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(ImageCodec::EncodePng(Gradient(40, 30), png));
  // Drops bytes from the end. The closing IEND chunk is 12 bytes, its last 4 the CRC, so dropping
  // 2 leaves a torn CRC and dropping 12 removes just that chunk.
  auto cut = [&png](size_t drop) { return std::vector<uint8_t>(png.begin(), png.end() - drop); };
  std::vector<uint8_t> trailing = png;
  trailing.insert(trailing.end(), {1, 2, 3});
  // `sound` is the expected return value of Inspect and `whole` the expected wholePng flag. A file
  // that lost only its end chunk is still sound, but not whole.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool sound, whole;
  } cases[] = {
      {"whole", png, true, true},
      {"bytes after the end chunk", trailing, true, true},
      {"the end chunk's CRC cut short", cut(2), true, false},
      {"no end chunk", cut(12), true, false},
      {"cut inside the image data", cut(png.size() / 2), false, false},
      {"the reference image", kReferencePng, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageCodec::Info info;
    std::string error;
    EXPECT_EQ(ImageCodec::Inspect(c.bytes.data(), c.bytes.size(), info, &error), c.sound) << error;
    if (!c.sound) continue;
    EXPECT_TRUE(info.png);
    EXPECT_EQ(info.wholePng, c.whole);
    EXPECT_EQ(info.width, c.bytes == kReferencePng ? 2 : 40);
  }
}

TEST(ImageCodecTest, EncodeRejectsInconsistentImages) {
  // The 42 is a marker: it must still be there after the three refusals, which shows that a failed
  // encode leaves its output alone.
  std::vector<uint8_t> out = {42};
  Bitmap empty;
  EXPECT_FALSE(ImageCodec::EncodePng(empty, out));
  // A 3x3 image needs 36 bytes; this one has 35.
  Bitmap shortBuffer = Gradient(3, 3);
  shortBuffer.rgba.pop_back();
  EXPECT_FALSE(ImageCodec::EncodePng(shortBuffer, out));
  // -2 * -2 is 4 pixels, which matches the 16 bytes in the buffer, so a check of the product alone
  // would let this through. The signs have to be checked too.
  Bitmap negative = Gradient(2, 2);
  negative.width = -2;
  negative.height = -2;
  EXPECT_FALSE(ImageCodec::EncodePng(negative, out));
  EXPECT_EQ(out, std::vector<uint8_t>{42});
}

}  // namespace
