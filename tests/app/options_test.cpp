// The command line: every number is range-checked, none wraps or is cut to fit.
#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_process.h"

namespace {

// Builds an argument vector like the one main() gets, with the program name in front. The name is
// inserted before any pointer is taken, because inserting moves the strings. args is a copy owned
// by this call, so the pointers are to writable text and stay valid until ParseOptions returns.
Options Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "cricket");
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  // argv[argc] is a null pointer, as main() gets it: musl's getopt reads it for a missing value.
  argv.push_back(nullptr);
  // The count leaves out the closing null pointer: for --seed 7 the vector holds four entries and
  // argc is 3.
  return ParseOptions(static_cast<int>(argv.size() - 1), argv.data());
}

TEST(OptionsTest, NumbersOutOfRangeAreRefused) {
  // Several values are chosen to look valid after a careless conversion. In 32 bits 4294967296
  // wraps to 0 and 4294967360 wraps to 64, the smallest accepted size. As a float 1e-50 becomes 0
  // and 1e50 becomes infinity. The C number functions would take the leading blank, the plus sign
  // and the digits of 12abc, so those rows demand a stricter reading. A full message is given once
  // for each option, and the other rows look only for the option's name.
  struct Case {
    std::vector<std::string> args;
    const char* errorPart;  // nullptr: accepted
  } cases[] = {
      {{"--seed", "4294967295"}, nullptr},
      {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--seed", "99999999999999999999999"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "+5"}, "--seed"},
      {{"--seed", " 5"}, "--seed"},
      {{"--seed", ""}, "--seed"},
      {{"--frames", "2147483647"}, nullptr},
      {{"--frames", "4294967296"}, "--frames needs a whole number of frames from 0 to 2147483647"},
      {{"--frames", "2147483648"}, "--frames"},
      {{"--frames", "9223372036854775808"}, "--frames"},
      {{"--frames", "12abc"}, "--frames"},
      {{"--size", "8192x64"}, nullptr},
      {{"--size", "4294967360x100"}, "--size needs WIDTHxHEIGHT, each from 64 to 8192"},
      {{"--size", "100x4294967360"}, "--size"},
      {{"--size", "100x100x100"}, "--size"},
      {{"--size", "63x100"}, "--size"},
      {{"--size", "8193x100"}, "--size"},
      {{"--dt", "0.0001"}, nullptr},
      {{"--dt", "1e-6"}, "--dt needs seconds per frame from 0.0001 to 1"},
      {{"--dt", "1e-50"}, "--dt"},
      {{"--dt", "1e50"}, "--dt"},
      {{"--dt", "nan"}, "--dt"},
      {{"--dt", "inf"}, "--dt"},
      {{"--dt", "0"}, "--dt"},
      {{"--dt", "1.5"}, "--dt"},
  };
  for (const Case& c : cases) {
    std::string shown = c.args[0] + " '" + c.args[1] + "'";
    Options o = Parse(c.args);
    if (!c.errorPart) {
      EXPECT_EQ(o.error, "") << shown;
      continue;
    }
    EXPECT_NE(o.error.find(c.errorPart), std::string::npos) << shown << ": " << o.error;
    // The message must also quote the value exactly as typed, not as converted; for the empty
    // value that means a bare pair of quotes.
    EXPECT_NE(o.error.find("'" + c.args[1] + "'"), std::string::npos) << shown << ": " << o.error;
  }
}

// Being accepted is not enough, since a value could pass the check and still be cut when stored.
// The largest seed and frame count would show that. Giving all four on one line also checks that
// each option takes its own value and leaves the next option alone.
TEST(OptionsTest, AcceptedNumbersKeepTheirValue) {
  Options o = Parse(
      {"--seed", "4294967295", "--frames", "2147483647", "--size", "8192x64", "--dt", "0.25"});
  // Stops here on an error, as the fields checked below would then mean nothing.
  ASSERT_EQ(o.error, "");
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.frames, 2147483647);
  EXPECT_EQ(o.width, 8192);
  EXPECT_EQ(o.height, 64);
  EXPECT_FLOAT_EQ(o.dt, 0.25f);
}

// Joins the arguments with single spaces to label a failed row. There is no quoting, so a value
// with a blank in it reads like two arguments. The row without arguments gets a text of its own,
// as its label would otherwise be empty.
std::string Shown(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
  return s.empty() ? "(no arguments)" : s;
}

// Every option, a value both after '=' and as the next argument, short forms and prefixes.
TEST(OptionsTest, EveryOptionIsTakenInEachForm) {
  // Each row judges the whole Options, so it can also check what must stay unset, as the plain
  // --autoplay row does with tournament.
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const Options&)> holds;
  } cases[] = {
      {{},
       [](const Options& o) {
         // Without --frames the count is -1, which lies outside the accepted 0 to 2147483647 and
         // so differs from an explicit --frames 0.
         return !o.headless && !o.fullScreen && o.verbosity == Verbosity::Normal && o.frames == -1;
       }},
      {{"--headless"}, [](const Options& o) { return o.headless; }},
      {{"--head"}, [](const Options& o) { return o.headless; }},
      {{"--fullscreen"}, [](const Options& o) { return o.fullScreen; }},
      {{"--scene=match"}, [](const Options& o) { return o.scene == "match"; }},
      {{"--scene", "match"}, [](const Options& o) { return o.scene == "match"; }},
      {{"--scene=a=b"}, [](const Options& o) { return o.scene == "a=b"; }},
      {{"--frames=10"}, [](const Options& o) { return o.frames == 10; }},
      {{"--frames", "0"}, [](const Options& o) { return o.frames == 0; }},
      {{"--dt=0.25"}, [](const Options& o) { return o.dt == 0.25f; }},
      {{"--dt", "1"}, [](const Options& o) { return o.dt == 1.0f; }},
      {{"--seed=7"}, [](const Options& o) { return o.seedGiven && o.seed == 7; }},
      {{"--seed", "0"}, [](const Options& o) { return o.seedGiven && o.seed == 0; }},
      {{"--data-dir=/tmp/x y"}, [](const Options& o) { return o.dataDir == "/tmp/x y"; }},
      {{"--data-dir", "d"}, [](const Options& o) { return o.dataDir == "d"; }},
      {{"--autoplay"}, [](const Options& o) { return o.autoplay && !o.tournament; }},
      {{"--autoplay", "--tournament"}, [](const Options& o) { return o.tournament; }},
      {{"--bot=random"}, [](const Options& o) { return o.bot == AutoplayBot::Kind::Random; }},
      {{"--bot", "never"}, [](const Options& o) { return o.bot == AutoplayBot::Kind::Never; }},
      {{"--bot", "perfect"}, [](const Options& o) { return o.bot == AutoplayBot::Kind::Perfect; }},
      {{"--bot=watch"}, [](const Options& o) { return o.bot == AutoplayBot::Kind::Watch; }},
      {{"--bot", "rhythm"},
       [](const Options& o) {
         // A bare rhythm fills in both settings: a delay of 0.45 seconds and the right side.
         return o.bot == AutoplayBot::Kind::Rhythm && o.botDelay == 0.45f && !o.botLeft;
       }},
      {{"--bot=rhythm:0.3"},
       [](const Options& o) { return o.bot == AutoplayBot::Kind::Rhythm && o.botDelay == 0.3f; }},
      {{"--bot", "rhythm:1.25:left"},
       [](const Options& o) {
         return o.bot == AutoplayBot::Kind::Rhythm && o.botDelay == 1.25f && o.botLeft;
       }},
      {{"--bot=rhythm:0:right"}, [](const Options& o) { return o.botDelay == 0.0f && !o.botLeft; }},
      {{"--screenshot=a.png"}, [](const Options& o) { return o.screenshot == "a.png"; }},
      {{"--screenshot", "b.png"}, [](const Options& o) { return o.screenshot == "b.png"; }},
      {{"--size=320x200"}, [](const Options& o) { return o.width == 320 && o.height == 200; }},
      {{"--size", "64x8192"}, [](const Options& o) { return o.width == 64 && o.height == 8192; }},
      {{"--debug-lines"}, [](const Options& o) { return o.debugLines; }},
      {{"--quiet"}, [](const Options& o) { return o.verbosity == Verbosity::Quiet; }},
      {{"-q"}, [](const Options& o) { return o.verbosity == Verbosity::Quiet; }},
      {{"--verbose"}, [](const Options& o) { return o.verbosity == Verbosity::Verbose; }},
      {{"-v"}, [](const Options& o) { return o.verbosity == Verbosity::Verbose; }},
      {{"--help"}, [](const Options& o) { return o.help; }},
      {{"-h"}, [](const Options& o) { return o.help; }},
      {{"--version"}, [](const Options& o) { return o.version; }},
      {{"-V"}, [](const Options& o) { return o.version; }},
  };
  std::string help = HelpText();
  for (const Case& c : cases) {
    Options o = Parse(c.args);
    EXPECT_EQ(o.error, "") << Shown(c.args);
    EXPECT_TRUE(c.holds(o)) << Shown(c.args);
    // --help describes every option there is.
    for (const std::string& a : c.args) {
      // Cuts at the first equals sign: --scene=a=b gives --scene. Without one, find returns npos
      // and substr keeps the whole argument.
      std::string name = a.substr(0, a.find('='));
      // Passes over separate values such as match and the short forms, which do not start with two
      // dashes. --head is left out because it is only a shortened --headless, not an option with a
      // help entry.
      if (name.rfind("--", 0) == 0 && name != "--head") {
        // The blank before the name and the blank or equals sign after it make this a match of the
        // whole name, so a longer option that merely starts the same way does not count as its
        // description.
        bool described = help.find(" " + name + " ") != std::string::npos ||
                         help.find(" " + name + "=") != std::string::npos;
        EXPECT_TRUE(described) << name << " is not in --help";
      }
    }
  }
}

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
  // These messages are compared in full, so any change of wording in the parser has to be made
  // here too. What gets quoted depends on the mistake: a bad rhythm delay shows only the part
  // after the colon, while settings given to watch show the whole value. --s is refused because
  // four options begin with it, unlike --head above, which fits just one. The last two rows hold
  // options that are each valid alone and clash only together.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bot", "sometimes"},
       "--bot must be perfect, random, never, watch or rhythm[:SECONDS[:left|right]], not "
       "'sometimes'"},
      {{"--bot="},
       "--bot must be perfect, random, never, watch or rhythm[:SECONDS[:left|right]], not ''"},
      {{"--bot=rhythm:"}, "--bot rhythm needs a delay in seconds from 0 to 3, not ''"},
      {{"--bot=rhythm:soon"}, "--bot rhythm needs a delay in seconds from 0 to 3, not 'soon'"},
      {{"--bot=rhythm:3.5"}, "--bot rhythm needs a delay in seconds from 0 to 3, not '3.5'"},
      {{"--bot=rhythm:-0.1"}, "--bot rhythm needs a delay in seconds from 0 to 3, not '-0.1'"},
      {{"--bot=rhythm:0.4s"}, "--bot rhythm needs a delay in seconds from 0 to 3, not '0.4s'"},
      {{"--bot=rhythm:0.4:up"}, "--bot rhythm swings left or right, not 'up'"},
      {{"--bot=watch:0.2"}, "--bot watch takes no settings, in 'watch:0.2'"},
      {{"--seed=4294967296"}, "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
      {{"--frames=-1"}, "--frames needs a whole number of frames from 0 to 2147483647, not '-1'"},
      {{"--dt=0"}, "--dt needs seconds per frame from 0.0001 to 1, not '0'"},
      {{"--size=320"}, "--size needs WIDTHxHEIGHT, each from 64 to 8192, not '320'"},
      {{"--seed"}, "--seed needs a value"},
      {{"--headless", "--scene"}, "--scene needs a value"},
      {{"--headless=yes"}, "--headless takes no value, not '--headless=yes'"},
      {{"--help=1"}, "--help takes no value, not '--help=1'"},
      {{"--nosuch"}, "unknown option '--nosuch'"},
      {{"--nosuch=1"}, "unknown option '--nosuch=1'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--s", "1"}, "option '--s' is ambiguous: --scene, --seed, --screenshot, --size"},
      {{"extra"}, "unexpected argument 'extra'"},
      {{"--headless", "extra", "--autoplay"}, "unexpected argument 'extra'"},
      {{"--quiet", "--verbose"}, "--quiet and --verbose cannot go together"},
      {{"--headless", "--fullscreen"}, "--fullscreen needs a window, and --headless asks for none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << Shown(c.args);
}

// What a player sees: the message and status 2 for a bad line, the help and version on
// standard output with status 0.
TEST(OptionsTest, TheProgramAnswersHelpVersionAndMistakes) {
  std::filesystem::path game = BuiltGame();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no game binary at " << game;
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cricket-options-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Both streams are compared whole, so a row also proves that nothing was printed on the other
  // one: help must leave standard error empty, and a mistake must leave standard output empty. The
  // expected help comes from HelpText() itself, so rewording it does not break this row.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"--help"}, 0, HelpText(), ""},
      {{"--version"}, 0, std::string("cricket ") + CRICKET_VERSION + "\n", ""},
      {{"--seed", "99999999999"},
       2,
       "",
       "cricket: --seed needs a whole number from 0 to 4294967295, not '99999999999'\n"
       "Try 'cricket --help' for the options.\n"},
      {{"--frames=ten"},
       2,
       "",
       "cricket: --frames needs a whole number of frames from 0 to 2147483647, not 'ten'\n"
       "Try 'cricket --help' for the options.\n"},
  };
  for (const Case& c : cases) {
    GameRun r = RunGame(game, c.args, dir, dir);
    EXPECT_EQ(r.status, c.status) << Shown(c.args);
    EXPECT_EQ(r.out, c.out) << Shown(c.args);
    EXPECT_EQ(r.err, c.err) << Shown(c.args);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
