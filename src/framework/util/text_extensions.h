#pragma once
// Text and file-name helpers.
#include <string>
#include <vector>

#include "framework/util/index_checks.h"

struct TextExtensions : IndexChecks {
  /// Characters from `from` to `to`, both included.
  static std::string SubstringFromTo(const std::string& str, int from, int to);
  /// Index just past the first occurrence of `find`, or -1.
  static int IndexOfEnd(const std::string& str, const std::string& find);
  /// The upper-case letters only.
  static std::string AsAcronym(const std::string& text);
  /// "myVarName" -> "My Var Name".
  static std::string AsSpacedCamelCase(const std::string& text);
  /// s without the first occurrence of remThis.
  static std::string Without(const std::string& s, const std::string& remThis);
  /// The parts between each `sep`, empty ones kept ("a,,b" -> "a", "", "b"; "" -> one "").
  static std::vector<std::string> SplitAt(const std::string& s, char sep);
  static std::string GetFileNameAndExtensionOnly(const std::string& str);
  /// Between the last separator and the last "."; the whole name when it has no ".".
  static std::string GetFileNameOnly(const std::string& str);
  /// Full paths of the files directly in `dirInfo` whose extension (with the dot) is one of
  /// `extensions`, compared ignoring case; in file name order.
  static std::vector<std::string> GetFilesByExtensions(const std::string& dirInfo,
                                                       const std::vector<std::string>& extensions);
};
