/*
 * Checks FileIO against real files, each test working in its own TempDir that is deleted when the
 * test ends. Data is written and read back through FileIO, while dir.Entries() lists the folder
 * independently, so a temporary file left behind by a write would show up there. ASSERT guards the
 * steps that later lines depend on; EXPECT makes the checks that can fail without spoiling the
 * rest.
 */
#include "platform/services/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/services/temp_dir.h"

namespace {

TEST(FileIOTest, BinaryRoundTripKeepsEveryByte) {
  TempDir dir;
  std::vector<uint8_t> data;
  // The cast keeps the low byte, so i = 37 gives 259 and stores 3.
  for (int i = 0; i < 70000; ++i) data.push_back(static_cast<uint8_t>(i * 7));  // > one chunk
  data[10] = 0;
  ASSERT_TRUE(FileIO::WriteAllBytes(dir / "blob.bin", data));
  std::vector<uint8_t> back;
  ASSERT_TRUE(FileIO::ReadAllBytes(dir / "blob.bin", back));
  EXPECT_EQ(back, data);

  ASSERT_TRUE(FileIO::WriteAllText(dir / "empty.txt", ""));
  // Filled beforehand so that a read which appends, or returns early on an empty file, would leave
  // "stale" behind.
  std::string text = "stale";
  ASSERT_TRUE(FileIO::ReadAllText(dir / "empty.txt", text));
  EXPECT_EQ(text, "");
}

TEST(FileIOTest, ReplacingAFileIsAtomicAndLeavesNoTemporaryFiles) {
  TempDir dir;
  std::string path = dir / "save.txt";
  ASSERT_TRUE(FileIO::WriteAllText(path, "first version, rather longer than the second"));
  // The mode is set by hand so that the last check can tell permissions carried over from the old
  // file from those a new file would get.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(FileIO::WriteAllText(path, "second"));

  std::string text;
  ASSERT_TRUE(FileIO::ReadAllText(path, text));
  EXPECT_EQ(text, "second");  // replaced, not overwritten in place
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.txt"});
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

TEST(FileIOTest, FailuresReturnFalseWithAReasonAndLeaveNothingBehind) {
  TempDir dir;
  std::string error;
  // WriteAllText does not create missing parent folders, and the error has to name the path.
  EXPECT_FALSE(FileIO::WriteAllText(dir / "missing/folder/x.txt", "x", &error));
  EXPECT_NE(error.find("missing/folder"), std::string::npos) << error;
  EXPECT_TRUE(dir.Entries().empty());

  // A folder in the way of the rename: the temporary file is removed again.
  ASSERT_TRUE(FileIO::CreateDirectories(dir / "taken"));
  ASSERT_TRUE(FileIO::WriteAllText(dir / "taken/inner.txt", "keep"));
  error.clear();
  EXPECT_FALSE(FileIO::WriteAllText(dir / "taken", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});

  std::vector<uint8_t> bytes = {1, 2, 3};
  error.clear();
  EXPECT_FALSE(FileIO::ReadAllBytes(dir / "nope.bin", bytes, &error));
  EXPECT_NE(error.find("nope.bin"), std::string::npos) << error;
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3})) << "output untouched on failure";
  EXPECT_FALSE(FileIO::ReadAllBytes(dir / "taken", bytes)) << "a folder is not a file";
}

TEST(FileIOTest, FolderAndListingOperations) {
  TempDir dir;
  EXPECT_TRUE(FileIO::CreateDirectories(dir / "a/b/c"));
  EXPECT_TRUE(FileIO::CreateDirectories(dir / "a/b/c")) << "existing folder is fine";
  EXPECT_TRUE(FileIO::IsDirectory(dir / "a/b"));
  EXPECT_FALSE(FileIO::Exists(dir / "a/b")) << "Exists is for files";

  ASSERT_TRUE(FileIO::WriteAllText(dir / "a/z.txt", "z"));
  ASSERT_TRUE(FileIO::WriteAllText(dir / "a/m.txt", "m"));
  EXPECT_TRUE(FileIO::Exists(dir / "a/z.txt"));
  // z.txt was written first, so this order shows sorting by name; the subfolder b is left out.
  EXPECT_EQ(FileIO::ListFiles(dir / "a"), (std::vector<std::string>{"m.txt", "z.txt"}));
  EXPECT_TRUE(FileIO::ListFiles(dir / "none").empty());

  // The target already exists and is replaced, so z.txt then reads "m".
  EXPECT_TRUE(FileIO::Move(dir / "a/m.txt", dir / "a/z.txt"));
  std::string text;
  ASSERT_TRUE(FileIO::ReadAllText(dir / "a/z.txt", text));
  EXPECT_EQ(text, "m");
  EXPECT_TRUE(FileIO::Delete(dir / "a/z.txt"));
  EXPECT_FALSE(FileIO::Exists(dir / "a/z.txt"));
  EXPECT_TRUE(FileIO::Delete(dir / "a/z.txt")) << "already gone counts as deleted";
}

}  // namespace
