// The readable language sources and the tables built from them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "framework/core/translator.h"
#include "lang_tables/source_table.h"
#include "platform/scene/text_asset.h"

namespace {

using lang_tables::ParseSourceTable;
using lang_tables::SourceTable;

// Binary mode keeps carriage returns and the byte order mark as they are on disk. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// These names are also the stems of the source and built table files. English is in the list too,
// so the reference goes through the same checks as its translations.
const char* const kLanguages[] = {"english", "spanish", "french"};

std::string SourcePath(const std::string& language) {
  return std::string(CRICKET_SOURCE_DIR) + "/assets/lang/" + language + ".txt";
}

// One input mixes a byte order mark, comments, a blank line, numbers out of order, both line
// endings and a last line without one.
TEST(LangTablesTest, ReadsNumberedNamedTexts) {
  SourceTable t;
  std::string error;
  ASSERT_TRUE(
      ParseSourceTable("\xef\xbb\xbf# comment\n\n  # indented comment\n"
                       "2 quickMatch = Quick Match\r\n"
                       "0 title =CRICKET\n"
                       "5 spaced  =   two spaces kept after the first \n"
                       "7 empty =\n"
                       "8 accents = Partido r\xc3\xa1pido {0}{N}\t\xe2\x80\x94",
                       "english.txt", t, &error))
      << error;
  // The highest number sets the size, not the count of texts: five texts numbered up to 8 give 9
  // slots.
  ASSERT_EQ(t.strings.size(), 9u);
  EXPECT_EQ(t.strings[0], "CRICKET");
  EXPECT_FALSE(t.strings[1].has_value());  // no line gives 1: none
  EXPECT_EQ(t.strings[2], "Quick Match");
  // Of the three spaces after the equals sign one belongs to the syntax, so two stay, and so does
  // the trailing one.
  EXPECT_EQ(t.strings[5], "  two spaces kept after the first ");
  // An empty text is still a text: the slot holds an empty string, unlike slot 1, which holds
  // nothing.
  EXPECT_EQ(t.strings[7], "");
  EXPECT_EQ(t.strings[8], "Partido r\xc3\xa1pido {0}{N}\t\xe2\x80\x94");
  EXPECT_EQ(t.NumberOf("quickMatch"), 2);
  EXPECT_EQ(t.NumberOf("missing"), -1);
}

TEST(LangTablesTest, RefusesLinesThatAreNotNumberedTextsWithTheirLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"quickMatch = Quick Match", "t.txt:1: expected the text's number first"},
      {"1quick = x", "t.txt:1: expected a space after the number"},
      {"1 = x", "t.txt:1: expected the text's name"},
      {"1 9lives = x", "t.txt:1: expected the text's name"},
      {"1 name x", "t.txt:1: expected \"=\" after the name"},
      {"1 name", "t.txt:1: expected \"=\" after the name"},
      {"1 a = x\n\n1 b = y", "t.txt:3: number 1 is given twice"},
      {"1 a = x\n2 a = y", "t.txt:2: name a is given twice"},
      {"10000 a = x", "t.txt:1: number above 9999"},
      {"99999999999999999999 a = x", "t.txt:1: number above 9999"},
      {"1 a = caf\xc3", "t.txt:1: not UTF-8"},
      {"1 a = \xc0\xaf", "t.txt:1: not UTF-8"},          // overlong
      {"1 a = \xed\xa0\x80", "t.txt:1: not UTF-8"},      // a surrogate
      {"1 a = \xf4\x90\x80\x80", "t.txt:1: not UTF-8"},  // past U+10FFFF
      {"1 a = bell\x07", "t.txt:1: a control character"},
  };
  for (const auto& c : cases) {
    SourceTable t;
    std::string error;
    EXPECT_FALSE(ParseSourceTable(c.text, "t.txt", t, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(LangTablesTest, TranslationsMustGiveTheReferenceTextsExactly) {
  SourceTable reference, t;
  std::string error;
  ASSERT_TRUE(ParseSourceTable("0 a = A\n2 c = C", "english.txt", reference, &error));
  // An empty error marks the case where the two tables agree.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 a = x\n2 c = z", ""},
      {"0 a = x", "es.txt: text 2 (c) is missing"},
      {"0 a = x\n1 b = y\n2 c = z", "es.txt: text 1 (b) is not in the reference table"},
      {"0 a = x\n2 d = z", "es.txt: text 2 is c in the reference table, not d"},
  };
  for (const auto& c : cases) {
    // The table is reused between cases. The second case expects text 2 to be missing just after
    // the first one gave it, so parsing has to replace the old content.
    ASSERT_TRUE(ParseSourceTable(c.text, "es.txt", t, &error));
    error.clear();
    // True is wanted exactly when the expected message is empty.
    EXPECT_EQ(lang_tables::SameEntries(reference, t, "es.txt", &error), *c.error == 0) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// What translators hand in: every language gives every text, with the placeholders the game
// fills, and the built tables hold exactly those texts.
TEST(LangTablesTest, EveryShippedLanguageGivesEveryTextWithItsPlaceholders) {
  SourceTable english;
  std::string error;
  ASSERT_TRUE(ParseSourceTable(ReadFile(SourcePath("english")), "english.txt", english, &error))
      << error;
  // Digits only: in "{0}{N}" just {0} counts as a placeholder.
  const std::regex placeholder(R"(\{[0-9]+\})");
  // A multiset ignores order but keeps repeats. "{1} of {0}" matches "{0}: {1}", while "{0} {0}"
  // does not match "{0}".
  auto placeholders = [&](const std::string& s) {
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder);
         it != std::sregex_iterator(); ++it)
      out.insert(it->str());
    return out;
  };
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    SourceTable t;
    ASSERT_TRUE(ParseSourceTable(ReadFile(SourcePath(language)), language, t, &error)) << error;
    EXPECT_TRUE(lang_tables::SameEntries(english, t, language, &error)) << error;
    for (size_t i = 0; i < english.strings.size(); ++i) {
      // A gap in the numbering has no text to compare.
      if (!english.strings[i]) continue;
      // This has to stop the test, because the lines below dereference the text.
      ASSERT_TRUE(t.strings[i].has_value()) << english.names[i];
      EXPECT_FALSE(t.strings[i]->empty()) << english.names[i];
      EXPECT_EQ(placeholders(*t.strings[i]), placeholders(*english.strings[i]))
          << english.names[i] << ": " << *t.strings[i];
    }
    // Read from the build folder, so the tables must be built before this test runs.
    std::string built =
        ReadFile(std::string(CRICKET_BINARY_DIR) + "/assets/lang/" + language + ".table");
    // Compares the whole list, so gaps and length must agree as well as the texts.
    EXPECT_EQ(Translator::ReadTable(std::vector<uint8_t>(built.begin(), built.end())).strings,
              t.strings);
  }
}

}  // namespace
