// The chase's screens as drawn: the summary's margin on a quick match's result screen, in its
// box and in its colour, at every window size players use; between tournament matches the next
// opponent and target, and the player's own team marked on the bracket.
#ifdef CRICKET_HAVE_SDL
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "desktop_fixture.h"
#include "game/teams/team_data.h"
#include "game/teams/tournament_manager.h"
#include "picture_checks.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"

namespace {

class DesktopSummaryTest : public DesktopMatchTest {
 protected:
  // DESKTOP_DUMP=<dir> keeps the pictures for a person to look at.
  static void Dump(const Bitmap& img, const std::string& name) {
    if (const char* dir = std::getenv("DESKTOP_DUMP"))
      ImageCodec::SavePng(std::string(dir) + "/" + name + ".png", img);
  }
  GameObject* Result() const {
    for (const Ref<GameObject>* s : {&gm->uiInfo.enableToShowWin, &gm->uiInfo.enableToShowLoss})
      if (*s && (*s)->activeInHierarchy()) return s->get();
    return nullptr;
  }
  OffscreenRenderer renderer{1280, 720};
};

TEST_F(DesktopSummaryTest, TheSummaryShowsTheMarginAtEverySize) {
  ASSERT_TRUE(renderer.ok());
  gm->oversPerGame = 1;
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return Result() != nullptr; }));
  Step(3);
  GameObject* result = Result();
  std::vector<TextOnScreen> margin, all = TextsUnder(result);
  for (const TextOnScreen& t : all)
    if (t.path.size() >= 7 && t.path.compare(t.path.size() - 7, 7, "/Margin") == 0)
      margin.push_back(t);
  ASSERT_EQ(margin.size(), 1u) << "no margin on the result screen";
  const std::string said = margin[0].text;
  EXPECT_TRUE(said.rfind("Won by ", 0) == 0 || said.rfind("Lost by ", 0) == 0 ||
              said.rfind("Scores level", 0) == 0)
      << said;

  const struct {
    int w, h;
    const char* name;
  } sizes[] = {{1280, 720, "wide"}, {720, 1280, "portrait"}, {800, 450, "small"}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.name);
    Screen::SetSize(s.w, s.h);
    Step(2);
    Bitmap img = renderer.Capture();
    Dump(img, std::string("summary-") + s.name);
    ExpectNotBlank(img);
    std::vector<TextOnScreen> now = TextsUnder(result);
    ExpectTextsDrawn(img, now);
    // The margin's own strokes: its colour in its box goes when its words go.
    TextOnScreen m;
    for (const TextOnScreen& t : now)
      if (t.text == said) m = t;
    ASSERT_EQ(m.text, said);
    int with = PixelsLike(img, m.rect, m.color, 40);
    Text* text = nullptr;
    for (Text* t : result->GetComponentsInChildren<Text>())
      if (t->text == said) text = t;
    ASSERT_NE(text, nullptr);
    text->text = "";
    int without = PixelsLike(renderer.Capture(), m.rect, m.color, 40);
    text->text = said;
    EXPECT_GE(with - without, 40) << "the margin is hardly drawn: " << with << " against "
                                  << without;
  }
}

// Warm pixels: the gold of the mark, against the bracket's blue and white.
int WarmPixels(const Bitmap& img, const Rect& r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
      Px p = At(img, x, img.height - 1 - y);
      n += p.r - p.b > 60;
    }
  return n;
}

TEST_F(DesktopSummaryTest, TheBracketMarksTheOwnTeamAndNamesTheNextMatch) {
  ASSERT_TRUE(renderer.ok());
  gm->SetBattingTeam(2);
  GameObject::Find("Menu")->SetActive(false);  // as the name board's Play does
  gm->SetTournamentMode(true);
  gm->StartGame();
  ASSERT_TRUE(PlayUntil([&] { return gm->uiInfo.betweenPoolMatchesEnable->activeInHierarchy(); }));
  // On to the knockouts, as the match controller asks after each win.
  TournamentManager* tm = TournamentManager::single.get();
  int next = -1;
  while (!TournamentManager::InFinals()) next = tm->FindNextOpponent(true);
  ASSERT_GE(next, 0);
  gm->SetFieldingTeam(next);
  gm->uiInfo.betweenPoolMatchesEnable->SetActive(false);
  gm->uiInfo.betweenFinalsMatchesEnable->SetActive(true);
  Step(2);
  Bitmap img = renderer.Capture();
  Dump(img, "bracket");
  std::vector<TextOnScreen> texts = TextsUnder(gm->uiInfo.betweenFinalsMatchesEnable.get());
  ExpectTextsDrawn(img, texts);
  const std::string said = "Next: " + TeamData::single->teams.at(next).name;
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const TextOnScreen& t) {
    return t.text.rfind(said, 0) == 0;
  })) << said;
  int own = 0, others = 0;
  for (const TournamentManager::Bracket& b : tm->QuarterFinals())
    for (auto [team, mark] :
         {std::pair{b.team1, b.myUI.ownTeam1}, std::pair{b.team2, b.myUI.ownTeam2}}) {
      ASSERT_TRUE(mark);
      Rect r = UI::ScreenRectOf(mark->transform()->parent()->gameObject());  // the slot
      (team == 2 ? own : others) += 1;
      if (team == 2)
        EXPECT_GT(WarmPixels(img, r), r.width * r.height / 3)
            << "the own team's slot is not marked";
      else
        EXPECT_LT(WarmPixels(img, r), r.width * r.height / 20) << "another team's slot is marked";
    }
  EXPECT_EQ(own, 1);
  EXPECT_EQ(others, 7);
}

}  // namespace
#endif
