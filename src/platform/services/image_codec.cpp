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

// The decoder reads other formats too (PNM, BMP, TGA, PSD, GIF, HDR, PIC), some of which trust
// their headers over the data's length: only PNG and JPEG reach it.
bool PngOrJpeg(const uint8_t* data, size_t size) {
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static const uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
  return (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) ||
         (size >= sizeof kJpeg && std::memcmp(data, kJpeg, sizeof kJpeg) == 0);
}

std::string Reason() {
  const char* r = stbi_failure_reason();
  return r ? r : "unknown reason";
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool ImageCodec::Decode(const uint8_t* data, size_t size, Bitmap& out, std::string* error) {
  if (!data || size == 0) return Fail(error, "no image data");
  if (size > static_cast<size_t>(INT_MAX)) return Fail(error, "image data too large");
  if (!PngOrJpeg(data, size)) return Fail(error, "not a PNG or JPEG image");
  int n = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  // Check the header first so that a hostile size never reaches the allocator.
  if (!stbi_info_from_memory(data, n, &w, &h, &channels))
    return Fail(error, std::string("not a PNG or JPEG image (") + Reason() + ")");
  if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension)
    return Fail(error,
                "image size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
  stbi_uc* pixels = stbi_load_from_memory(data, n, &w, &h, &channels, 4);
  if (!pixels) return Fail(error, std::string("damaged image data (") + Reason() + ")");
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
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
