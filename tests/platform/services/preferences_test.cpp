/*
 * Checks PlayerPrefs against real files in a temporary folder, covering typed entries, defaults,
 * deletion and recovery from a damaged file. Values live in memory until Save writes them to
 * prefs.json. Reset drops the memory, so the next call reads the file again, and most tests use
 * Save, Reset, Get to prove that a value came from disk. The damaged-file tests write prefs.json
 * themselves before the first access and capture the log to count warnings.
 */
#include "platform/services/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/core/log.h"
#include "platform/services/application.h"
#include "platform/services/file_io.h"
#include "platform/services/temp_dir.h"

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  // PlayerPrefs keeps its state between tests, so it is reset once the folder is set; the first
  // access in the test then loads from this test's own folder.
  void SetUp() override {
    Application::SetDataDir(dir.path());
    PlayerPrefs::Reset();
  }
  // Entries are dropped before the folder is changed, so none carry over into a later test. The
  // folder itself still exists here, because dir is destroyed only after TearDown.
  void TearDown() override {
    PlayerPrefs::Reset();
    Application::SetDataDir("");
  }
  std::string prefsPath() const { return dir / "prefs.json"; }

  TempDir dir;
};

// Uses values that a careless text format would lose: the lowest int, a float with no exact
// decimal form, infinity (which JSON has no number for), embedded quotes, non-ASCII bytes and an
// empty string.
TEST_F(PreferencesTest, EntriesSurviveSaveAndReset) {
  PlayerPrefs::SetInt("out", 1);
  PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
  PlayerPrefs::SetFloat("tenth", 0.1f);
  PlayerPrefs::SetFloat("tiny", -1e-30f);
  PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
  PlayerPrefs::SetString("linkToOpen0", "https://example.org/?a=1&b=\"2\"");
  PlayerPrefs::SetString("unicode", "Bär \xe2\x9c\x93");
  PlayerPrefs::SetString("empty", "");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::filePath(), prefsPath());

  PlayerPrefs::Reset();
  EXPECT_EQ(PlayerPrefs::GetInt("out"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f) << "floats round-trip exactly";
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), -1e-30f);
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(PlayerPrefs::GetString("linkToOpen0"), "https://example.org/?a=1&b=\"2\"");
  EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Bär \xe2\x9c\x93");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  // The default differs from the stored value, so an empty string that was saved is told apart
  // from a missing key.
  EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"}) << "no temporary files left";
}

TEST_F(PreferencesTest, UnsavedChangesAreForgottenByReset) {
  PlayerPrefs::SetInt("count", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("count", 3);
  PlayerPrefs::SetString("new", "x");
  PlayerPrefs::Reset();
  // The file still holds 2; the later 3 existed only in memory.
  EXPECT_EQ(PlayerPrefs::GetInt("count"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("new"));
}

TEST_F(PreferencesTest, MissingKeysGiveTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetInt("Version"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Version", -4), -4);
  EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("speed", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "");
  EXPECT_EQ(PlayerPrefs::GetString("name", "none"), "none");
  EXPECT_FALSE(PlayerPrefs::HasKey("Version"));
  // Save succeeds even with nothing to write.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(dir.Entries().empty()) << "reading alone writes no file";
}

TEST_F(PreferencesTest, GettingAnotherTypeGivesTheDefault) {
  PlayerPrefs::SetInt("i", 7);
  PlayerPrefs::SetFloat("f", 1.5f);
  PlayerPrefs::SetString("s", "12");
  // An int entry is not converted either: "i" holds 7, yet reading it as a float gives the
  // caller's -1.
  EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1) << "no parsing of text";

  // Setting another type replaces the entry; the type survives a save.
  PlayerPrefs::SetFloat("i", 2.0f);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reset();
  EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("i"), 2.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "12");
}

TEST_F(PreferencesTest, DeletionsArePersisted) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteKey("a");
  // Deleting an absent key is harmless, and the Save after it still succeeds.
  PlayerPrefs::DeleteKey("never-there");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reset();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reset();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

// One unreadable file. The content is a std::string so that it can hold zero bytes; the name
// becomes part of the test's name, so it must be unique and alphanumeric.
struct DamagedCase {
  const char* name;
  std::string content;
  const char* reason;  // part of the warning
};
// Test listings and failures show the case's name, not the struct's bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class PreferencesDamagedTest : public PreferencesTest,
                               public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PreferencesDamagedTest, FileIsSetAsideWithOneWarningAndDefaultsAreUsed) {
  const DamagedCase& c = GetParam();
  ASSERT_TRUE(FileIO::WriteAllText(prefsPath(), c.content));
  // The capture has to exist before the first read below, since that read loads the file and logs
  // the warning.
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("a", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "d");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));

  // Three reads, one warning. Stopping here on a mismatch also guarantees that Lines()[0] below
  // exists.
  ASSERT_EQ(log.Count(LogLevel::Warning), 1) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains(prefsPath(), LogLevel::Warning)) << "names the file";
  EXPECT_TRUE(log.Contains(c.reason, LogLevel::Warning)) << log.Lines()[0];

  // The damaged bytes are kept, untouched.
  std::string kept;
  ASSERT_TRUE(FileIO::ReadAllText(prefsPath() + ".damaged", kept));
  EXPECT_EQ(kept, c.content);
  // The file was moved rather than copied, so the original name is free for the next save.
  EXPECT_FALSE(FileIO::Exists(prefsPath()));

  // Nothing more is reported, and saving writes a good file beside the kept one.
  PlayerPrefs::Reset();
  PlayerPrefs::SetInt("a", 9);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reset();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 9);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"prefs.json", "prefs.json.damaged"}));
}

// Binary passes its length, 10, because the text starts with a zero byte and would otherwise end
// there. 9999999999 fits in 64 bits but not in an int, while 18446744073709551615 exceeds even a
// signed 64-bit integer. 1e300 is a valid double but far above the largest float, about 3.4e38.
// UnknownFormat holds a well-formed entry "a" of 1, yet the test expects the default 3: one fault
// rejects the whole file.
INSTANTIATE_TEST_SUITE_P(
    Preferences, PreferencesDamagedTest,
    ::testing::Values(
        DamagedCase{"Empty", "", "not valid JSON"},
        DamagedCase{"Torn", "{\"format\": 1, \"entries\": {\"a\": {\"in", "not valid JSON"},
        DamagedCase{"Binary", std::string("\x00\xff\x13garbage", 10), "not valid JSON"},
        DamagedCase{"Array", "[1, 2]", "not a JSON object"},
        DamagedCase{"NoEntries", "{\"format\": 1}", "no \"entries\""},
        DamagedCase{"UntypedEntry", "{\"entries\": {\"a\": 5}}", "entry \"a\""},
        DamagedCase{"WrongValue", "{\"entries\": {\"a\": {\"int\": \"x\"}}}", "not an integer"},
        DamagedCase{"IntTooBig", "{\"entries\": {\"a\": {\"int\": 9999999999}}}", "int range"},
        DamagedCase{"UnknownType", "{\"entries\": {\"a\": {\"bool\": true}}}", "unknown type"},
        DamagedCase{"IntPast64Bits", "{\"entries\": {\"a\": {\"int\": 18446744073709551615}}}",
                    "int range"},
        DamagedCase{"FloatTooBig", "{\"entries\": {\"a\": {\"float\": 1e300}}}", "float range"},
        DamagedCase{"UnknownFormat", "{\"format\": 2, \"entries\": {\"a\": {\"int\": 1}}}",
                    "format version 2 is unknown"},
        DamagedCase{"FormatNotANumber", "{\"format\": \"1\", \"entries\": {}}",
                    "format \"1\" is not a version number"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// With prefs.json.damaged already taken, the newly damaged file goes to prefs.json.damaged.1, and
// both keep their contents.
TEST_F(PreferencesTest, AnEarlierDamagedFileIsNeverOverwritten) {
  ASSERT_TRUE(FileIO::WriteAllText(prefsPath() + ".damaged", "older"));
  ASSERT_TRUE(FileIO::WriteAllText(prefsPath(), "newer{"));
  LogCapture log;
  // Any access triggers the load, even a mere key check.
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  std::string older, newer;
  ASSERT_TRUE(FileIO::ReadAllText(prefsPath() + ".damaged", older));
  ASSERT_TRUE(FileIO::ReadAllText(prefsPath() + ".damaged.1", newer));
  EXPECT_EQ(older, "older");
  EXPECT_EQ(newer, "newer{");
}

// Key order and whitespace do not matter: here "format" follows the entries. NaN is written as a
// string, as JSON has no number for it.
TEST_F(PreferencesTest, AFileFromAnotherWriterInTheSameLayoutLoads) {
  ASSERT_TRUE(FileIO::WriteAllText(
      prefsPath(),
      R"({"entries": {"Version": {"int": 5}, "rate": {"float": 0.25}, "n": {"string": "x"},
          "nan": {"float": "nan"}}, "format": 1})"));
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("Version"), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("rate"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("n"), "x");
  // NaN compares unequal to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
