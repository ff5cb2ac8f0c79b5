// Frames drawn through layers (the unchanging part kept in a picture, only what moved drawn
// again, what an opaque panel hides left out) against the same frames drawn directly: pixel
// for pixel the same, frame after frame, while the game animates behind the menu and plays.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/desktop_fixture.h"
#include "game/match/autoplay_bot.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_render_device.h"
#include "platform/render/render_list.h"

namespace {

class ComposedFrameTest : public DesktopMatchTest {
 protected:
  void SetUp() override {
    DesktopMatchTest::SetUp();
    direct.drawer().composeLayers = false;
    direct.drawer().skipHidden = false;
  }

  // Draws the current frame both ways; false (with the first differing pixel) when they differ.
  ::testing::AssertionResult SameFrame() {
    Bitmap a = composed.Capture(), b = direct.Capture();
    if (a.width != b.width || a.height != b.height)
      return ::testing::AssertionFailure() << "sizes differ";
    for (size_t i = 0; i < a.rgba.size(); ++i)
      if (a.rgba[i] != b.rgba[i]) {
        size_t p = i / 4;
        return ::testing::AssertionFailure()
               << "frame " << Time::frameCount << ": pixel (" << p % a.width << ", " << p / a.width
               << ") channel " << i % 4 << " is " << int(a.rgba[i]) << " composed, "
               << int(b.rgba[i]) << " drawn directly";
      }
    return ::testing::AssertionSuccess();
  }

  OffscreenRenderer composed{1280, 720};
  OffscreenRenderer direct{1280, 720};
};

TEST_F(ComposedFrameTest, MenuOverTheAnimatedFieldMatchesTheDirectDrawing) {
  ASSERT_TRUE(composed.ok() && direct.ok());
  // Long enough for the field to become a base layer under the menu.
  int redrawn = 0;
  for (int i = 0; i < 90; ++i) {
    ASSERT_TRUE(SameFrame());
    redrawn += composed.drawer().stats().redrawnBoxes > 0 ? 1 : 0;
    Step();
  }
  // What changes over the menu (the title's colour; the figures stand still behind the board) is
  // drawn again where it is, not the whole frame.
  EXPECT_GT(redrawn, 10);
}

TEST_F(ComposedFrameTest, QuickMatchFromTheCardThroughDeliveriesMatchesTheDirectDrawing) {
  ASSERT_TRUE(composed.ok() && direct.ok());
  ASSERT_TRUE(ClickQuickMatch());
  int compared = 0;
  ::testing::AssertionResult same = ::testing::AssertionSuccess();
  // The batting card, its dismissal, the bowler's run-up and the ball in flight.
  int redrawn = 0;
  PlayUntil([&] {
    if (compared % 3 == 0) {
      same = SameFrame();
      redrawn += composed.drawer().stats().redrawnBoxes > 0 ? 1 : 0;
    }
    return !same || ++compared >= 600;
  });
  EXPECT_TRUE(same);
  EXPECT_GT(redrawn, 0);
  EXPECT_TRUE(SameFrame());
}

TEST_F(ComposedFrameTest, TournamentThroughTheBracketMatchesTheDirectDrawing) {
  ASSERT_TRUE(composed.ok() && direct.ok());
  AutoplayBot::Settings settings;
  settings.tournament = true;
  AutoplayBot bot(settings);
  // The bracket comes and goes, the next screen's steps replacing its own: every frame
  // compared, each with fewer or more steps than the one before.
  bool shown = false;
  int frames = 0, redrawn = 0;
  for (; frames < 240 && !(shown && frames > 60); ++frames) {
    ASSERT_TRUE(SameFrame());
    redrawn += composed.drawer().stats().redrawnBoxes > 0 ? 1 : 0;
    GameObject* bracket = gm->uiInfo.betweenPoolMatchesEnable.get();
    shown = shown || (bracket && bracket->activeInHierarchy());
    Step();
  }
  EXPECT_TRUE(shown);
  EXPECT_GT(redrawn, 10);
}

TEST_F(ComposedFrameTest, WinOverTheDriftingFieldMatchesTheDirectDrawing) {
  ASSERT_TRUE(composed.ok() && direct.ok());
  // The camera drifts under the dimmed field and the opaque panel of the win: each frame is
  // drawn anew, leaving out what the panel paints over.
  AutoplayBot::Settings settings;
  AutoplayBot bot(settings);
  auto won = [&] {
    GameObject* win = gm->uiInfo.enableToShowWin.get();
    return win && win->activeInHierarchy();
  };
  for (int f = 0; f < 20000 && !won(); ++f) Step();
  ASSERT_TRUE(won());
  for (int f = 0; f < 8 && won(); ++f) {
    ASSERT_TRUE(SameFrame());
    Step();
  }
}

TEST_F(ComposedFrameTest, ResizedOutputStartsItsLayersAfresh) {
  ASSERT_TRUE(composed.ok() && direct.ok());
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(SameFrame());
    Step();
  }
  Screen::SetSize(720, 1280);
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(SameFrame());
    Step();
  }
}

// Plain lists drawn both ways: steps added, gone or changed in part between two frames are
// drawn again where they were and where they are, and nowhere else.
struct ListCase {
  const char* name;
  int moved;     // quad of the team batch moved, or -1
  bool added;    // a panel step added over the field
  bool removed;  // the ball step gone
};

DrawItem Quads(const std::vector<Rect>& rects, Color32 color) {
  DrawItem item;
  item.batch.blend = kBlendAlpha;
  for (const Rect& r : rects) {
    const int base = static_cast<int>(item.batch.vertices.size());
    for (Vector2 p : {Vector2(r.x, r.y), Vector2(r.x, r.yMax()), Vector2(r.xMax(), r.yMax()),
                      Vector2(r.xMax(), r.y)})
      item.batch.vertices.push_back({p, {0, 0}, color});
    for (int k : {0, 1, 2, 0, 2, 3}) item.batch.indices.push_back(base + k);
  }
  return item;
}

RenderList Field(const ListCase& c, bool after) {
  RenderList list;
  list.screenWidth = 320;
  list.screenHeight = 120;
  CameraPass pass;
  pass.pixelRect = Rect(0, 0, 320, 120);
  pass.clearFlags = CameraClearFlags::SolidColor;
  pass.backgroundColor = Color(0, 0.5f, 0, 1);
  std::vector<Rect> team = {Rect(10, 10, 20, 30), Rect(100, 60, 20, 30), Rect(250, 20, 20, 30)};
  if (after && c.moved >= 0) team[static_cast<size_t>(c.moved)] = Rect(160, 40, 20, 30);
  pass.items.push_back(Quads(team, Color32(255, 255, 255, 255)));
  if (!(after && c.removed))
    pass.items.push_back(Quads({Rect(60, 80, 6, 6)}, Color32(200, 0, 0, 255)));
  if (after && c.added)
    pass.items.push_back(Quads({Rect(200, 70, 60, 30)}, Color32(0, 0, 80, 160)));
  pass.items.push_back(Quads({Rect(0, 110, 320, 10)}, Color32(90, 90, 90, 200)));
  list.cameras.push_back(pass);
  return list;
}

TEST(ComposedListTest, StepsAddedGoneOrChangedInPartRedrawOnlyWhereTheyReach) {
  const ListCase cases[] = {
      {"a quad of a batch moved", 1, false, false},
      {"a step added", -1, true, false},
      {"a step gone", -1, false, true},
      {"all at once", 2, true, true},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    OffscreenRenderer composed(320, 120), direct(320, 120);
    ASSERT_TRUE(composed.ok() && direct.ok());
    direct.drawer().composeLayers = direct.drawer().skipHidden = false;
    for (int i = 0; i < 12; ++i) composed.Draw(Field(c, false));
    Bitmap a = composed.Draw(Field(c, true)), b = direct.Draw(Field(c, true));
    EXPECT_GT(composed.drawer().stats().redrawnBoxes, 0);  // not the whole frame
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
    EXPECT_EQ(differ, 0u);
  }
}

// A figure early in the list moves now and then, so the layer under everything drops back to
// the steps before it and grows again on top of what it kept: every frame as drawn directly.
TEST(ComposedListTest, BaseLayerDroppedBackAndGrownAgainMatchesTheDirectDrawing) {
  OffscreenRenderer composed(320, 120), direct(320, 120);
  ASSERT_TRUE(composed.ok() && direct.ok());
  direct.drawer().composeLayers = direct.drawer().skipHidden = false;
  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE(frame);
    RenderList list = Field({"still", -1, false, false}, false);
    // Steps every twelve frames, long enough for the layer to take in what is drawn after it.
    const float x = 40 + 12 * static_cast<float>((frame / 12) % 4);
    list.cameras[0].items.insert(list.cameras[0].items.begin() + 1,
                                 Quads({Rect(x, 10, 24, 100)}, Color32(30, 60, 200, 180)));
    // A band over it that changes every frame is drawn again over the layer.
    const auto alpha = static_cast<uint8_t>(100 + 5 * (frame % 10));
    list.cameras[0].items.push_back(Quads({Rect(0, 0, 320, 24)}, Color32(250, 250, 0, alpha)));
    Bitmap a = composed.Draw(list), b = direct.Draw(list);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
    ASSERT_EQ(differ, 0u);
  }
}

// Figures moving a little every frame across the field, a band along the top changing with
// them, over a panel whose corners layout left a rounding apart: each frame as drawn directly,
// and only where things moved drawn again, the far-apart ones each in a box of its own.
TEST(ComposedListTest, ManySmallChangesOverAFillARoundingOffRedrawApart) {
  OffscreenRenderer composed(320, 120), direct(320, 120);
  ASSERT_TRUE(composed.ok() && direct.ok());
  direct.drawer().composeLayers = direct.drawer().skipHidden = false;
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    RenderList list = Field({"still", -1, false, false}, false);
    std::vector<DrawItem>& items = list.cameras[0].items;
    const float step = static_cast<float>(frame % 3);
    // The panel, under the first figure's path; one corner a rounding off the others.
    DrawItem panel = Quads({Rect(40, 40, 80, 40)}, Color32(20, 20, 120, 150));
    panel.batch.vertices[2].pos.x += 0.004f;
    items.insert(items.begin() + 1, panel);
    // Ten figures, each on its own, every one stepping this frame.
    for (int k = 0; k < 10; ++k)
      items.insert(items.begin() + 1,
                   Quads({Rect(8 + 31 * static_cast<float>(k) + step, 60, 6, 12)},
                         Color32(250, 200, 40, 255)));
    const auto alpha = static_cast<uint8_t>(120 + 10 * (frame % 5));
    items.push_back(Quads({Rect(0, 0, 320, 8)}, Color32(250, 250, 250, alpha)));
    Bitmap a = composed.Draw(list), b = direct.Draw(list);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
    ASSERT_EQ(differ, 0u);
    if (frame >= 12) {
      EXPECT_GT(composed.drawer().stats().redrawnBoxes, 1);
    }
  }
}

// A batch changed in part, in the place of one of last frame's that was drawn after a step
// that is now drawn after it: its unchanged quads are drawn again too, under that step.
TEST(ComposedListTest, ABatchNowUnderAStepItWasOverRedrawsItsUnchangedQuads) {
  OffscreenRenderer composed(320, 120), direct(320, 120);
  ASSERT_TRUE(composed.ok() && direct.ok());
  direct.drawer().composeLayers = direct.drawer().skipHidden = false;
  auto list = [](bool after) {
    RenderList l = Field({"still", -1, false, false}, false);
    std::vector<DrawItem>& items = l.cameras[0].items;
    items.clear();
    const DrawItem sign = Quads({Rect(100, 40, 40, 40)}, Color32(200, 40, 40, 255));
    const DrawItem team =
        Quads({Rect(110, 50, 20, 20), Rect(250, 50, 20, 20)}, Color32(40, 40, 220, 255));
    if (!after) {
      items = {Quads({Rect(10, 10, 8, 8)}, Color32(255, 255, 0, 255)), sign, team};
    } else {
      DrawItem moved = team;
      for (size_t k = 4; k < 8; ++k) moved.batch.vertices[k].pos.y += 5;
      items = {Quads({Rect(10, 14, 8, 8)}, Color32(255, 255, 0, 255)),
               Quads({Rect(40, 14, 8, 8)}, Color32(0, 255, 0, 255)), moved, sign};
    }
    return l;
  };
  for (int i = 0; i < 12; ++i) composed.Draw(list(false));
  Bitmap a = composed.Draw(list(true)), b = direct.Draw(list(true));
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  size_t differ = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
  EXPECT_EQ(differ, 0u);
}

}  // namespace
#endif
