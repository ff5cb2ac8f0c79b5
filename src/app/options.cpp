/*
 * Turns the command line into an Options value, checking numbers strictly on the way. ParseOptions
 * reads the arguments from left to right and stops at the first bad one, leaving its message in
 * the error field for the caller to test. Options read before that point keep their values, so the
 * result is fit for a run only when error is empty.
 */
#include "app/options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Whole numbers and sizes the game accepts: a frame count fits an int, a seed the random
// source's 32 bits, a side of the window what a picture buffer can hold.
constexpr long long kMaxFrames = INT_MAX;
constexpr long long kMaxSeed = UINT32_MAX;
constexpr long long kMinSide = 64, kMaxSide = 8192;
// Below this the default frame budget of the bot (hours of play) no longer fits an int.
constexpr float kMinDt = 0.0001f, kMaxDt = 1.0f;

// Digits only: strtoll alone would take white space, a sign, or wrap silently past its range.
bool ParseWhole(const std::string& s, long long min, long long max, long long& out) {
  // Nineteen digits is the length of the largest long long, so longer text is refused outright,
  // leading zeros included. A 19-digit number can still overflow, which the ERANGE test below
  // catches.
  if (s.empty() || s.size() > 19) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return errno != ERANGE && end && *end == 0 && out >= min && out <= max;
}

bool ParseSeconds(const std::string& s, float min, float max, float& out) {
  // strtof skips leading white space, so a space or tab is refused first. It also reads "nan" and
  // "inf", which isfinite turns away below.
  if (s.empty() || s[0] == ' ' || s[0] == '\t') return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return errno != ERANGE && end && *end == 0 && std::isfinite(out) && out >= min && out <= max;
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
    // Takes the next argument as the value and moves i past it, so the loop does not read it as an
    // option. Whatever follows is taken, dashes included: "--scene --headless" names a scene
    // "--headless".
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
      long long n;
      if (!value(v)) break;
      // Zero is accepted and runs no frames; the default of -1 cannot be typed, as a sign is not a
      // digit.
      if (!ParseWhole(v, 0, kMaxFrames, n)) {
        o.error = "--frames needs a whole number of frames from 0 to " +
                  std::to_string(kMaxFrames) + ", not '" + v + "'";
        break;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      long long n;
      if (!value(v)) break;
      if (!ParseWhole(v, 0, kMaxSeed, n)) {
        o.error = "--seed needs a whole number from 0 to " + std::to_string(kMaxSeed) + ", not '" +
                  v + "'";
        break;
      }
      o.seed = static_cast<uint32_t>(n);
      o.seedGiven = true;
    } else if (a == "--dt") {
      if (!value(v)) break;
      if (!ParseSeconds(v, kMinDt, kMaxDt, o.dt)) {
        o.error = "--dt needs seconds per frame from 0.0001 to 1, not '" + v + "'";
        break;
      }
    } else if (a == "--size") {
      if (!value(v)) break;
      // The split is at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails
      // because "720x2" is not all digits. A missing side is empty text, which ParseWhole refuses.
      size_t x = v.find('x');
      long long w, h;
      if (x == std::string::npos || !ParseWhole(v.substr(0, x), kMinSide, kMaxSide, w) ||
          !ParseWhole(v.substr(x + 1), kMinSide, kMaxSide, h)) {
        o.error = "--size needs WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " +
                  std::to_string(kMaxSide) + ", not '" + v + "'";
        break;
      }
      // Stored only once both sides have passed, so a bad height does not leave a new width
      // behind.
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      o.error = "unknown option '" + a + "'";
      break;
    }
  }
  return o;
}
