#pragma once
// Headless engine fixture: fixed dt, seeded random source, scripted input, captured log, and
// every piece of shared state reset between tests.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/instantiate.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    Log::SetStderr(false);
    Engine::Reset();
    Input::Reset();
    Screen::Reset();
    Random::InitState(seed);
    dataDir = std::filesystem::temp_directory_path() /
              ("cricket-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetDataDir(dataDir.string());
    Application::SetAssetsPath(std::string(CRICKET_ASSETS_DIR));
    // Whole runs of the program leave a quit request and the back end's headless flag behind.
    Application::ResetState();
    Application::isHeadless = false;
    PlayerPrefs::Reset();
    hook = Engine::AddFrameHook(FramePhase::Input, [this] { script.Apply(Time::frameCount + 1); });
  }

  void TearDown() override {
    Engine::RemoveFrameHook(hook);
    Engine::Reset();
    PlayerPrefs::Reset();
    std::filesystem::remove_all(dataDir);
    Log::SetStderr(true);
  }

  /// Runs `frames` frames of `dt` seconds. Scripted input for frame N (1-based, the value of
  /// Time::frameCount during that frame) is fed at its start.
  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) Engine::Step(dt);
  }
  /// Runs frames until at least `seconds` of unscaled time have passed.
  void StepSeconds(double seconds, float dt = kDt) {
    int frames = static_cast<int>(std::lround(seconds / dt));
    Step(frames < 1 ? 1 : frames, dt);
  }
  /// Frames until `pred` holds, at most `maxFrames`; returns whether it held.
  template <class P>
  bool StepUntil(P pred, int maxFrames = 100000, float dt = kDt) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Engine::Step(dt);
    }
    return pred();
  }

  uint32_t seed = 12345;
  InputScript script;
  LogCapture log;
  std::filesystem::path dataDir;
  int hook = 0;
};
