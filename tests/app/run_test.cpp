// Whole runs of the program as main() makes them.
#include "app/run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/backends.h"
#include "app/options.h"
#include "platform/core/engine_fixture.h"
#include "platform/services/image_codec.h"
#include "platform/services/scripted_ads_fixture.h"

namespace {

// Whole runs: the bot plays and the last frame is saved, off-screen and in a window on SDL's
// dummy video driver (no display needed).
class AppRunTest : public ScriptedAdsTest {};

TEST_F(AppRunTest, AutoplayScreenshotSavesThePicture) {
  if (BackendTable().size() < 2) GTEST_SKIP() << "this build has no renderer";
  struct Case {
    const char* what;
    bool headless;
  } cases[] = {{"off-screen", true}, {"window", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnvVar d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), v("SDL_VIDEODRIVER", "dummy");
    Options o;
    o.autoplay = true;
    o.headless = c.headless;
    o.frames = 40;
    o.width = 320;
    o.height = 180;
    o.screenshot = (dataDir / (std::string(c.what) + ".png")).string();
    std::vector<std::string> warnings;
    std::string error;
    auto chosen = ChooseBackend(o, BackendTable(), &warnings, &error);
    ASSERT_NE(chosen, nullptr) << error;
    EXPECT_STREQ(chosen->name(), c.what);
    chosen.reset();
    EXPECT_EQ(RunApp(o), 0);
    Bitmap picture;
    std::string why;
    ASSERT_TRUE(ImageCodec::LoadFile(o.screenshot, picture, &why)) << o.screenshot << ": " << why;
    EXPECT_EQ(picture.width, 320);
    // The art is in it: a run that draws nothing until the picture decodes the art then.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
      colours.insert(static_cast<uint32_t>(picture.rgba[i]) << 16 | picture.rgba[i + 1] << 8 |
                     picture.rgba[i + 2]);
    EXPECT_GT(colours.size(), 2500u) << "the field and figures are missing";
    EXPECT_EQ(Time::frameCount, 40);
    Engine::Reset();
  }
}

// A bot that cannot play has failed, whatever the reason: the scene is missing, the frames ran
// out before the match ended.
TEST_F(AppRunTest, AutoplayThatCannotPlayFails) {
  struct Case {
    const char* what;
    bool withScenes;
    int frames;
  } cases[] = {{"no match scene", false, -1}, {"frames ran out", true, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.withScenes) SceneManager::SetBuildList({});
    Options o;
    o.autoplay = true;
    o.headless = true;
    o.frames = c.frames;
    EXPECT_EQ(RunApp(o), 1);
    Engine::Reset();
    ASSERT_TRUE(SceneManager::LoadBuildList());
  }
}

// The bot's quick match ends as the game goes back to its menu: the run stops there, the match
// scene built once and no menu built after it only to be thrown away.
TEST_F(AppRunTest, AutoplayEndsWithTheMatchWithoutBuildingTheMenuAgain) {
  int loads = 0;
  SceneManager::sceneLoaded.Subscribe([&loads](Scene*) { ++loads; });
  Options o;
  o.autoplay = true;
  o.headless = true;
  EXPECT_EQ(RunApp(o), 0);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(SceneManager::loadPending());
}

// The splash goes on to a scene that cannot be built: the run stops with an error, not a
// splash shown for ever.
TEST_F(AppRunTest, ALaterSceneThatCannotLoadEndsTheRun) {
  SceneManager::SetBuildList({"scenes/splash.json", "scenes/no_such_scene.json"});
  Options o;
  o.headless = true;
  o.frames = 600;
  EXPECT_EQ(RunApp(o), 1);
  EXPECT_LT(Time::frameCount, 600);
  EXPECT_TRUE(Application::quitRequested());
}

// The page learns each scene's name through a script: the name arrives as the same text,
// whatever it holds, and never ends the string early.
TEST(SceneEventScriptTest, TheNameIsAQuotedJavaScriptString) {
  struct Case {
    std::string scene, script;
  } cases[] = {
      {"match", R"(document.dispatchEvent(new CustomEvent("cricket:scene", {detail: "match"})))"},
      {R"(a"b\c)",
       R"(document.dispatchEvent(new CustomEvent("cricket:scene", {detail: "a\"b\\c"})))"},
      {"two\nlines",
       R"(document.dispatchEvent(new CustomEvent("cricket:scene", {detail: "two\u000alines"})))"},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneEventScript(c.scene), c.script) << c.scene;
}

}  // namespace
