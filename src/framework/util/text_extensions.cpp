/*
 * Cuts, splits and reformats strings and file names, and lists a folder's files by extension. The
 * functions keep no state and return new values. The file-name functions build on each other: the
 * last separator of either kind starts the name, and the name's last dot ends its stem.
 */
#include "framework/util/text_extensions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/errors.h"
#include "platform/services/file_io.h"

namespace {

// isupper needs a value in the unsigned char range; a negative char passed directly would be
// undefined behaviour.
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

size_t LastSeparator(const std::string& s) { return s.find_last_of("/\\"); }

}  // namespace

std::string TextExtensions::SubstringFromTo(const std::string& str, int from, int to) {
  long long n = static_cast<long long>(str.size());
  // from may equal the length, so an empty range at the end works: "abc" from 3 to 2 gives "".
  if (from < 0 || from > n) throw IndexError(OutOfRange(from, str.size()));
  // to == from - 1 is the empty text.
  if (to < from - 1 || to >= n) throw IndexError(OutOfRange(to, str.size()));
  return str.substr(static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
}

int TextExtensions::IndexOfEnd(const std::string& str, const std::string& find) {
  size_t at = str.find(find);
  return at == std::string::npos ? -1 : static_cast<int>(at + find.size());
}

std::string TextExtensions::AsAcronym(const std::string& text) {
  std::string out;
  for (char c : text)
    if (IsUpper(c)) out += c;
  return out;
}

std::string TextExtensions::AsSpacedCamelCase(const std::string& text) {
  if (text.empty()) return text;
  std::string out(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
  for (size_t i = 1; i < text.size(); ++i) {
    // Each capital is judged alone, so a run is spread out: "myURL" becomes "My U R L".
    if (IsUpper(text[i]) && text[i - 1] != ' ') out += ' ';
    out += text[i];
  }
  return out;
}

std::string TextExtensions::Without(const std::string& s, const std::string& remThis) {
  size_t at = s.find(remThis);
  if (at == std::string::npos) return s;
  return s.substr(0, at) + s.substr(at + remThis.size());
}

std::string TextExtensions::GetFileNameAndExtensionOnly(const std::string& str) {
  size_t sep = LastSeparator(str);
  return sep == std::string::npos ? str : str.substr(sep + 1);
}

std::string TextExtensions::GetFileNameOnly(const std::string& str) {
  // Dropping the folder first keeps its dots out of the search: "v1.2/readme" gives "readme", not
  // "v1".
  std::string name = GetFileNameAndExtensionOnly(str);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<std::string> TextExtensions::GetFilesByExtensions(
    const std::string& dirInfo, const std::vector<std::string>& extensions) {
  std::vector<std::string> wanted;
  for (const std::string& e : extensions) wanted.push_back(Lower(e));
  std::vector<std::string> out;
  for (const std::string& name : FileIO::ListFiles(dirInfo)) {
    size_t dot = name.rfind('.');
    // The extension keeps its dot, so "photo.PNG" is compared as ".png" and wanted entries need
    // the dot too.
    std::string ext = dot == std::string::npos ? std::string() : Lower(name.substr(dot));
    if (std::find(wanted.begin(), wanted.end(), ext) == wanted.end()) continue;
    out.push_back(std::filesystem::absolute(std::filesystem::path(dirInfo) / name).string());
  }
  return out;
}

std::vector<std::string> TextExtensions::SplitAt(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    // The last part is added before returning, so "a," gives "a" and "".
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}
