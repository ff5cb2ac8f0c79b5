#include "app/options.h"

#include <cstdlib>
#include <string>

namespace {
bool ParseInt(const std::string& s, long& out) {
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return !s.empty() && end && *end == 0;
}
bool ParseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end && *end == 0;
}
}  // namespace

const char* UsageText() {
  return "usage: cricket [--headless] [--scene NAME] [--frames N] [--dt S] [--seed N]\n"
         "               [--data-dir DIR] [--autoplay [--tournament] [--bot "
         "perfect|random|never]]\n"
         "               [--screenshot FILE --frames N] [--debug-lines] [--size WxH]\n";
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        o.error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--tournament") {
      o.tournament = true;
    } else if (a == "--debug-lines") {
      o.debugLines = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) break;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) break;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--bot") {
      if (!value(v)) break;
      if (!AutoplayBot::ParseKind(v, o.bot)) {
        o.error = "--bot must be perfect, random or never, not '" + v + "'";
        break;
      }
    } else if (a == "--frames") {
      long n;
      if (!value(v)) break;
      if (!ParseInt(v, n) || n < 0) {
        o.error = "--frames needs a whole number of frames, not '" + v + "'";
        break;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      long n;
      if (!value(v)) break;
      if (!ParseInt(v, n) || n < 0) {
        o.error = "--seed needs a non-negative whole number, not '" + v + "'";
        break;
      }
      o.seed = static_cast<unsigned>(n);
      o.seedGiven = true;
    } else if (a == "--dt") {
      if (!value(v)) break;
      if (!ParseFloat(v, o.dt) || !(o.dt > 0) || o.dt > 1) {
        o.error = "--dt needs seconds per frame between 0 and 1, not '" + v + "'";
        break;
      }
    } else if (a == "--size") {
      if (!value(v)) break;
      size_t x = v.find('x');
      long w, h;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
          w < 64 || h < 64) {
        o.error = "--size needs WIDTHxHEIGHT, not '" + v + "'";
        break;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      o.error = "unknown option '" + a + "'";
      break;
    }
  }
  return o;
}
