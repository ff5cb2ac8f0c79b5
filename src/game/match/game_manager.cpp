/*
 * Runs a cricket innings for the player's batting side, from the choice of teams to the result
 * screen and, in a tournament, on to the next match. StartGame and ContinueTournament set up the
 * teams and start RunGame, a coroutine that shows the batting card, has RandomPitch choose a ball
 * and then waits. PitchNow, HitNow and EndBowl are not called by that loop: they move the delivery
 * along from outside it, and the loop goes on when EndBowl sets bowlIsOver. Runs and wickets are
 * recorded at contact, in flags and player marks that the loop tests.
 */
#include "game/match/game_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/animation/animated_sprite.h"
#include "framework/core/custom_input.h"
#include "framework/core/game_menu_item.h"
#include "framework/render/constrained_text_mesh.h"
#include "framework/render/shadow_text_mesh.h"
#include "game/match/ball.h"
#include "game/match/ball_force.h"
#include "game/match/batter_panel.h"
#include "game/match/batting_controls.h"
#include "game/match/player_record.h"
#include "game/match/shot_payoff.h"
#include "game/match/swing_timing.h"
#include "game/teams/team_data.h"
#include "game/teams/team_memory.h"
#include "game/teams/tournament_manager.h"
#include "online/admob_manager.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/instantiate.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/reflect/reflect.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

VLM_REGISTER(GameManager::UIInfo, void)
    .Field("teamName", &GameManager::UIInfo::teamName)
    .Field("opposingTeamName", &GameManager::UIInfo::opposingTeamName)
    .Field("currentBatter", &GameManager::UIInfo::currentBatter)
    .Field("otherBatter", &GameManager::UIInfo::otherBatter)
    .Field("bowler", &GameManager::UIInfo::bowler)
    .Field("overStatus", &GameManager::UIInfo::overStatus)
    .Field("currentRuns", &GameManager::UIInfo::currentRuns)
    .Field("scoreThisHit", &GameManager::UIInfo::scoreThisHit)
    .Field("teamShorthandName", &GameManager::UIInfo::teamShorthandName)
    .Field("opposingTeamShorthandName", &GameManager::UIInfo::opposingTeamShorthandName)
    .Field("requiredRuns", &GameManager::UIInfo::requiredRuns)
    .Field("numberOut", &GameManager::UIInfo::numberOut)
    .Field("runRate", &GameManager::UIInfo::runRate)
    .Field("runsPerBowl", &GameManager::UIInfo::runsPerBowl)
    .Field("numberGameWins", &GameManager::UIInfo::numberGameWins)
    .Field("numberGameLosses", &GameManager::UIInfo::numberGameLosses)
    .Field("currentBatterScore", &GameManager::UIInfo::currentBatterScore)
    .Field("otherBatterScore", &GameManager::UIInfo::otherBatterScore)
    .Field("requiredBatterPanels", &GameManager::UIInfo::requiredBatterPanels)
    .Range(0, 64)
    .Field("batterPanelContainer", &GameManager::UIInfo::batterPanelContainer)
    .Field("batterPanelTemplate", &GameManager::UIInfo::batterPanelTemplate)
    .Field("batOrderDisplayControl", &GameManager::UIInfo::batOrderDisplayControl)
    .Field("gameplayDisplayControl", &GameManager::UIInfo::gameplayDisplayControl)
    .Field("betweenPoolMatchesEnable", &GameManager::UIInfo::betweenPoolMatchesEnable)
    .Field("betweenFinalsMatchesEnable", &GameManager::UIInfo::betweenFinalsMatchesEnable)
    .Field("ingameScoreboardEnable", &GameManager::UIInfo::ingameScoreboardEnable)
    .Field("enableToShowOut", &GameManager::UIInfo::enableToShowOut)
    .Field("enableToShowWin", &GameManager::UIInfo::enableToShowWin)
    .Field("enableToShowLoss", &GameManager::UIInfo::enableToShowLoss)
    .Field("enableToShowCompleteVictory", &GameManager::UIInfo::enableToShowCompleteVictory)
    .Field("outColor", &GameManager::UIInfo::outColor)
    .Field("inColor", &GameManager::UIInfo::inColor)
    .Field("enableWhileMenuOpen", &GameManager::UIInfo::enableWhileMenuOpen)
    .Field("wicketImage", &GameManager::UIInfo::wicketImage)
    .Field("wicketNormal", &GameManager::UIInfo::wicketNormal)
    .Field("wicketHit", &GameManager::UIInfo::wicketHit)
    .Field("batterPanels", &GameManager::UIInfo::batterPanels)
    .Field("quickMatchButton", &GameManager::UIInfo::quickMatchButton)
    .Field("tournamentButton", &GameManager::UIInfo::tournamentButton)
    .Field("continueTournamentButton", &GameManager::UIInfo::continueTournamentButton)
    .Field("problemText", &GameManager::UIInfo::problemText)
    .Field("wicketHitText", &GameManager::UIInfo::wicketHitText)
    .Field("bowledText", &GameManager::UIInfo::bowledText);

VLM_REGISTER(GameManager, Behaviour)
    .Field("batterMaterial", &GameManager::batterMaterial)
    .Field("fielderMaterial", &GameManager::fielderMaterial)
    .Field("pitchData", &GameManager::pitchData)
    .Field("hitdata", &GameManager::hitdata)
    .Field("ball", &GameManager::ball)
    .Field("batter", &GameManager::batter)
    .Field("pitcher", &GameManager::pitcher)
    .Field("fieldFarLeft", &GameManager::fieldFarLeft)
    .Field("fieldLeft", &GameManager::fieldLeft)
    .Field("fieldRight", &GameManager::fieldRight)
    .Field("fieldFarRight", &GameManager::fieldFarRight)
    .Field("swingLeftAnimation", &GameManager::swingLeftAnimation)
    .Field("swingRightAnimation", &GameManager::swingRightAnimation)
    .Field("oversPerGame", &GameManager::oversPerGame)
    .Field("ballHitTime", &GameManager::ballHitTime)
    .Field("uiInfo", &GameManager::uiInfo)
    .Method("SetBattingTeam", &GameManager::SetBattingTeam)
    .Method("SetFieldingTeam", &GameManager::SetFieldingTeam)
    .Method("SetTournamentMode", &GameManager::SetTournamentMode)
    .Method("StartGame", &GameManager::StartGame)
    .Method("ContinueTournament", &GameManager::ContinueTournament)
    .Method("EndGame", &GameManager::EndGame)
    .Method("PlayAgain", &GameManager::PlayAgain)
    .Method("BackToMenu", &GameManager::BackToMenu)
    .Method("SwingLeft", &GameManager::SwingLeft)
    .Method("SwingRight", &GameManager::SwingRight)
    .Method("HitWicket", &GameManager::HitWicket)
    .Method("EndBowl", &GameManager::EndBowl)
    .Method("PitchNow", &GameManager::PitchNow)
    .Method("HitNow", &GameManager::HitNow);

// Set in Awake. EndBowl, PitchNow and HitNow act on this instance rather than on the object they
// are called on.
Ref<GameManager> GameManager::single;

VLM_ON_RESET({ GameManager::single = nullptr; });

namespace {

void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* p = t.get()) p->text = s;
}

void SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* p = go.get()) p->SetActive(on);
}

// Team `index` of the team list; a bad index names itself.
Team& TeamAt(int index) {
  std::vector<Team>& teams = TeamData::single->teams;
  if (index < 0 || index >= static_cast<int>(teams.size()))
    throw IndexError("Team index " + std::to_string(index) + " is out of range (" +
                     std::to_string(teams.size()) + " teams)");
  // A reference into the shared list, not a copy: an isOut mark set through it is seen by each
  // later lookup.
  return teams[static_cast<size_t>(index)];
}

// Player `index` of `team`, for the role that asks (batter, bowler).
Player& PlayerAt(Team& team, int index, const char* role) {
  if (index < 0 || index >= static_cast<int>(team.players.size()))
    throw IndexError(std::string(role) + " index " + std::to_string(index) +
                     " is out of range for team '" + team.name + "' (" +
                     std::to_string(team.players.size()) + " players)");
  return team.players[static_cast<size_t>(index)];
}

void RequestInterstitial() {
  if (AdmobManager* ads = AdmobManager::instance.get()) ads->ShowAdmobInterstitialDelay();
}

}  // namespace

// ---- batting card -------------------------------------------------------------------------

void GameManager::UIInfo::Init() {
  int n = requiredBatterPanels;
  // Slot i belongs to player i of the batting side. A slot whose copy could not be made stays
  // empty, which is why code that walks the panels tests each one.
  batterPanels.assign(n > 0 ? n : 0, Ref<BatterPanel>());
  BatterPanel* tmpl = batterPanelTemplate.get();
  if (!tmpl) return;
  auto* tmplRect = dynamic_cast<RectTransform*>(tmpl->transform());
  // Anchors run from 1 at the top down to 0. With 4 panels the first spans 1 to 0.75, the second
  // 0.75 to 0.5, and so on.
  float y = 1;
  for (int i = 0; i < n; ++i) {
    BatterPanel* copy = Instantiate(tmpl, batterPanelContainer.get(), false);
    if (!copy) continue;
    if (auto* rt = dynamic_cast<RectTransform*>(copy->transform())) {
      rt->localScale = Vector3(1, 1, 1);
      rt->anchorMax.y = y;
      y = y - 1.0f / static_cast<float>(n);
      rt->anchorMin.y = y;
      if (tmplRect) {
        rt->offsetMin = tmplRect->offsetMin;
        rt->offsetMax = tmplRect->offsetMax;
      }
    }
    SetActive(copy->enableToHighlight, false);
    batterPanels[i] = copy;
  }
  // Must follow the loop, which reads the template's offsets for each copy.
  Object::Destroy(tmpl->gameObject());
}

// ---- lifecycle ----------------------------------------------------------------------------

void GameManager::Awake() { single = this; }

void GameManager::Start() {
  // Comes before RestoreTeams, which writes player names into the panels made here.
  uiInfo.Init();
  SetActive(uiInfo.batOrderDisplayControl, false);
  SetActive(uiInfo.gameplayDisplayControl, false);
  SetActive(uiInfo.ingameScoreboardEnable, false);

  // Data that cannot be played with is refused here, once, with the reason on the menu.
  matchProblem = TeamData::single ? TeamData::single->problem : "The scene has no team list";
  // The tournament inherits the match's problem, so an empty tournamentProblem also means that
  // both the team list and the tournament exist. The Continue button's test below depends on that.
  tournamentProblem = matchProblem;
  if (tournamentProblem.empty())
    tournamentProblem = TournamentManager::single
                            ? TournamentManager::single->CheckTeams(TeamData::single->teams)
                            : "The scene has no tournament";
  if (!tournamentProblem.empty() && tournamentProblem != matchProblem)
    Log::Error(tournamentProblem);
  SetActive(uiInfo.quickMatchButton, matchProblem.empty());
  SetActive(uiInfo.tournamentButton, tournamentProblem.empty());
  SetActive(uiInfo.continueTournamentButton,
            tournamentProblem.empty() && TournamentManager::single->CanContinue());
  if (TextMesh* t = uiInfo.problemText.get()) {
    // Shown first: the wrap to its width wakes with it.
    t->gameObject()->SetActive(!tournamentProblem.empty());
    t->text = tournamentProblem;
    if (auto* fit = t->GetComponent<ConstrainedTextMesh>()) fit->SetText(tournamentProblem);
  }
  // Last, because it needs the panels and the verdict in matchProblem.
  RestoreTeams();
}

void GameManager::RestoreTeams() {
  if (!matchProblem.empty()) return;
  const std::vector<Team>& teams = TeamData::single->teams;
  int batting = -1, opponent = -1;
  // A replay asked for before the scene was reloaded comes ahead of the remembered choice; without
  // either, the menu starts with no team picked.
  bool replay = TeamMemory::TakeReplay(batting, opponent);
  if (!replay && !TeamMemory::Recall(teams, batting, opponent)) return;
  if (batting < 0 || batting >= static_cast<int>(teams.size())) return;
  // The batting team is set first: SetFieldingTeam compares its index with the batting one. A bad
  // opponent index is simply passed over, leaving the opponent open.
  SetBattingTeam(batting);
  if (opponent >= 0 && opponent < static_cast<int>(teams.size())) SetFieldingTeam(opponent);
  if (replay) StartTask(PlayAgainAfterStart());
}

Task GameManager::PlayAgainAfterStart() {
  co_await NextFrame();  // every object of the scene has started
  // The menu's own button: the mode, the start, the menu hidden, the crowd's flags.
  GameObject* go = uiInfo.quickMatchButton.get();
  // A button that is missing or hidden ends the replay here, and the player stays on the menu with
  // the teams already picked.
  if (!go || !go->activeInHierarchy()) co_return;
  if (GameMenuItem* item = go->GetComponent<GameMenuItem>())
    item->Activate();
  else if (Button* b = go->GetComponent<Button>())
    b->Click();
}

void GameManager::Update() {
  // A push of the stick swings once: past half-way to a side, then back near the middle (or
  // over to the other side) before it swings again.
  float x = Input::leftStick().x;
  // Between 0.25 and 0.5 the last side is kept. A stick at 0.6 swings right, easing to 0.4 changes
  // nothing, 0.2 re-centres it, and 0.6 then swings again. Without that band a stick trembling
  // around 0.5 would swing repeatedly.
  int side = x >= 0.5f ? 1 : x <= -0.5f ? -1 : std::fabs(x) < 0.25f ? 0 : stickSide;
  bool stickRight = side == 1 && stickSide != 1, stickLeft = side == -1 && stickSide != -1;
  // Stored ahead of the pause check, so a push made while paused is used up and does not swing
  // when play resumes.
  stickSide = side;
  // Paused, nothing swings (the pause screen takes the keys; the stick is a position, not a press).
  if (Time::timeScale == 0) return;
  bool right = false, left = false;
  if (CustomInput::control.count(BattingControls::kSet)) {
    // The player's own keys (the controls screen), the scene's by default.
    right = CustomInput::GetKeyDown(BattingControls::kSet, "SwingRight");
    left = CustomInput::GetKeyDown(BattingControls::kSet, "SwingLeft");
  } else {  // a scene without the batting controls
    right = Input::GetKeyDown(KeyCode::RightArrow) ||
            Input::GetGamepadButtonDown(GamepadButton::RightShoulder);
    left = Input::GetKeyDown(KeyCode::LeftArrow) ||
           Input::GetGamepadButtonDown(GamepadButton::LeftShoulder);
  }
  // If both sides are pressed in one frame the right one wins: Swing sets swung, and the second
  // call then returns at once.
  if (right || stickRight) SwingRight();
  if (left || stickLeft) SwingLeft();
}

// ---- state --------------------------------------------------------------------------------

void GameManager::SetCurrentPitchInOver(int v) {
  _currentPitchInOver = v;
  // Written as completed overs and balls: over 3 with 2 balls closed reads "2.2". currentOver must
  // be brought up to date before this is called, or the text shows the old over.
  SetText(uiInfo.overStatus, std::to_string(currentOver - 1) + "." + std::to_string(v));
}

void GameManager::SetCurrentRuns(int v) {
  _currentRuns = v;
  SetText(uiInfo.currentRuns, std::to_string(v));
  // RunGame zeroes ballsThrown before its first call, so a new innings shows 0 instead of dividing
  // by zero. Calling this with an unchanged total is useful too: it brings the rate up to date
  // after a ball without runs.
  if (ballsThrown == 0)
    SetText(uiInfo.runRate, "0");
  else
    SetText(uiInfo.runRate,
            NumberFormat::Format(static_cast<float>(v) / static_cast<float>(ballsThrown), "N1"));
}

Team* GameManager::PlayerTeam() const {
  // The index has a usable default even before a choice is made, so the separate flag tells
  // whether a team was chosen. This version returns null for callers that can do without a team,
  // such as ChaseState::Of; playerTeam throws instead.
  if (!playerTeamChosen || !TeamData::single) return nullptr;
  auto& teams = TeamData::single->teams;
  return playerTeamIndex >= 0 && playerTeamIndex < static_cast<int>(teams.size())
             ? &teams[static_cast<size_t>(playerTeamIndex)]
             : nullptr;
}

Team* GameManager::FieldTeam() const {
  if (fieldTeamIndex < 0 || !TeamData::single) return nullptr;
  auto& teams = TeamData::single->teams;
  return fieldTeamIndex < static_cast<int>(teams.size())
             ? &teams[static_cast<size_t>(fieldTeamIndex)]
             : nullptr;
}

Pitch* GameManager::currentPitch() const {
  // No delivery has been chosen while the index is negative; PitchNow and AttemptHit then do
  // nothing.
  if (currentPitchIndex < 0 || !pitchData) return nullptr;
  auto& pitches = pitchData->pitches;
  return currentPitchIndex < static_cast<int>(pitches.size())
             ? &pitches[static_cast<size_t>(currentPitchIndex)]
             : nullptr;
}

Team& GameManager::playerTeam() const {
  if (!playerTeamChosen) throw NullReferenceError(name + ": no batting team has been chosen");
  return TeamAt(playerTeamIndex);
}

Team& GameManager::fieldTeam() const {
  if (fieldTeamIndex < 0) throw NullReferenceError(name + ": no fielding team has been chosen");
  return TeamAt(fieldTeamIndex);
}

// Throws until NextBatter has run, because RunGame starts both batter indices at -1.
Player& GameManager::currentBatter() const {
  return PlayerAt(playerTeam(), currentBatterIndex, "Batter");
}
Player& GameManager::otherBatter() const {
  return PlayerAt(playerTeam(), otherBatterIndex, "Other batter");
}
Player& GameManager::currentBowler() const {
  return PlayerAt(fieldTeam(), currentBowlerIndex, "Bowler");
}

void GameManager::RefreshWickets() {
  int out = 0;
  for (const Player& p : playerTeam().players) out += p.isOut ? 1 : 0;
  SetText(uiInfo.numberOut, std::to_string(out));
}

BatterPanel* GameManager::currentBatterInfo() const {
  // Panels share their index with the players, so there must be a panel for each player who comes
  // in to bat. For one beyond the last panel, ShowScorePanel throws before his first ball.
  if (currentBatterIndex < 0 || currentBatterIndex >= static_cast<int>(uiInfo.batterPanels.size()))
    throw IndexError("no batter panel " + std::to_string(currentBatterIndex));
  return uiInfo.batterPanels[currentBatterIndex].operator->();
}

int GameManager::target() const {
  // The total has to pass this figure, not just reach it. RunGame draws nonTourneyRR anew for each
  // quick match.
  return isTourney ? TournamentManager::RequiredRuns() : nonTourneyRR;
}

void GameManager::SetBattingTeam(int teamIndex) {
  // Looked up first, so a bad index throws before any of the selection has changed.
  Team& team = TeamAt(teamIndex);
  playerTeamIndex = teamIndex;
  playerTeamChosen = true;
  SetText(uiInfo.teamName, team.name);
  // A team never plays itself: the opponent chosen before is dropped.
  if (fieldTeamIndex == teamIndex) ClearFieldingTeam();
  if (single) SetTeamMaterial(single->batterMaterial.get(), team);
  // Clears the previous side's card along with the outs. Players beyond the last panel have no
  // card but still get their isOut mark cleared.
  for (size_t i = 0; i < team.players.size(); ++i) {
    if (i < uiInfo.batterPanels.size()) {
      if (BatterPanel* p = uiInfo.batterPanels[i].get()) {
        p->Reset();
        SetText(p->tName, team.players[i].name);
      }
    }
    team.players[i].isOut = false;
  }
  SetText(uiInfo.teamShorthandName, team.shortName);
}

void GameManager::SetFieldingTeam(int teamIndex) {
  Team& team = TeamAt(teamIndex);
  // The player's own team picks no opponent: the quick match then draws one.
  if (teamIndex == playerTeamIndex) {
    // The index is dropped rather than refused with an error, so the old opponent does not linger
    // in the texts.
    ClearFieldingTeam();
    return;
  }
  fieldTeamIndex = teamIndex;
  SetText(uiInfo.opposingTeamName, team.name);
  SetText(uiInfo.opposingTeamShorthandName, team.shortName);
  if (single) SetTeamMaterial(single->fielderMaterial.get(), team);
}

void GameManager::ClearFieldingTeam() {
  // -1 is what StartGame tests to decide whether an opponent must be drawn, so the index and both
  // names are cleared together.
  fieldTeamIndex = -1;
  SetText(uiInfo.opposingTeamName, "");
  SetText(uiInfo.opposingTeamShorthandName, "");
}

void GameManager::SetTeamMaterial(Material* mat, const Team& team) {
  if (!mat) return;
  mat->SetColor("_Primary", team.jersey);
  mat->SetColor("_Secondary", team.sleeve);
  mat->SetColor("_Skin", team.skin);
}

// Exchanges the indices only. The names and scores on screen follow once RefreshBatterGraphics is
// called.
void GameManager::SwapBatters() { std::swap(currentBatterIndex, otherBatterIndex); }

void GameManager::RefreshBatterGraphics() {
  // Both indices must be valid here, since the lookups throw otherwise.
  SetText(uiInfo.currentBatter, currentBatter().name);
  SetText(uiInfo.otherBatter, otherBatter().name);
  // Gives an empty reference when the player has no panel, so the score has nothing to shadow
  // instead of raising an error.
  auto panelRuns = [this](int i) -> Ref<Text> {
    if (i < 0 || i >= static_cast<int>(uiInfo.batterPanels.size()) || !uiInfo.batterPanels[i])
      return {};
    return uiInfo.batterPanels[i]->tRuns;
  };
  // The score is not copied: it is pointed at the run text on the batter's card, so a change of
  // strike only needs a new target.
  if (ShadowTextMesh* s = uiInfo.currentBatterScore.get())
    s->shadowTarget = panelRuns(currentBatterIndex);
  if (ShadowTextMesh* s = uiInfo.otherBatterScore.get())
    s->shadowTarget = panelRuns(otherBatterIndex);
}

// ---- closing a delivery -------------------------------------------------------------------

void GameManager::EndBowl() {
  GameManager* gm = single.get();
  if (!gm) return;
  // Counts the ball as closed. This lags behind ballsThrown, which RandomPitch raised at the start
  // of the run-up.
  gm->SetCurrentPitchInOver(gm->_currentPitchInOver + 1);
  // Same total, written again to refresh the rate.
  gm->SetCurrentRuns(gm->_currentRuns);
  if (gm->_currentPitchInOver >= 6) {
    // Raised before the ball count goes back to 0, as the over text is built from both. After the
    // sixth ball of over 2 the text reads "1.6", then "2.0".
    gm->currentOver++;
    Log::Info("Zorvik - Over End");
    RequestInterstitial();
    // With 5 overs a game, the 30th ball takes currentOver to 6, which ends the innings.
    if (gm->currentOver > gm->oversPerGame) gm->gameIsOver = true;
    gm->SetCurrentPitchInOver(0);
    int bowlers = static_cast<int>(gm->fieldTeam().players.size());
    // Bowlers take turns in list order, wrapping at the end: in a side of 11, index 10 is followed
    // by 0.
    gm->currentBowlerIndex = bowlers > 0 ? (gm->currentBowlerIndex + 1) % bowlers : 0;
    SetText(gm->uiInfo.bowler, gm->currentBowler().name);
    for (auto& t : gm->uiInfo.runsPerBowl) SetText(t, "-");
  }
  // Releases the wait in RunGame, which then looks at gameIsOver and the batter's isOut mark
  // before bowling again.
  gm->bowlIsOver = true;
}

// ---- runs and wickets ---------------------------------------------------------------------

// The tally is made the moment the shot's result is known; the stamp and the field's payoff
// then show it while the ball is still in the air.
Task GameManager::AddRuns(int runs) {
  // EndBowl has not closed this ball yet, so the count is also the slot for it: 0 for the first
  // ball of the over. A ball beyond the slots on screen is scored without being listed.
  if (_currentPitchInOver >= 0 && _currentPitchInOver < static_cast<int>(uiInfo.runsPerBowl.size()))
    SetText(uiInfo.runsPerBowl[_currentPitchInOver], std::to_string(runs));
  if (runs % 2 == 1) {
    SwapBatters();
    RefreshBatterGraphics();
  }
  SetCurrentRuns(_currentRuns + runs);
  BatterPanel* panel = currentBatterInfo();
  panel->SetRuns(panel->Runs() + runs);
  // Level is not enough: with a target of 40 the innings is won at 41. RunGame sees gameIsOver
  // once EndBowl has closed the delivery.
  if (_currentRuns > target()) {
    won = true;
    gameIsOver = true;
  }
  ShotPayoff* payoff = ShotPayoff::single.get();
  if (payoff) payoff->Runs(runs, currentStrike == Pitch::StrikeType::Left ? -1 : 1);
  if (Text* t = uiInfo.scoreThisHit.get()) {
    t->text = payoff ? payoff->Stamp(runs) : std::to_string(runs);
    t->gameObject()->SetActive(true);
  }
  // The tally is complete before this wait; what follows only hides the stamp. AttemptHit awaits
  // this task, so it lasts as long as the stamp.
  co_await WaitForSeconds(1.6);
  // Looked up again because the text may have gone during the wait.
  if (Text* t = uiInfo.scoreThisHit.get()) t->gameObject()->SetActive(false);
}

Task GameManager::Out() {
  SetActive(uiInfo.enableToShowOut, true);
  co_await WaitForSeconds(1.4);
  SetActive(uiInfo.enableToShowOut, false);
}

Task GameManager::PutCurrentBatterOut(Translatable reason) {
  // Recorded as it happens: the wickets on the scoreboard change with the stumps.
  BatterPanel* panel = currentBatterInfo();
  // The reason is a phrase with a place for the bowler's name, so this must run while the bowler
  // of the delivery is still the current one; EndBowl may move on to the next.
  SetText(panel->tOutReason, reason.WithArgs({currentBowler().name}));
  // The team's total at the moment of the wicket.
  panel->SetFallOfWicket(_currentRuns);
  // Ends RunGame's inner loop after this delivery, which leads to NextBatter.
  currentBatter().isOut = true;
  // The loop writes the count before each delivery; a wicket on the last ball has none after it.
  RefreshWickets();
  // Stays knocked over until RunGame puts the normal picture back before the next delivery.
  if (SpriteRenderer* r = uiInfo.wicketImage.get()) r->sprite = uiInfo.wicketHit;
  if (ShotPayoff* payoff = ShotPayoff::single.get()) payoff->Wicket();
  co_await Out();
}

void GameManager::HitWicket() {
  // PitchNow schedules this call ahead of time and clears pitchWasHit; AttemptHit sets it on
  // contact. A ball that was played in the meantime therefore takes no wicket here.
  if (pitchWasHit) return;
  gameObject()->SendMessage("BallHitsStumps", SendMessageOptions::DontRequireReceiver);
  StartTask(PutCurrentBatterOut(uiInfo.wicketHitText));
}

Task GameManager::NextBatter() {
  std::vector<Player>& players = playerTeam().players;
  int n = static_cast<int>(players.size());
  // Both indices are -1 at the start of an innings, so the first call sends in players 0 and 1.
  if (otherBatterIndex < 0 || otherBatterIndex >= n) {
    currentBatterIndex = 0;
    otherBatterIndex = 1;
  } else {
    // The card is coloured while the index still points at the batter who is leaving.
    if (currentBatter().isOut) {
      if (Image* img = currentBatterInfo()->colorThisToShowOutStatus.get())
        img->color = uiInfo.outColor;
    }
    int previous = currentBatterIndex;
    // The partner takes strike and the search for a new partner starts after him. In a side of 4
    // with player 0 out and 1 at the other end, 1 becomes the current batter and 2 comes in.
    currentBatterIndex = otherBatterIndex;
    int start = currentBatterIndex;
    otherBatterIndex = (otherBatterIndex + 1) % n;
    // Bounded: with every player out the index would circle for ever.
    for (int guard = 0; players[static_cast<size_t>(otherBatterIndex)].isOut; ++guard) {
      // Skips players who are out. If 1 and 2 were batting and 2 is out, the search from 1 meets 2
      // first and goes on to 3.
      otherBatterIndex = (otherBatterIndex + 1) % n;
      // Back at the current batter means nobody is left to join him. RunGame then counts fewer
      // than two batters and ends the innings, so the names need no refresh.
      if ((otherBatterIndex != previous && otherBatterIndex == start) || guard > 2 * n) co_return;
    }
  }
  RefreshBatterGraphics();
  co_return;
}

// ---- deliveries and swings ----------------------------------------------------------------

void GameManager::RandomPitch() {
  // The upper bound is exclusive. With an empty delivery list no index is valid, so the check
  // below reports it.
  int r = Random::Range(0, static_cast<int>(pitchData->pitches.size()));
  if (r < 0 || r >= static_cast<int>(pitchData->pitches.size()))
    throw IndexError(name + ": delivery index " + std::to_string(r) + " is out of range (" +
                     std::to_string(pitchData->pitches.size()) + " deliveries)");
  BatterPanel* panel = currentBatterInfo();
  panel->SetBalls(panel->Balls() + 1);
  // The ball counts from the run-up, before it is released. ChaseState uses this count for the
  // balls a win leaves over.
  ballsThrown++;
  // Remembered for PitchNow, which releases this delivery, and for AttemptHit, which judges the
  // shot against it.
  currentPitchIndex = r;
  if (AnimatedSprite* p = pitcher.get()) p->PlayAnimation("Pitch", 0, 1, nullptr);
  gameObject()->SendMessage("BowlerRunsIn", SendMessageOptions::DontRequireReceiver);
}

void GameManager::PitchNow() {
  GameManager* gm = single.get();
  Pitch* pitch = gm ? gm->currentPitch() : nullptr;
  // Nothing is released until RandomPitch has chosen a delivery.
  if (!pitch) return;
  // Cleared for each ball, or contact with an earlier one would stop this one from hitting the
  // wicket.
  gm->pitchWasHit = false;
  GameObject* ballObject = gm->ball->gameObject();
  ballObject->SetActive(true);
  pitch->Execute(ballObject);
  SwingTiming::Release(SwingTiming::SweetSpotOf(*pitch, gm));
  // Only scheduled here: whether the wicket falls is decided when the time comes, by which point
  // the bat may have met the ball.
  if (pitch->hitsWicket) gm->Invoke("HitWicket", pitch->hitsWicketAtTime);
}

void GameManager::Swing(Pitch::StrikeType side) {
  // One swing a delivery. RunGame clears swung before each one.
  if (swung) return;
  // Before the release too: that press is the delivery's one swing, shown as too early.
  SwingTiming::Press();
  SetActive(uiInfo.gameplayDisplayControl, false);
  // Kept for later: AttemptHit needs the side to judge the contact, and AddRuns passes it on to
  // the payoff as -1 for left or 1 for right.
  currentStrike = side;
  if (AnimatedSprite* b = batter.get())
    b->PlayAnimation(side == Pitch::StrikeType::Left ? swingLeftAnimation : swingRightAnimation, 0,
                     1, nullptr);
  swung = true;
}

void GameManager::HitNow() {
  // Runs as a task because the outcome is shown over several seconds' worth of frames, while this
  // call returns to whoever made it.
  if (GameManager* gm = single.get()) gm->StartTask(gm->AttemptHit());
}

Task GameManager::AttemptHit() {
  const Pitch* pitch = currentPitch();
  if (!pitch) co_return;
  SwingTiming::Contact();
  // The delivery itself decides what a strike to that side gives; NONE means the bat did not meet
  // the ball.
  HitData::HitType strike = pitch->AttemptHit(currentStrike);
  if (strike != HitData::HitType::NONE) {
    // The strike type's value is the index into hits, so that list has to keep the order of the
    // enum. A type beyond its end still scores, but no force is applied to the ball.
    size_t i = static_cast<size_t>(strike);
    if (HitData* hd = hitdata.get(); hd && i < hd->hits.size())
      hd->hits[i].ExecuteForceOnly(ball->gameObject());
    // Must be set before a scheduled HitWicket comes due, or a ball that was struck could also
    // take the wicket.
    pitchWasHit = true;
    gameObject()->SendMessage("BatHitsBall", SendMessageOptions::DontRequireReceiver);
  }
  // Holds the task started by the case below, so that the wait after the switch is shared by the
  // scoring and the wicket outcomes.
  TaskHandle outcome;
  switch (HitData::OutcomeOf(strike)) {
    case HitData::Outcome::Six: {
      // The ball's own effects (a burst, if it carries one) mark the big hit.
      ball->gameObject()->SendMessage("HitForSix", SendMessageOptions::DontRequireReceiver);
      // Sent to this object's own components with the number of runs, so one handler can serve
      // sixes and fours.
      gameObject()->SendMessage("Boundary", 6, SendMessageOptions::DontRequireReceiver);
      BatterPanel* p = currentBatterInfo();
      p->SetSixes(p->Sixes() + 1);
      outcome = StartTask(AddRuns(6));
      break;
    }
    case HitData::Outcome::Four: {
      gameObject()->SendMessage("Boundary", 4, SendMessageOptions::DontRequireReceiver);
      BatterPanel* p = currentBatterInfo();
      p->SetFours(p->Fours() + 1);
      outcome = StartTask(AddRuns(4));
      break;
    }
    case HitData::Outcome::Three:
      SwapBatters();
      outcome = StartTask(AddRuns(3));
      break;
    case HitData::Outcome::Two: outcome = StartTask(AddRuns(2)); break;
    case HitData::Outcome::Out:
      gameObject()->SendMessage("BallHitsStumps", SendMessageOptions::DontRequireReceiver);
      // The wicket is recorded directly. When the strike was not NONE, pitchWasHit is already set
      // and keeps a scheduled HitWicket from recording it twice.
      outcome = StartTask(PutCurrentBatterOut(uiInfo.bowledText));
      break;
    // No task was started, so this case leaves without reaching the wait below.
    case HitData::Outcome::None: SetCurrentRuns(_currentRuns); co_return;
  }
  co_await outcome;
  SetCurrentRuns(_currentRuns);
}

// ---- the innings --------------------------------------------------------------------------

void GameManager::StartGame() {
  // Each mode has its own problem text: a quick match can still start when only the tournament
  // cannot be played.
  if (const std::string& problem = isTourney ? tournamentProblem : matchProblem; !problem.empty()) {
    Log::Error(problem);
    return;
  }
  gameIsOver = false;
  // A scene whose menu never chose a batting team plays with the default index.
  if (!playerTeamChosen) SetBattingTeam(playerTeamIndex);
  // Done before an opponent is drawn, so a field team left open is passed on as -1 and a random
  // draw is not taken for the player's choice.
  TeamMemory::Remember(TeamData::single->teams, playerTeamIndex, fieldTeamIndex);
  if (isTourney) {
    // The order matters: the tournament restarts for this team, then its first opponent is found,
    // then that opponent is saved so that the tournament can be continued from here.
    TournamentManager::single->Restart(playerTeamIndex);
    int first = TournamentManager::single->FindFirstOpponent();
    TournamentManager::single->SaveProgress(first);
    SetFieldingTeam(first);
  } else if (fieldTeamIndex < 0) {
    std::vector<int> candidates;
    for (int i = 0; i < 6; ++i)
      if (i != playerTeamIndex) candidates.push_back(i);
    SetFieldingTeam(candidates[Random::Range(0, static_cast<int>(candidates.size()))]);
  }
  // Both teams must be set by now, since RunGame picks its first bowler from the fielding side.
  StartTask(RunGame());
}

void GameManager::ContinueTournament() {
  // Set first, so that the fallback to StartGame below begins a new tournament and not a quick
  // match.
  isTourney = true;
  // A negative result stands for both a tournament that cannot be played and a save that cannot be
  // resumed.
  int next = tournamentProblem.empty() && TournamentManager::single
                 ? TournamentManager::single->ContinueSaved()
                 : -1;
  if (next < 0) {
    Log::Warning("The saved tournament cannot be continued; a new one starts");
    StartGame();
    return;
  }
  gameIsOver = false;
  // The team comes from the saved tournament, not from the menu. It goes before the opponent,
  // because setting it drops a fielding team with the same index.
  SetBattingTeam(TournamentManager::playerTeamIndex());
  SetFieldingTeam(next);
  SetText(uiInfo.numberGameWins, std::to_string(TournamentManager::wins));
  SetText(uiInfo.numberGameLosses, std::to_string(TournamentManager::losses));
  StartTask(RunGame());
}

Task GameManager::WaitInput() {
  for (auto& b : uiInfo.enableWhileMenuOpen)
    if (Behaviour* p = b.get()) p->SetEnabled(true);
  // Presses are not read for the first 0.2 seconds, so the one that brought the screen up does not
  // also close it.
  co_await WaitForSeconds(0.2);
  // The player's Continue (a remapped one too), or any other press, as the card says.
  auto go = [] {
    return (CustomInput::control.count(BattingControls::kSet) &&
            CustomInput::GetKeyDown(BattingControls::kSet, "Continue")) ||
           Input::anyKeyDown();
  };
  while (!go()) co_await NextFrame();
  for (auto& b : uiInfo.enableWhileMenuOpen)
    if (Behaviour* p = b.get()) p->SetEnabled(false);
}

Task GameManager::WaitForChoice() {
  // The same short pause as in WaitInput, but the menu behaviours are not switched on here.
  co_await WaitForSeconds(0.2);
  // The summary's buttons choose; any other press goes back to the menu, as it always did.
  auto go = [this] {
    // A choice ends the wait by itself, even in a frame where no key goes down. RunGame resets
    // afterMatch before it calls this.
    return afterMatch != AfterMatch::Undecided ||
           (CustomInput::control.count(BattingControls::kSet) &&
            CustomInput::GetKeyDown(BattingControls::kSet, "Continue")) ||
           Input::anyKeyDown();
  };
  while (!go()) co_await NextFrame();
}

Task GameManager::ShowScorePanel() {
  // Both panels are looked up once, before the wait, so the ones highlighted are the ones cleared
  // afterwards.
  BatterPanel* batterPanel = currentBatterInfo();
  BatterPanel* otherPanel = nullptr;
  if (otherBatterIndex >= 0 && otherBatterIndex < static_cast<int>(uiInfo.batterPanels.size()))
    otherPanel = uiInfo.batterPanels[otherBatterIndex].get();
  if (otherPanel) SetActive(otherPanel->enableToHighlight, true);
  if (batterPanel) SetActive(batterPanel->enableToHighlight, true);
  SetActive(uiInfo.batOrderDisplayControl, true);
  co_await WaitInput();
  SetActive(uiInfo.batOrderDisplayControl, false);
  if (batterPanel) SetActive(batterPanel->enableToHighlight, false);
  if (otherPanel) SetActive(otherPanel->enableToHighlight, false);
}

void GameManager::RecordInnings() {
  // Balls and boundaries are kept per batter, so the innings figures are the sums over the cards.
  // This has to run before the cards are reset for another match.
  int balls = 0, sixes = 0, fours = 0;
  for (auto& ref : uiInfo.batterPanels)
    if (BatterPanel* p = ref.get()) {
      balls += p->Balls();
      sixes += p->Sixes();
      fours += p->Fours();
    }
  PlayerRecord::RecordInnings(won, _currentRuns, balls, sixes, fours);
}

Task GameManager::RunGame() {
  // Zeroed ahead of SetCurrentRuns, which divides by it.
  ballsThrown = 0;
  if (isTourney) {
    SetText(uiInfo.requiredRuns, std::to_string(TournamentManager::RequiredRuns()));
  } else {
    const auto& targets = TournamentManager::single->runsRequiredProgression;
    nonTourneyRR = targets.at(Random::Range(0, static_cast<int>(targets.size())));
    SetText(uiInfo.requiredRuns, std::to_string(nonTourneyRR));
  }
  SetCurrentRuns(0);
  // Set before the ball count, so the over text starts as "0.0".
  currentOver = 1;
  SetCurrentPitchInOver(0);
  // Tells NextBatter that the innings is new and the first two players open.
  currentBatterIndex = -1;
  otherBatterIndex = -1;
  // The first bowler is random; after that EndBowl goes through the side in order.
  currentBowlerIndex = Random::Range(0, static_cast<int>(fieldTeam().players.size()));
  SetText(uiInfo.bowler, currentBowler().name);
  for (auto& t : uiInfo.runsPerBowl) SetText(t, "-");
  for (auto& p : playerTeam().players) p.isOut = false;
  SetText(uiInfo.numberOut, "0");
  // The cards may still show the last match: in a tournament the next one starts in the same
  // scene, without passing through SetBattingTeam.
  for (auto& ref : uiInfo.batterPanels) {
    if (BatterPanel* p = ref.get()) {
      p->Reset();
      if (Image* img = p->colorThisToShowOutStatus.get()) img->color = uiInfo.inColor;
    }
  }
  gameIsOver = false;
  won = false;

  if (isTourney) {
    SetActive(TournamentManager::InFinals() ? uiInfo.betweenFinalsMatchesEnable
                                            : uiInfo.betweenPoolMatchesEnable,
              true);
    // The fixture screen stays up until a press. Both variants are then hidden, whichever one was
    // shown.
    co_await WaitInput();
    SetActive(uiInfo.betweenPoolMatchesEnable, false);
    SetActive(uiInfo.betweenFinalsMatchesEnable, false);
    SetActive(uiInfo.ingameScoreboardEnable, true);
  } else {
    SetActive(uiInfo.ingameScoreboardEnable, true);
  }

  const int players = static_cast<int>(playerTeam().players.size());
  while (!gameIsOver) {
    co_await NextBatter();
    // One pass is one delivery. The same pair stays in until a batter is out; the outer loop then
    // brings in the next one.
    while (!currentBatter().isOut && !gameIsOver) {
      int battersLeft = 0;
      for (auto& p : playerTeam().players)
        if (!p.isOut) battersLeft++;
      SetText(uiInfo.numberOut, std::to_string(players - battersLeft));
      // Batting takes a pair, so a side of 11 is finished when 10 are out. The over count is
      // tested as well, so no delivery starts beyond the last over.
      if (battersLeft < 2 || currentOver > oversPerGame) {
        gameIsOver = true;
        break;
      }
      if (SpriteRenderer* r = uiInfo.wicketImage.get()) r->sprite = uiInfo.wicketNormal;
      co_await ShowScorePanel();
      // Both flags are cleared after the card has closed, so a swing key pressed while it was up
      // does not use up this delivery's swing. bowlIsOver has to be false before the run-up, or
      // the wait below would end at once.
      bowlIsOver = false;
      swung = false;
      SetActive(uiInfo.gameplayDisplayControl, true);
      // A pause of one to two seconds, so the run-up does not start at a fixed moment.
      co_await WaitForSeconds(Random::Range(1.0f, 2.0f));
      RandomPitch();
      while (!bowlIsOver) co_await NextFrame();
      SetActive(uiInfo.gameplayDisplayControl, false);
    }
  }

  SetActive(uiInfo.ingameScoreboardEnable, false);
  gameIsOver = true;
  if (_currentRuns > target()) won = true;
  RecordInnings();
  // Reset before the result screen appears, so a choice left from an earlier match cannot end the
  // wait.
  afterMatch = AfterMatch::Undecided;
  if (won) {
    SetActive(uiInfo.enableToShowWin, true);
    Log::Info("Zorvik - win - Show Ad");
    Log::Info("wwwwwwwwwwwwww");
  } else {
    SetActive(uiInfo.enableToShowLoss, true);
    RequestInterstitial();
    Log::Info("Zorvik - Lose - Show Ad");
  }
  if (isTourney)
    co_await WaitInput();
  else
    co_await WaitForChoice();
  SetActive(uiInfo.enableToShowWin, false);
  SetActive(uiInfo.enableToShowLoss, false);
  // The request has to outlast the scene, which is reloaded below. RestoreTeams takes it up in the
  // new scene and starts the same pairing again.
  if (!isTourney && afterMatch == AfterMatch::PlayAgain)
    TeamMemory::RequestReplay(playerTeamIndex, fieldTeamIndex);
  if (!won) SceneManager::ReloadActiveScene();
  if (isTourney) {
    SetText(uiInfo.numberGameWins, std::to_string(TournamentManager::wins));
    Log::Info("Zorvik - Setting Wins");
    SetText(uiInfo.numberGameLosses, std::to_string(TournamentManager::losses));
    Log::Info("Zorvik - Setting Losses");
    // Given the result of this match; a negative index means that there is no further opponent.
    int nextOpponent = TournamentManager::single->FindNextOpponent(won);
    // Saved after every match, so that a later start can go on from here.
    if (nextOpponent >= 0)
      TournamentManager::single->SaveProgress(nextOpponent);
    else
      TournamentManager::ClearProgress();
    if (nextOpponent >= 0) {
      // Set before the new RunGame starts, since that draws its first bowler from this team. The
      // new match runs as its own task and this one ends.
      SetFieldingTeam(nextOpponent);
      StartTask(RunGame());
      Log::Info("nnnnnnnnn");
      co_return;
    }
    // Reached only when no opponent is left, so the victory screen closes the tournament and is
    // not shown between matches.
    if (TournamentManager::WonTourney()) {
      PlayerRecord::RecordTournamentWin();
      SetActive(uiInfo.enableToShowCompleteVictory, true);
      co_await WaitInput();
    }
  }
  // The way back to the menu: the new scene starts with fresh objects, and Start restores the
  // remembered teams.
  SceneManager::ReloadActiveScene();
}
