/*
 * Steps through UTF-8 text; the public functions all advance with Next, so their counts, offsets
 * and pieces agree.
 */
#include "framework/render/text_chars.h"

namespace text_chars {
namespace {
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// End of the character that starts at byte `i`.
size_t Next(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  size_t j = i + 1;
  // A lead byte takes its continuation bytes along: C3 A9 ends at i + 2, a lone A9 at i + 1.
  if (!Continuation(static_cast<unsigned char>(s[i])))
    while (j < s.size() && Continuation(static_cast<unsigned char>(s[j]))) ++j;
  return j;
}
}  // namespace

size_t ByteOffset(const std::string& s, int index) {
  size_t i = 0;
  // A negative index takes no step and yields 0.
  for (int k = 0; k < index && i < s.size(); ++k) i = Next(s, i);
  return i;
}

int Count(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); i = Next(s, i)) ++n;
  return n;
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t j = Next(s, i);
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace text_chars
