#pragma once
// The tournament around the player's team: a pool stage against every other team of its pool,
// then a knockout of eight (quarter-finals, semi-finals, final). Computer teams' pool results
// are not played: their qualifiers are drawn at the start, weighted by skill.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class GameObject;
class Text;
struct Team;

class TournamentManager : public MonoBehaviour {
 public:
  /// Bracket display references.
  struct UIStuff {
    struct BracketUI {
      Ref<Text> teamName1;
      Ref<Text> teamName2;
      // Activated to mark the result of side 1 and side 2.
      Ref<GameObject> enableOnLoss1;
      Ref<GameObject> enableOnWin1;
      Ref<GameObject> enableOnLoss2;
      Ref<GameObject> enableOnWin2;
      // Shown while side 1 or side 2 is the player's own team.
      Ref<GameObject> ownTeam1;
      Ref<GameObject> ownTeam2;
    };
    BracketUI finalBracket;
    std::vector<BracketUI> semiFinalBrackets;     ///< two used
    std::vector<BracketUI> quarterFinalBrackets;  ///< four used
  };

  struct Pool {
    /// Team indices of the pool (scene data).
    std::vector<int> teams;
    /// The pool's qualifiers in seeding order; drawn by Restart.
    std::vector<int> winners;
  };

  /// One knockout match.
  struct Bracket {
    int team1 = 0;
    int team2 = 0;
    UIStuff::BracketUI myUI;
  };

  /// Target of the match at each position of the series (also the quick match's targets).
  std::vector<int> runsRequiredProgression{8, 9, 11, 14, 18, 23, 29, 36, 44, 53};
  UIStuff uiStuff;
  /// The two pools.
  std::vector<Pool> pools;

  // Shared state: one tournament per run, surviving scene reloads.
  static Ref<TournamentManager> single;
  static int wins;
  static int losses;
  static bool WonTourney() { return _wonTourney; }
  static bool GotSecond() { return _gotSecond; }
  /// The knockout stage has begun.
  static bool InFinals() { return _inFinals; }

  void Awake() override;

  /// Starts a new tournament for team `playerUsingTeam`.
  void Restart(int playerUsingTeam);
  /// The opponent of the first match; leaves wins and the series position at 0.
  int FindFirstOpponent();
  /// Records the result of the match just played and returns the next opponent, or -1 when the
  /// tournament is over for the player.
  int FindNextOpponent(bool playerWon);
  /// Target of the current match; INT_MAX past the end of runsRequiredProgression.
  static int RequiredRuns();
  /// The next pool opponent (first entry of the pool schedule).
  static int GetCurrentOpponent();

  // Read-only views of the state, for the match display and tests.
  static int playerTeamIndex() { return playerTeam; }
  static int currentGame() { return currentGameInSeries; }
  static int placeInBrackets() { return playerPlaceInBrackets; }
  static const std::vector<int>& poolSchedule() { return poolCombatOrder; }
  bool HasQuarterFinals() const { return drawnQuarters_; }
  bool HasSemiFinals() const { return drawnSemis_; }
  bool HasFinal() const { return drawnFinal_; }
  const std::vector<Bracket>& QuarterFinals() const { return quarterFinals; }
  const std::vector<Bracket>& SemiFinals() const { return semiFinals; }
  const Bracket& Finals() const { return finals; }

  /// Clears the shared state (between tests and runs).
  static void ResetShared();

  /// What a tournament needs of the team list and the pools: two pools, every team of the list
  /// in pools[0] or pools[1], every pool entry a team of the list, and for each team as the
  /// player's at least four teams that can qualify (skill 1 or more) in its own pool besides
  /// it and in the other. The first failure, naming the team and its line; empty when none.
  std::string CheckTeams(const std::vector<Team>& teams) const;

  // Progress saved through the preferences store after each match, so that a later start can
  // continue the tournament (the pools, the brackets drawn, the next opponent).
  static constexpr const char* kProgressKey = "tournament";
  /// Saves the tournament as it stands, `nextOpponent` to play next, and writes the store.
  void SaveProgress(int nextOpponent) const;
  /// Forgets the saved progress (the tournament is over) and writes the store.
  static void ClearProgress();
  /// Whether saved progress exists that fits this scene's pools and team list.
  bool CanContinue() const;
  /// Restores the saved progress; the next opponent, or -1 (nothing changed) when there is
  /// none that fits.
  int ContinueSaved();

 private:
  struct Progress;
  bool ReadProgress(Progress& p) const;
  static void MarkResult(const Bracket& b, bool side1Won);
  Bracket MakeBracket(const UIStuff::BracketUI& ui, int team1, int team2) const;
  std::vector<int> BracketWinners(std::vector<Bracket>& brackets, bool playerWon);
  /// Accepts four candidates, each with probability skill/100 per draw.
  std::vector<int> DrawQualifiers(std::vector<int> candidates) const;
  Pool& PlayerPool();

  Bracket finals;
  std::vector<Bracket> semiFinals;
  std::vector<Bracket> quarterFinals;
  bool drawnQuarters_ = false;
  bool drawnSemis_ = false;
  bool drawnFinal_ = false;

  static bool _wonTourney;
  static bool _gotSecond;
  static bool _inFinals;
  static int playerTeam;
  /// Index in `pools` of the pool that holds the player's team.
  static int playerPool;
  static int currentGameInSeries;
  /// The player's seed among its pool's qualifiers: the matches lost in this tournament.
  static int playerPlaceInBrackets;
  static std::vector<int> poolCombatOrder;
};
