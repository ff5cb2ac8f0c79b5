#pragma once
// A bot that plays the match scene from its menu to the result through the same controls a
// player uses: it clicks the menu buttons, presses a key on every "press to continue" screen and
// swings with the arrow keys at a chosen time after each release. It writes the batting card of
// every match, the bracket of a tournament and a last line starting with "Result:".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math/vector3.h"
#include "platform/core/object.h"

class GameManager;

class AutoplayBot {
 public:
  /// Perfect reads the delivery's windows; Rhythm presses at one fixed delay after every
  /// release; Watch follows the ball with its eyes and presses with a human reaction time.
  enum class Kind { Perfect, Random, Never, Rhythm, Watch };
  struct Settings {
    Kind kind = Kind::Perfect;
    float rhythmDelay = 0.45f;  ///< Rhythm: seconds from the release to the press
    bool rhythmLeft = false;    ///< Rhythm: swings left instead of right
    bool tournament = false;
    uint32_t seed = 1;
    float dt = 1.0f / 60.0f;  ///< the frame time the caller steps with
  };
  struct MatchRecord {
    std::string stage;  ///< "quick match", "pool", "quarter-final", "semi-final", "final"
    std::string opponent;
    int target = 0;
    int runs = 0;
    int wickets = 0;
    int balls = 0;
    std::string overs;
    bool won = false;
  };

  static bool ParseKind(const std::string& name, Kind& out);
  /// A --bot value: a kind, and for rhythm optionally ":SECONDS" (0 to 3) then ":left" or
  /// ":right", as in "rhythm:0.45:left". False, with `why` set, for anything else.
  static bool ParseBot(const std::string& text, Settings& out, std::string& why);
  /// The watching bot's reaction times: seconds from deciding to the press.
  static constexpr float kFastestReaction = 0.15f, kSlowestReaction = 0.25f;

  explicit AutoplayBot(const Settings& s);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  /// True once the scene has come back to its menu after the last match.
  bool Done() const { return done_; }
  /// Everything written so far.
  const std::string& Output() const { return out_; }
  const std::vector<MatchRecord>& Matches() const { return matches_; }
  int Swings() const { return swings_; }
  /// Ends the run with an "unfinished" result line (frame budget spent).
  void Abandon();

 private:
  void OnInput();
  void OnEndOfFrame();
  void Press(int key);
  void PlanSwing(GameManager* gm);
  void Watch(GameManager* gm);
  void WriteCard(GameManager* gm, bool won);
  void WriteBracket();
  void Finish();
  std::string Stage() const;
  uint32_t NextRandom();

  Settings s_;
  int inputHook_ = 0;
  int endHook_ = 0;
  std::string out_;
  std::vector<MatchRecord> matches_;
  bool done_ = false;
  bool started_ = false;
  int startedGm_ = 0;  // instance id of the controller that started
  int loadedFrame_ = -1;
  int seenGm_ = 0;
  std::vector<int> keysDown_;
  int lastScreenPress_ = -1000;
  // Delivery in progress.
  int lastBalls_ = 0;
  const void* pitch_ = nullptr;
  float pitchChosenAt_ = 0;
  bool released_ = false;
  bool planned_ = false;
  bool swingDone_ = false;
  float pressAt_ = 0;
  int pressKey_ = 0;
  int swings_ = 0;
  // What the watching bot has seen of this delivery: times and positions of the ball.
  std::vector<float> seenAt_;
  std::vector<Vector3> seen_;
  float reaction_ = 0.2f;
  // Result screens.
  bool resultShown_ = false;
  bool bracketWritten_ = false;
  std::vector<bool> batted_;
  uint32_t rng_ = 1;
  bool focusPauseWas_ = true;
};

/// Loads the match scene (build list already read), plays it with the bot and returns its
/// output. `maxFrames` bounds the run.
std::string PlayAutoplay(const AutoplayBot::Settings& s, int maxFrames,
                         std::vector<AutoplayBot::MatchRecord>* records = nullptr);
