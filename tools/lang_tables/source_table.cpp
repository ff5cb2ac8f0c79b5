/*
 * Parses the numbered, named lines of a language source into two parallel vectors indexed by text
 * number, and checks that two such tables agree. Each line is first checked as UTF-8, then read
 * from left to right as number, name, "=" and text, and the first problem stops the parse with its
 * file and line. The comparison looks at names only, since the texts themselves differ between
 * languages.
 */
#include "lang_tables/source_table.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace lang_tables {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 (overlong forms, surrogates and
// values past U+10FFFF are not UTF-8).
size_t Utf8Length(const std::string& s, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = at(i);
  if (c < 0x80) return 1;
  size_t n;
  uint32_t cp;
  // 0xc0 and 0xc1 are left out because they could only start overlong forms, so two-byte sequences
  // need no range check later.
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2, cp = c & 0x1f;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3, cp = c & 0x0f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: 0xc3 0xa9 starts with 3, and 3 * 64 + 41 gives 233,
    // which is U+00E9.
    cp = (cp << 6) | (at(i + k) & 0x3f);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff))) return 0;
  if (cp >= 0xd800 && cp <= 0xdfff) return 0;
  return n;
}

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

int SourceTable::NumberOf(const std::string& name) const {
  // An empty name marks a number without a text, so searching for one must not match such a gap.
  for (size_t i = 0; i < names.size(); ++i)
    if (!name.empty() && names[i] == name) return static_cast<int>(i);
  return -1;
}

bool ParseSourceTable(const std::string& text, const std::string& file, SourceTable& out,
                      std::string* error) {
  out = SourceTable();
  size_t start = 0;
  // A byte-order mark some editors write is not part of the first line.
  if (text.compare(0, 3, "\xef\xbb\xbf") == 0) start = 3;
  // The last line needs no newline: end then becomes text.size() and start passes it, which ends
  // the loop. After a final newline one empty line is read and skipped.
  for (int lineNo = 1; start <= text.size(); ++lineNo) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& why) {
      *error = file + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    // This runs before comments are skipped, so a comment with bad bytes is refused too.
    for (size_t i = 0; i < line.size();) {
      size_t n = Utf8Length(line, i);
      if (n == 0) return fail("not UTF-8");
      if (n == 1 && static_cast<unsigned char>(line[i]) < 0x20 && line[i] != '\t')
        return fail("a control character");
      i += n;
    }
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size() || line[i] == '#') continue;
    size_t digits = i;
    long number = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
      number = number * 10 + (line[i] - '0');
      // Checking after every digit keeps number from overflowing, however many digits the line
      // has.
      if (number > kMaxNumber) return fail("number above " + std::to_string(kMaxNumber));
      ++i;
    }
    if (i == digits) return fail("expected the text's number first");
    if (i == line.size() || line[i] != ' ') return fail("expected a space after the number");
    while (i < line.size() && line[i] == ' ') ++i;
    size_t nameStart = i;
    if (i == line.size() || !IsNameStart(line[i])) return fail("expected the text's name");
    while (i < line.size() && IsNameChar(line[i])) ++i;
    std::string name = line.substr(nameStart, i - nameStart);
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size() || line[i] != '=') return fail("expected \"=\" after the name");
    ++i;
    // Only one space is dropped; further ones belong to the text, so "=  Hi" gives " Hi".
    if (i < line.size() && line[i] == ' ') ++i;
    size_t at = static_cast<size_t>(number);
    // This tests whether a text was given, not whether it is empty, so a number with an empty text
    // still counts as taken.
    if (at < out.strings.size() && out.strings[at])
      return fail("number " + std::to_string(number) + " is given twice");
    if (out.NumberOf(name) >= 0) return fail("name " + name + " is given twice");
    // Both vectors grow together, and skipped numbers stay as gaps: number 12 in an empty table
    // makes 13 entries.
    if (out.strings.size() <= at) {
      out.strings.resize(at + 1);
      out.names.resize(at + 1);
    }
    out.strings[at] = line.substr(i);
    out.names[at] = name;
  }
  return true;
}

bool SameEntries(const SourceTable& reference, const SourceTable& t, const std::string& file,
                 std::string* error) {
  // Going up to the longer table finds extra texts on either side; past its end, a table counts as
  // having empty names.
  size_t n = std::max(reference.names.size(), t.names.size());
  for (size_t i = 0; i < n; ++i) {
    std::string want = i < reference.names.size() ? reference.names[i] : "";
    std::string got = i < t.names.size() ? t.names[i] : "";
    if (want == got) continue;
    std::string num = std::to_string(i);
    if (got.empty())
      *error = file + ": text " + num + " (" + want + ") is missing";
    else if (want.empty())
      *error = file + ": text " + num + " (" + got + ") is not in the reference table";
    else
      *error = file + ": text " + num + " is " + want + " in the reference table, not " + got;
    return false;
  }
  return true;
}

}  // namespace lang_tables
