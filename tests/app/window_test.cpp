// The window the command line asks for: when one is wanted, full screen, its title and icon.
#include <gtest/gtest.h>

#include <string>

#include "app/app_fixture.h"
#include "app/backends.h"
#include "app/options.h"
#include "app/run.h"
#include "platform/audio/audio.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/screen.h"
#include "platform/services/scripted_ads_fixture.h"

namespace {

class WindowTest : public ScriptedAdsTest {
 protected:
  bool HaveWindow() const { return BackendTable().size() > 2; }
};

TEST_F(WindowTest, AWindowIsAskedForByFullScreenOrADisplay) {
  struct Case {
    bool headless, fullScreen;
    const char* display;
    bool asked;
  } cases[] = {
      {false, false, nullptr, false}, {false, false, ":0", true}, {true, false, ":0", false},
      {false, true, nullptr, true},   {false, true, ":0", true},
  };
  for (const Case& c : cases) {
    EnvVar d("DISPLAY", c.display), w("WAYLAND_DISPLAY", nullptr), v("SDL_VIDEODRIVER", nullptr);
    Options o;
    o.headless = c.headless;
    o.fullScreen = c.fullScreen;
    // Without a window back end a display asks for nothing; --fullscreen still does.
    bool asked = HaveWindow() ? c.asked : c.fullScreen;
    EXPECT_EQ(WindowAsked(o), asked) << c.headless << c.fullScreen << (c.display ? c.display : "-");
  }
}

// Full screen without a display cannot be had: the run fails before a frame rather than
// playing unseen off-screen.
TEST_F(WindowTest, NoWindowWhereOneWasAskedForFails) {
  EnvVar d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), v("SDL_VIDEODRIVER", nullptr);
  Options o;
  o.fullScreen = true;
  o.frames = 3;
  EXPECT_EQ(RunApp(o), 1);
  EXPECT_EQ(Time::frameCount, 0);
}

// The player hears the game in a window; a run without one, or without a sound card, plays on
// silently, and the sound card is let go when the run ends.
TEST_F(WindowTest, TheWindowPlaysSoundAndEveryOtherRunIsSilent) {
  if (!HaveWindow()) GTEST_SKIP() << "this build has no window back end";
  struct Case {
    const char* name;
    const char* video;  // SDL_VIDEODRIVER: a window is opened on the dummy driver
    const char* audio;
    const char* logged;
  };
  const Case cases[] = {
      {"window", "dummy", "dummy", "Sound through SDL dummy at"},
      {"window without a sound card", "dummy", "no-such-driver", "The game plays without sound"},
      {"off-screen", nullptr, "dummy", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EnvVar d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), v("SDL_VIDEODRIVER", k.video);
    EnvVar a("SDL_AUDIODRIVER", k.audio);
    log.Clear();
    Options o;
    o.frames = 3;
    o.width = 320;
    o.height = 180;
    EXPECT_EQ(RunApp(o), 0);
    if (k.logged) {
      EXPECT_TRUE(log.Contains(k.logged)) << ::testing::PrintToString(log.Lines());
    } else {
      EXPECT_FALSE(log.Contains("Sound through"));
    }
    EXPECT_EQ(Audio::device().name(), "silent");
  }
}

TEST_F(WindowTest, FullScreenOpensTheWindowFullScreen) {
  if (!HaveWindow()) GTEST_SKIP() << "this build has no window back end";
  EnvVar d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), v("SDL_VIDEODRIVER", "dummy");
  Options o;
  o.fullScreen = true;
  o.frames = 3;
  o.width = 320;
  o.height = 180;
  EXPECT_EQ(RunApp(o), 0);
  EXPECT_EQ(Time::frameCount, 3);
  EXPECT_TRUE(Screen::fullScreen());
}

TEST_F(WindowTest, TheWindowShowsTheVersionAndTheGamesIcon) {
  EXPECT_EQ(WindowTitle(), std::string("Cricket ") + CRICKET_VERSION);
  Bitmap icon = WindowIcon();
  ASSERT_EQ(icon.width, 256);
  ASSERT_EQ(icon.height, 256);
  // Rounded corners are see-through, the middle is drawn.
  EXPECT_EQ(icon.rgba[3], 0);
  EXPECT_EQ(icon.rgba[(128 * 256 + 128) * 4 + 3], 255);
}

// Assets without the icon still open a window, with a warning naming the file.
TEST_F(WindowTest, AMissingIconIsAWarning) {
  Application::SetAssetsPath(dataDir.string());
  LogCapture log;
  EXPECT_TRUE(WindowIcon().rgba.empty());
  EXPECT_TRUE(log.Contains((dataDir / "art/gen/icon_256.png").string(), LogLevel::Warning))
      << ::testing::PrintToString(log.Lines());
}

}  // namespace
