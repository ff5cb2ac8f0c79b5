// The byte layout of a table file: "VLMT", the number of strings, then each string as a tag
// (0: none, 1: text) and, for a text, its length and its UTF-8 bytes; integers little-endian.
#include <cstring>

#include "framework/core/translator.h"
#include "platform/core/errors.h"

namespace {

constexpr char kMagic[4] = {'V', 'L', 'M', 'T'};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;

  size_t left() const { return bytes.size() - at; }
  [[noreturn]] void Fail(const std::string& why) const {
    throw InvalidOperationError("Not a translation table: " + why + " at byte " +
                                std::to_string(at));
  }
  uint32_t U32() {
    if (left() < 4) Fail("cut short");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    at += 4;
    return v;
  }
  uint8_t U8() {
    if (left() < 1) Fail("cut short");
    return bytes[at++];
  }
};

}  // namespace

std::vector<uint8_t> Translator::WriteTable(const Translation& t) {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  PutU32(out, static_cast<uint32_t>(t.strings.size()));
  for (const auto& s : t.strings) {
    out.push_back(s ? 1 : 0);
    if (!s) continue;
    PutU32(out, static_cast<uint32_t>(s->size()));
    out.insert(out.end(), s->begin(), s->end());
  }
  return out;
}

Translator::Translation Translator::ReadTable(const std::vector<uint8_t>& bytes) {
  Reader r{bytes};
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) r.Fail("no signature");
  r.at = 4;
  uint32_t count = r.U32();
  // Every entry takes a byte at least: a count past the bytes left is damage, not a size.
  if (count > r.left()) r.Fail("more strings than bytes");
  Translation t;
  t.strings.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t tag = r.U8();
    if (tag == 0) {
      t.strings.emplace_back();
      continue;
    }
    if (tag != 1) r.Fail("unknown entry tag");
    uint32_t n = r.U32();
    if (n > r.left()) r.Fail("a string longer than the bytes left");
    t.strings.emplace_back(std::string(bytes.begin() + static_cast<ptrdiff_t>(r.at),
                                       bytes.begin() + static_cast<ptrdiff_t>(r.at + n)));
    r.at += n;
  }
  if (r.left() != 0) r.Fail("bytes after the last string");
  return t;
}
