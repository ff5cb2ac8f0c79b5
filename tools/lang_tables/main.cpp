// lang_tables ROOT FILE...: turns the readable language sources (one per language, named after
// the language: english.txt, spanish.txt, ...) into the table files ROOT/lang/<name>.table and
// the Translator asset ROOT/lang/translator.json that lists them by language number. English
// is the reference: every other language gives the same numbered, named texts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/translator.h"
#include "lang_tables/source_table.h"

namespace {

// Copies the whole file into out as raw bytes. An empty file also succeeds, with an empty string,
// because inserting no characters sets the fail bit on s and not on in.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return static_cast<bool>(in) || in.eof();
}

// Leaves a file whose bytes are unchanged untouched, so that nothing downstream rebuilds.
bool WriteIfChanged(const std::string& path, const std::string& bytes) {
  std::string old;
  if (ReadFile(path, old) && old == bytes) return true;
  std::string tmp = path + ".tmp";
  {
    // The bytes go to a neighbouring .tmp file first, and the inner block closes it before the
    // rename, so path keeps its old content if the writing fails.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Only '/' separates folders and only the last extension goes: src/english.txt gives english,
// a.b.txt gives a.b.
std::string Stem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = n.find_last_of('.');
  return dot == std::string::npos ? n : n.substr(0, dot);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Matches the names of SystemLanguage without regard to case and returns the enum's value, which
// main uses as an index, or -1 when none matches.
int LanguageOf(const std::string& stem) {
  for (const auto& [name, value] : EnumInfoOf<SystemLanguage>().values)
    if (Lower(name) == Lower(stem)) return value;
  return -1;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "lang_tables: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: lang_tables ROOT FILE...");
  std::string root = argv[1];
  struct Source {
    std::string path, stem;
    int language;
    lang_tables::SourceTable table;
  };
  std::vector<Source> sources;
  const Source* reference = nullptr;
  for (int i = 2; i < argc; ++i) {
    Source s{argv[i], Lower(Stem(argv[i])), -1, {}};
    s.language = LanguageOf(s.stem);
    if (s.language < 0) return Fail(s.path + ": the file name names no language");
    // Two files of one language would claim the same slot in files below.
    for (const Source& other : sources)
      if (other.language == s.language) return Fail(s.path + ": a second table of its language");
    std::string text, error;
    if (!ReadFile(s.path, text)) return Fail(s.path + ": cannot be read");
    if (!lang_tables::ParseSourceTable(text, s.path, s.table, &error)) return Fail(error);
    sources.push_back(std::move(s));
  }
  // reference points into sources, so it is set only once the vector has stopped growing; a later
  // push_back could move the elements.
  for (const Source& s : sources)
    if (s.language == static_cast<int>(SystemLanguage::English)) reference = &s;
  if (!reference) return Fail("no english.txt among the sources");
  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::create_directories(root + "/lang", ec);
  for (const Source& s : sources) {
    std::string error;
    if (!lang_tables::SameEntries(reference->table, s.table, s.path, &error)) return Fail(error);
    std::vector<uint8_t> bytes = Translator::WriteTable({s.table.strings});
    std::string out = root + "/lang/" + s.stem + ".table";
    if (!WriteIfChanged(out, std::string(bytes.begin(), bytes.end())))
      return Fail(out + ": cannot be written");
    // files is indexed by language number, whatever the order of the arguments. If the first
    // source has number 3, it grows to four entries and 0 to 2 stay empty.
    if (files.size() <= static_cast<size_t>(s.language)) files.resize(s.language + 1);
    files[static_cast<size_t>(s.language)] = "lang/" + s.stem + ".table";
  }
  std::string json = "{\"type\": \"Translator\", \"languageFiles\": [";
  // An unused number becomes null, so an entry's place in the array stays equal to its language
  // number.
  for (size_t i = 0; i < files.size(); ++i) {
    if (i) json += ", ";
    json += files[i].empty() ? "null" : "{\"asset\": \"" + files[i] + "\"}";
  }
  json += "]}\n";
  if (!WriteIfChanged(root + "/lang/translator.json", json))
    return Fail(root + "/lang/translator.json: cannot be written");
  return 0;
}
