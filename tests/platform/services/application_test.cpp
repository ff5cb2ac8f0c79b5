/*
 * Checks the application-wide settings: which links may be opened and how they are handed on,
 * where data and assets live, and the quit flag. Application keeps its state in statics that
 * outlive a test, so the fixture resets it before and after each one. A recording opener stands in
 * for the real one, and temporary environment variables steer the path lookups.
 */
#include "platform/services/application.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/file_io.h"
#include "platform/services/temp_dir.h"

namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ResetState();
    // Stores the argument list and starts no program, so the tests can inspect exactly what would
    // have been run.
    Application::SetUrlOpener(
        [this](const std::vector<std::string>& argv) { opened.push_back(argv); });
  }
  void TearDown() override {
    Application::ResetState();
    // An empty directory cancels any override, so later lookups go back to the environment.
    Application::SetDataDir("");
  }
  std::vector<std::vector<std::string>> opened;
};

TEST_F(ApplicationTest, OpensOnlyWebLinks) {
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.org/app?id=3", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://example.org/x", false},
      {"market://details?id=x", false},  // no store scheme configured
      {"http:example.org", false},
      {"https://", false},
      {"example.org", false},
      {"-https://example.org", false},
      {"", false},
      {"https://example.org/\nrm -rf ~", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    // Created inside the loop so that the warning count starts at zero for each link.
    LogCapture log;
    EXPECT_EQ(Application::OpenURL(c.url), c.opens);
    if (c.opens) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", c.url}));
      EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    } else {
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "a dropped link is logged";
    }
  }
}

TEST_F(ApplicationTest, ShellCharactersReachTheOpenerVerbatimAsOneArgument) {
  // Holds spaces, quotes and other characters that a shell would interpret. They must arrive
  // unchanged as one argument, with no splitting or quoting.
  const std::string url = "https://example.org/a b?q=1;rm -rf ~&x=$(id)`whoami`|cat>'o' \"\\*";
  ASSERT_TRUE(Application::OpenURL(url));
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(opened[0].size(), 2u);
  EXPECT_EQ(opened[0][0], "xdg-open");
  EXPECT_EQ(opened[0][1], url);
}

TEST_F(ApplicationTest, ConfiguredStoreSchemeIsAllowed) {
  Application::SetStoreScheme("market");
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.example.game"));
  EXPECT_TRUE(Application::OpenURL("Market://details?id=x"));
  // The scheme must match as a whole: "marketplace" begins with "market" but is still refused.
  EXPECT_FALSE(Application::OpenURL("marketplace://details"));
  EXPECT_FALSE(Application::OpenURL("file:///tmp/x"));
  EXPECT_EQ(opened.size(), 2u);
  Application::ResetState();
  EXPECT_EQ(Application::storeScheme(), "");
}

TEST_F(ApplicationTest, HeadlessWithoutOpenerOnlyLogs) {
  Application::SetUrlOpener(nullptr);
  // The flag is static, so its value is saved here and put back at the end.
  bool wasHeadless = Application::isHeadless;
  Application::isHeadless = true;
  LogCapture log;
  // Reports success although nothing is launched; the link is written to the log at info level.
  EXPECT_TRUE(Application::OpenURL("https://example.org/"));
  EXPECT_TRUE(log.Contains("https://example.org/", LogLevel::Info));
  Application::isHeadless = wasHeadless;
}

TEST_F(ApplicationTest, DataPathPrefersDataDirThenXdgThenHome) {
  TempDir dir;
  ScopedEnv home("HOME", dir.path().c_str());

  Application::SetDataDir(dir / "cli/data/");
  // A directory set by hand is used as given, apart from the trailing slash, and gets no
  // application folder appended as the other two sources do.
  EXPECT_EQ(Application::persistentDataPath(), dir / "cli/data");
  EXPECT_TRUE(FileIO::IsDirectory(dir / "cli/data")) << "created on first use";

  Application::SetDataDir("");
  {
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
    EXPECT_EQ(Application::persistentDataPath(), dir / "xdg/cricket");
    EXPECT_TRUE(FileIO::IsDirectory(dir / "xdg/cricket"));
  }
  {
    // A relative XDG_DATA_HOME counts as not set, so the lookup falls through to HOME.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Application::persistentDataPath(), dir / ".local/share/cricket");
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(Application::persistentDataPath(), dir / ".local/share/cricket");
  EXPECT_TRUE(FileIO::IsDirectory(dir / ".local/share/cricket"));
}

TEST_F(ApplicationTest, AssetsPathFromEnvironmentOrSetter) {
  std::string before;
  {
    ScopedEnv env("CRICKET_ASSETS", nullptr);
    before = Application::assetsPath();
    Application::SetAssetsPath("/src/cricket/assets/");
    EXPECT_EQ(Application::assetsPath(), "/src/cricket/assets");
  }
  {
    ScopedEnv env("CRICKET_ASSETS", "/elsewhere/assets");
    // The path set above is still stored, so this shows that the environment variable wins over
    // the setter.
    EXPECT_EQ(Application::assetsPath(), "/elsewhere/assets");
  }
  Application::SetAssetsPath(before);
}

TEST_F(ApplicationTest, QuitIsAFlagClearedByReset) {
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  // Changed from its default so that the check for 60 after the reset proves something.
  Application::targetFrameRate = 30;
  Application::ResetState();
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(Application::targetFrameRate, 60.0f);
}

}  // namespace
