/*
 * Turns the command line into one Options value, or into an error text for main to print.
 * ParseOptions lets getopt_long split the arguments, sets the plain flags itself and passes an
 * option with a value to TakeValue, which checks numbers with strict parsers. The first problem
 * ends the parse with o.error set, while fields read before it keep their new values. Options that
 * exclude each other are compared after the loop, so their order on the command line makes no
 * difference. The option table also serves the error texts, which look up names in it.
 */
#include "app/options.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef CRICKET_VERSION
// Used when the build defines no CRICKET_VERSION; --version then prints "cricket 0.0.0".
#define CRICKET_VERSION "0.0.0"
#endif

namespace {

// Whole numbers and sizes the game accepts: a frame count fits an int, a seed the random
// source's 32 bits, a side of the window what a picture buffer can hold.
constexpr long long kMaxFrames = INT_MAX;
// Held as long long because 4294967295 does not fit a 32-bit int; once a seed has passed this
// limit, the cast to uint32_t loses nothing.
constexpr long long kMaxSeed = UINT32_MAX;
constexpr long long kMinSide = 64, kMaxSide = 8192;
// Below this the default frame budget of the bot (hours of play) no longer fits an int.
constexpr float kMinDt = 0.0001f, kMaxDt = 1.0f;

// Digits only: strtoll alone would take white space, a sign, or wrap silently past its range.
bool ParseWhole(const std::string& s, long long min, long long max, long long& out) {
  // Nineteen digits can still exceed LLONG_MAX (9223372036854775807), so the ERANGE test below is
  // needed as well.
  if (s.empty() || s.size() > 19) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would reject a good number.
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  // out has been written even when this returns false; callers read it after true.
  return errno != ERANGE && end && *end == 0 && out >= min && out <= max;
}

bool ParseSeconds(const std::string& s, float min, float max, float& out) {
  if (s.empty() || s[0] == ' ' || s[0] == '\t') return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return errno != ERANGE && end && *end == 0 && std::isfinite(out) && out >= min && out <= max;
}

// Options with a short form return their letter; the others a code past any character.
enum Code : int {
  // One past the largest unsigned char, so no code here equals a short option's letter. It must
  // stay the lowest code, since ParseOptions tests optopt >= kHeadless to recognise the long-only
  // options.
  kHeadless = 256,
  kFullScreen,
  kScene,
  kFrames,
  kDt,
  kSeed,
  kDataDir,
  kAutoplay,
  kTournament,
  kBot,
  kScreenshot,
  kSize,
  kDebugLines,
};

// With a null flag getopt_long returns the last column as its code. The row of zeros ends the
// table for getopt_long and for the loops in NameOf and UnknownOption, which stop at the null
// name.
const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"headless", no_argument, nullptr, kHeadless},
    {"fullscreen", no_argument, nullptr, kFullScreen},
    {"scene", required_argument, nullptr, kScene},
    {"frames", required_argument, nullptr, kFrames},
    {"dt", required_argument, nullptr, kDt},
    {"seed", required_argument, nullptr, kSeed},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"autoplay", no_argument, nullptr, kAutoplay},
    {"tournament", no_argument, nullptr, kTournament},
    {"bot", required_argument, nullptr, kBot},
    {"screenshot", required_argument, nullptr, kScreenshot},
    {"size", required_argument, nullptr, kSize},
    {"debug-lines", no_argument, nullptr, kDebugLines},
    {nullptr, 0, nullptr, 0},
};

// Looks in the table first, so a code with a short form is still named by its long one: 'q' gives
// "--quiet".
std::string NameOf(int code) {
  for (const option* o = kLongOptions; o->name; ++o)
    if (o->val == code) return std::string("--") + o->name;
  return std::string("-") + static_cast<char>(code);
}

// getopt_long's own messages are off: this says what was wrong with `arg`.
std::string UnknownOption(const std::string& arg) {
  if (arg.rfind("--", 0) != 0) return "unknown option '" + arg + "'";
  // Without '=' find returns npos, and the huge length left after subtracting 2 makes substr take
  // the rest. "--se=5" has its '=' at 4, so two characters, "se", are taken.
  std::string name = arg.substr(2, arg.find('=') - 2);
  std::vector<std::string> matches;
  for (const option* o = kLongOptions; o->name; ++o)
    if (!name.empty() && std::string(o->name).rfind(name, 0) == 0)
      matches.push_back(std::string("--") + o->name);
  // getopt_long accepts a prefix that fits a single option, so the prefix is ambiguous only from
  // two matches on. "--s" fits --scene, --seed, --screenshot and --size, and the message lists
  // them in table order.
  if (matches.size() < 2) return "unknown option '" + arg + "'";
  std::string list;
  for (const std::string& m : matches) list += (list.empty() ? "" : ", ") + m;
  return "option '" + arg + "' is ambiguous: " + list;
}

// Sets o.error and returns false when `v` is no value of option `code`.
bool TakeValue(Options& o, int code, const std::string& v) {
  long long n = 0;
  switch (code) {
    // Text values are taken unchecked. An empty one, as in "--scene=", counts as not given,
    // because main and RunApp test these strings with empty().
    case kScene: o.scene = v; return true;
    case kDataDir: o.dataDir = v; return true;
    case kScreenshot: o.screenshot = v; return true;
    case kBot: {
      // Filled apart from o, so a refused --bot value leaves the three bot fields as they were;
      // ParseBot gets o.error for its message.
      AutoplayBot::Settings bot;
      if (!AutoplayBot::ParseBot(v, bot, o.error)) return false;
      o.bot = bot.kind;
      o.botDelay = bot.rhythmDelay;
      o.botLeft = bot.rhythmLeft;
      return true;
    }
    case kFrames:
      if (!ParseWhole(v, 0, kMaxFrames, n)) {
        o.error = "--frames needs a whole number of frames from 0 to " +
                  std::to_string(kMaxFrames) + ", not '" + v + "'";
        return false;
      }
      o.frames = static_cast<int>(n);
      return true;
    case kSeed:
      if (!ParseWhole(v, 0, kMaxSeed, n)) {
        o.error = "--seed needs a whole number from 0 to " + std::to_string(kMaxSeed) + ", not '" +
                  v + "'";
        return false;
      }
      o.seed = static_cast<uint32_t>(n);
      // Tells --seed=0 from no seed at all; main seeds the random source only when this is set.
      o.seedGiven = true;
      return true;
    case kDt:
      if (ParseSeconds(v, kMinDt, kMaxDt, o.dt)) return true;
      o.error = "--dt needs seconds per frame from 0.0001 to 1, not '" + v + "'";
      return false;
    case kSize: {
      // Splits at the first 'x': "800x600" gives 800 and 600. In "800x600x2" the second part is
      // "600x2", which ParseWhole refuses for its letter. Both sides go through locals, so width
      // and height change together or not at all.
      size_t x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseWhole(v.substr(0, x), kMinSide, kMaxSide, w) ||
          !ParseWhole(v.substr(x + 1), kMinSide, kMaxSide, h)) {
        o.error = "--size needs WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " +
                  std::to_string(kMaxSide) + ", not '" + v + "'";
        return false;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      return true;
    }
    default: return true;
  }
}

}  // namespace

const char* GameVersion() { return CRICKET_VERSION; }

// The ranges and defaults are typed out here, so a change to the limits above, or to the defaults
// in Options, has to be repeated in this text.
const char* HelpText() {
  return "usage: cricket [OPTION]...\n"
         "A cricket batting game: face the bowler, swing left or right, hit for runs.\n"
         "\n"
         "  -h, --help             show this help and exit\n"
         "  -V, --version          show the version and exit\n"
         "      --headless         no window; the frame loop runs with a fixed screen size\n"
         "      --fullscreen       open the window full screen (F11 switches)\n"
         "      --size=WxH         window or picture size (default 1280x720; each side 64 to "
         "8192)\n"
         "      --scene=NAME       first scene (default: the first of scenes/build.json)\n"
         "      --frames=N         stop after N frames (0 to 2147483647)\n"
         "      --dt=S             fixed frame time in seconds, off-screen and headless\n"
         "                         (default 1/60; 0.0001 to 1)\n"
         "      --seed=N           seed of the random source (0 to 4294967295)\n"
         "      --data-dir=DIR     folder for saved data (default $XDG_DATA_HOME/cricket,\n"
         "                         else ~/.local/share/cricket)\n"
         "      --autoplay         a bot plays the game and prints the batting cards: in the\n"
         "                         window when there is one (at real speed), else off-screen\n"
         "      --tournament       the bot plays a tournament instead of a quick match\n"
         "      --bot=KIND         how the bot swings: perfect (default), random, never,\n"
         "                         watch (follows the ball, with a human reaction time) or\n"
         "                         rhythm[:SECONDS[:left|right]] (one fixed delay after the\n"
         "                         release, default 0.45 s, right)\n"
         "      --screenshot=FILE  save the last frame as a PNG (the 60th, or the last of\n"
         "                         --frames), also while the bot plays\n"
         "      --debug-lines      draw the development view's debug lines\n"
         "  -q, --quiet            no log lines on standard error\n"
         "  -v, --verbose          log lines of every level (the default shows warnings and\n"
         "                         errors only)\n"
         "\n"
         "A value follows its option after '=' or as the next argument.\n"
         "The window is used when there is a display (DISPLAY, WAYLAND_DISPLAY or\n"
         "SDL_VIDEODRIVER) and --headless is not given; else the game runs off-screen.\n"
         "CRICKET_ASSETS names another assets folder (default: assets beside the program,\n"
         "else share/cricket of its installation).\n"
         "\n"
         "Exit status: 0 done; 1 the game could not run, or the bot could not play to its\n"
         "end, or a window was asked for and none opened; 2 a bad command line, or no back\n"
         "end can do what was asked; 128+N ended by signal N.\n";
}

// Callers must look at help and version before error, as main does: "--help --nope" sets both help
// and error and still prints the help, while "--nope --help" stops at the first argument with help
// unset.
Options ParseOptions(int argc, char** argv) {
  Options o;
  bool quiet = false, verbose = false;
  // getopt_long keeps its place in globals: 0 starts it afresh (and re-reads its settings).
  optind = 0;
  // Keeps getopt_long from printing its own messages; main prints o.error instead.
  opterr = 0;
  // '+': stop at the first operand rather than move it; ':': a missing value returns ':'.
  const char* shortOptions = "+:hVqv";
  for (;;) {
    int code = getopt_long(argc, argv, shortOptions, kLongOptions, nullptr);
    if (code == -1) break;
    // For a long option optind has already moved on, so the element before it is the one to quote.
    const std::string arg = optind - 1 < argc ? argv[optind - 1] : "";
    // "--quiet=1" arrives with optopt 'q' and "--headless=1" with 256, and both are told they take
    // no value. "-x" leaves 'x' in optopt, and "--nope" leaves 0, which goes to UnknownOption.
    if (code == '?') {
      // optopt is the option that wrongly got a value, else the unknown letter, else 0.
      if (optopt >= kHeadless || (optopt && arg.rfind("--", 0) == 0))
        o.error = NameOf(optopt) + " takes no value, not '" + arg + "'";
      else if (optopt)
        o.error = std::string("unknown option '-") + static_cast<char>(optopt) + "'";
      else
        o.error = UnknownOption(arg);
      return o;
    }
    // The leading ':' in shortOptions separates this case from '?'. A final "--seed" ends here
    // with "--seed needs a value".
    if (code == ':') {
      o.error = NameOf(optopt) + " needs a value";
      return o;
    }
    switch (code) {
      case 'h': o.help = true; break;
      case 'V': o.version = true; break;
      case 'q': quiet = true; break;
      case 'v': verbose = true; break;
      case kHeadless: o.headless = true; break;
      case kFullScreen: o.fullScreen = true; break;
      case kAutoplay: o.autoplay = true; break;
      case kTournament: o.tournament = true; break;
      case kDebugLines: o.debugLines = true; break;
      default:
        // The codes without a case above are the options that require a value.
        if (!TakeValue(o, code, optarg ? optarg : "")) return o;
    }
  }
  // The '+' stopped the loop at the first operand, so optind points at it: "cricket menu --quiet"
  // reports 'menu' and never reads --quiet.
  if (optind < argc) {
    o.error = std::string("unexpected argument '") + argv[optind] + "'";
    return o;
  }
  if (quiet && verbose) {
    o.error = "--quiet and --verbose cannot go together";
    return o;
  }
  if (o.headless && o.fullScreen) {
    o.error = "--fullscreen needs a window, and --headless asks for none";
    return o;
  }
  // Set last, so a parse that ended in an error leaves Normal.
  o.verbosity = quiet ? Verbosity::Quiet : verbose ? Verbosity::Verbose : Verbosity::Normal;
  return o;
}
