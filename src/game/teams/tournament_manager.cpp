#include "game/teams/tournament_manager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "game/teams/team_data.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/graphic.h"

Ref<TournamentManager> TournamentManager::single;
int TournamentManager::wins = 0;
int TournamentManager::losses = 0;
bool TournamentManager::_wonTourney = false;
bool TournamentManager::_gotSecond = false;
bool TournamentManager::_inFinals = false;
int TournamentManager::playerTeam = 0;
int TournamentManager::playerPool = -1;
int TournamentManager::currentGameInSeries = 0;
int TournamentManager::playerPlaceInBrackets = 0;
std::vector<int> TournamentManager::poolCombatOrder;

VLM_ON_RESET({ TournamentManager::ResetShared(); });

VLM_REGISTER(TournamentManager::UIStuff::BracketUI, void)
    .Field("teamName1", &TournamentManager::UIStuff::BracketUI::teamName1)
    .Field("teamName2", &TournamentManager::UIStuff::BracketUI::teamName2)
    .Field("enableOnLoss1", &TournamentManager::UIStuff::BracketUI::enableOnLoss1)
    .Field("enableOnWin1", &TournamentManager::UIStuff::BracketUI::enableOnWin1)
    .Field("enableOnLoss2", &TournamentManager::UIStuff::BracketUI::enableOnLoss2)
    .Field("enableOnWin2", &TournamentManager::UIStuff::BracketUI::enableOnWin2);

VLM_REGISTER(TournamentManager::UIStuff, void)
    .Field("finalBracket", &TournamentManager::UIStuff::finalBracket)
    .Field("semiFinalBrackets", &TournamentManager::UIStuff::semiFinalBrackets)
    .Field("quarterFinalBrackets", &TournamentManager::UIStuff::quarterFinalBrackets);

VLM_REGISTER(TournamentManager::Pool, void)
    .Field("teams", &TournamentManager::Pool::teams)
    .Field("winners", &TournamentManager::Pool::winners);

VLM_REGISTER(TournamentManager::Bracket, void)
    .Field("team1", &TournamentManager::Bracket::team1)
    .Field("team2", &TournamentManager::Bracket::team2)
    .Field("myUI", &TournamentManager::Bracket::myUI);

VLM_REGISTER(TournamentManager, MonoBehaviour)
    .Field("runsRequiredProgression", &TournamentManager::runsRequiredProgression)
    .Field("uiStuff", &TournamentManager::uiStuff)
    .Field("pools", &TournamentManager::pools);

namespace {

template <class V>
auto& At(V& v, int i, const char* what) {
  if (i < 0 || i >= static_cast<int>(v.size()))
    throw IndexError(std::string(what) + " index " + std::to_string(i) + " is out of range (" +
                     std::to_string(v.size()) + ")");
  return v[static_cast<size_t>(i)];
}

const Team& TeamAt(int index) { return At(TeamData::single->teams, index, "Team"); }

std::vector<int> Without(const std::vector<int>& teams, int team) {
  std::vector<int> out;
  for (int t : teams)
    if (t != team) out.push_back(t);
  return out;
}

// Uniform pick from the list, as RandomElement does.
int RandomIndex(const std::vector<int>& v) { return Random::Range(0, static_cast<int>(v.size())); }

void Activate(const Ref<GameObject>& go) {
  if (go) go->SetActive(true);
}

}  // namespace

void TournamentManager::ResetShared() {
  single = nullptr;
  wins = 0;
  losses = 0;
  _wonTourney = false;
  _gotSecond = false;
  _inFinals = false;
  playerTeam = 0;
  playerPool = -1;
  currentGameInSeries = 0;
  playerPlaceInBrackets = 0;
  poolCombatOrder.clear();
}

void TournamentManager::Awake() { single = this; }

TournamentManager::Pool& TournamentManager::PlayerPool() { return At(pools, playerPool, "Pool"); }

std::vector<int> TournamentManager::DrawQualifiers(std::vector<int> candidates) const {
  std::vector<int> accepted;
  while (accepted.size() < 4) {
    // Without a candidate that can ever be accepted the draw would never end.
    bool anyCanWin = std::any_of(candidates.begin(), candidates.end(),
                                 [](int t) { return TeamAt(t).skill > 0; });
    if (!anyCanWin) break;
    int i = RandomIndex(candidates);
    int team = candidates[static_cast<size_t>(i)];
    int d = Random::Range(0, 100);
    if (d < TeamAt(team).skill) {
      candidates.erase(candidates.begin() + i);
      accepted.push_back(team);
    }
  }
  return accepted;
}

void TournamentManager::Restart(int playerUsingTeam) {
  losses = 0;
  wins = 0;
  _inFinals = false;
  playerTeam = playerUsingTeam;
  currentGameInSeries = 0;
  playerPlaceInBrackets = 0;

  playerPool = -1;
  for (size_t p = 0; p < pools.size() && playerPool < 0; ++p)
    if (std::find(pools[p].teams.begin(), pools[p].teams.end(), playerTeam) != pools[p].teams.end())
      playerPool = static_cast<int>(p);
  Pool& mine = PlayerPool();

  std::vector<int> rest = Without(mine.teams, playerTeam);
  poolCombatOrder.clear();
  while (!rest.empty()) {
    int i = RandomIndex(rest);
    poolCombatOrder.push_back(rest[static_cast<size_t>(i)]);
    rest.erase(rest.begin() + i);
  }

  // The first team accepted in the player's pool ends up last.
  mine.winners = DrawQualifiers(Without(mine.teams, playerTeam));
  std::reverse(mine.winners.begin(), mine.winners.end());

  for (size_t p = 0; p < pools.size(); ++p)
    if (static_cast<int>(p) != playerPool) {
      pools[p].winners = DrawQualifiers(pools[p].teams);
      break;
    }

  drawnQuarters_ = drawnSemis_ = drawnFinal_ = false;
  quarterFinals.clear();
  semiFinals.clear();
  finals = Bracket();
}

int TournamentManager::FindFirstOpponent() {
  --wins;
  --currentGameInSeries;
  return FindNextOpponent(true);
}

int TournamentManager::FindNextOpponent(bool playerWon) {
  if (playerWon) {
    ++wins;
  } else {
    ++losses;
    ++playerPlaceInBrackets;
    if (losses > 3) return -1;
  }
  ++currentGameInSeries;

  if (!poolCombatOrder.empty()) {
    _inFinals = false;
    int next = poolCombatOrder.front();
    poolCombatOrder.erase(poolCombatOrder.begin());
    return next;
  }
  _inFinals = true;

  if (!drawnQuarters_) {
    std::vector<int>& seeds = PlayerPool().winners;
    if (playerPlaceInBrackets > static_cast<int>(seeds.size()))
      throw IndexError("Seed " + std::to_string(playerPlaceInBrackets) + " is beyond the " +
                       std::to_string(seeds.size()) + " qualifiers");
    seeds.insert(seeds.begin() + playerPlaceInBrackets, playerTeam);
    quarterFinals.clear();
    for (int k = 0; k < 4; ++k)
      quarterFinals.push_back(MakeBracket(At(uiStuff.quarterFinalBrackets, k, "Quarter-final"),
                                          At(At(pools, 0, "Pool").winners, k, "Qualifier"),
                                          At(At(pools, 1, "Pool").winners, 3 - k, "Qualifier")));
    drawnQuarters_ = true;
    for (const Bracket& b : quarterFinals) {
      if (b.team1 == playerTeam) return b.team2;
      if (b.team2 == playerTeam) return b.team1;
    }
    return -1;  // seeded beyond the fourth place: not in the knockout
  }

  if (!drawnSemis_) {
    std::vector<int> l = BracketWinners(quarterFinals, playerWon);
    auto it = std::find(l.begin(), l.end(), playerTeam);
    // Lost the quarter-final: that round is decided and marked, the next one never drawn.
    if (it == l.end()) return -1;
    semiFinals.clear();
    semiFinals.push_back(MakeBracket(At(uiStuff.semiFinalBrackets, 0, "Semi-final"), l[0], l[1]));
    semiFinals.push_back(MakeBracket(At(uiStuff.semiFinalBrackets, 1, "Semi-final"), l[2], l[3]));
    drawnSemis_ = true;
    size_t i = static_cast<size_t>(it - l.begin());
    return i % 2 == 0 ? l[i + 1] : l[i - 1];
  }

  if (drawnFinal_) {
    if (playerWon)
      _wonTourney = true;
    else
      _gotSecond = true;
    return -1;
  }

  std::vector<int> l = BracketWinners(semiFinals, playerWon);
  // Lost the semi-final: as after a lost quarter-final, no final is drawn.
  if (std::find(l.begin(), l.end(), playerTeam) == l.end()) return -1;
  finals = MakeBracket(uiStuff.finalBracket, l[0], l[1]);
  drawnFinal_ = true;
  for (int t : l)
    if (t != playerTeam) return t;
  return -1;
}

int TournamentManager::RequiredRuns() {
  const std::vector<int>& list = single->runsRequiredProgression;
  if (currentGameInSeries >= 0 && currentGameInSeries < static_cast<int>(list.size()))
    return list[static_cast<size_t>(currentGameInSeries)];
  return INT_MAX;
}

int TournamentManager::GetCurrentOpponent() { return At(poolCombatOrder, 0, "Pool opponent"); }

TournamentManager::Bracket TournamentManager::MakeBracket(const UIStuff::BracketUI& ui, int team1,
                                                          int team2) const {
  Bracket b;
  b.team1 = team1;
  b.team2 = team2;
  b.myUI = ui;
  if (ui.teamName1) ui.teamName1->text = TeamAt(team1).name;
  if (ui.teamName2) ui.teamName2->text = TeamAt(team2).name;
  return b;
}

std::vector<int> TournamentManager::BracketWinners(std::vector<Bracket>& brackets, bool playerWon) {
  std::vector<int> result;
  for (Bracket& b : brackets) {
    bool side1Won;
    if (b.team1 == playerTeam)
      side1Won = playerWon;
    else if (b.team2 == playerTeam)
      side1Won = !playerWon;
    else
      side1Won = Random::value() < 0.5f;  // computer teams: one fair coin
    result.push_back(side1Won ? b.team1 : b.team2);
    if (side1Won) {
      Activate(b.myUI.enableOnWin1);
      Activate(b.myUI.enableOnLoss2);
    } else {
      Activate(b.myUI.enableOnWin2);
      Activate(b.myUI.enableOnLoss1);
    }
  }
  return result;
}
