#pragma once
// The readable source of a language table: one UTF-8 text file per language, one line per text:
//
//   # a comment
//   12 quickMatch = Quick Match
//
// its number, a name for it (the same in every language, so that scenes and translators can
// refer to it), "=", and the text after one space. {0}, {1}, ... are filled in by the game and
// {N} starts a new line. Blank lines and lines starting with "#" are skipped.
#include <optional>
#include <string>
#include <vector>

namespace lang_tables {

/// Numbers above this are refused: a table holds one entry per number up to the highest.
constexpr int kMaxNumber = 9999;

struct SourceTable {
  std::vector<std::optional<std::string>> strings;  ///< by number; none where no line gives one
  std::vector<std::string> names;                   ///< by number; empty where none
  /// The number of `name`, or -1.
  int NumberOf(const std::string& name) const;
};

/// Reads `text` (the contents of `file`); false with *error ("file:line: why") on a line that is
/// not a numbered text, a number or a name given twice, or bytes that are not UTF-8.
bool ParseSourceTable(const std::string& text, const std::string& file, SourceTable& out,
                      std::string* error);

/// False with *error when `t` (read from `file`) lacks a text of `reference`, gives one that it
/// lacks, or names a number otherwise.
bool SameEntries(const SourceTable& reference, const SourceTable& t, const std::string& file,
                 std::string* error);

}  // namespace lang_tables
