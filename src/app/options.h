#pragma once
// Command line of the game.
#include <cstdint>
#include <string>

#include "game/match/autoplay_bot.h"

struct Options {
  bool headless = false;
  std::string scene;        // empty: the first scene of the build list
  int frames = -1;          // -1: until quit
  float dt = 1.0f / 60.0f;  // headless frame time
  bool seedGiven = false;
  uint32_t seed = 0;
  std::string dataDir;
  bool autoplay = false;
  bool tournament = false;
  AutoplayBot::Kind bot = AutoplayBot::Kind::Perfect;
  std::string screenshot;
  bool debugLines = false;
  int width = 1280, height = 720;
  bool help = false;
  std::string error;  // set when the command line is bad
};

Options ParseOptions(int argc, char** argv);
const char* UsageText();
