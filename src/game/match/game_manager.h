#pragma once
// GameManager: the match controller. Keeps the state of one innings (teams, batters, bowler,
// overs, runs, wickets, target), runs the innings loop and judges each swing. One per match
// scene, reachable through `single`.
#include <string>
#include <vector>

#include "framework/core/translatable.h"
#include "game/match/pitch.h"
#include "platform/core/component.h"
#include "platform/core/math/color.h"
#include "platform/task/task.h"

class AnimatedSprite;
class Ball;
class BatterPanel;
class GameObject;
class HitData;
class Material;
class PitchData;
class RectTransform;
class ShadowTextMesh;
class Sprite;
class SpriteRenderer;
class Text;
class TextMesh;
struct Player;
struct Team;

class GameManager : public Behaviour {
 public:
  /// Every display element of the match.
  struct UIInfo {
    Ref<Text> teamName;
    Ref<Text> opposingTeamName;
    Ref<Text> currentBatter;
    Ref<Text> otherBatter;
    Ref<Text> bowler;
    Ref<Text> overStatus;
    Ref<Text> currentRuns;
    Ref<Text> scoreThisHit;
    Ref<Text> teamShorthandName;
    Ref<Text> opposingTeamShorthandName;
    Ref<Text> requiredRuns;
    Ref<Text> numberOut;
    Ref<Text> runRate;
    std::vector<Ref<Text>> runsPerBowl;  ///< at least six
    Ref<Text> numberGameWins;
    Ref<Text> numberGameLosses;
    Ref<ShadowTextMesh> currentBatterScore;
    Ref<ShadowTextMesh> otherBatterScore;
    int requiredBatterPanels = 0;
    Ref<RectTransform> batterPanelContainer;
    Ref<BatterPanel> batterPanelTemplate;  ///< destroyed once the panels are built
    Ref<GameObject> batOrderDisplayControl;
    Ref<GameObject> gameplayDisplayControl;
    Ref<GameObject> betweenPoolMatchesEnable;
    Ref<GameObject> betweenFinalsMatchesEnable;
    Ref<GameObject> ingameScoreboardEnable;
    Ref<GameObject> enableToShowOut;
    Ref<GameObject> enableToShowWin;
    Ref<GameObject> enableToShowLoss;
    Ref<GameObject> enableToShowCompleteVictory;
    Color outColor{1, 0.5f, 0.5f, 1};
    Color inColor{1, 1, 1, 1};
    std::vector<Ref<Behaviour>> enableWhileMenuOpen;
    Ref<SpriteRenderer> wicketImage;
    Ref<Sprite> wicketNormal;
    Ref<Sprite> wicketHit;
    std::vector<Ref<BatterPanel>> batterPanels;  ///< index = player index
    // The menu's mode buttons, and the text that says why one is hidden (the team list or the
    // pools cannot be played with).
    Ref<GameObject> quickMatchButton;
    Ref<GameObject> tournamentButton;
    Ref<GameObject> continueTournamentButton;  ///< shown while a saved tournament can go on
    Ref<TextMesh> problemText;
    /// How a batter went out, shown on the batting card ({0}: the bowler's name).
    Translatable wicketHitText;
    Translatable bowledText;

    /// Builds the batting card: requiredBatterPanels rows stacked from the top.
    void Init();
  };

  static Ref<GameManager> single;

  // Scene settings.
  Ref<Material> batterMaterial;
  Ref<Material> fielderMaterial;
  Ref<PitchData> pitchData;
  Ref<HitData> hitdata;
  Ref<Ball> ball;
  Ref<AnimatedSprite> batter;
  Ref<AnimatedSprite> pitcher;
  Ref<AnimatedSprite> fieldFarLeft;
  Ref<AnimatedSprite> fieldLeft;
  Ref<AnimatedSprite> fieldRight;
  Ref<AnimatedSprite> fieldFarRight;
  std::string swingLeftAnimation;
  std::string swingRightAnimation;
  int oversPerGame = 4;
  float ballHitTime = 0;  ///< not read
  UIInfo uiInfo;

  // Team choice and mode (bound to the menu controls).
  void SetBattingTeam(int teamIndex);
  void SetFieldingTeam(int teamIndex);
  void SetTournamentMode(bool on) { isTourney = on; }
  void StartGame();
  /// Goes on with the tournament saved after the last match played; starts a new one when the
  /// saved one no longer fits the teams and pools.
  void ContinueTournament();
  void EndGame() { gameIsOver = true; }
  /// The quick match's result screen: the same teams again, or back to the menu (as any other
  /// press there does).
  void PlayAgain() { afterMatch = AfterMatch::PlayAgain; }
  void BackToMenu() { afterMatch = AfterMatch::Menu; }

  // Swings (bound to the swing controls, the arrow keys, a controller's shoulder buttons and
  // its left stick).
  void SwingLeft() { Swing(Pitch::StrikeType::Left); }
  void SwingRight() { Swing(Pitch::StrikeType::Right); }

  /// Closes the delivery in progress (the delivery timer calls it 3 s after the release).
  static void EndBowl();
  /// The bowler's release frame.
  static void PitchNow();
  /// The swing's contact frame.
  static void HitNow();
  /// Called by name after a stumps delivery's hitsWicketAtTime.
  void HitWicket();

  void Awake() override;
  void Start() override;
  void Update() override;

  // Read access for the scoreboard, the bot and tests.
  int currentRuns() const { return _currentRuns; }
  int currentPitchInOver() const { return _currentPitchInOver; }
  int target() const;
  int CurrentOver() const { return currentOver; }
  int BallsThrown() const { return ballsThrown; }
  int CurrentBatterIndex() const { return currentBatterIndex; }
  int OtherBatterIndex() const { return otherBatterIndex; }
  int CurrentBowlerIndex() const { return currentBowlerIndex; }
  int PlayerTeamIndex() const { return playerTeamIndex; }
  bool GameIsOver() const { return gameIsOver; }
  bool BowlIsOver() const { return bowlIsOver; }
  bool Swung() const { return swung; }
  bool IsTourney() const { return isTourney; }
  bool Won() const { return won; }
  bool PitchWasHit() const { return pitchWasHit; }
  /// The delivery chosen for the ball in progress; nullptr before the first.
  const Pitch* CurrentPitch() const { return currentPitch(); }
  /// The batting team; nullptr until one is chosen.
  Team* PlayerTeam() const;
  /// The fielding team; nullptr while none is chosen.
  Team* FieldTeam() const;
  /// -1 while no fielding team is chosen.
  int FieldTeamIndex() const { return fieldTeamIndex; }
  /// Why no match (or no tournament) can be played with the teams and pools loaded: the first
  /// failure of their checks on start; empty when the mode can be played.
  const std::string& MatchProblem() const { return matchProblem; }
  const std::string& TournamentProblem() const { return tournamentProblem; }

 private:
  void SetCurrentPitchInOver(int v);
  void SetCurrentRuns(int v);
  Pitch* currentPitch() const;
  Team& playerTeam() const;
  Team& fieldTeam() const;
  Player& currentBatter() const;
  Player& otherBatter() const;
  BatterPanel* currentBatterInfo() const;
  Player& currentBowler() const;
  void RefreshWickets();

  void ClearFieldingTeam();
  void SetTeamMaterial(Material* mat, const Team& team);
  void SwapBatters();
  void RefreshBatterGraphics();
  void RandomPitch();
  void Swing(Pitch::StrikeType side);

  Task RunGame();
  /// The teams chosen last time preselected, or the match asked to be played again started.
  void RestoreTeams();
  Task PlayAgainAfterStart();
  Task WaitForChoice();
  /// Adds the innings that just ended to the stored player record.
  void RecordInnings();
  Task WaitInput();
  Task ShowScorePanel();
  Task AddRuns(int runs);
  Task Out();
  /// `reason` gets the bowler's name as its argument.
  Task PutCurrentBatterOut(Translatable reason);
  Task NextBatter();
  Task AttemptHit();

  // Indices, not addresses: the lists they point into may be replaced or grow.
  int currentPitchIndex = -1;  ///< into pitchData->pitches; -1: none yet
  Pitch::StrikeType currentStrike = Pitch::StrikeType::Either;
  bool playerTeamChosen = false;
  int fieldTeamIndex = -1;  ///< into TeamData::single->teams; -1: none
  int playerTeamIndex = 0;
  int currentBatterIndex = 0;
  int otherBatterIndex = 1;
  int currentBowlerIndex = 0;
  int currentOver = 0;
  int _currentPitchInOver = 0;
  int ballsThrown = 0;
  int _currentRuns = 0;
  bool gameIsOver = false;
  bool bowlIsOver = false;
  bool swung = true;
  bool isTourney = false;
  int stickSide = 0;  ///< -1 left stick pushed left, 1 right, 0 near the middle
  bool won = false;
  int nonTourneyRR = 0;
  bool pitchWasHit = false;
  std::string matchProblem;
  std::string tournamentProblem;
  enum class AfterMatch { Undecided, PlayAgain, Menu };
  AfterMatch afterMatch = AfterMatch::Undecided;
};
