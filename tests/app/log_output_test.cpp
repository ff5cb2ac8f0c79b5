// The log on standard error at each verbosity, and what a player's quick match prints.
#include "app/log_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_process.h"

namespace {

// Gives the whole stream from its start, wherever the position stands. The rewind is also what
// allows reading here: C requires a reposition between writing to a stream and reading it back.
std::string ReadAll(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[256];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  return s;
}

TEST(LogOutputTest, EachVerbosityShowsItsLevelsInTheLogsOwnForm) {
  struct Case {
    Verbosity verbosity;
    const char* shown;
  } cases[] = {
      {Verbosity::Quiet, ""},
      {Verbosity::Normal, "[warning] w\n[error] Tavrin INTER ad loaded\n"},
      {Verbosity::Verbose,
       "[info] Batter plays Stance\n[warning] w\n[error] Tavrin INTER ad loaded\n"},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // The sink writes to this row's temporary file, so it has to be removed before the fclose
    // below; left in place, later log lines would go to a closed stream. The next row then starts
    // with its own sink alone.
    int sink = RouteLog(c.verbosity, out);
    Log::Info("Batter plays Stance");
    Log::Warning("w");
    Log::Error("Tavrin INTER ad loaded");
    Log::RemoveSink(sink);
    Log::SetStderr(true);
    EXPECT_EQ(ReadAll(out), c.shown) << static_cast<int>(c.verbosity);
    std::fclose(out);
  }
}

// The batting card is the same at every verbosity; only standard error changes.
TEST(LogOutputTest, AQuickMatchPrintsTheCardAndOnlyTheLogAskedFor) {
  std::filesystem::path game = BuiltGame();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no game binary at " << game;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cricket-log-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::map<std::string, std::optional<std::string>> env = {{"DISPLAY", std::nullopt},
                                                                 {"WAYLAND_DISPLAY", std::nullopt}};
  // The argument serves twice, as the option and as the name of the run's data directory, so no
  // run starts from what another saved. The empty string adds no option and uses dir itself. The
  // fixed seed is what makes the three cards comparable.
  auto play = [&](const char* verbosity) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--seed",
                                     "7",          "--data-dir", (dir / verbosity).string()};
    if (*verbosity) args.push_back(verbosity);
    return RunGame(game, args, dir, dir, env);
  };
  GameRun normal = play(""), quiet = play("--quiet"), verbose = play("--verbose");
  for (const GameRun* r : {&normal, &quiet, &verbose}) {
    EXPECT_EQ(r->status, 0) << r->err;
    EXPECT_NE(r->out.find("Result: "), std::string::npos) << r->out;
    // Comparing with the normal run makes the first pass trivial; the other two passes do the
    // work.
    EXPECT_EQ(r->out, normal.out);
  }
  EXPECT_EQ(normal.err.find("[info]"), std::string::npos) << normal.err;
  EXPECT_NE(normal.err.find("[error] Tavrin INTER ad loaded\n"), std::string::npos) << normal.err;
  // Quiet is held to complete silence, so even the error line that the normal run must show may
  // not appear.
  EXPECT_EQ(quiet.err, "");
  EXPECT_NE(verbose.err.find("[info] Batter plays Stance\n"), std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find("[error] Tavrin INTER ad loaded\n"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
