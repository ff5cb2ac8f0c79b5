#pragma once
// A hidden 640x360 window of the desktop backend on SDL's dummy video driver (no display needed),
// set as the engine's backend for the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/engine_fixture.h"

class SdlWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindowOptions o;
    o.width = 640;
    o.height = 360;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    backend = SdlBackend::Create(o, &error);
    ASSERT_NE(backend, nullptr) << error;
    Engine::SetBackend(backend.get());
  }
  void TearDown() override {
    Engine::SetBackend(nullptr);
    backend.reset();
    EngineTest::TearDown();
  }
  std::unique_ptr<SdlBackend> backend;
};
