// Pictures of the match scene drawn off screen, checked the way a person looks at them: not a
// flat fill, the scoreboard's words inside their boxes, the batters in their team's kit, and
// nothing pushed off a portrait screen.
#ifdef CRICKET_HAVE_SDL
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "game/teams/team_data.h"
#include "picture_checks.h"
#include "platform/backend/sdl/offscreen_renderer.h"

namespace {

class DesktopPictureTest : public DesktopMatchTest {
 protected:
  Bitmap Capture() { return renderer.Capture(); }
  // DESKTOP_DUMP=<dir> keeps the pictures for a person to look at.
  static void Dump(const Bitmap& img, const std::string& name) {
    if (const char* dir = std::getenv("DESKTOP_DUMP"))
      ImageCodec::SavePng(std::string(dir) + "/" + name + ".png", img);
  }
  OffscreenRenderer renderer{1280, 720};
};

TEST_F(DesktopPictureTest, MenuAfterLoadIsDrawnWithItsTitleAndButtons) {
  ASSERT_TRUE(renderer.ok());
  Bitmap img = Capture();
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  ExpectNotBlank(img);
  // The menu stands in the field in front of everything else there: its texts are checked for
  // ink.
  std::vector<TextOnScreen> menu = FieldTextsUnder(GameObject::Find("Menu"));
  std::vector<std::string> words;
  words.reserve(menu.size());
  for (const auto& t : menu) words.push_back(t.text);
  EXPECT_NE(std::find(words.begin(), words.end(), "Quick Match"), words.end());
  EXPECT_NE(std::find(words.begin(), words.end(), "CRICKET"), words.end());
  ASSERT_FALSE(menu.empty());
  ExpectTextsDrawn(img, menu);
}

TEST_F(DesktopPictureTest, DeliveryInFlightShowsTheScoreboardInItsBoxes) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return BallInFlight(); }));
  Step(6);  // the ball is a few frames out of the bowler's hand
  ASSERT_TRUE(BallInFlight());
  Bitmap img = Capture();
  Dump(img, "flight");
  ExpectNotBlank(img);
  std::vector<TextOnScreen> board = ScoreboardTexts(*gm);
  ASSERT_GE(board.size(), 8u) << "the scoreboard is not showing";
  ExpectTextsDrawn(img, board);
}

TEST_F(DesktopPictureTest, BatterWearsTheBattingSidesJersey) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return BallInFlight(); }));
  ASSERT_TRUE(BatterHasTexture(*gm)) << "the batter is drawn without its art";
  const auto& teams = TeamData::single->teams;
  const Team* first = gm->PlayerTeam();
  ASSERT_NE(first, nullptr);
  // The side whose jersey differs most from the first one's.
  int second = -1;
  float farthest = 0;
  for (size_t i = 0; i < teams.size(); ++i) {
    Color d = teams[i].jersey - first->jersey;
    float far = std::fabs(d.r) + std::fabs(d.g) + std::fabs(d.b);
    if (far > farthest) farthest = far, second = static_cast<int>(i);
  }
  ASSERT_GE(second, 0);
  ASSERT_GT(farthest, 0.5f) << "the teams' jerseys are too alike to tell apart";

  Rect batter = BatterScreenRect(*gm);
  // The frame's empty top reaches the advertising boards behind him: only the figure counts.
  batter.height *= 0.8f;
  ASSERT_GT(batter.width * batter.height, 100) << "batter not on the screen";
  Bitmap before = Capture();
  Dump(before, "kit-before");
  int firstKit = KitPixels(before, batter, first->jersey);
  EXPECT_GE(firstKit, 20) << "no " << first->name << " jersey on the batter";

  // A new batting side repaints the same figure.
  gm->SetBattingTeam(second);
  Bitmap after = Capture();
  Dump(after, "kit-after");
  const Color& jersey = teams[second].jersey;
  EXPECT_GE(KitPixels(after, batter, jersey), KitPixels(before, batter, jersey) + 20)
      << teams[second].name << " jersey does not show";
  EXPECT_LT(KitPixels(after, batter, first->jersey), firstKit / 2 + 1)
      << first->name << " jersey is still drawn";
}

TEST_F(DesktopPictureTest, BattingCardLateInAMatchShowsNamesAndRuns) {
  gm->oversPerGame = 1;
  ASSERT_TRUE(ClickQuickMatch());
  // The card before the last delivery: five balls bowled, figures on it.
  ASSERT_TRUE(PlayUntil([&] { return gm->BallsThrown() == 5 && CardShown(); }));
  Bitmap img = Capture();
  Dump(img, "card");
  ExpectNotBlank(img);
  std::vector<TextOnScreen> card = BattingCardTexts(*gm);
  ASSERT_GE(card.size(), 11u) << "the card's names are missing";
  ExpectTextsDrawn(img, card);
  // The rows stack downwards in batting order.
  for (size_t i = 2; i < card.size(); i += 2) EXPECT_LT(card[i].rect.y, card[i - 2].rect.y);

  // Once the over is done the match ends and its result is on the screen.
  ASSERT_TRUE(PlayUntil([&] { return gm->GameIsOver(); }));
  Step(3);
  GameObject* result = (gm->Won() ? gm->uiInfo.enableToShowWin : gm->uiInfo.enableToShowLoss).get();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->activeInHierarchy());
  Bitmap end = Capture();
  Dump(end, "result");
  std::vector<TextOnScreen> words;
  for (const auto& t : ActiveCanvasTexts(*gm))
    if (t.path.find("/" + result->name + "/") != std::string::npos) words.push_back(t);
  ASSERT_FALSE(words.empty()) << "the result screen has no words";
  ExpectTextsDrawn(end, words);
}

TEST_F(DesktopPictureTest, PortraitWindowKeepsEveryActiveTextOnTheScreen) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return BallInFlight(); }));
  Screen::SetSize(720, 1280);
  Step();
  Bitmap img = Capture();
  ASSERT_EQ(img.width, 720);
  ASSERT_EQ(img.height, 1280);
  ExpectNotBlank(img);
  std::vector<TextOnScreen> texts = ActiveCanvasTexts(*gm);
  ASSERT_FALSE(texts.empty());
  for (const TextOnScreen& t : texts) {
    SCOPED_TRACE(t.path + " \"" + t.text + "\"");
    EXPECT_TRUE(InsideScreen(t.rect, 720, 1280))
        << t.rect.x << "," << t.rect.y << " " << t.rect.width << "x" << t.rect.height;
  }
  ExpectTextsDrawn(img, ScoreboardTexts(*gm));
}

}  // namespace
#endif
