// The player record: what an innings adds, the file it lives in, files of older and newer
// versions, damage, a process killed while saving, and the game filling it in.
#include "game/match/player_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/util/utility_extensions.h"
#include "game/match/autoplay_bot.h"
#include "game/match/game_manager.h"
#include "game/match/match_scene_fixture.h"
#include "game/match/pitch.h"
#include "game/match/player_record_screen.h"
#include "game/teams/tournament_manager.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/log.h"
#include "platform/services/file_io.h"
#include "platform/services/object_serializer.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace {

using json = nlohmann::json;

class PlayerRecordTest : public EngineTest {
 protected:
  std::string FilePath() const {
    return UtilityExtensions::dataPath() + "/" + PlayerRecord::kFileName;
  }
  void WriteFile(const std::vector<uint8_t>& bytes) {
    FileIO::CreateDirectories(std::filesystem::path(FilePath()).parent_path().string());
    ASSERT_TRUE(FileIO::WriteAllBytes(FilePath(), bytes));
  }
};

TEST_F(PlayerRecordTest, InningsAddUpAndKeepTheBest) {
  struct Innings {
    bool won;
    int runs, balls, sixes, fours;
  };
  const Innings played[] = {
      {true, 30, 20, 3, 2},   // 150 per hundred balls
      {false, 12, 24, 0, 1},  // lower on both counts: the best stay
      {true, 24, 12, 4, 0},   // the best rate, not the best score
      {false, 0, 0, 0, 0},    // out without facing: no rate to compare
  };
  PlayerRecord r;
  for (const Innings& i : played) r.AddInnings(i.won, i.runs, i.balls, i.sixes, i.fours);
  EXPECT_EQ(r.matchesPlayed, 4);
  EXPECT_EQ(r.matchesWon, 2);
  EXPECT_EQ(r.matchesLost, 2);
  EXPECT_EQ(r.highestScore, 30);
  EXPECT_FLOAT_EQ(r.bestStrikeRate, 200.0f);
  EXPECT_EQ(r.sixes, 7);
  EXPECT_EQ(r.fours, 3);
  EXPECT_EQ(r.tournamentsWon, 0);
}

TEST_F(PlayerRecordTest, TheRecordLivesInOneFileBelowTheDataFolder) {
  LogCapture log;
  PlayerRecord first = PlayerRecord::Load();
  EXPECT_EQ(first.matchesPlayed, 0) << "no file yet: a new record";
  EXPECT_TRUE(log.entries().empty()) << "a first run is not news";

  PlayerRecord::RecordInnings(true, 40, 25, 2, 5);
  PlayerRecord::RecordTournamentWin();
  EXPECT_TRUE(FileIO::Exists(FilePath()));
  PlayerRecord r = PlayerRecord::Load();
  EXPECT_EQ(r.matchesPlayed, 1);
  EXPECT_EQ(r.matchesWon, 1);
  EXPECT_EQ(r.highestScore, 40);
  EXPECT_FLOAT_EQ(r.bestStrikeRate, 160.0f);
  EXPECT_EQ(r.sixes, 2);
  EXPECT_EQ(r.fours, 5);
  EXPECT_EQ(r.tournamentsWon, 1);
  EXPECT_EQ(std::filesystem::path(FilePath()).parent_path().string(),
            Application::persistentDataPath() + "/record");
}

TEST_F(PlayerRecordTest, FilesOfOtherVersionsRead) {
  PlayerRecord saved;
  saved.matchesPlayed = 9;
  saved.highestScore = 55;
  saved.sixes = 4;
  saved.fours = 6;
  json root = json::from_cbor(ObjectSerializer::Write(saved));
  // An older version knew neither sixes nor fours; a newer one has a field this one lacks.
  json older = root, newer = root;
  older[3].erase("sixes");
  older[3].erase("fours");
  newer[3]["longestInnings"] = 17;

  WriteFile(json::to_cbor(older));
  PlayerRecord r = PlayerRecord::Load();
  EXPECT_EQ(r.matchesPlayed, 9);
  EXPECT_EQ(r.highestScore, 55);
  EXPECT_EQ(r.sixes, 0) << "a field added later reads as its default";
  EXPECT_EQ(r.fours, 0);

  WriteFile(json::to_cbor(newer));
  r = PlayerRecord::Load();
  EXPECT_EQ(r.matchesPlayed, 9);
  EXPECT_EQ(r.sixes, 4);
}

// What a damaged file held is never lost: each one is kept beside the record, none over
// another, and the game starts a new record.
TEST_F(PlayerRecordTest, ADamagedFileIsReportedAndKeptAsideAndANewRecordStarts) {
  PlayerRecord saved;
  saved.matchesPlayed = 12;
  std::vector<uint8_t> whole = ObjectSerializer::Write(saved);
  const std::vector<std::vector<uint8_t>> damaged = {
      std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2),  // cut short
      {0xff, 0x00, 0x13},                                                     // not a record
  };
  const std::string kept[] = {FilePath() + ".damaged", FilePath() + ".damaged.1"};
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    WriteFile(damaged[i]);
    LogCapture log;
    PlayerRecord r = PlayerRecord::Load();
    EXPECT_EQ(r.matchesPlayed, 0);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    const std::string warning = log.entries().back().text;
    EXPECT_NE(warning.find(FilePath()), std::string::npos) << warning;
    EXPECT_NE(warning.find(kept[i]), std::string::npos) << warning;

    std::vector<uint8_t> aside;
    ASSERT_TRUE(FileIO::ReadAllBytes(kept[i], aside));
    EXPECT_EQ(aside, damaged[i]);
    EXPECT_FALSE(FileIO::Exists(FilePath()));

    PlayerRecord::RecordInnings(false, 3, 6, 0, 0);
    EXPECT_EQ(PlayerRecord::Load().matchesLost, 1);
  }
  std::vector<uint8_t> first;
  ASSERT_TRUE(FileIO::ReadAllBytes(kept[0], first));
  EXPECT_EQ(first, damaged[0]) << "the second damaged file went beside the first";
}

// A child saves records over and over, each with every count equal to its number, and tells
// the parent after each save; the parent kills it at once, while it is inside the next save.
// The file must then hold a whole record: the last one reported or the one after it.
TEST_F(PlayerRecordTest, AProcessKilledWhileSavingLeavesTheOldRecordOrTheNew) {
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      for (int n = 1;; ++n) {
        PlayerRecord r;
        r.matchesPlayed = r.matchesWon = r.highestScore = r.sixes = r.fours = n;
        r.bestStrikeRate = static_cast<float>(n);
        r.Save();
        if (write(pipeFds[1], &n, sizeof n) != sizeof n) _exit(1);
      }
    }
    close(pipeFds[1]);
    int reported = 0, n = 0;
    // Blocking reads: the parent waits on the child, never on the clock.
    for (int i = 0; i < round * 3; ++i)
      if (read(pipeFds[0], &n, sizeof n) == sizeof n) reported = n;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // What the child saved but the parent had not read yet still counts.
    while (read(pipeFds[0], &n, sizeof n) == sizeof n) reported = n;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(reported, 0);

    LogCapture log;
    PlayerRecord r = PlayerRecord::Load();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the file is whole";
    EXPECT_TRUE(r.matchesPlayed == reported || r.matchesPlayed == reported + 1)
        << r.matchesPlayed << " after " << reported;
    EXPECT_EQ(r.highestScore, r.matchesPlayed);
    EXPECT_EQ(r.fours, r.matchesPlayed);
    EXPECT_EQ(r.bestStrikeRate, static_cast<float>(r.matchesPlayed));
  }
}

class PlayerRecordGameTest : public MatchSceneTest {
 protected:
  void OnlyPitch(HitData::HitType hit) {
    Pitch::StrikeTime w;
    w.time = FloatRange(0.5f, 0.8f);
    w.onInputType = Pitch::StrikeType::Either;
    w.hitType = hit;
    Pitch p;
    p.name = "Test";
    p.ballOrigin = Vector3(0, 1.2f, 18);
    p.ballVelocity = Vector3(0, 0, -25);
    p.strikeTimes = {w};
    gm->pitchData->pitches = {p};
  }
  void PlayQuickMatch(HitData::HitType hit, int target) {
    gm = GameManager::single.get();
    gm->oversPerGame = 1;
    TournamentManager::single->runsRequiredProgression = {target};
    OnlyPitch(hit);
    AutoplayBot::Settings s;
    s.kind = AutoplayBot::Kind::Perfect;
    s.seed = 7;
    AutoplayBot bot(s);
    ASSERT_TRUE(StepUntil([&] { return bot.Done(); }, 200000));
    ASSERT_EQ(bot.Matches().size(), 1u);
  }
};

TEST_F(PlayerRecordGameTest, EveryMatchEndsInTheRecordAndTheScreenShowsIt) {
  PlayQuickMatch(HitData::HitType::sixRightBack, 20);   // four sixes pass it: 24 off 4, a win
  PlayQuickMatch(HitData::HitType::fourRightWall, 30);  // six fours: 24 off 6, a loss
  PlayerRecord r = PlayerRecord::Load();
  EXPECT_EQ(r.matchesPlayed, 2);
  EXPECT_EQ(r.matchesWon, 1);
  EXPECT_EQ(r.matchesLost, 1);
  EXPECT_EQ(r.highestScore, 24);
  EXPECT_FLOAT_EQ(r.bestStrikeRate, 600.0f);
  EXPECT_EQ(r.sixes, 4);
  EXPECT_EQ(r.fours, 6);

  // The menu's button opens the screen, which reads the file as it opens.
  GameObject* canvas = GameObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  Transform* screen = UtilityExtensions::DescendantByName(canvas->transform(), "RecordScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  GameObject* menu = GameObject::Find("Menu");
  ASSERT_NE(menu, nullptr);
  Transform* button = UtilityExtensions::DescendantByName(menu->transform(), "RecordButton");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(PressEntry(button->gameObject()));
  ASSERT_TRUE(screen->gameObject()->activeSelf());
  auto* shown = screen->GetComponent<PlayerRecordScreen>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->matchesPlayed->text, "2");
  EXPECT_EQ(shown->highestScore->text, "24");
  EXPECT_EQ(shown->bestStrikeRate->text, "600.0");
  EXPECT_EQ(shown->sixes->text, "4");
  EXPECT_EQ(shown->fours->text, "6");
}

}  // namespace
