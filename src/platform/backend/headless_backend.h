#pragma once
// The headless backend: a fixed screen size, no window, input only from scripts or bots.
#include "platform/core/engine.h"

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int width = 1280, int height = 720);
  void PollInput() override;
  int width, height;
};
