// The menus played with the keyboard alone and with a game controller alone: the arrow keys or
// the d-pad move the frame round the selected button, Return or A press it. A whole quick match
// (team and opponent chosen on the way) and a tournament's start, each with one kind of input.
// The controller is SDL's virtual one, its presses arriving as a real one's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop_fixture.h"
#include "framework/core/game_menu.h"
#include "framework/core/game_menu_item.h"
#include "game/match/game_manager.h"
#include "game/match/game_menu_keys.h"
#include "game/teams/team_data.h"
#include "game/teams/team_panel.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/navigation.h"
#include "platform/ui/ui.h"
#ifdef CRICKET_HAVE_SDL
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_events.h"
#endif

namespace {

enum class Way { Keys, Pad };
enum class Move { Up, Down, Left, Right, Press, Swing };

class MenuKeysTest : public DesktopMatchTest {
 protected:
  void TearDown() override {
#ifdef CRICKET_HAVE_SDL
    if (pad >= 0) SdlEvents::DetachController(pad);
    if (backend) Engine::SetBackend(nullptr);
    backend.reset();
#endif
    DesktopMatchTest::TearDown();
  }
  /// Plays with SDL's virtual controller; false (and the test skipped) without SDL.
  bool UsePad() {
    way = Way::Pad;
#ifdef CRICKET_HAVE_SDL
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindowOptions o;
    o.width = 320;
    o.height = 180;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    backend = SdlBackend::Create(o, &error);
    EXPECT_NE(backend, nullptr) << error;
    if (!backend) return false;
    Engine::SetBackend(backend.get());
    pad = SdlEvents::AttachController();
    EXPECT_GE(pad, 0) << "SDL made no virtual controller";
    Step();
    return pad >= 0;
#else
    return false;
#endif
  }
  /// One press (down, then up) by this test's kind of input, and a frame more.
  void Do(Move m) {
    if (way == Way::Keys) {
      static const KeyCode keys[] = {KeyCode::UpArrow,    KeyCode::DownArrow, KeyCode::LeftArrow,
                                     KeyCode::RightArrow, KeyCode::Return,    KeyCode::LeftArrow};
      script.PressAt(Time::frameCount + 1, keys[static_cast<int>(m)]);
      Step(3);
      return;
    }
#ifdef CRICKET_HAVE_SDL
    static const GamepadButton buttons[] = {GamepadButton::DPadUp,   GamepadButton::DPadDown,
                                            GamepadButton::DPadLeft, GamepadButton::DPadRight,
                                            GamepadButton::A,        GamepadButton::RightShoulder};
    GamepadButton b = buttons[static_cast<int>(m)];
    SdlEvents::ControllerButton(pad, b, true);
    Step();
    SdlEvents::ControllerButton(pad, b, false);
    Step(2);
#endif
  }
  /// Whether the selected button calls `method` when pressed, or the highlighted menu item
  /// sends it.
  static bool SelectedCalls(const std::string& method) {
    if (Button* b = Navigation::current())
      return std::any_of(b->onClick.begin(), b->onClick.end(),
                         [&](const Button::Call& c) { return c.method == method; });
    GameMenuItem* item = GameMenuKeys::Current();
    return item && std::any_of(item->messages.begin(), item->messages.end(),
                               [&](const GameMenuItem::Message& m) { return m.name == method; });
  }
  /// The selected button's or the highlighted item's object.
  static GameObject* Selected() {
    if (Button* b = Navigation::current()) return b->gameObject();
    GameMenuItem* item = GameMenuKeys::Current();
    return item ? item->gameObject() : nullptr;
  }
  /// Moves `m` until the selected button calls `method` (a few moves at most).
  bool MoveTo(Move m, const std::string& method) {
    for (int i = 0; i < 6 && !SelectedCalls(method); ++i) Do(m);
    return SelectedCalls(method);
  }
  /// The selection moves into a team row, one panel to the right, and presses it: that
  /// panel's team is then the row's choice.
  void ChooseInRow(const std::string& method) {
    ASSERT_TRUE(MoveTo(Move::Down, method)) << "no team row below";
    GameObject* before = Selected();
    Do(Move::Right);
    GameObject* picked = Selected();
    ASSERT_TRUE(SelectedCalls(method));
    EXPECT_NE(picked, before) << "Right stayed on the same team";
    Do(Move::Press);
    auto* panel = picked->GetComponent<TeamPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->chosenMark);
    EXPECT_TRUE(panel->chosenMark->activeSelf()) << "the pressed team is not the chosen one";
    int want = panel->displayedTeam();
    EXPECT_EQ(method == "SetBattingTeamToThis" ? gm->PlayerTeamIndex() : gm->FieldTeamIndex(),
              want);
  }
  /// From the menu to the scene's reload after the result, swinging once every delivery.
  bool PlayQuickMatch() {
    // Up out of the rows to the mode above the chosen column; Quick Match is left of Tournament.
    for (int i = 0; i < 6 && !SelectedCalls("QuickMatch") && !SelectedCalls("NewTournament"); ++i)
      Do(Move::Up);
    if (SelectedCalls("NewTournament")) Do(Move::Left);
    if (!SelectedCalls("QuickMatch")) return false;
    Do(Move::Press);
    GameManager* first = GameManager::single.get();
    for (int i = 0; i < 60000; ++i) {
      if (GameManager::single.get() != first) return true;
      balls = std::max(balls, gm->BallsThrown());
      if (Time::frameCount % 8 == 0) {
        GameObject* swing = gm->uiInfo.gameplayDisplayControl.get();
        bool canSwing = BallInFlight() && swing && swing->activeInHierarchy() && !gm->Swung();
        Do(canSwing ? Move::Swing : Move::Press);
        swings += canSwing;
        continue;
      }
      Step();
    }
    return false;
  }

  /// On past the screens before the first ball (the pool's record, the batting card).
  bool ToFirstDelivery() {
    for (int i = 0; i < 20000 && !BallInFlight(); ++i) {
      if (Time::frameCount % 8 == 0)
        Do(Move::Press);
      else
        Step();
    }
    return BallInFlight();
  }

  Way way = Way::Keys;
  int swings = 0, balls = 0;
#ifdef CRICKET_HAVE_SDL
  std::unique_ptr<SdlBackend> backend;
  int pad = -1;
#endif
};

// The frame round the highlighted item of the menu in the field: it starts on Quick Match,
// moves with the keys into the team rows and back, stands out of the item on every side, and
// follows a click.
TEST_F(MenuKeysTest, TheFrameShowsTheHighlightedItemAndFollowsIt) {
  auto* keys = GameObject::Find("Menu")->GetComponent<GameMenuKeys>();
  ASSERT_NE(keys, nullptr);
  GameObject* f = keys->frame.get();
  ASSERT_NE(f, nullptr);
  Step(2);
  ASSERT_TRUE(SelectedCalls("QuickMatch")) << "the menu does not start on Quick Match";
  // The frame stands out of the item's face on every side.
  auto framed = [&] {
    Rect b = GameMenuKeys::ScreenRectOf(GameMenuKeys::Current());
    Rect r = RendererScreenRect(f->GetComponent<Renderer>());
    return f->activeInHierarchy() && r.x < b.x && r.y < b.y && r.x + r.width > b.x + b.width &&
           r.y + r.height > b.y + b.height;
  };
  EXPECT_TRUE(framed());
  struct Step {
    Move move;
    const char* sends;
  } path[] = {{Move::Right, "NewTournament"},
              {Move::Down, "SetBattingTeamToThis"},
              {Move::Down, "SetBattingTeamToThis"},  // its second line
              {Move::Down, "SetFieldingTeamToThis"},
              {Move::Up, "SetBattingTeamToThis"},
              {Move::Up, "SetBattingTeamToThis"},
              {Move::Up, "NewTournament"},
              {Move::Left, "QuickMatch"}};
  for (const Step& s : path) {
    SCOPED_TRACE(s.sends);
    Do(s.move);
    EXPECT_TRUE(SelectedCalls(s.sends));
    EXPECT_TRUE(framed());
  }
  // Back on the modes, their menu has the focus again.
  EXPECT_EQ(GameMenu::currentGameMenu(), GameMenuKeys::Current()->myMenu.get());
  // A click highlights what it clicked, in its own menu.
  Rect third = MenuItemRects("SetFieldingTeamToThis").at(2);
  ClickAt(Vector2(third.x + third.width / 2, third.y + third.height / 2));
  ASSERT_TRUE(SelectedCalls("SetFieldingTeamToThis"));
  EXPECT_TRUE(framed());
  EXPECT_EQ(gm->FieldTeamIndex(), 2);
  ClickButton("QuickMatch");
  EXPECT_FALSE(GameMenuKeys::Current()) << "the match's screen has items to highlight";
  EXPECT_FALSE(f->activeInHierarchy());
}

TEST_F(MenuKeysTest, AQuickMatchByKeysAlone) {
  Step(2);
  ChooseInRow("SetBattingTeamToThis");
  ChooseInRow("SetFieldingTeamToThis");
  ASSERT_TRUE(PlayQuickMatch());
  EXPECT_GT(balls, 0);
  EXPECT_EQ(swings, balls);
  EXPECT_TRUE(log.Contains("Zorvik - win - Show Ad") || log.Contains("Zorvik - Lose - Show Ad"));
}

TEST_F(MenuKeysTest, ATournamentStartByKeysAlone) {
  Step(2);
  ASSERT_TRUE(MoveTo(Move::Right, "NewTournament"));
  Do(Move::Press);
  // The name board has the keyboard now: W, A, S and D are letters of the name.
  script.TypeAt(Time::frameCount + 1, "Wasd");
  Step(3);
  Do(Move::Press);  // Return: the name is kept and the tournament starts
  EXPECT_TRUE(gm->IsTourney());
  ASSERT_TRUE(ToFirstDelivery());
  // Typed after the name the board offers.
  const std::string& name =
      TeamData::single->teams.at(static_cast<size_t>(gm->PlayerTeamIndex())).name;
  EXPECT_TRUE(name.size() > 4 && name.compare(name.size() - 4, 4, "Wasd") == 0) << name;
}

TEST_F(MenuKeysTest, AQuickMatchByTheControllerAlone) {
  if (!UsePad()) GTEST_SKIP() << "no SDL virtual controller";
  ChooseInRow("SetBattingTeamToThis");
  ChooseInRow("SetFieldingTeamToThis");
  ASSERT_TRUE(PlayQuickMatch());
  EXPECT_GT(balls, 0);
  EXPECT_EQ(swings, balls);
  EXPECT_TRUE(log.Contains("Zorvik - win - Show Ad") || log.Contains("Zorvik - Lose - Show Ad"));
}

TEST_F(MenuKeysTest, ATournamentStartByTheControllerAlone) {
  if (!UsePad()) GTEST_SKIP() << "no SDL virtual controller";
  ASSERT_TRUE(MoveTo(Move::Right, "NewTournament"));
  Do(Move::Press);
  // The name board's own buttons: the controller cannot type, so it goes to Play.
  ASSERT_TRUE(MoveTo(Move::Right, "Confirm"));
  Do(Move::Press);
  EXPECT_TRUE(gm->IsTourney());
  ASSERT_TRUE(ToFirstDelivery());
}

TEST_F(MenuKeysTest, TheControlsScreenByKeys) {
  Step(2);
  // Up to the top row, then along it to Controls.
  auto selected = [] { return Selected() ? Selected()->name : std::string(); };
  for (int i = 0; i < 4; ++i) Do(Move::Up);
  for (int i = 0; i < 6 && selected() != "ControlsButton"; ++i) Do(Move::Left);
  ASSERT_EQ(selected(), "ControlsButton");
  Do(Move::Press);
  GameObject* controls = GameObject::Find("ControlsScreen");
  ASSERT_TRUE(controls && controls->activeInHierarchy());
  // Change waits for a key: the arrow it gets is the control's, not a move.
  ASSERT_TRUE(SelectedCalls("Listen"));
  Button* change = Navigation::current();
  Do(Move::Press);
  Do(Move::Down);
  EXPECT_EQ(Navigation::current(), change) << "the new key moved the selection";
  // Back to the menu by the keys.
  ASSERT_TRUE(MoveTo(Move::Down, "SetActive") || MoveTo(Move::Right, "SetActive"));
  Do(Move::Press);
  EXPECT_FALSE(controls->activeInHierarchy());
  EXPECT_TRUE(SelectedCalls("QuickMatch")) << "the menu came back elsewhere";
}

}  // namespace

namespace {

TEST_F(MenuKeysTest, ThePauseScreenByKeys) {
  Step(2);
  Do(Move::Press);  // Quick Match, where the menu starts
  ASSERT_TRUE(PlayUntil([&] { return CardShown(); }));
  Step(30);  // past the card's first moments, when presses do not count yet
  script.PressAt(Time::frameCount + 1, KeyCode::Escape);
  Step(3);
  ASSERT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(SelectedCalls("SetActive")) << "Resume is not selected";
  Do(Move::Down);  // nothing else to go to
  Do(Move::Press);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(CardShown()) << "the press on Resume also went past the card";
}

}  // namespace
