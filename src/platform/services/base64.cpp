/*
 * Converts bytes to Base64 text and back in 24-bit groups, three bytes on one side and four 6-bit
 * characters on the other. Decoding accepts one spelling per byte sequence, so accepted text
 * encodes back to itself, and a bad group throws before any result is returned.
 */
#include "platform/services/base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// '=' gives -1 too, which is how misplaced padding is refused.
int ValueOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64::Encode(const uint8_t* data, size_t size) {
  std::string out;
  // Rounds up to whole groups: 4 bytes reserve 8 characters.
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    // "Man" is 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
    uint32_t n = uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8 | data[i + 2];
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  if (size - i == 1) {
    uint32_t n = uint32_t{data[i]} << 16;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (size - i == 2) {
    uint32_t n = uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

std::vector<uint8_t> Base64::Decode(const std::string& text) {
  if (text.size() % 4 != 0)
    throw FormatError("The input is not a valid Base-64 string: its length is not a multiple of 4");
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    // In "T=Q=" only the final '=' counts as padding, so the earlier one fails in ValueOf.
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      // Padded places add zero bits, keeping the real bits at their usual positions.
      int v = k >= 4 - pad ? 0 : ValueOf(static_cast<unsigned char>(text[i + k]));
      if (v < 0)
        throw FormatError("The input is not a valid Base-64 string: bad character at " +
                          std::to_string(i + k));
      n = n << 6 | static_cast<uint32_t>(v);
    }
    // "TQ==" gives 0x4D0000 and passes; "TR==" gives 0x4D1000 and is refused.
    if ((pad == 1 && (n & 0xff)) || (pad == 2 && (n & 0xffff)))
      throw FormatError("The input is not a valid Base-64 string: bits set under the padding");
    out.push_back(static_cast<uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}
