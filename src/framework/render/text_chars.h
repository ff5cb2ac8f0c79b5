#pragma once
// Characters of UTF-8 text for the text components: a character is one code point (a lead byte
// and its continuation bytes), so caret positions and lengths never split one. A stray
// continuation byte counts as a character of its own.
#include <string>
#include <vector>

namespace text_chars {

/// Byte offset of character `index` (the text's size for an index at or past the end).
size_t ByteOffset(const std::string& s, int index);
/// Number of characters.
int Count(const std::string& s);
/// The characters, each as its bytes.
std::vector<std::string> Split(const std::string& s);

}  // namespace text_chars
