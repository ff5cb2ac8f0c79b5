/*
 * Drives CustomInput's static queries through scripted frames and checks raw values, smoothing,
 * axis edges, key lists, registration and touches. The Make helper fills the first control set
 * before a single step registers it, and from then on queries find a control by set name and
 * control name. Input changes either go straight to Input or wait in script for a coming frame,
 * which Step then runs. Smoothing and edges depend on what earlier reads saw, so the number and
 * order of reads are part of what is tested.
 */
#include "framework/core/custom_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"

namespace {

// A binary fraction, so that realtime sums exactly.
constexpr float kTenth = 0.125f;

// Adds an axis named Stick that has no keys, so tests set its value by hand. The controls built by
// Keys read it too, and while it rests at 0 the keys decide.
class CustomInputTest : public EngineTest {
 protected:
  using Control = CustomInput::Control;

  void SetUp() override {
    EngineTest::SetUp();
    Input::DefineAxis("Stick", {}, {});
  }

  /// A CustomInput whose single set "Bat" holds `controls`, started.
  CustomInput* Make(std::vector<Control> controls, const std::string& object = "Input") {
    // The set is filled before the step because the component registers its controls during it.
    // That step uses up frame 1, so scripts with fixed frame numbers begin at 2.
    GameObject* go = GameObject::Create(object);
    auto* ci = go->AddComponent<CustomInput>();
    ci->controlSets[0].name = "Bat";
    ci->controlSets[0].controls = std::move(controls);
    Step(1, kTenth);
    return ci;
  }

  static Control Keys(const std::string& name, std::vector<KeyCode> pos,
                      std::vector<KeyCode> neg = {}) {
    Control c;
    c.name = name;
    c.positiveKeys = std::move(pos);
    c.negativeKeys = std::move(neg);
    c.axes = {"Stick"};
    return c;
  }

  /// Holds `key` from the next frame on (or lets go).
  void Hold(KeyCode key, bool down) {
    script.At(Time::frameCount + 1, [key, down] { Input::SetKeyState(key, down); });
  }
};

TEST_F(CustomInputTest, RawValueFromKeysAndNamedAxes) {
  // The expected values rest on these rules: a named axis away from 0 beats the keys unless the
  // type is Keys, a held negative key beats a positive one, inversion flips the sign, and a
  // disabled direction turns a value of that sign into 0. With both keys held and the stick at 0.4
  // the result is 0.4, but -1 once the type is Keys.
  struct Case {
    const char* what;
    bool a, d;
    float stick;
    Control::AxisType type;
    bool inverted;
    int disabled;
    float raw;
  };
  using T = Control::AxisType;
  const Case cases[] = {
      {"nothing", false, false, 0, T::Axis, false, 0, 0},
      {"positive", true, false, 0, T::Axis, false, 0, 1},
      {"negative wins over positive", true, true, 0, T::Axis, false, 0, -1},
      {"a named axis wins over the keys", true, true, 0.4f, T::Axis, false, 0, 0.4f},
      {"keys only ignores the axes", true, true, 0.4f, T::Keys, false, 0, -1},
      {"inverted", true, false, 0, T::Axis, true, 0, -1},
      {"inverted axis", false, false, -0.5f, T::Axis, true, 0, 0.5f},
      {"negative half switched off", false, true, 0, T::Axis, false, -1, 0},
      {"positive still reads with the negative half off", true, false, 0, T::Axis, false, -1, 1},
      {"positive half switched off", true, false, 0, T::Axis, false, 1, 0},
      {"a resting axis is positive by sign", false, false, 0, T::Axis, false, 1, 0},
      {"negative reads with the positive half off", false, true, 0, T::Axis, false, 1, -1},
  };
  Make({Keys("Move", {KeyCode::A}, {KeyCode::D})});
  for (const Case& c : cases) {
    // GetControl returns a reference to the live control, so these writes affect the next read.
    // Each row sets the same fields and inputs again, so nothing carries over from the row before.
    Control& ctl = CustomInput::GetControl("Bat", "Move");
    ctl.type = c.type;
    ctl.inverted = c.inverted;
    ctl.disabledDirection = c.disabled;
    Input::ConsumeFrame();  // a key let go reads as held for the rest of the frame it went down
    Input::SetKeyState(KeyCode::A, c.a);
    Input::SetKeyState(KeyCode::D, c.d);
    Input::SetAxisValue("Stick", c.stick);
    EXPECT_FLOAT_EQ(CustomInput::GetAxisRaw("Bat", "Move"), c.raw) << c.what;
    EXPECT_FLOAT_EQ(CustomInput::GetAxisRaw(ControlLink("Bat", "Move")), c.raw) << c.what;
  }
  // The last row left D held, which reads as -1, so this 0 comes from switching off both halves
  // with direction 0.
  CustomInput::DisableControl("Bat", "Move", 0);
  EXPECT_EQ(CustomInput::GetAxisRaw("Bat", "Move"), 0.0f);
}

// One smoothed read per frame of 1/8 s: acceleration 4 gives 0.5 a read, gravity 2 gives 0.25.
TEST_F(CustomInputTest, SmoothingFollowsRealTimeBetweenReads) {
  struct Frame {
    int key;  // 1 press, 0 release, -1 nothing
    bool read;
    float value;
  };
  // A read moves the stored value towards the raw one by rate times the time since the last read,
  // and stops there. The final read comes three frames after the one before: 0.375 s at gravity 2
  // takes 1 down by 0.75 to 0.25, which is under the dead zone of 0.3 and comes back as 0.
  const Frame frames[] = {
      {-1, true, 0},    {1, true, 0.5f},  {-1, true, 1},  {-1, true, 1},
      {0, true, 0.75f}, {-1, true, 0.5f}, {-1, false, 0}, {-1, true, 0},  // 1/4 s: 0.5 down
      {1, false, 0},    {-1, true, 1},                                    // 1/4 s: 1 up
      {0, false, 0},    {-1, false, 0},   {-1, true, 0},  // 0.25 left, inside the dead zone
  };
  Control c = Keys("Move", {KeyCode::RightArrow});
  c.deadZone = 0.3f;
  Make({c});
  Control& ctl = CustomInput::GetControl("Bat", "Move");
  int i = 0;
  for (const Frame& f : frames) {
    if (f.key >= 0) Hold(KeyCode::RightArrow, f.key == 1);
    Step(1, kTenth);
    if (f.read) {
      EXPECT_FLOAT_EQ(CustomInput::GetAxis("Bat", "Move"), f.value) << "frame " << i;
    }
    ++i;
  }
  // The dead zone changes just the returned value; the stored one stays at 0.25, and later
  // smoothing starts from there.
  EXPECT_FLOAT_EQ(ctl.lastAxisValue, 0.25f);
  EXPECT_FLOAT_EQ(ctl.lastAxisTime, Time::realtimeSinceStartup);

  // Switched off, nothing moves.
  CustomInput::DisableControl("Bat", "Move", 0);
  Step(1, kTenth);
  EXPECT_EQ(CustomInput::GetAxis("Bat", "Move"), 0.0f);
  EXPECT_FLOAT_EQ(ctl.lastAxisValue, 0.25f);
  // A switched-off direction is a raw 0, so the smoothing falls back (here over 1/4 s).
  CustomInput::EnableControl("Bat", "Move");
  CustomInput::DisableControl("Bat", "Move", 1);
  // With no dead zone, the 0 returned below is the smoothed value itself. Falling from 0.25 by 2
  // times 0.25 s would reach -0.25, so the fall must stop at the raw 0.
  ctl.deadZone = 0;
  Hold(KeyCode::RightArrow, true);
  Step(1, kTenth);
  EXPECT_EQ(CustomInput::GetAxisRaw("Bat", "Move"), 0.0f);
  EXPECT_EQ(CustomInput::GetAxis("Bat", "Move"), 0.0f);
  EXPECT_FLOAT_EQ(ctl.lastAxisValue, 0.0f);
  // The other way still moves, at the acceleration.
  Input::SetAxisValue("Stick", -1.0f);
  // The right arrow is still held, but the named axis wins with a raw -1. One frame of 0.125 s at
  // acceleration 4 moves the value from 0 to -0.5.
  Step(1, kTenth);
  EXPECT_FLOAT_EQ(CustomInput::GetAxis("Bat", "Move"), -0.5f);
}

TEST_F(CustomInputTest, AxisEdgeFiresOncePerPush) {
  // A push counts when a read finds the axis away from 0 and the last read before that frame saw
  // it at rest. Swinging straight from 1 to -1 is no new push. Further reads in the frame of the
  // push get the same answer, so several callers can share a control.
  struct Frame {
    float stick;  // the axis this frame
    int reads;
    float edge;  // what every read returns
  };
  // Strength does not matter: the closing 0.5 gives a full 1.
  const Frame frames[] = {
      {0, 1, 0}, {1, 2, 1},    {1, 1, 0},  {0, 1, 0}, {1, 1, 1}, {-1, 1, 0},  // no 0 seen
      {0, 1, 0}, {-1, 2, -1},  {-1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0},
      {1, 1, 0},  // released and pressed again while nobody read: no new push
      {0, 1, 0}, {0.5f, 1, 1},
  };
  Make({Keys("Move", {})});
  int i = 0;
  for (const Frame& f : frames) {
    float stick = f.stick;
    script.At(Time::frameCount + 1, [stick] { Input::SetAxisValue("Stick", stick); });
    Step(1, kTenth);
    for (int r = 0; r < f.reads; ++r)
      EXPECT_EQ(CustomInput::GetAxisEdge("Bat", "Move"), f.edge) << "frame " << i << " read " << r;
    ++i;
  }
  // The negative half switched off: its push is swallowed, the positive one still fires.
  CustomInput::DisableControl("Bat", "Move", -1);
  // The table ended with the stick at 0.5. Reading it at rest first makes sure that the 0 returned
  // for -1 comes from the disabled half and not from a missing release.
  Input::SetAxisValue("Stick", 0);
  Step(1, kTenth);
  EXPECT_EQ(CustomInput::GetAxisEdge("Bat", "Move"), 0);
  Input::SetAxisValue("Stick", -1);
  Step(1, kTenth);
  EXPECT_EQ(CustomInput::GetAxisEdge("Bat", "Move"), 0);
  Input::SetAxisValue("Stick", 0);
  Step(1, kTenth);
  EXPECT_EQ(CustomInput::GetAxisEdge("Bat", "Move"), 0);
  Input::SetAxisValue("Stick", 1);
  Step(1, kTenth);
  EXPECT_EQ(CustomInput::GetAxisEdge("Bat", "Move"), 1);
}

TEST_F(CustomInputTest, KeyQueriesLookAtPositiveKeysOnly) {
  // The Which queries report positions in this list: Space 0, Return 1, JoystickButton5 2. Z is a
  // negative key, pressed to show that it appears in none of the answers.
  Make({Keys("Swing", {KeyCode::Space, KeyCode::Return, KeyCode::JoystickButton5}, {KeyCode::Z}),
        Keys("Empty", {})});
  script.At(2, [] {
    Input::SetKeyState(KeyCode::Return, true);
    Input::SetKeyState(KeyCode::JoystickButton5, true);
    Input::SetKeyState(KeyCode::Z, true);
  });
  script.At(3, [] { Input::SetKeyState(KeyCode::Space, true); });
  script.At(4, [] { Input::SetKeyState(KeyCode::Return, false); });

  struct Expect {
    bool any, down, up, all;
    std::vector<int> which, whichDown, whichUp;
  };
  const Expect perFrame[] = {
      {true, true, false, false, {1, 2}, {1, 2}, {}},
      {true, true, false, true, {0, 1, 2}, {0}, {}},
      {true, false, true, false, {0, 2}, {}, {1}},
  };
  for (int f = 0; f < 3; ++f) {
    Step(1, kTenth);
    const Expect& e = perFrame[f];
    EXPECT_EQ(CustomInput::GetKey("Bat", "Swing"), e.any) << f;
    EXPECT_EQ(CustomInput::GetKeyDown("Bat", "Swing"), e.down) << f;
    EXPECT_EQ(CustomInput::GetKeyUp("Bat", "Swing"), e.up) << f;
    EXPECT_EQ(CustomInput::AllKeys("Bat", "Swing"), e.all) << f;
    EXPECT_EQ(CustomInput::WhichKeys("Bat", "Swing"), e.which) << f;
    EXPECT_EQ(CustomInput::WhichKeysDown("Bat", "Swing"), e.whichDown) << f;
    EXPECT_EQ(CustomInput::WhichKeysUp("Bat", "Swing"), e.whichUp) << f;
  }
  // With no positive keys, "all held" is true because no key contradicts it, while "any held" is
  // false.
  EXPECT_TRUE(CustomInput::AllKeys("Bat", "Empty"));
  EXPECT_FALSE(CustomInput::GetKey("Bat", "Empty"));

  // The negative half off leaves the keys alone; the positive half off silences them.
  CustomInput::DisableControl("Bat", "Swing", -1);
  EXPECT_TRUE(CustomInput::GetKey("Bat", "Swing"));
  CustomInput::DisableControl("Bat", "Swing", 1);
  EXPECT_FALSE(CustomInput::GetKey("Bat", "Swing"));
  EXPECT_FALSE(CustomInput::AllKeys("Bat", "Swing"));
  EXPECT_TRUE(CustomInput::WhichKeys("Bat", "Swing").empty());
  CustomInput::EnableControl("Bat", "Swing");
  EXPECT_EQ(CustomInput::GetControl("Bat", "Swing").disabledDirection, 0);
  EXPECT_TRUE(CustomInput::GetKey("Bat", "Swing"));
  CustomInput::DisableControl("Bat", "Swing", 0);
  EXPECT_FALSE(CustomInput::GetKey("Bat", "Swing"));
  // Switching off with direction 0 leaves disabledDirection at 0, so that field alone does not
  // tell whether a control is usable.
  EXPECT_TRUE(CustomInput::GetControl("Bat", "Swing").disabledDirection == 0);
  CustomInput::EnableControl("Bat", "Swing");
  EXPECT_TRUE(CustomInput::GetKey("Bat", "Swing"));
}

TEST_F(CustomInputTest, RegistrationLogsBadNamesAndKeepsTheRest) {
  Control first = Keys("Swing", {KeyCode::Space});
  Control twin = Keys("Swing", {KeyCode::Return});
  Control unnamed = Keys("", {KeyCode::Tab});
  CustomInput* ci = Make({first, twin, unnamed, Keys("Pause", {KeyCode::Escape})});
  EXPECT_TRUE(log.Contains("Swing not added; ", LogLevel::Info));
  EXPECT_TRUE(log.Contains(" not added; ", LogLevel::Info));
  EXPECT_EQ(CustomInput::single, ci);
  ASSERT_EQ(CustomInput::control.size(), 1u);
  // The first of two controls with one name wins, and the lookup returns the element in the
  // component's own vector, not a copy.
  EXPECT_EQ(&CustomInput::GetControl("Bat", "Swing"), &ci->controlSets[0].controls[0]);
  EXPECT_EQ(CustomInput::GetControl("Bat", "Pause").positiveKeys[0], KeyCode::Escape);
  // Lookups are exact; a miss is the caller's error and logs nothing.
  log.Clear();
  EXPECT_THROW(CustomInput::GetKey("Bat", "swing"), KeyNotFoundError);
  EXPECT_THROW(CustomInput::GetKey("Ball", "Swing"), KeyNotFoundError);
  EXPECT_THROW(CustomInput::GetAxisEdge(ControlLink()), KeyNotFoundError);
  EXPECT_TRUE(log.entries().empty());

  CustomInput::SetControlSetActive("Bat", false);
  // The switch goes through the whole set, so the twin and the unnamed control change too although
  // they were not registered.
  for (const Control& c : ci->controlSets[0].controls) EXPECT_FALSE(c.active) << c.name;
  CustomInput::SetControlSetActive("Bat", true);
  for (const Control& c : ci->controlSets[0].controls) EXPECT_TRUE(c.active) << c.name;

  // A second component, in another scene object: it logs, and removes its own object.
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<CustomInput>()->controlSets[0].name = "Bat";
  // Taken before the step, because the object is destroyed during it and the raw pointer must not
  // be used afterwards.
  Ref<GameObject> otherRef(other);
  Step(1, kTenth);
  EXPECT_TRUE(
      log.Contains("Other is a CustomInput but Input is already the CustomInput", LogLevel::Info));
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(CustomInput::single, ci);
  EXPECT_EQ(ci->gameObject()->scene(), SceneManager::PersistentScene());
}

TEST_F(CustomInputTest, SetsWithTheSameNameAreWarnedAbout) {
  GameObject* go = GameObject::Create("Input");
  auto* ci = go->AddComponent<CustomInput>();
  ci->controlSets.resize(3);
  ci->controlSets[0].name = "Menu";
  ci->controlSets[1].name = "Menu";
  ci->controlSets[2].name = "Bat";
  for (auto& s : ci->controlSets) s.controls = {Keys("Go", {KeyCode::Return})};
  Step(1, kTenth);
  EXPECT_TRUE(log.Contains("Menu control not added (", LogLevel::Warning));
  EXPECT_EQ(CustomInput::control.size(), 2u);
  EXPECT_EQ(&CustomInput::GetControl("Menu", "Go"), &ci->controlSets[0].controls[0]);
  // A link lists the component's sets as they stand, duplicates included, and collects controls
  // from both sets named Menu.
  EXPECT_EQ(ControlLink().GetSets(), (std::vector<std::string>{"Menu", "Menu", "Bat"}));
  ControlLink link("Menu", "");
  EXPECT_EQ(link.GetControls(), (std::vector<std::string>{"Go", "Go"}));
  EXPECT_TRUE(ControlLink().GetControls().empty());
}

TEST_F(CustomInputTest, TouchQueries) {
  // The first argument is a finger's id, while the queries take a position in the list of touches:
  // finger 1 is at 0, finger 2 at 1. No component is created, as these queries work without one.
  script.At(1, [] { Input::TouchDown(1, Vector2(10, 20)); });
  script.At(2, [] { Input::TouchDown(2, Vector2(30, 40)); });
  script.At(3, [] { Input::TouchMove(1, Vector2(11, 21)); });
  script.At(4, [] { Input::TouchUp(2, Vector2(30, 40)); });
  struct Expect {
    bool touching0, touched0, touching1, touched1;
    Vector3 pos1;
  };
  // From the frame after its release, finger 2 is gone from the list, and a position past the end
  // reads as the zero vector.
  const Expect perFrame[] = {
      {true, true, false, false, {0, 0, 0}},
      {true, false, true, true, {30, 40, 0}},
      {true, false, true, false, {30, 40, 0}},
      {true, false, false, false, {30, 40, 0}},  // ended: still listed, no longer touching
      {true, false, false, false, {0, 0, 0}},
  };
  for (int f = 0; f < 5; ++f) {
    Step(1, kTenth);
    const Expect& e = perFrame[f];
    EXPECT_EQ(CustomInput::Touching(0), e.touching0) << f;
    EXPECT_EQ(CustomInput::Touched(0), e.touched0) << f;
    EXPECT_EQ(CustomInput::Touching(1), e.touching1) << f;
    EXPECT_EQ(CustomInput::Touched(1), e.touched1) << f;
    EXPECT_EQ(CustomInput::TouchPosition(1), e.pos1) << f;
  }
  EXPECT_EQ(CustomInput::TouchPosition(0), Vector3(11, 21, 0));
  EXPECT_FALSE(CustomInput::Touching(-1));
  EXPECT_FALSE(CustomInput::Touched(20));
}

}  // namespace
