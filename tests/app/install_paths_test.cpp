// Where the program looks for its assets, and a program moved away from its build folder.
#include "app/install_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_process.h"

namespace {

namespace fs = std::filesystem;

class InstallPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cricket-install-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // An assets folder as far as the search is concerned: one with the build list.
  void MakeAssets(const fs::path& at) {
    fs::create_directories(at / "scenes");
    std::ofstream(at / "scenes" / "build.json") << "[]";
  }
  fs::path dir;
};

TEST_F(InstallPathsTest, AssetsBesideTheProgramComeBeforeTheInstalledOnes) {
  const fs::path bin = dir / "usr" / "bin";
  const std::string beside = (bin / "assets").string();
  const std::string installed = (dir / "usr" / "share" / "cricket").string();
  EXPECT_EQ(AssetCandidates(bin.string(), "../share/cricket"),
            (std::vector<std::string>{beside, installed}));
  EXPECT_TRUE(AssetCandidates("", "../share/cricket").empty());

  struct Case {
    const char* what;
    bool besideHasList, besideExists, installedHasList;
    std::string found;
  } cases[] = {
      {"neither", false, false, false, ""},
      {"installed only", false, false, true, installed},
      {"beside only", true, true, false, beside},
      {"both", true, true, true, beside},
      // A folder named assets without the build list is someone else's, not the game's.
      {"an unrelated assets folder beside", false, true, true, installed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "usr");
    fs::create_directories(bin);
    if (c.besideExists) fs::create_directories(beside);
    if (c.besideHasList) MakeAssets(beside);
    if (c.installedHasList) MakeAssets(installed);
    EXPECT_EQ(FindAssets(AssetCandidates(bin.string(), "../share/cricket")), c.found);
  }
}

// The program and its assets copied into a tree of their own, run from a third folder: it
// plays from the installed assets; without them it says where it looked.
TEST_F(InstallPathsTest, AMovedProgramFindsItsInstalledAssets) {
  fs::path game = BuiltGame();
  if (!fs::exists(game)) GTEST_SKIP() << "no game binary at " << game;
  const fs::path bin = dir / "prefix" / "bin", share = dir / "prefix" / "share" / "cricket";
  fs::create_directories(bin);
  fs::create_directories(share.parent_path());
  fs::copy_file(game, bin / "cricket");
  fs::copy(CRICKET_ASSETS_DIR, share, fs::copy_options::recursive);
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  const std::map<std::string, std::optional<std::string>> env = {{"CRICKET_ASSETS", std::nullopt},
                                                                 {"DISPLAY", std::nullopt},
                                                                 {"WAYLAND_DISPLAY", std::nullopt},
                                                                 {"SDL_VIDEODRIVER", std::nullopt}};
  const std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir",
                                         (dir / "data").string()};

  GameRun r = RunGame(bin / "cricket", args, elsewhere, dir, env);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Ran 3 frames of scene splash", 0), 0u) << r.out;

  fs::remove_all(share);
  r = RunGame(bin / "cricket", args, elsewhere, dir, env);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the game's assets are missing"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(share.lexically_normal().string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find((bin / "assets").string()), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
