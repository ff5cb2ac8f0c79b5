/*
 * Builds a row of team panels from a template and checks how a choice made on a panel travels
 * through the match to the labels and marks. The fixture parses ten sides into the shared team
 * list, then gives a switched-off row its template and switches it on. Tests step a frame before
 * reading the panels, and again after a choice before reading marks or the chosen name, while the
 * match's own labels are read straight after the call. The panel methods take no match argument,
 * so tests that choose teams first create one, which becomes the shared game manager.
 */
#include "game/teams/team_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/match/game_manager.h"
#include "game/teams/team_data.h"
#include "game/teams/team_list_panel.h"
#include "platform/core/engine_fixture.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

class TeamPanelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string text;
    // Each side is a "#name/short name" line followed by two player lines, so team 3 parses to
    // "Side 3" with the short name "S3", which later tests expect.
    for (int i = 0; i < 10; ++i)
      text += "#Side " + std::to_string(i) + "/S" + std::to_string(i) + "\nA. Lead" +
              std::to_string(i) + "\nB. Next\n";
    auto* data = GameObject::Create("Teams")->AddComponent<TeamData>();
    TeamData::Parse(text, data->teams);
    // The shared list must be filled and in place before the row is switched on, because the
    // number of panels comes from it.
    TeamData::single = data;

    GameObject* row = GameObject::Create("Row", true);
    GameObject* tmplObject = GameObject::Create("Panel", true);
    auto* rt = static_cast<RectTransform*>(tmplObject->transform());
    rt->offsetMin = {-100, -40};
    rt->offsetMax = {100, 40};  // 200 wide
    // A scale other than 1 on the template lets the row test show that the copies end up at scale
    // 1.
    tmplObject->transform()->localScale = Vector3(2, 2, 2);
    tmpl = tmplObject->AddComponent<TeamPanel>();
    GameObject* jersey = GameObject::Create("Jersey", true);
    jersey->transform()->SetParent(tmplObject->transform(), false);
    tmpl->setJerseyColor = jersey->AddComponent<Image>();
    GameObject* label = GameObject::Create("Name", true);
    label->transform()->SetParent(tmplObject->transform(), false);
    tmpl->teamName = label->AddComponent<Text>();
    // Placeholder text, so that finding an empty name on a copy proves it was cleared.
    tmpl->teamName->text = "Team name";
    GameObject* mark = GameObject::Create("Chosen", true);
    mark->transform()->SetParent(tmplObject->transform(), false);
    mark->SetActive(false);
    tmpl->chosenMark = mark;
    Texture2D* tex = Texture2D::Create(4, 4);
    // One sprite per team, each a separate object, so comparing pointers tells which team's kit a
    // panel shows even though all share one texture.
    for (int i = 0; i < 10; ++i) {
      sprites.push_back(Sprite::Create(tex, Rect(0, 0, 4, 4), {0.5f, 0.5f}));
      tmpl->teamJersies.push_back(sprites.back());
    }

    // Kept off while the list component is added, so that it has its template by the time the row
    // becomes active.
    row->SetActive(false);
    list = row->AddComponent<TeamListPanel>();
    list->teamPanelTemplate = tmpl;
    row->SetActive(true);
  }

  // Makes a match whose three labels are assigned while its object is still inactive, so they are
  // in place when it starts and a choice has somewhere to write its names.
  GameManager* MakeMatch() {
    GameObject* gmObject = GameObject::Create("Match");
    gmObject->SetActive(false);
    auto* gm = gmObject->AddComponent<GameManager>();
    gm->uiInfo.teamName = GameObject::Create("TeamName")->AddComponent<Text>();
    gm->uiInfo.teamShorthandName = GameObject::Create("Short")->AddComponent<Text>();
    gm->uiInfo.opposingTeamName = GameObject::Create("Opponent")->AddComponent<Text>();
    gmObject->SetActive(true);
    return gm;
  }
  // Indices of the panels whose mark shows.
  std::vector<int> Marked() const {
    std::vector<int> out;
    for (size_t i = 0; i < list->Panels().size(); ++i)
      if (list->Panels()[i]->chosenMark->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  // Usable only until the first Step, which destroys the template; after that, go through the
  // list's panels.
  TeamPanel* tmpl = nullptr;
  TeamListPanel* list = nullptr;
  std::vector<Sprite*> sprites;
};

TEST_F(TeamPanelTest, RowHasOnePanelPerTeamSideBySide) {
  // A Ref taken beforehand can be tested once its object is destroyed, where the raw tmpl pointer
  // would dangle.
  Ref<GameObject> tmplObject = tmpl->gameObject();
  Step();
  EXPECT_FALSE(tmplObject) << "the template is destroyed after building";
  const auto& panels = list->Panels();
  ASSERT_EQ(panels.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    TeamPanel* p = panels[static_cast<size_t>(i)].get();
    ASSERT_NE(p, nullptr);
    Transform* t = p->transform();
    EXPECT_EQ(t->parent(), list->transform());
    // The first panel's centre lies half a width in from the row's origin, and each next one a
    // full width on: panel 3 is at 100 + 600 = 700.
    EXPECT_FLOAT_EQ(t->localPosition.x, 100.0f + 200.0f * i);
    EXPECT_FLOAT_EQ(t->localPosition.y, 0);
    EXPECT_FLOAT_EQ(t->localScale.x, 1);
    EXPECT_EQ(p->displayedTeam(), i);
    EXPECT_EQ(p->teamName->text, "");
    EXPECT_EQ(p->setJerseyColor->sprite.get(), sprites[static_cast<size_t>(i)]);
    // The copy's references point into the copy, not at the template.
    EXPECT_EQ(p->setJerseyColor->gameObject()->transform()->parent(), t);
  }
}

// A row standing in the field: panels centred on the row in lines of four, the kit on a sprite
// renderer, and the chosen team's name on a text mesh beside it.
TEST_F(TeamPanelTest, AWorldRowWrapsIntoLinesAndNamesItsChoice) {
  GameManager* gm = MakeMatch();
  GameObject* row = GameObject::Create("WorldRow");
  row->SetActive(false);
  GameObject* panel = GameObject::Create("WorldPanel");
  panel->transform()->SetParent(row->transform(), false);
  panel->transform()->localPosition = Vector3(0, 1, 0);
  auto* worldTmpl = panel->AddComponent<TeamPanel>();
  GameObject* kit = GameObject::Create("Kit");
  kit->transform()->SetParent(panel->transform(), false);
  worldTmpl->kitSprite = kit->AddComponent<SpriteRenderer>();
  // Copied before the first Step, while the fixture's template still exists.
  worldTmpl->teamJersies = tmpl->teamJersies;
  auto* worldList = row->AddComponent<TeamListPanel>();
  worldList->teamPanelTemplate = worldTmpl;
  worldList->spacing = 2;
  worldList->columns = 4;
  worldList->lineSpacing = 3;
  worldList->chosenName = GameObject::Create("Chosen")->AddComponent<TextMesh>();
  row->SetActive(true);
  Step();
  const auto& panels = worldList->Panels();
  ASSERT_EQ(panels.size(), 10u);
  const float x[] = {-3, -1, 1, 3}, y[] = {1, -2, -5};
  for (size_t i = 0; i < panels.size(); ++i) {
    SCOPED_TRACE(i);
    Transform* t = panels[i]->transform();
    EXPECT_FLOAT_EQ(t->localPosition.x, x[i % 4]);
    EXPECT_FLOAT_EQ(t->localPosition.y, y[i / 4]);
    EXPECT_EQ(panels[i]->kitSprite->sprite.get(), sprites[i]);
    EXPECT_EQ(panels[i]->kitSprite->transform()->parent(), t);
  }
  EXPECT_EQ(worldList->chosenName->text, TeamData::single->teams[0].name);
  gm->SetBattingTeam(6);
  Step();
  EXPECT_EQ(worldList->chosenName->text, "Side 6");
  worldList->opponentRow = true;  // no opponent chosen: no name
  Step();
  EXPECT_EQ(worldList->chosenName->text, "");
}

TEST_F(TeamPanelTest, PanelControlsChooseBattingAndFieldingTeams) {
  Step();
  GameManager* gm = MakeMatch();
  ASSERT_EQ(GameManager::single.get(), gm);

  // Sent by name, so the string has to match the method the panel answers to; the direct call
  // further down covers the same path without the lookup.
  list->Panels()[3]->gameObject()->SendMessage("SetBattingTeamToThis");
  EXPECT_EQ(gm->PlayerTeamIndex(), 3);
  EXPECT_EQ(gm->uiInfo.teamName->text, "Side 3");
  EXPECT_EQ(gm->uiInfo.teamShorthandName->text, "S3");

  list->Panels()[5]->gameObject()->SendMessage("SetFieldingTeamToThis");
  // Compares addresses: the match must point into the shared list, and a copy of the team would
  // fail.
  EXPECT_EQ(gm->FieldTeam(), &TeamData::single->teams[5]);
  EXPECT_EQ(gm->uiInfo.opposingTeamName->text, "Side 5");

  // Choosing again replaces the earlier choice.
  list->Panels()[7]->SetBattingTeamToThis();
  EXPECT_EQ(gm->PlayerTeamIndex(), 7);
}

TEST_F(TeamPanelTest, ATeamNeverPlaysItself) {
  Step();
  GameManager* gm = MakeMatch();
  gm->SetBattingTeam(3);
  // The refused choice leaves no opponent at all: a null team, index -1 and an empty label.
  gm->SetFieldingTeam(3);
  EXPECT_EQ(gm->FieldTeam(), nullptr);
  EXPECT_EQ(gm->FieldTeamIndex(), -1);
  EXPECT_EQ(gm->uiInfo.opposingTeamName->text, "");

  // Choosing as the player's team the opponent already chosen drops that opponent.
  gm->SetFieldingTeam(5);
  EXPECT_EQ(gm->uiInfo.opposingTeamName->text, "Side 5");
  gm->SetBattingTeam(5);
  EXPECT_EQ(gm->FieldTeam(), nullptr);
  EXPECT_EQ(gm->uiInfo.opposingTeamName->text, "");
  EXPECT_EQ(gm->PlayerTeam(), &TeamData::single->teams[5]);
}

TEST_F(TeamPanelTest, EachRowMarksItsChosenTeam) {
  // The row is built here before any match exists, so building and stepping it must work without
  // one.
  Step();
  GameManager* gm = MakeMatch();
  Step();
  // The player's row: the default team until another is chosen.
  EXPECT_EQ(Marked(), std::vector<int>{0});
  list->Panels()[4]->SetBattingTeamToThis();
  // Marks follow the match's state on the next frame, so they are read only after a step.
  Step();
  EXPECT_EQ(Marked(), std::vector<int>{4});

  // The opponent's row: nothing until chosen, nothing again once the choice is dropped.
  list->opponentRow = true;
  Step();
  EXPECT_EQ(Marked(), std::vector<int>{});
  list->Panels()[6]->SetFieldingTeamToThis();
  Step();
  EXPECT_EQ(Marked(), std::vector<int>{6});
  // Refusing team 4 also drops the earlier choice of 6 instead of falling back to it, so no mark
  // is left.
  list->Panels()[4]->SetFieldingTeamToThis();  // the player's own team
  Step();
  EXPECT_EQ(Marked(), std::vector<int>{});
  // The same clash from the other side: the opponent is chosen first, then taken as the player's
  // team, and no mark remains in the opponent's row.
  gm->SetFieldingTeam(2);
  gm->SetBattingTeam(2);
  Step();
  EXPECT_EQ(Marked(), std::vector<int>{});
}
