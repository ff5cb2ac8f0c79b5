// The result screen of a quick match as drawn: the summary's margin is on the picture, in its
// box and in its colour, at every window size players use.
#ifdef CRICKET_HAVE_SDL
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "picture_checks.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/ui/graphic.h"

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

}  // namespace
#endif
