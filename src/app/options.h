#pragma once
// Command line of the game.
#include <cstdint>
#include <string>

#include "game/match/autoplay_bot.h"

/// How much of the log reaches standard error: nothing, warnings and errors, or every level.
enum class Verbosity { Quiet, Normal, Verbose };

struct Options {
  bool headless = false;
  bool fullScreen = false;
  std::string scene;        // empty: the first scene of the build list
  int frames = -1;          // -1: until quit
  float dt = 1.0f / 60.0f;  // headless frame time
  bool seedGiven = false;
  uint32_t seed = 0;
  std::string dataDir;
  bool autoplay = false;
  bool tournament = false;
  AutoplayBot::Kind bot = AutoplayBot::Kind::Perfect;
  float botDelay = 0.45f;  // --bot rhythm: seconds from the release to the press
  bool botLeft = false;    // --bot rhythm: swings left
  std::string screenshot;
  bool debugLines = false;
  int width = 1280, height = 720;
  Verbosity verbosity = Verbosity::Normal;
  bool help = false;
  bool version = false;
  std::string error;  // set when the command line is bad
};

/// Long options take their value as "--opt=value" or "--opt value"; an unambiguous prefix of
/// a long option names it. Parsing stops at the first problem, which `error` describes.
Options ParseOptions(int argc, char** argv);
/// What --help prints: every option with its values and default.
const char* HelpText();
/// The project's version ("0.1.0").
const char* GameVersion();
