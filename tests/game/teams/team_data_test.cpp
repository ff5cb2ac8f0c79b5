/*
 * Exercises the text parser that builds the team list, the component that runs it when its object
 * is activated, and the check that decides whether a list is fit for a match. TeamData::Parse
 * appends to a vector the caller owns and throws at a bad line, so the teams read before it can
 * still be inspected. Check takes an already parsed list and returns a message, empty when the
 * list is accepted. The fixture tests need the engine because they create objects, load resources
 * or read the log.
 */
#include "game/teams/team_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/errors.h"
#include "platform/scene/resources.h"
#include "platform/scene/text_asset.h"

namespace {

void ExpectColor(const Color& c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.r, r);
  EXPECT_FLOAT_EQ(c.g, g);
  EXPECT_FLOAT_EQ(c.b, b);
  EXPECT_FLOAT_EQ(c.a, a);
}

// The vector is local, so a throw from Parse would lose the teams read so far; the test of failing
// input calls Parse with a vector of its own.
std::vector<Team> ParseAll(const std::string& text) {
  std::vector<Team> teams;
  TeamData::Parse(text, teams);
  return teams;
}

}  // namespace

TEST(TeamDataParse, HeaderLinesGiveNameAndShortName) {
  // Without a "/" the short name is the first three bytes of the name in upper case, so "Valley"
  // gives "VAL". With one, the text after it is taken unchanged, even when empty as in "#Ab/".
  // Bytes count, not characters: the two-byte first letter of the last case leaves room for only
  // the "M".
  struct Case {
    const char* line;
    const char* name;
    const char* shortName;
  } cases[] = {
      {"#Valley", "Valley", "VAL"},
      {"#Valley Rovers/VR", "Valley Rovers", "VR"},
      {"#A/B/C", "A", "B/C"},  // split at the first "/"
      {"#harbour", "harbour", "HAR"},
      {"#x1y", "x1y", "X1Y"},
      {"#Ab/", "Ab", ""},
      {"##Hash", "#Hash", "#HA"},                      // only the first "#" goes
      {"#\xC3\xA9mile", "\xC3\xA9mile", "\xC3\xA9M"},  // bytes beyond ASCII stay as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto teams = ParseAll(c.line);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].name, c.name);
    EXPECT_EQ(teams[0].shortName, c.shortName);
    EXPECT_EQ(teams[0].skill, 100);
    ExpectColor(teams[0].skin, 1, 1, 1, 1);
    // Jersey and sleeve start with alpha 0 and a colour line sets alpha 1, so alpha tells whether
    // a colour was given.
    ExpectColor(teams[0].jersey, 0, 0, 0, 0);
    ExpectColor(teams[0].sleeve, 0, 0, 0, 0);
    EXPECT_TRUE(teams[0].players.empty());
  }
}

TEST(TeamDataParse, LinesInsideATeam) {
  // Each line follows the header "#Team"; the check looks at the one team that results.
  struct Case {
    // A skill value may carry spaces, a sign or a carriage return. A player's name starts one
    // character before the point: in "  7 R. Example" the point is at index 5, so the name begins
    // at index 4 and the number is dropped, while "10. Example" keeps its "0".
    const char* line;
    int skill;
    std::vector<std::string> players;
  } cases[] = {
      {"Skill-85", 85, {}},
      {"  Skill- -7 ", -7, {}},
      {"Skill-+12\r", 12, {}},
      {"R. Example", 100, {"R. Example"}},
      {"  7 R. Example", 100, {"R. Example"}},
      {"10. Example", 100, {"0. Example"}},
      {"Ann Lee", 100, {}},  // no marker, no point: ignored
      {"\r", 100, {}},
      {"x.", 100, {"x."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto teams = ParseAll(std::string("#Team\n") + c.line + "\n");
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].skill, c.skill);
    std::vector<std::string> names;
    for (const Player& p : teams[0].players) names.push_back(p.name);
    EXPECT_EQ(names, c.players);
  }
}

TEST(TeamDataParse, ExampleTeamText) {
  // The leading empty line must neither start a team nor stop the reading. "#Valley" has no lines
  // of its own, so it shows that nothing carries over from the team before.
  auto teams = ParseAll(
      "\n#Harbour Kings/HBK\nSkill-85\nJersey-20,60,180\nSkin-150,100,60\nA. Rowe\nB. Stone\n"
      "#Valley\n");
  ASSERT_EQ(teams.size(), 2u);
  const Team& hk = teams[0];
  EXPECT_EQ(hk.name, "Harbour Kings");
  EXPECT_EQ(hk.shortName, "HBK");
  EXPECT_EQ(hk.skill, 85);
  ExpectColor(hk.jersey, 20 / 255.0f, 60 / 255.0f, 180 / 255.0f, 1);
  ExpectColor(hk.sleeve, 20 / 255.0f, 60 / 255.0f, 180 / 255.0f, 1);
  ExpectColor(hk.skin, 150 / 255.0f, 100 / 255.0f, 60 / 255.0f, 1);
  ASSERT_EQ(hk.players.size(), 2u);
  EXPECT_EQ(hk.players[0].name, "A. Rowe");
  EXPECT_EQ(hk.players[1].name, "B. Stone");
  EXPECT_FALSE(hk.players[0].isOut);
  EXPECT_EQ(teams[1].name, "Valley");
  EXPECT_EQ(teams[1].shortName, "VAL");
  EXPECT_EQ(teams[1].skill, 100);
}

TEST(TeamDataParse, SleeveFollowsJerseyUnlessGiven) {
  // A jersey line also fills the sleeve, but only while that team has no sleeve of its own.
  // "#Before" needs this condition: a plain copy would replace 200,210,220 with 10,20,30.
  auto teams = ParseAll(
      "#Same\nJersey-10,20,30\n"
      "#After\nJersey-10,20,30\nSleeve-200,210,220\n"
      "#Before\nSleeve-200,210,220\nJersey-10,20,30\n");
  ASSERT_EQ(teams.size(), 3u);
  ExpectColor(teams[0].sleeve, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1);
  ExpectColor(teams[1].sleeve, 200 / 255.0f, 210 / 255.0f, 220 / 255.0f, 1);
  ExpectColor(teams[2].sleeve, 200 / 255.0f, 210 / 255.0f, 220 / 255.0f, 1);
  ExpectColor(teams[2].jersey, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1);
}

TEST(TeamDataParse, MarkersAreTestedInTheirOrder) {
  // The "x" in the jersey line is the fifth part and causes no conversion error, since only the
  // first three parts are read.
  auto teams = ParseAll(
      "Skill-5\n"    // before the first header: ignored
      "A. Before\n"  // likewise
      "#Team\n"
      "Skin-7,8,9,Jersey-\n"     // "Skin-" is tested before "Jersey-"; the fourth part is ignored
      "Jersey- 300,0,-5,99,x\n"  // values are not clamped
      "Skill-50\nSkill-60\n");   // the later skill wins
  ASSERT_EQ(teams.size(), 1u);
  EXPECT_EQ(teams[0].skill, 60);
  EXPECT_TRUE(teams[0].players.empty());
  ExpectColor(teams[0].skin, 7 / 255.0f, 8 / 255.0f, 9 / 255.0f, 1);
  ExpectColor(teams[0].jersey, 300 / 255.0f, 0, -5 / 255.0f, 1);
  ExpectColor(teams[0].sleeve, 300 / 255.0f, 0, -5 / 255.0f, 1);
}

TEST(TeamDataParse, CarriageReturnsStayInNames) {
  auto teams = ParseAll("#Harbour Kings/HBK\r\nSkill-85\r\nJersey-1,2,3\r\nA. Rowe\r\n#Valley\r\n");
  ASSERT_EQ(teams.size(), 2u);
  // Text after the "/" runs to the end of the line, carriage return included. "VAL" below has none
  // because it uses only the first three bytes of "Valley\r".
  EXPECT_EQ(teams[0].shortName, "HBK\r");
  EXPECT_EQ(teams[0].skill, 85);
  ExpectColor(teams[0].jersey, 1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1);
  ASSERT_EQ(teams[0].players.size(), 1u);
  EXPECT_EQ(teams[0].players[0].name, "A. Rowe\r");
  EXPECT_EQ(teams[1].name, "Valley\r");
  EXPECT_EQ(teams[1].shortName, "VAL");
}

TEST(TeamDataParse, FirstUnreadableLineStopsTheReading) {
  // Conversion means a part is not a whole number in int range, Index that a part or character is
  // not there. "Jersey-1,2," has an empty third part and fails to convert; "Jersey-1,2" has no
  // third part; ".Lead" has no character before its point to start a name.
  enum Kind { Conversion, Index };
  struct Case {
    const char* badLine;
    Kind kind;
    size_t teams;  // teams read before the stop
  } cases[] = {
      {"Skill-x", Conversion, 1},
      {"Skill-", Conversion, 1},
      {"Skill-1 2", Conversion, 1},
      {"Skill-99999999999", Conversion, 1},
      {"Jersey-1,2", Index, 1},
      {"Sleeve-1;2;3", Index, 1},
      {"Skin-1,two,3", Conversion, 1},
      {"Jersey-1,2,", Conversion, 1},
      {"#Ab", Index, 1},  // too short for a short name: not appended
      {".Lead", Index, 1},
      {"J. Skin-1,2,3", Conversion, 1},  // a colour line, not a player
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badLine);
    // Declared outside the call so that it outlives the throw. Had reading gone on past the bad
    // line, "B. Two" or "#Second" would show up in the checks below.
    std::vector<Team> teams;
    std::string text = std::string("#First\nA. One\n") + c.badLine + "\nB. Two\n#Second\n";
    if (c.kind == Conversion)
      EXPECT_THROW(TeamData::Parse(text, teams), TypeConversionError);
    else
      EXPECT_THROW(TeamData::Parse(text, teams), IndexError);
    ASSERT_EQ(teams.size(), c.teams);
    ASSERT_EQ(teams[0].players.size(), 1u);
    EXPECT_EQ(teams[0].players[0].name, "A. One");
  }
}

class TeamDataTest : public EngineTest {
 protected:
  // The object stays inactive until readFrom is set, so the text is in place when activation
  // starts the component.
  TeamData* Make(const std::string& text) {
    GameObject* go = GameObject::Create("Teams");
    go->SetActive(false);
    auto* data = go->AddComponent<TeamData>();
    data->readFrom = TextAsset::Create(std::vector<uint8_t>(text.begin(), text.end()));
    go->SetActive(true);
    return data;
  }
};

TEST_F(TeamDataTest, ReadsItsTextOnCreation) {
  TeamData* data = Make("#One/ONE\nA. Ace\n#Two\nB. Bee\n");
  EXPECT_EQ(TeamData::single.get(), data);
  ASSERT_EQ(data->teams.size(), 2u);
  EXPECT_EQ(data->teams[1].shortName, "TWO");
  EXPECT_EQ(data->teams[1].players[0].name, "B. Bee");
}

TEST_F(TeamDataTest, FailureIsLoggedAndEarlierTeamsStay) {
  TeamData* data = Make("#One/ONE\nA. Ace\nSkill-lots\n#Two\n");
  // The parse error does not escape Make: the component still publishes itself in single and keeps
  // what preceded the bad line.
  EXPECT_EQ(TeamData::single.get(), data);
  ASSERT_EQ(data->teams.size(), 1u);
  EXPECT_EQ(data->teams[0].players.size(), 1u);
  EXPECT_GE(log.Count(LogLevel::Error), 1);
}

TEST_F(TeamDataTest, ShippedTeamText) {
  auto* text = Resources::Load<TextAsset>("teams/teams.txt");
  ASSERT_NE(text, nullptr);
  std::vector<Team> teams;
  ASSERT_NO_THROW(TeamData::Parse(text->text, teams));
  ASSERT_GE(teams.size(), 10u);
  // Sets drop duplicates, so sizes equal to the team count prove that names and short names are
  // unique.
  std::set<std::string> names, shortNames;
  for (const Team& t : teams) {
    SCOPED_TRACE(t.name);
    names.insert(t.name);
    shortNames.insert(t.shortName);
    EXPECT_EQ(t.shortName.size(), 3u);
    EXPECT_GE(t.skill, 1);
    EXPECT_LE(t.skill, 100);
    EXPECT_EQ(t.jersey.a, 1);
    EXPECT_EQ(t.sleeve.a, 1);
    EXPECT_EQ(t.skin.a, 1);
    ASSERT_EQ(t.players.size(), 11u);
    for (const Player& p : t.players) EXPECT_EQ(p.name[1], '.') << p.name;
  }
  EXPECT_EQ(names.size(), teams.size());
  EXPECT_EQ(shortNames.size(), teams.size());
}

// What a match needs of the list, with the first failure named by team and line.
TEST(TeamDataCheckTest, ListsAMatchCannotBePlayedWithAreNamed) {
  auto teams = [](int n, const std::string& extra = "") {
    std::string text;
    for (int i = 0; i < n; ++i)
      text += "#Team " + std::to_string(i) + "/T" + std::to_string(i) + "\nA. One\nB. Two\n";
    return text + extra;
  };
  struct Case {
    const char* what;
    // Not a const char*, because the NUL case holds a zero byte at which a C string would end.
    std::string text;
    const char* message;  // empty: accepted
  } cases[] = {
      {"six teams of two", teams(6), ""},
      {"carriage-return line ends", "#Crlf/CRL\r\nA. One\r\nB. Two\r\n" + teams(5), ""},
      {"five teams", teams(5), "Team list 'list' has 5 teams; a match needs at least 6"},
      {"no teams", "", "Team list 'list' has 0 teams; a match needs at least 6"},
      {"a side without players", teams(6, "#Empty/EMP\n"),
       "Team list 'list', line 19: team 'Empty' has 0 players; a side needs at least 2"},
      {"a delete character", teams(6, "#Del\x7f/DEL\nA. One\nB. Two\n"),
       "Team list 'list', line 19: team 'Del\\x7f' has a control character in its name"},
      {"a tab in a short name", teams(6, "#Tab/T\tB\nA. One\nB. Two\n"),
       "Team list 'list', line 19: team 'Tab' has a control character in its name"},
      {"a NUL in a player", teams(6, "#Nul/NUL\nA. One\nB. T" + std::string(1, '\0') + "o\n"),
       "Team list 'list', line 21: player 'B. T\\x00o' of team 'Nul' has a control character in "
       "the name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Team> list;
    // Parse accepts all of these texts; the limits come from Check. Names read from
    // carriage-return lines end in "\r", which Check lets pass although it refuses a tab.
    TeamData::Parse(c.text, list);
    EXPECT_EQ(TeamData::Check(list, "list"), c.message);
  }
}
