/*
 * Runs menus, menu items and buttons through scripted frames and compares the order of what they
 * report. Items send named messages up to a RecordingMenu, which appends to a list owned by the
 * fixture; focus changes land in the same list, so one comparison covers both. Items are reached
 * through hot controls read by CustomInput, by touches on colliders seen from the main camera, or
 * by a direct call. The button tests reuse this setup but log each event with its frame number and
 * the look shown at that moment. Components start during Step, so a test sets their fields before
 * the first one.
 */
#include "framework/core/game_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/animation/uv_quad.h"
#include "framework/core/custom_input.h"
#include "framework/core/game_menu_item.h"
#include "framework/core/mouse_message_relay.h"
#include "framework/core/vlm_ui_button.h"
#include "framework/render/nineslice_mesh_renderer.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

/// Writes what the focus tells it, and the menu messages it receives, to one shared list.
class RecordingMenu : public GameMenu {
 public:
  // Static, so that several menus write to one list and the order between them can be checked. It
  // is used without a null check and has to be set before a menu gets the focus or a message.
  static inline std::vector<std::string>* out = nullptr;
  void OnBecameActive() override { out->push_back(gameObject()->name + " active"); }
  void OnBecameInactive() override { out->push_back(gameObject()->name + " inactive"); }
  void Ping() { out->push_back("Ping"); }
  void Score(int runs) { out->push_back("Score " + std::to_string(runs)); }
  void Team(const std::string& name) { out->push_back("Team " + name); }
  void Speed(float f) { out->push_back("Speed " + std::to_string(f)); }
  void Sound(bool on) { out->push_back(std::string("Sound ") + (on ? "on" : "off")); }
  void Pick(GameObject* go) { out->push_back("Pick " + (go ? go->name : std::string("none"))); }
};
// Items name their messages by string, and these registrations connect such a name to a method.
// There is one method for each kind of argument: none, int, string, float, bool and object.
VLM_REGISTER(RecordingMenu, GameMenu)
    .Method("Ping", &RecordingMenu::Ping)
    .Method("Score", &RecordingMenu::Score)
    .Method("Team", &RecordingMenu::Team)
    .Method("Speed", &RecordingMenu::Speed)
    .Method("Sound", &RecordingMenu::Sound)
    .Method("Pick", &RecordingMenu::Pick);

namespace {

using Message = GameMenuItem::Message;

// Provides a main camera 10 units in front of the items, which pointer tests need to turn
// positions into screen points, and a "Menu" control set. Go has just a key and Step just an axis,
// so each is driven on its own. The set is registered in the first Step a test makes.
class GameMenuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RecordingMenu::out = &seen;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    // The menu keys: Return activates, the "Stick" axis steps.
    Input::DefineAxis("Stick", {}, {});
    auto* ci = GameObject::Create("Input")->AddComponent<CustomInput>();
    CustomInput::Control go;
    go.name = "Go";
    go.positiveKeys = {KeyCode::Return};
    CustomInput::Control step;
    step.name = "Step";
    step.axes = {"Stick"};
    ci->controlSets[0].name = "Menu";
    ci->controlSets[0].controls = {go, step};
  }
  void TearDown() override {
    // The list is a member of the fixture, so the static pointer must not outlive the test.
    RecordingMenu::out = nullptr;
    EngineTest::TearDown();
  }

  static RecordingMenu* Menu(const std::string& name) {
    return GameObject::Create(name)->AddComponent<RecordingMenu>();
  }
  /// An item under `menu` whose collider sits on a child, at x.
  static GameMenuItem* Item(GameMenu* menu, const std::string& name, float x,
                            bool collider = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(menu->transform());
    go->transform()->SetPosition({x, 0, 0});
    if (collider) {
      GameObject* box = GameObject::Create(name + " box");
      box->transform()->SetParent(go->transform());
      box->transform()->SetPosition({x, 0, 0});
      // The box reaches 1 unit to each side of x. Items at -3 and 3 cover -4 to -2 and 2 to 4, so
      // a touch hits just one of them.
      box->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
      box->AddComponent<MeshRenderer>();
    }
    return go->AddComponent<GameMenuItem>();
  }
  static Vector2 ScreenOf(const Component* c) {
    Vector3 p = Camera::main()->WorldToScreenPoint(c->transform()->position());
    return Vector2(p.x, p.y);
  }
  static Message Msg(const std::string& name, Message::Type type) {
    Message m;
    m.name = name;
    m.type = type;
    return m;
  }

  std::vector<std::string> seen;
};

TEST_F(GameMenuTest, TheFocusTellsBothMenusOnlyWhenItMoves) {
  RecordingMenu* a = Menu("A");
  RecordingMenu* b = Menu("B");
  GameMenu::SetCurrentGameMenu(a);
  // Setting the menu that already has the focus reports nothing. On a real change the old menu
  // hears first, which is why "A inactive" comes before "B active".
  GameMenu::SetCurrentGameMenu(a);
  GameMenu::SetCurrentGameMenu(b);
  GameMenu::SetCurrentGameMenu(nullptr);
  GameMenu::SetCurrentGameMenu(b);
  EXPECT_EQ(seen, (std::vector<std::string>{"A active", "A inactive", "B active", "B inactive",
                                            "B active"}));
  // A destroyed menu is not told it lost the focus.
  Object::Destroy(b->gameObject());
  Step();
  seen.clear();
  // The focus reads as null once its menu is destroyed, so the next change reports the new menu
  // alone.
  EXPECT_EQ(GameMenu::currentGameMenu(), nullptr);
  GameMenu::SetCurrentGameMenu(a);
  EXPECT_EQ(seen, (std::vector<std::string>{"A active"}));
}

// Every activation, by any way in, is announced to whoever listens (a menu's click sound),
// before the item's messages go.
TEST_F(GameMenuTest, EveryActivationIsAnnouncedBeforeItsMessages) {
  RecordingMenu* main = Menu("Main");
  GameMenuItem* play = Item(main, "Play", 0);
  play->messages = {Msg("Ping", Message::Type::None)};
  play->hotControl = ControlLink("Menu", "Go");
  // The event is static and the handler captures this test, so it has to be unsubscribed before
  // the test ends. The last Activate, made after that, adds a bare Ping.
  int id = GameMenuItem::anyActivated.Subscribe(
      [this](GameMenuItem* i) { seen.push_back("activated " + i->gameObject()->name); });
  Step();
  play->Activate();
  script.PressAt(Time::frameCount + 1, KeyCode::Return);
  Step(2);
  GameMenuItem::anyActivated.Unsubscribe(id);
  play->Activate();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"activated Play", "Ping", "activated Play", "Ping", "Ping"}));
}

TEST_F(GameMenuTest, HotControlSendsTheMessagesUpAndMovesTheFocus) {
  RecordingMenu* main = Menu("Main");
  RecordingMenu* teams = Menu("Teams");
  GameMenuItem* play = Item(main, "Play", -3);
  GameMenuItem* first = Item(teams, "First", -3);
  GameMenuItem* second = Item(teams, "Second", 3);
  GameMenuItem* quit = Item(main, "Quit", 3);

  play->hotControl = ControlLink("Menu", "Go");
  // One message of each type, every one reading its own argument field. They are sent in list
  // order and before the focus moves, so Main receives all six while it is still the current menu.
  play->messages = {Msg("Ping", Message::Type::None),   Msg("Score", Message::Type::Int),
                    Msg("Team", Message::Type::String), Msg("Speed", Message::Type::Float),
                    Msg("Sound", Message::Type::Bool),  Msg("Pick", Message::Type::Object)};
  play->messages[1].iarg = 3;
  play->messages[2].sarg = "Kestrels";
  play->messages[3].farg = 0.5f;
  play->messages[4].barg = true;
  play->messages[5].oarg = quit->gameObject();
  play->menuWhenActivated = teams;
  // Second belongs to Teams, the menu being opened, and becomes current there. Without
  // menuWhenActivated, as for First and Quit below, the item is highlighted in the menu of the one
  // activated.
  play->itemWhenActivated = second;
  // Stepping right on the stick highlights Quit in its own menu.
  first->hotControl = ControlLink("Menu", "Step");
  first->hotControl.axisEdge = 1;
  first->itemWhenActivated = first;
  quit->hotControl = ControlLink("Menu", "Step");
  quit->hotControl.axisEdge = -1;
  quit->itemWhenActivated = quit;

  GameMenu::SetCurrentGameMenu(main);
  script.PressAt(3, KeyCode::Return);
  Step(4);
  EXPECT_EQ(seen, (std::vector<std::string>{"Main active", "Ping", "Score 3", "Team Kestrels",
                                            "Speed 0.500000", "Sound on", "Pick Quit",
                                            "Main inactive", "Teams active"}));
  EXPECT_EQ(GameMenu::currentGameMenu(), teams);
  EXPECT_EQ(teams->currentItem.get(), second);  // in the new menu, not in its own
  EXPECT_EQ(main->currentItem.get(), nullptr);
  EXPECT_EQ(play->myMenu.get(), main);
  EXPECT_EQ(play->coloredObject.get(), play->GetComponentInChildren<MeshRenderer>());

  // The stick: -1 reaches Quit once per push, +1 reaches First.
  auto stick = [this](int frame, float v) {
    script.At(frame, [v] { Input::SetAxisValue("Stick", v); });
  };
  stick(6, -1);
  stick(8, 0);
  stick(9, -1);
  // Runs frames 5 to 10, with pushes at 6 and 9. Quit reacts although Teams has the focus, so a
  // hot control does not depend on its menu being current.
  Step(6);
  EXPECT_EQ(main->currentItem.get(), quit);
  // Cleared so that a repeated activation by the held stick would show up as Quit again.
  main->currentItem = nullptr;
  stick(11, -1);  // held: no new push
  Step(1);
  EXPECT_EQ(main->currentItem.get(), nullptr);
  stick(12, 0);
  stick(13, 1);
  Step(2);
  EXPECT_EQ(main->currentItem.get(), nullptr);
  EXPECT_EQ(teams->currentItem.get(), first);
}

TEST_F(GameMenuTest, PointerHighlightsOnTouchAndActivatesOnRelease) {
  RecordingMenu* main = Menu("Main");
  GameMenuItem* play = Item(main, "Play", -3);
  GameMenuItem* quit = Item(main, "Quit", 3);
  play->messages = {Msg("Ping", Message::Type::None)};
  // Quit's message never goes out in this test; a Score in the list would mean that lifting on
  // Quit had counted as a press.
  quit->messages = {Msg("Score", Message::Type::Int)};
  Step();
  // The relay went on the collider's object.
  EXPECT_NE(play->GetComponentInChildren<BoxCollider>()->GetComponent<MouseMessageRelay>(),
            nullptr);
  Vector2 p = ScreenOf(play->GetComponentInChildren<BoxCollider>());
  Vector2 q = ScreenOf(quit->GetComponentInChildren<BoxCollider>());
  // The touch goes down in frame 3 and lifts in frame 5. Step(3) runs up to frame 4, where the
  // item is highlighted but its message has not gone yet.
  script.TouchAt(3, p, 2);
  Step(3);
  EXPECT_EQ(main->currentItem.get(), play);  // highlighted at the touch
  EXPECT_TRUE(seen.empty());
  Step(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Ping"}));
  // Sliding onto Quit highlights it; lifting there is no press.
  script.At(7, [p] { Input::TouchDown(50, p); }).At(8, [q] { Input::TouchMove(50, q); }).At(9, [q] {
    Input::TouchUp(50, q);
  });
  Step(4);
  EXPECT_EQ(main->currentItem.get(), quit);
  EXPECT_EQ(seen, (std::vector<std::string>{"Ping"}));
}

TEST_F(GameMenuTest, ItemsWithoutAMenuOrACollider) {
  GameObject* loose = GameObject::Create("Loose");
  loose->AddComponent<BoxCollider>();
  // The item is removed during the first step, so it is watched through a Ref.
  Ref<GameMenuItem> lost(loose->AddComponent<GameMenuItem>());
  RecordingMenu* main = Menu("Main");
  GameMenuItem* bare = Item(main, "Bare", 0, false);
  bare->hotControl = ControlLink("Menu", "Go");
  // Lacking a collider costs Bare its pointer input but not its hot control, which still sends
  // both messages. RecordingMenu registers no method called Nobody.
  bare->messages = {Msg("Nobody", Message::Type::None), Msg("Ping", Message::Type::None)};
  GameMenuItem* wrong = Item(main, "Wrong", 4);
  wrong->hotControl = ControlLink("Menu", "Nope");
  script.PressAt(3, KeyCode::Return);
  Step(3);
  EXPECT_TRUE(log.Contains("Loose menuitem has no menu parent", LogLevel::Info));
  EXPECT_FALSE(lost);
  EXPECT_TRUE(log.Contains("Bare must have a collider child to be a menu item!", LogLevel::Error));
  // Without a receiver the first message is reported; the second still goes.
  EXPECT_TRUE(log.Contains("SendMessage Nobody has no receiver!"));
  EXPECT_EQ(seen, (std::vector<std::string>{"Ping"}));
  // An unknown hot control is an error every frame.
  int errors = 0;
  // Counts the log lines that name the missing control, since Contains would not tell one from
  // three.
  for (const std::string& line : log.Lines()) errors += line.find("'Nope'") != std::string::npos;
  EXPECT_EQ(errors, 3);  // one a frame
}

class ButtonTest : public GameMenuTest {
 protected:
  VlmUIButton* MakeButton(bool collider = true) {
    GameObject* go = GameObject::Create("Swing");
    if (collider) go->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    // The handlers read nmr when an event arrives, so a second MakeButton makes any earlier
    // button's handlers look at the new renderer. Destroy the first button before making another.
    nmr = go->AddComponent<NinesliceMeshRenderer>();
    auto* b = go->AddComponent<VlmUIButton>();
    // The up look is the upper half of the texture and the down look the lower half, so a region
    // starting at y 0 means down.
    b->ninesliceUp = Rect(0, 0.5f, 1, 0.5f);
    b->ninesliceDown = Rect(0, 0, 1, 0.5f);
    for (auto* e : {&b->onDown, &b->onUp, &b->onHold, &b->onUpAsButton}) {
      const char* what = e == &b->onDown   ? "down"
                         : e == &b->onUp   ? "up"
                         : e == &b->onHold ? "hold"
                                           : "click";
      // Each event adds a token such as "3down" to events and one letter to looks, so the two stay
      // in step. The letter is taken inside the handler and shows the look as a subscriber would
      // see it.
      e->Subscribe([this, what](VlmUIButton*) {
        events += (events.empty() ? "" : " ") + std::to_string(Time::frameCount) + what;
        looks += nmr->uvRegion.y == 0 ? 'D' : 'U';
      });
    }
    return b;
  }
  NinesliceMeshRenderer* nmr = nullptr;
  std::string events, looks;
};

TEST_F(ButtonTest, TapSlideOffAndLooks) {
  VlmUIButton* b = MakeButton();
  Step(2);  // the button puts a relay on itself, the relay a projector on the camera
  EXPECT_EQ(nmr->uvRegion, Rect(0, 0.5f, 1, 0.5f));  // up at start
  Vector2 at = ScreenOf(b);
  script.TouchAt(3, at, 3);
  Step(4);
  // The button's frame step runs before the projector's: held from the frame after the press.
  EXPECT_EQ(events, "3down 4hold 5hold 6hold 6up 6click");
  // Handlers see the down look from the press until the release.
  EXPECT_EQ(looks, "DDDDUU");
  EXPECT_EQ(nmr->uvRegion, Rect(0, 0.5f, 1, 0.5f));

  events.clear();
  // Leaving the collider ends the press. Frame 9 still gives a hold, then the up, and no click
  // follows.
  script.SwipeAt(8, at, Vector2(2, 2), 3);
  Step(6);
  EXPECT_EQ(events, "8down 9hold 9up");
}

// On the screen's interface: the face under a Button takes its presses from it, by the mouse, a
// finger and a press that slides off.
TEST_F(ButtonTest, AFaceUnderAnInterfaceButton) {
  Screen::SetSize(800, 600);
  GameObject* canvas = GameObject::Create("Canvas", true);
  canvas->AddComponent<Canvas>();
  GameObject* go = GameObject::Create("SwingButton", true);
  go->transform()->SetParent(canvas->transform(), false);
  // The cast relies on the object having been created with true. Both anchors sit in the parent's
  // lower left corner, so the offsets place the rectangle at 100 to 300 by 100 to 200, and the
  // point (200, 150) is its centre.
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->anchorMin = rt->anchorMax = Vector2(0, 0);
  rt->offsetMin = Vector2(100, 100);
  rt->offsetMax = Vector2(300, 200);
  go->AddComponent<Image>();
  int clicks = 0;
  go->AddComponent<Button>()->clicked.Subscribe([&] { ++clicks; });
  // Made without a collider, so the presses can come just from the Button above it.
  VlmUIButton* b = MakeButton(false);
  b->transform()->SetParent(go->transform(), false);
  Step(2);
  EXPECT_EQ(nmr->uvRegion, Rect(0, 0.5f, 1, 0.5f));
  struct Case {
    const char* what;
    std::function<void(int)> press;
    int frames;
    const char* events;
    int clicks;
  };
  const Vector2 on(200, 150), off(500, 500);
  const Case cases[] = {
      {"click", [&](int f) { script.ClickAt(f, on); }, 3, "+0down +0hold +1up +1click", 1},
      {"tap", [&](int f) { script.TouchAt(f, on, 2); }, 4, "+0down +0hold +1hold +2up +2click", 1},
      {"slide off", [&](int f) { script.SwipeAt(f, on, off, 2); }, 4, "+0down +0hold +1hold +2up",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    looks.clear();
    clicks = 0;
    int f = Time::frameCount + 1;
    c.press(f);
    Step(c.frames + 1);
    // Frames relative to the press. The pointer pass runs before the frame step, so the
    // press's own frame already holds.
    std::string rel;
    // Splits events at the spaces and subtracts f from each leading number. With f = 3, "3down
    // 3hold 4up 4click" becomes "+0down +0hold +1up +1click", so every case can use fixed text
    // whatever frame it starts in.
    size_t i = 0;
    while (i < events.size()) {
      size_t j = i;
      while (j < events.size() && isdigit(static_cast<unsigned char>(events[j]))) ++j;
      size_t k = events.find(' ', j);
      if (k == std::string::npos) k = events.size();
      rel += (rel.empty() ? "+" : " +") + std::to_string(std::stoi(events.substr(i, j - i)) - f) +
             events.substr(j, k - j);
      i = k + 1;
    }
    EXPECT_EQ(rel, c.events);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(looks.substr(0, 1), "D") << "no down look while pressed";
    EXPECT_EQ(nmr->uvRegion, Rect(0, 0.5f, 1, 0.5f)) << "not up again";
  }
}

TEST_F(ButtonTest, WithoutAutoTheLookStaysAndWithoutAColliderNothingComes) {
  VlmUIButton* b = MakeButton();
  b->auto_ = false;
  // A region that is neither the up nor the down look, so a write by the button would show. The
  // events themselves still arrive without auto_.
  nmr->uvRegion = Rect(0.25f, 0.25f, 0.5f, 0.5f);
  Step(2);
  script.TouchAt(3, ScreenOf(b), 1);
  Step(3);
  EXPECT_EQ(events, "3down 4hold 4up 4click");
  EXPECT_EQ(nmr->uvRegion, Rect(0.25f, 0.25f, 0.5f, 0.5f));

  // Both buttons would write to the same events string, so the first one goes before the second is
  // made.
  Object::Destroy(b->gameObject());
  Step();
  events.clear();
  // The collider on a child: the button's own object has none, so no relay and no events.
  VlmUIButton* lone = MakeButton(false);
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(lone->transform());
  child->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
  Step(2);
  script.TouchAt(Time::frameCount + 1, ScreenOf(lone), 2);
  Step(4);
  EXPECT_EQ(lone->GetComponent<MouseMessageRelay>(), nullptr);
  EXPECT_EQ(events, "");
}

TEST_F(ButtonTest, AQuadShowsTheUpAndDownCoordinates) {
  GameObject* go = GameObject::Create("Quad");
  go->AddComponent<BoxCollider>();
  auto* quad = go->AddComponent<UVQuad>();
  auto* b = go->AddComponent<VlmUIButton>();
  b->uvsUp = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
  // The down look takes the lower left quarter of the texture, with its corners in the same order
  // as the up look.
  b->uvsDown = {Vector2(0, 0), Vector2(0.5f, 0), Vector2(0.5f, 0.5f), Vector2(0, 0.5f)};
  Step(2);
  EXPECT_EQ(quad->uvs, b->uvsUp);
  script.TouchAt(3, ScreenOf(b), 2);
  // Stops in frame 3, while the finger is down; the release follows in frame 5, inside the next
  // two steps.
  Step(1);
  EXPECT_EQ(quad->uvs, b->uvsDown);
  ASSERT_NE(quad->mesh(), nullptr);
  EXPECT_EQ(quad->mesh()->uv, b->uvsDown);  // applied at once
  Step(2);
  EXPECT_EQ(quad->uvs, b->uvsUp);
}

}  // namespace
