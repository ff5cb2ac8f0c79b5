/*
 * Turns the team definition text into the list of teams and decides whether that list can be
 * played with. Awake publishes the object through `single`, then Parse walks the text line by
 * line: a '#' header opens a team, and the lines after it fill that team until the next header.
 * Errors thrown by the number and colour helpers pass up through Parse to Awake, which stores them
 * in `problem` with the line reached. Awake runs Check only when the text was read to its end.
 */
#include "game/teams/team_data.h"

#include <cctype>
#include <climits>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/reflect/reflect.h"
#include "platform/scene/text_asset.h"

Ref<TeamData> TeamData::single;

VLM_ON_RESET({ TeamData::single = nullptr; });

VLM_REGISTER(Player, void).Field("name", &Player::name).Field("isOut", &Player::isOut);

VLM_REGISTER(Team, void)
    .Field("name", &Team::name)
    .Field("shortName", &Team::shortName)
    .Field("skill", &Team::skill)
    .Field("jersey", &Team::jersey)
    .Field("sleeve", &Team::sleeve)
    .Field("skin", &Team::skin)
    .Field("players", &Team::players);

VLM_REGISTER(TeamData, MonoBehaviour)
    .Field("readFrom", &TeamData::readFrom)
    .Field("teams", &TeamData::teams);

namespace {

// The white space a decimal number may carry around it (line feed, tab, carriage return...).
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal integer with optional surrounding white space and a leading sign.
int ParseInt(const std::string& s) {
  // A line of a CRLF text keeps its carriage return, so "85\r" must still read as 85.
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  size_t i = b;
  if (i < e && (s[i] == '+' || s[i] == '-')) ++i;
  // Blank text and a lone sign both end here, so s[b] below is a real character.
  if (i == e) throw TypeConversionError("Input string was not in a correct format: '" + s + "'");
  long long v = 0;
  for (; i < e; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i])))
      throw TypeConversionError("Input string was not in a correct format: '" + s + "'");
    v = v * 10 + (s[i] - '0');
    // Stops a long digit string before v can overflow. INT_MAX + 1 is let through because the sign
    // is applied later: "-2147483648" is valid, while the same digits without the sign fail the
    // last range test.
    if (v > static_cast<long long>(INT_MAX) + 1)
      throw TypeConversionError("Value was either too large or too small for an int: '" + s + "'");
  }
  if (s[b] == '-') v = -v;
  if (v > INT_MAX || v < INT_MIN)
    throw TypeConversionError("Value was either too large or too small for an int: '" + s + "'");
  return static_cast<int>(v);
}

// The line without the first occurrence of `marker`.
std::string RemoveFirst(const std::string& line, const std::string& marker) {
  // Text before the marker stays: "Skill-85" gives "85" and "Skill--5" gives "-5", but "x
  // Skill-85" gives "x 85", which ParseInt refuses.
  std::string s = line;
  size_t at = s.find(marker);
  if (at != std::string::npos) s.erase(at, marker.size());
  return s;
}

// "255,128,0" becomes about (1, 0.5, 0) with alpha 1. Parts after the third are ignored; an empty
// one among the first three fails in ParseInt.
Color ParseColor(const std::string& rest) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = rest.find(',', start);
    parts.push_back(
        rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 3)
    throw IndexError("Colour needs three comma-separated parts: '" + rest + "'");
  // Values are deliberately not clamped.
  return Color(ParseInt(parts[0]) / 255.0f, ParseInt(parts[1]) / 255.0f,
               ParseInt(parts[2]) / 255.0f, 1.0f);
}

}  // namespace

void TeamData::Parse(const std::string& text, std::vector<Team>& teams, int* stoppedAt) {
  Team* current = nullptr;  // only the header's push_back moves the list
  size_t start = 0;
  for (int lineNumber = 1;; ++lineNumber) {
    // Set before the line is read, so it names the failing line when a helper throws.
    if (stoppedAt) *stoppedAt = lineNumber;
    size_t lf = text.find('\n', start);
    std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);

    if (line.empty()) {
      // ignored
    } else if (line[0] == '#') {
      Team team;
      team.skill = 100;
      std::string name = line.substr(1);
      // "#Northern/NTH" gives the name "Northern" and the short name "NTH" as written; "#Northern"
      // alone gives the short name "NOR".
      size_t slash = name.find('/');
      if (slash != std::string::npos) {
        team.shortName = name.substr(slash + 1);
        team.name = name.substr(0, slash);
      } else {
        if (name.size() < 3)
          throw IndexError("Team name '" + name + "' is shorter than three characters");
        team.name = name;
        team.shortName = name.substr(0, 3);
        for (char& c : team.shortName)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      team.skin = Color(1, 1, 1, 1);
      team.line = lineNumber;
      // Added before its other lines are read, so a later error leaves this team in the list,
      // partly filled. The push may move the elements, hence `current` is taken afresh.
      teams.push_back(std::move(team));
      current = &teams.back();
    } else if (current) {
      // Markers are sought anywhere in the line and before the point, so a line holding one is
      // never taken for a player. A line that matches nothing, such as the lone carriage return of
      // a blank CRLF line, is passed over.
      if (line.find("Skill-") != std::string::npos) {
        current->skill = ParseInt(RemoveFirst(line, "Skill-"));
      } else if (line.find("Sleeve-") != std::string::npos) {
        current->sleeve = ParseColor(RemoveFirst(line, "Sleeve-"));
      } else if (line.find("Skin-") != std::string::npos) {
        current->skin = ParseColor(RemoveFirst(line, "Skin-"));
      } else if (line.find("Jersey-") != std::string::npos) {
        // Alpha 0 means that no sleeve colour was read yet, as ParseColor gives alpha 1. A sleeve
        // line after the jersey still overwrites the copy.
        current->jersey = ParseColor(RemoveFirst(line, "Jersey-"));
        // Sleeves follow the jersey unless a sleeve line came first.
        if (current->sleeve.a == 0) current->sleeve = current->jersey;
      } else if (size_t dot = line.find('.'); dot != std::string::npos) {
        // The character before the point is the initial; an indent or number before it goes.
        if (dot == 0) throw IndexError("Player line starts with '.': '" + line + "'");
        Player p;
        // In "12 A.Other" the point is at 4, so the name starts at 3: "A.Other".
        p.name = line.substr(dot - 1);
        p.line = lineNumber;
        current->players.push_back(std::move(p));
      }
    }

    if (lf == std::string::npos) break;
    start = lf + 1;
  }
}

namespace {

// A control character other than the carriage return a line end keeps (CRLF texts).
bool HasControl(const std::string& name) {
  size_t n = name.size();
  if (n > 0 && name[n - 1] == '\r') --n;
  for (size_t i = 0; i < n; ++i) {
    // As unsigned values, bytes from 0x80 up, such as those of UTF-8 letters, are not mistaken for
    // control characters.
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// A name as it can be shown in a message: control characters as \xNN.
std::string Shown(const std::string& name) {
  std::string out;
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

std::string TeamData::Check(const std::vector<Team>& teams, const std::string& listName) {
  std::string list = "Team list '" + listName + "'";
  auto at = [&](int line) { return list + ", line " + std::to_string(line) + ": "; };
  // The team count is tested after this loop, so a faulty team is reported ahead of a list that is
  // too short.
  for (const Team& t : teams) {
    std::string team = "team '" + Shown(t.name) + "'";
    if (HasControl(t.name) || HasControl(t.shortName))
      return at(t.line) + team + " has a control character in its name";
    for (const Player& p : t.players)
      if (HasControl(p.name))
        return at(p.line) + "player '" + Shown(p.name) + "' of " + team +
               " has a control character in the name";
    if (static_cast<int>(t.players.size()) < kMinPlayers)
      return at(t.line) + team + " has " + std::to_string(t.players.size()) +
             (t.players.size() == 1 ? " player" : " players") + "; a side needs at least " +
             std::to_string(kMinPlayers);
  }
  if (static_cast<int>(teams.size()) < kMinTeams)
    return list + " has " + std::to_string(teams.size()) +
           (teams.size() == 1 ? " team" : " teams") + "; a match needs at least " +
           std::to_string(kMinTeams);
  return {};
}

void TeamData::Awake() {
  single = this;
  // Parse appends, so a second Awake would otherwise double the list.
  teams.clear();
  problem.clear();
  // Outside the try block: a missing text is thrown to the caller, not stored in `problem`.
  if (!readFrom) throw NullReferenceError(name + ": TeamData has no definition text to read");
  std::string listName = readFrom->name.empty() ? name : readFrom->name;
  int line = 0;
  try {
    Parse(readFrom->text, teams, &line);
    problem = Check(teams, listName);
  } catch (const std::exception& e) {
    problem = "Team list '" + listName + "', line " + std::to_string(line) + ": " + e.what();
  }
  if (!problem.empty()) Log::Error(problem);
}
