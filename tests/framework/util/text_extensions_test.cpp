/*
 * Checks string helpers and a file search. Most tests are tables of input and expected text; the
 * file test writes real files under the test's data folder and then lists them. Its results are
 * cut down with GetFileNameAndExtensionOnly, so it relies on the path splitting tested just before
 * it.
 */
#include "framework/util/text_extensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/file_io.h"
#include "util_test_support.h"

namespace {

using U = TextExtensions;

class TextExtensionsTest : public UtilTest {};

TEST_F(TextExtensionsTest, TextHelpers) {
  // Both ends are included, so 1 to 3 gives three letters. An end before the start gives no text,
  // but an index outside the string throws: the last valid one in "abc" is 2.
  EXPECT_EQ(U::SubstringFromTo("abcdef", 1, 3), "bcd");
  EXPECT_EQ(U::SubstringFromTo("abcdef", 0, 5), "abcdef");
  EXPECT_EQ(U::SubstringFromTo("abcdef", 2, 1), "");
  EXPECT_THROW(U::SubstringFromTo("abc", 1, 3), IndexError);
  EXPECT_THROW(U::SubstringFromTo("abc", -1, 1), IndexError);
  // The result is the index just past the match: "lo" starts at 3 and is 2 long.
  EXPECT_EQ(U::IndexOfEnd("hello world", "lo"), 5);
  EXPECT_EQ(U::IndexOfEnd("hello", "x"), -1);
  EXPECT_EQ(U::AsAcronym("Hello World"), "HW");
  EXPECT_EQ(U::AsAcronym("no caps"), "");
  // Only the first match is removed; the second dash stays.
  EXPECT_EQ(U::Without(std::string("a-b-c"), "-"), "ab-c");
  EXPECT_EQ(U::Without(std::string("abc"), "x"), "abc");
}

TEST_F(TextExtensionsTest, AsSpacedCamelCase) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A capital gets a space before it unless one is already there, so spaced text passes through
  // unchanged.
  for (Case c :
       {Case{"myVarName", "My Var Name"}, Case{"ABC", "A B C"}, Case{"My Var Name", "My Var Name"},
        Case{"", ""}, Case{"x", "X"}, Case{"already Spaced", "Already Spaced"}})
    EXPECT_EQ(U::AsSpacedCamelCase(c.in), c.out) << c.in;
}

// Saved records are read back field by field: empty fields keep their place.
TEST_F(TextExtensionsTest, SplitAtKeepsEmptyParts) {
  using V = std::vector<std::string>;
  struct Case {
    const char* in;
    V out;
  };
  for (const Case& c : {Case{"a,b", V{"a", "b"}}, Case{"a,,b", V{"a", "", "b"}},
                        Case{",", V{"", ""}}, Case{"", V{""}}, Case{"abc", V{"abc"}}})
    EXPECT_EQ(U::SplitAt(c.in, ','), c.out) << c.in;
}

TEST_F(TextExtensionsTest, FileNameParts) {
  struct Case {
    const char* path;
    const char* withExtension;
    const char* bare;
  };
  // Only the last extension is cut, a dot in a folder name does not count, and both kinds of slash
  // separate folders.
  for (Case c : {Case{"a/b/file.tar.gz", "file.tar.gz", "file.tar"},
                 Case{"file.png", "file.png", "file"}, Case{"dir.d/noext", "noext", "noext"},
                 Case{"C:\\x\\y.txt", "y.txt", "y"}, Case{"dir/", "", ""}}) {
    EXPECT_EQ(U::GetFileNameAndExtensionOnly(c.path), c.withExtension) << c.path;
    EXPECT_EQ(U::GetFileNameOnly(c.path), c.bare) << c.path;
  }
}

TEST_F(TextExtensionsTest, FilesByExtensionsIgnoreCaseAndSubfolders) {
  std::string dir = (dataDir / "pics").string();
  ASSERT_TRUE(FileIO::CreateDirectories(dir + "/sub"));
  // The last two names are traps: one ends in .bak after .png, the other lies in a subfolder.
  for (const char* name : {"a.PNG", "b.png", "c.txt", "d.jpg", "e.png.bak", "sub/f.png"})
    ASSERT_TRUE(FileIO::WriteAllText(dir + "/" + name, "x"));
  auto files = U::GetFilesByExtensions(dir, {".png", ".JPG"});
  std::vector<std::string> names;
  for (const std::string& f : files) {
    EXPECT_EQ(f.find(std::filesystem::absolute(dir).string()), 0u) << f;
    names.push_back(U::GetFileNameAndExtensionOnly(f));
  }
  // The order is compared too, so the files must come back sorted by name.
  EXPECT_EQ(names, (std::vector<std::string>{"a.PNG", "b.png", "d.jpg"}));
}

}  // namespace
