#include "platform/services/image_codec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>

#include "platform/services/file_io.h"

namespace {
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool SizeMatches(const Bitmap& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  if (image.width > INT_MAX / 4 / image.height) return false;
  return image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

std::string Reason() {
  const char* r = stbi_failure_reason();
  return r ? r : "unknown reason";
}

bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, signature, 8) == 0;
}

// The decoder reads other formats too (PNM, BMP, TGA, PSD, GIF, HDR, PIC), some of which trust
// their headers over the data's length: only PNG and JPEG reach it.
bool PngOrJpeg(const uint8_t* data, size_t size) {
  static const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
  return IsPng(data, size) || (size >= 3 && std::memcmp(data, jpeg, 3) == 0);
}

uint32_t BigEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The decoder is not safe on every malformed chunk layout (an empty first IDAT makes it offset
// a null pointer), so the layout is checked first: whole chunks, and image data that starts
// with data. `whole` tells whether every chunk after that is whole too, through IEND.
bool PngChunksSound(const uint8_t* data, size_t size, std::string* why, bool* whole) {
  *whole = false;
  size_t at = 8;
  bool sawData = false;
  while (at + 8 <= size) {
    uint32_t length = BigEndian(data + at);
    const uint8_t* type = data + at + 4;
    if (length > size - at - 8) {
      if (sawData) return true;
      *why = "a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(type, "IDAT", 4) == 0 && !sawData) {
      if (length == 0) {
        *why = "the image data starts with an empty chunk";
        return false;
      }
      sawData = true;
    }
    if (std::memcmp(type, "IEND", 4) == 0) {
      *whole = sawData && size - at - 8 - length >= 4;  // its CRC is there
      break;
    }
    at += 8 + static_cast<size_t>(length) + 4;  // length, type, data, CRC
  }
  if (sawData) return true;
  *why = "no image data chunk";
  return false;
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool ImageCodec::Inspect(const uint8_t* data, size_t size, Info& info, std::string* error) {
  if (!data || size == 0) return Fail(error, "no image data");
  if (size > static_cast<size_t>(INT_MAX)) return Fail(error, "image data too large");
  if (!PngOrJpeg(data, size)) return Fail(error, "not a PNG or JPEG image");
  int w = 0, h = 0, channels = 0;
  // Check the header first so that a hostile size never reaches the allocator.
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels))
    return Fail(error, std::string("not a PNG or JPEG image (") + Reason() + ")");
  if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension ||
      static_cast<long long>(w) * h > kMaxPixels)
    return Fail(error, "image size " + std::to_string(w) + "x" + std::to_string(h) +
                           " is out of range (at most " + std::to_string(kMaxPixels) + " pixels, " +
                           std::to_string(kMaxDimension) + " a side)");
  Info out;
  out.width = w;
  out.height = h;
  out.png = IsPng(data, size);
  std::string damage;
  if (out.png && !PngChunksSound(data, size, &damage, &out.wholePng))
    return Fail(error, "damaged image data (" + damage + ")");
  info = out;
  return true;
}

bool ImageCodec::Decode(const uint8_t* data, size_t size, const PixelSink& take,
                        std::string* error) {
  Info info;
  if (!Inspect(data, size, info, error)) return false;
  int n = static_cast<int>(size), w = info.width, h = info.height, channels = 0;
  int dw = 0, dh = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, n, &dw, &dh, &channels, 4);
  if (!pixels) return Fail(error, std::string("damaged image data (") + Reason() + ")");
  // The decoder's size must be the header's (the limits were checked on that).
  if (dw != w || dh != h) {
    stbi_image_free(pixels);
    return Fail(error, "damaged image data (the size changed while decoding)");
  }
  take(w, h, pixels);
  stbi_image_free(pixels);
  return true;
}

bool ImageCodec::Decode(const uint8_t* data, size_t size, Bitmap& out, std::string* error) {
  return Decode(
      data, size,
      [&out](int w, int h, const uint8_t* rgba) {
        out.width = w;
        out.height = h;
        out.rgba.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
      },
      error);
}

bool ImageCodec::LoadFile(const std::string& path, Bitmap& out, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!FileIO::ReadAllBytes(path, bytes, &why)) return Fail(error, why);
  if (!Decode(bytes.data(), bytes.size(), out, &why)) return Fail(error, path + ": " + why);
  return true;
}

bool ImageCodec::EncodePng(const Bitmap& image, std::vector<uint8_t>& out) {
  if (!SizeMatches(image)) return false;
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(Append, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4))
    return false;
  out = std::move(png);
  return true;
}

bool ImageCodec::SavePng(const std::string& path, const Bitmap& image) {
  std::vector<uint8_t> png;
  return EncodePng(image, png) && FileIO::WriteAllBytes(path, png);
}
