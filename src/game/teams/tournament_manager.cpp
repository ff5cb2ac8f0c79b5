/*
 * Runs the player's tournament as a small state machine: Restart shuffles the pool opponents and
 * draws qualifiers, FindFirstOpponent starts the series, and FindNextOpponent takes each result
 * and returns the next team or -1. The stage follows from whether the pool schedule is empty and
 * from the three drawn flags. Scores and the schedule are static and outlive the object, while
 * pools, brackets and flags belong to the instance. SaveProgress writes both kinds as one text,
 * and ContinueSaved rebuilds them after ReadProgress has checked that text against the team list
 * and pools.
 */
#include "game/teams/tournament_manager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "framework/util/text_extensions.h"
#include "game/teams/team_data.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/reflect/reflect.h"
#include "platform/services/preferences.h"
#include "platform/ui/graphic.h"

Ref<TournamentManager> TournamentManager::single;
int TournamentManager::wins = 0;
int TournamentManager::losses = 0;
bool TournamentManager::_wonTourney = false;
bool TournamentManager::_gotSecond = false;
bool TournamentManager::_inFinals = false;
int TournamentManager::playerTeam = 0;
// -1 stands for no pool yet: PlayerPool throws on it until Restart or ContinueSaved has set an
// index.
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
    .Field("enableOnWin2", &TournamentManager::UIStuff::BracketUI::enableOnWin2)
    .Field("ownTeam1", &TournamentManager::UIStuff::BracketUI::ownTeam1)
    .Field("ownTeam2", &TournamentManager::UIStuff::BracketUI::ownTeam2);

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

// Range-checked indexing that returns a reference into the caller's container, const or not as the
// container is. The text in `what` only serves the error message.
template <class V>
auto& At(V& v, int i, const char* what) {
  if (i < 0 || i >= static_cast<int>(v.size()))
    throw IndexError(std::string(what) + " index " + std::to_string(i) + " is out of range (" +
                     std::to_string(v.size()) + ")");
  return v[static_cast<size_t>(i)];
}

const Team& TeamAt(int index) { return At(TeamData::single->teams, index, "Team"); }

// Removes by value and keeps the order of the other teams.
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

// Gives each static the value of its initialiser above, so a run after a reset starts like the
// first. A new static needs a line in both places.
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

// The latest instance to wake takes over `single`, through which the static RequiredRuns reaches
// the target list.
void TournamentManager::Awake() { single = this; }

TournamentManager::Pool& TournamentManager::PlayerPool() { return At(pools, playerPool, "Pool"); }

// Works on its own copy of the candidates, so the pool's team list stays whole. Returns fewer than
// four teams when too few have a skill above 0; CheckTeams tests for that beforehand.
std::vector<int> TournamentManager::DrawQualifiers(std::vector<int> candidates) const {
  std::vector<int> accepted;
  while (accepted.size() < 4) {
    // Without a candidate that can ever be accepted the draw would never end.
    bool anyCanWin = std::any_of(candidates.begin(), candidates.end(),
                                 [](int t) { return TeamAt(t).skill > 0; });
    if (!anyCanWin) break;
    int i = RandomIndex(candidates);
    int team = candidates[static_cast<size_t>(i)];
    // The roll is 0 to 99, so a skill of 30 is accepted on 0 to 29, and 100 always. A refused team
    // stays among the candidates and can be picked again.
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

  // Stops at the first pool that lists the team. When none does, the index stays -1 and PlayerPool
  // throws.
  playerPool = -1;
  for (size_t p = 0; p < pools.size() && playerPool < 0; ++p)
    if (std::find(pools[p].teams.begin(), pools[p].teams.end(), playerTeam) != pools[p].teams.end())
      playerPool = static_cast<int>(p);
  Pool& mine = PlayerPool();

  // Shuffles the opponents by moving random picks out of `rest` until it is empty, so each entry
  // is played exactly once.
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

  // Only the first pool other than the player's is drawn, from all its teams, and its winners keep
  // the order of acceptance.
  for (size_t p = 0; p < pools.size(); ++p)
    if (static_cast<int>(p) != playerPool) {
      pools[p].winners = DrawQualifiers(pools[p].teams);
      break;
    }

  // The flags tell FindNextOpponent which round comes next, so they must be cleared together with
  // the brackets they describe.
  drawnQuarters_ = drawnSemis_ = drawnFinal_ = false;
  quarterFinals.clear();
  semiFinals.clear();
  finals = Bracket();
}

// Call once, right after Restart. FindNextOpponent counts a win and a match before it picks a
// team, so both counters are lowered first: wins goes 0, -1, 0.
int TournamentManager::FindFirstOpponent() {
  --wins;
  --currentGameInSeries;
  return FindNextOpponent(true);
}

// Call exactly once per match played: each call counts the result and either takes a team off the
// schedule or moves the knockout on by a round.
int TournamentManager::FindNextOpponent(bool playerWon) {
  if (playerWon) {
    ++wins;
  } else {
    ++losses;
    // Each loss lowers the seed by one place: two pool losses give seed 2, the third slot. A
    // fourth loss ends the tournament here, before the series position moves.
    ++playerPlaceInBrackets;
    if (losses > 3) return -1;
  }
  ++currentGameInSeries;

  // The call that reports the last pool match finds the schedule empty and goes on to the
  // knockout.
  if (!poolCombatOrder.empty()) {
    _inFinals = false;
    int next = poolCombatOrder.front();
    poolCombatOrder.erase(poolCombatOrder.begin());
    return next;
  }
  _inFinals = true;

  if (!drawnQuarters_) {
    // A reference, so the insertion below changes the pool itself. The drawn flag keeps it from
    // happening twice.
    std::vector<int>& seeds = PlayerPool().winners;
    if (playerPlaceInBrackets > static_cast<int>(seeds.size()))
      throw IndexError("Seed " + std::to_string(playerPlaceInBrackets) + " is beyond the " +
                       std::to_string(seeds.size()) + " qualifiers");
    // Qualifiers from this seed on move down a place. With seeds 5, 2, 7, 1 and two losses, player
    // team 3 gives 5, 2, 3, 7, 1; the brackets use the first four, so team 1 drops out.
    seeds.insert(seeds.begin() + playerPlaceInBrackets, playerTeam);
    // Seeds are crossed between the pools: 0 of the first pool meets 3 of the second, 1 meets 2,
    // and so on.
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
    // Decides the whole round, computer matches included, and marks it on screen, so it must run
    // once per round. Winners come in bracket order.
    std::vector<int> l = BracketWinners(quarterFinals, playerWon);
    auto it = std::find(l.begin(), l.end(), playerTeam);
    // Lost the quarter-final: that round is decided and marked, the next one never drawn.
    if (it == l.end()) return -1;
    semiFinals.clear();
    semiFinals.push_back(MakeBracket(At(uiStuff.semiFinalBrackets, 0, "Semi-final"), l[0], l[1]));
    semiFinals.push_back(MakeBracket(At(uiStuff.semiFinalBrackets, 1, "Semi-final"), l[2], l[3]));
    drawnSemis_ = true;
    // Neighbours in the winners list meet: 0 with 1, 2 with 3. A player who won the third
    // quarter-final is at index 2 and gets the team at index 3.
    size_t i = static_cast<size_t>(it - l.begin());
    return i % 2 == 0 ? l[i + 1] : l[i - 1];
  }

  // With the final already drawn, this result is the final's own. The test must precede the
  // semi-final step, which would otherwise decide that round again.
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

// Position 0 reads the first entry, so with the default list the first match asks for 8 and the
// tenth for 53. Needs an instance that has woken.
int TournamentManager::RequiredRuns() {
  const std::vector<int>& list = single->runsRequiredProgression;
  if (currentGameInSeries >= 0 && currentGameInSeries < static_cast<int>(list.size()))
    return list[static_cast<size_t>(currentGameInSeries)];
  return INT_MAX;
}

// Looks without removing. FindNextOpponent has already taken its returned team off the schedule,
// so during a pool match this gives the one after it. Throws when the schedule is empty.
int TournamentManager::GetCurrentOpponent() { return At(poolCombatOrder, 0, "Pool opponent"); }

// Fills the display as well as the returned record; unwired references are skipped. Names are read
// now, so a team renamed later keeps its old name here until the bracket is made again.
TournamentManager::Bracket TournamentManager::MakeBracket(const UIStuff::BracketUI& ui, int team1,
                                                          int team2) const {
  Bracket b;
  b.team1 = team1;
  b.team2 = team2;
  b.myUI = ui;
  if (ui.teamName1) ui.teamName1->text = TeamAt(team1).name;
  if (ui.teamName2) ui.teamName2->text = TeamAt(team2).name;
  // Set both ways, so a mark left on from an earlier draw goes off when the side is another team.
  // Relies on playerTeam being up to date.
  if (ui.ownTeam1) ui.ownTeam1->SetActive(team1 == playerTeam);
  if (ui.ownTeam2) ui.ownTeam2->SetActive(team2 == playerTeam);
  return b;
}

std::vector<int> TournamentManager::BracketWinners(std::vector<Bracket>& brackets, bool playerWon) {
  std::vector<int> result;
  for (Bracket& b : brackets) {
    bool side1Won;
    // `playerWon` speaks for the player's side, so it is turned round when the player is side 2: a
    // win there means side 1 lost.
    if (b.team1 == playerTeam)
      side1Won = playerWon;
    else if (b.team2 == playerTeam)
      side1Won = !playerWon;
    else
      side1Won = Random::value() < 0.5f;  // computer teams: one fair coin
    result.push_back(side1Won ? b.team1 : b.team2);
    MarkResult(b, side1Won);
  }
  return result;
}

void TournamentManager::MarkResult(const Bracket& b, bool side1Won) {
  if (side1Won) {
    Activate(b.myUI.enableOnWin1);
    Activate(b.myUI.enableOnLoss2);
  } else {
    Activate(b.myUI.enableOnWin2);
    Activate(b.myUI.enableOnLoss1);
  }
}

// ---- checks -------------------------------------------------------------------------------

std::string TournamentManager::CheckTeams(const std::vector<Team>& teams) const {
  if (pools.size() < 2)
    return "The tournament needs two pools; the scene has " + std::to_string(pools.size());
  const int n = static_cast<int>(teams.size());
  // These range checks come first because the counts below index the team list with pool entries.
  for (size_t p = 0; p < 2; ++p)
    for (int t : pools[p].teams)
      if (t < 0 || t >= n)
        return "Pool " + std::to_string(p + 1) + " names team " + std::to_string(t) +
               ", which the team list does not have (" + std::to_string(n) + " teams)";
  // Counts teams that DrawQualifiers can accept, leaving out `without`. Passing -1 leaves out
  // nobody, since no valid index is negative.
  auto qualifiers = [&](const std::vector<int>& members, int without) {
    int count = 0;
    for (int t : members) count += t != without && teams[static_cast<size_t>(t)].skill >= 1;
    return count;
  };
  // Every team is tried as the player's, because the choice is made later. Its own pool must
  // supply four qualifiers without it, the other pool four from all its members.
  for (int t = 0; t < n; ++t) {
    const Team& team = teams[static_cast<size_t>(t)];
    std::string at = "Team '" + team.name + "' (line " + std::to_string(team.line) + ")";
    int mine = -1;
    for (int p = 0; p < 2 && mine < 0; ++p)
      if (std::find(pools[p].teams.begin(), pools[p].teams.end(), t) != pools[p].teams.end())
        mine = p;
    if (mine < 0) return at + " is in neither pool, so it cannot play a tournament";
    int other = 1 - mine;
    if (qualifiers(pools[mine].teams, t) < 4)
      return at + ": its pool (pool " + std::to_string(mine + 1) + ") has " +
             std::to_string(qualifiers(pools[mine].teams, t)) +
             " other teams with a skill of 1 or more; a tournament needs four";
    if (qualifiers(pools[other].teams, -1) < 4)
      return at + ": the other pool (pool " + std::to_string(other + 1) + ") has " +
             std::to_string(qualifiers(pools[other].teams, -1)) +
             " teams with a skill of 1 or more; a tournament needs four";
  }
  return {};
}

// ---- saved progress -----------------------------------------------------------------------

struct TournamentManager::Progress {
  // Holds a parsed record until all checks pass, so a bad one never reaches the live state.
  int team = 0, pool = 0, wins = 0, losses = 0, game = 0, place = 0, next = 0;
  bool inFinals = false;
  // Rounds are stored as flat pairs: bracket k has its teams at 2k and 2k + 1.
  std::vector<int> order, winners0, winners1, quarters, semis, final;
};

namespace {

// First field of the record; ReadProgress refuses any other value. Change it when the fields
// change meaning, or old text with the same field count would be misread.
constexpr const char* kProgressVersion = "1";

std::string Join(const std::vector<int>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s;
}

// A small non-negative number, digits only.
bool ReadCount(const std::string& s, int& out) {
  // Six digits give at most 999999, so the sum below cannot overflow an int. A minus sign is no
  // digit, so a record with -1 as its pool or next opponent does not load.
  if (s.empty() || s.size() > 6) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

bool ReadList(const std::string& s, std::vector<int>& out) {
  out.clear();
  // Join writes an empty list as empty text, which ReadCount refuses, so that case is answered
  // before splitting.
  if (s.empty()) return true;
  for (const std::string& part : TextExtensions::SplitAt(s, ',')) {
    int v;
    if (!ReadCount(part, v)) return false;
    out.push_back(v);
  }
  return true;
}

bool Contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

// Writes 15 fields parted by semicolons, with commas inside lists. The drawn flags are not
// written: a round not drawn leaves its list empty, and that tells the reader.
void TournamentManager::SaveProgress(int nextOpponent) const {
  std::vector<int> quarters, semis, final;
  if (drawnQuarters_)
    for (const Bracket& b : quarterFinals) quarters.insert(quarters.end(), {b.team1, b.team2});
  if (drawnSemis_)
    for (const Bracket& b : semiFinals) semis.insert(semis.end(), {b.team1, b.team2});
  if (drawnFinal_) final = {finals.team1, finals.team2};
  const std::vector<int> none;
  // The position of each field is its meaning: ReadProgress reads them by the same index, so both
  // must change together.
  std::vector<std::string> f = {kProgressVersion,
                                std::to_string(playerTeam),
                                std::to_string(playerPool),
                                std::to_string(wins),
                                std::to_string(losses),
                                std::to_string(currentGameInSeries),
                                std::to_string(playerPlaceInBrackets),
                                _inFinals ? "1" : "0",
                                std::to_string(nextOpponent),
                                Join(poolCombatOrder),
                                Join(pools.size() > 0 ? pools[0].winners : none),
                                Join(pools.size() > 1 ? pools[1].winners : none),
                                Join(quarters),
                                Join(semis),
                                Join(final)};
  std::string text;
  for (size_t i = 0; i < f.size(); ++i) text += (i ? ";" : "") + f[i];
  PlayerPrefs::SetString(kProgressKey, text);
  PlayerPrefs::Save();
}

void TournamentManager::ClearProgress() {
  // Without a saved record the store is not written.
  if (!PlayerPrefs::HasKey(kProgressKey)) return;
  PlayerPrefs::DeleteKey(kProgressKey);
  PlayerPrefs::Save();
}

bool TournamentManager::ReadProgress(Progress& p) const {
  std::vector<std::string> f = TextExtensions::SplitAt(PlayerPrefs::GetString(kProgressKey), ';');
  // The count is tested first, which makes every index up to 14 below valid.
  if (f.size() != 15 || f[0] != kProgressVersion) return false;
  int inFinals = 0;
  if (!ReadCount(f[1], p.team) || !ReadCount(f[2], p.pool) || !ReadCount(f[3], p.wins) ||
      !ReadCount(f[4], p.losses) || !ReadCount(f[5], p.game) || !ReadCount(f[6], p.place) ||
      !ReadCount(f[7], inFinals) || !ReadCount(f[8], p.next) || !ReadList(f[9], p.order) ||
      !ReadList(f[10], p.winners0) || !ReadList(f[11], p.winners1) ||
      !ReadList(f[12], p.quarters) || !ReadList(f[13], p.semis) || !ReadList(f[14], p.final))
    return false;
  p.inFinals = inFinals == 1;
  // It must fit the teams and pools of this scene, which may have changed since.
  if (!TeamData::single || !CheckTeams(TeamData::single->teams).empty()) return false;
  // CheckTeams has passed here, so pools 0 and 1 exist. ReadCount yields no negatives, so only the
  // upper bound needs testing.
  const int n = static_cast<int>(TeamData::single->teams.size());
  auto known = [n](const std::vector<int>& v) {
    return std::all_of(v.begin(), v.end(), [n](int t) { return t < n; });
  };
  if (p.team >= n || p.next >= n || p.next == p.team || p.pool > 1 || p.place > 4 ||
      !Contains(pools[static_cast<size_t>(p.pool)].teams, p.team))
    return false;
  // The player's team in its own schedule would have to play itself.
  if (!known(p.order) || !known(p.winners0) || !known(p.winners1) || !known(p.quarters) ||
      !known(p.semis) || !known(p.final) || Contains(p.order, p.team))
    return false;
  // Four drawn qualifiers, plus the player's team once FindNextOpponent has inserted it.
  if (p.winners0.size() > 5 || p.winners1.size() > 5) return false;
  // A round is whole or absent, with 8, 4 and 2 teams, and a later one needs the one before it.
  if (!(p.quarters.empty() || p.quarters.size() == 8) ||
      !(p.semis.empty() || (p.semis.size() == 4 && !p.quarters.empty())) ||
      !(p.final.empty() || (p.final.size() == 2 && !p.semis.empty())))
    return false;
  // ContinueSaved indexes these display lists without a check, so a scene with too few must be
  // refused here.
  if ((!p.quarters.empty() && uiStuff.quarterFinalBrackets.size() < 4) ||
      (!p.semis.empty() && uiStuff.semiFinalBrackets.size() < 2))
    return false;
  return true;
}

bool TournamentManager::CanContinue() const {
  Progress p;
  return ReadProgress(p);
}

// Nothing is assigned until the record has passed, which is why -1 leaves the state as it was.
int TournamentManager::ContinueSaved() {
  Progress p;
  if (!ReadProgress(p)) return -1;
  // Must precede the MakeBracket calls, which compare each side with it to show the player's own
  // marks.
  playerTeam = p.team;
  playerPool = p.pool;
  wins = p.wins;
  losses = p.losses;
  currentGameInSeries = p.game;
  playerPlaceInBrackets = p.place;
  _inFinals = p.inFinals;
  _wonTourney = _gotSecond = false;
  poolCombatOrder = p.order;
  pools[0].winners = p.winners0;
  pools[1].winners = p.winners1;

  quarterFinals.clear();
  semiFinals.clear();
  finals = Bracket();
  // Each flag is recovered from its list, so flag and brackets agree.
  drawnQuarters_ = !p.quarters.empty();
  drawnSemis_ = !p.semis.empty();
  drawnFinal_ = !p.final.empty();
  for (size_t k = 0; drawnQuarters_ && k < 4; ++k)
    quarterFinals.push_back(
        MakeBracket(uiStuff.quarterFinalBrackets[k], p.quarters[2 * k], p.quarters[2 * k + 1]));
  for (size_t k = 0; drawnSemis_ && k < 2; ++k)
    semiFinals.push_back(
        MakeBracket(uiStuff.semiFinalBrackets[k], p.semis[2 * k], p.semis[2 * k + 1]));
  if (drawnFinal_) finals = MakeBracket(uiStuff.finalBracket, p.final[0], p.final[1]);
  // A round after a drawn one is decided: its winners are the teams drawn next.
  for (const Bracket& b : quarterFinals)
    if (drawnSemis_) MarkResult(b, Contains(p.semis, b.team1));
  // If a semi-final was 4 against 9 and the final lists 9, side 1 did not go through, and side 2
  // gets the win mark.
  for (const Bracket& b : semiFinals)
    if (drawnFinal_) MarkResult(b, Contains(p.final, b.team1));
  // The saved opponent is returned as it is; asking FindNextOpponent instead would count another
  // result.
  return p.next;
}
