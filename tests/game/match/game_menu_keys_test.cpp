#include "game/match/game_menu_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/game_menu.h"
#include "framework/core/game_menu_item.h"
#include "framework/core/mouse_message_relay.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/physics/collider.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/navigation.h"
#include "platform/ui/rect_transform.h"

/// Takes the board's choices and writes them down.
class BoardChoices : public Behaviour {
 public:
  static inline std::vector<std::string>* out = nullptr;
  void Play() { out->push_back("Play"); }
  void Quit() { out->push_back("Quit"); }
  void Pick(int team) { out->push_back("Pick " + std::to_string(team)); }
};
VLM_REGISTER(BoardChoices, Behaviour)
    .Method("Play", &BoardChoices::Play)
    .Method("Quit", &BoardChoices::Quit)
    .Method("Pick", &BoardChoices::Pick);

namespace {

using Message = GameMenuItem::Message;

// A board in front of the camera: Play and Quit above, a row of three teams below.
class GameMenuKeysTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    BoardChoices::out = &seen;
    Screen::SetSize(1280, 720);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    board = GameObject::Create("Board");
    board->AddComponent<BoardChoices>();
    keys = board->AddComponent<GameMenuKeys>();
    GameObject* frame = GameObject::Create("Frame");
    frame->transform()->SetParent(board->transform());
    frame->SetActive(false);
    keys->frame = frame;
    modes = Menu("Modes");
    teams = Menu("Teams");
    play = Item(modes, "Play", {-3, 2}, Msg("Play"));
    quit = Item(modes, "Quit", {3, 2}, Msg("Quit"));
    for (int i = 0; i < 3; ++i) {
      Message pick = Msg("Pick", Message::Type::Int);
      pick.iarg = i;
      team[i] = Item(teams, "Team" + std::to_string(i), {-3.0f + 3 * i, -2}, pick);
    }
    GameMenu::SetCurrentGameMenu(modes);
    Step(2);  // the items find their menus, faces and relays
  }
  void TearDown() override {
    BoardChoices::out = nullptr;
    EngineTest::TearDown();
  }
  GameMenu* Menu(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(board->transform());
    return go->AddComponent<GameMenu>();
  }
  // An item whose face (a text, 2 x 1 units, with the collider) sits on a child.
  static GameMenuItem* Item(GameMenu* menu, const std::string& name, Vector2 at, const Message& m) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(menu->transform());
    go->transform()->SetPosition({at.x, at.y, 0});
    GameObject* face = GameObject::Create(name + " face");
    face->transform()->SetParent(go->transform());
    face->transform()->SetPosition({at.x, at.y, 0});
    face->transform()->localScale = Vector3(2, 1, 1);
    face->AddComponent<BoxCollider>()->size = Vector3(1, 1, 0.1f);
    auto* text = face->AddComponent<TextMesh>();
    text->text = "XX";
    text->anchor = TextAnchor::MiddleCenter;
    auto* item = go->AddComponent<GameMenuItem>();
    item->messages = {m};
    return item;
  }
  static Message Msg(const std::string& name, Message::Type type = Message::Type::None) {
    Message m;
    m.name = name;
    m.type = type;
    return m;
  }
  void Press(KeyCode k) {
    script.PressAt(Time::frameCount + 1, k);
    Step(2);
  }
  static std::string Highlighted() {
    GameMenuItem* item = GameMenuKeys::Current();
    return item ? item->gameObject()->name : "(none)";
  }

  std::vector<std::string> seen;
  GameObject* board = nullptr;
  GameMenuKeys* keys = nullptr;
  GameMenu *modes = nullptr, *teams = nullptr;
  GameMenuItem *play = nullptr, *quit = nullptr, *team[3] = {};
};

// The keys walk the board on the screen, across the two menus; the focus follows the highlight,
// and Return sends the highlighted item's messages up to the board.
TEST_F(GameMenuKeysTest, KeysWalkTheBoardAcrossMenusAndReturnActivates) {
  EXPECT_EQ(Highlighted(), "Play") << "the focused menu starts on its first item";
  struct Move {
    KeyCode key;
    const char* item;
    bool inTeams;  // the menu that has the focus after the move
  } path[] = {{KeyCode::RightArrow, "Quit", false}, {KeyCode::DownArrow, "Team2", true},
              {KeyCode::A, "Team1", true},          {KeyCode::LeftArrow, "Team0", true},
              {KeyCode::LeftArrow, "Team0", true},  // nothing further left
              {KeyCode::W, "Play", false}};
  for (const Move& m : path) {
    SCOPED_TRACE(m.item);
    Press(m.key);
    EXPECT_EQ(Highlighted(), m.item);
    EXPECT_EQ(GameMenu::currentGameMenu(), m.inTeams ? teams : modes);
  }
  EXPECT_TRUE(seen.empty()) << "a move activated something";
  Press(KeyCode::Return);
  Press(KeyCode::DownArrow);
  Press(KeyCode::RightArrow);
  Press(KeyCode::Space);
  EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Pick 1"}));
}

// The frame stands behind the highlighted face, as large as it and the margin more each side.
TEST_F(GameMenuKeysTest, TheFrameFollowsTheHighlight) {
  GameObject* frame = keys->frame.get();
  keys->margin = 0.25f;
  Press(KeyCode::DownArrow);
  ASSERT_EQ(Highlighted(), "Team0");
  ASSERT_TRUE(frame->activeSelf());
  Vector3 at = frame->transform()->position();
  EXPECT_NEAR(at.x, -3, 1e-4);
  EXPECT_NEAR(at.y, -2, 1e-4);
  EXPECT_GT(at.z, 0) << "not behind the face, away from the camera";
  EXPECT_NEAR(frame->transform()->localScale.x, 2.5f, 1e-4);
  EXPECT_NEAR(frame->transform()->localScale.y, 1.5f, 1e-4);
  // A hidden menu takes the frame away.
  board->SetActive(false);
  Step();
  board->SetActive(true);
  teams->gameObject()->SetActive(false);
  modes->gameObject()->SetActive(false);
  Step();
  EXPECT_FALSE(frame->activeSelf());
}

// A click highlights what it lands on and moves the focus into that item's menu; the keys go on
// from there.
TEST_F(GameMenuKeysTest, AClickMovesTheHighlightAndTheFocus) {
  Vector3 p = Camera::main()->WorldToScreenPoint(team[2]->transform()->position());
  script.ClickAt(Time::frameCount + 1, Vector2(p.x, p.y));
  Step(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"Pick 2"}));
  EXPECT_EQ(Highlighted(), "Team2");
  EXPECT_EQ(GameMenu::currentGameMenu(), teams);
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(Highlighted(), "Team1");
}

// Buttons of the screen's own take the keys: the board's highlight stays where it is.
TEST_F(GameMenuKeysTest, TheScreensOwnButtonsTakeTheKeys) {
  Navigation::enabled = true;
  GameObject* canvas = GameObject::Create("Canvas", true);
  canvas->AddComponent<Canvas>();
  GameObject* b = GameObject::Create("Back", true);
  b->transform()->SetParent(canvas->transform(), false);
  auto* rt = dynamic_cast<RectTransform*>(b->transform());
  rt->anchorMin = Vector2(0.4f, 0.4f);
  rt->anchorMax = Vector2(0.6f, 0.6f);
  b->AddComponent<Image>();
  b->AddComponent<Button>();
  Step();
  ASSERT_NE(Navigation::current(), nullptr);
  Press(KeyCode::RightArrow);
  Press(KeyCode::Return);
  EXPECT_EQ(Highlighted(), "Play");
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(keys->frame->activeSelf()) << "two highlights at once";
  Navigation::enabled = false;
}

}  // namespace
