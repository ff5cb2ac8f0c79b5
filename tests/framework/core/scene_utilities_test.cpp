/*
 * Runs the small scene components inside a stepped engine and checks when each one acts and what
 * is left afterwards. The fixture points the engine at the test data, sets a build list of four
 * scenes and counts finished loads through the sceneLoaded event. Components that act on
 * activation are built on an inactive object, configured, and only then activated. Tests then step
 * frames and look at object state, the active scene, the load count or the log.
 */
#include "framework/core/scene_utilities.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine_fixture.h"

namespace {

const std::string kData = std::string(CRICKET_SOURCE_DIR) + "/tests/framework/core/data";

class SceneUtilitiesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetAssetsPath(kData);
    // The position in this list is the build index: 0 is first, 1 is second, 2 is loader and 3 is
    // switches. The load tests rely on the first two.
    SceneManager::SetBuildList(
        {"scenes/first.json", "scenes/second.json", "scenes/loader.json", "scenes/switches.json"});
    loads = 0;
    // Counts every load, including those a test makes itself to set the stage, so tests that check
    // the count zero it after such a load.
    SceneManager::sceneLoaded.Subscribe([this](Scene*) { ++loads; });
  }

  /// A component configured before it comes to life: its object starts inactive.
  template <class T, class F>
  T* Configured(const std::string& name, F configure, GameObject** out = nullptr) {
    GameObject* go = GameObject::Create(name);
    // Must come before AddComponent. On an active object the component would wake with default
    // settings, before configure could choose its timing. The caller activates the object when it
    // is ready.
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    configure(c);
    if (out) *out = go;
    return c;
  }

  int loads = 0;
};

using Timing = SuicideOnStart::Timing;
using Action = SuicideOnStart::Action;

TEST_F(SceneUtilitiesTest, SuicideOnStartActsAtItsMoment) {
  struct Case {
    Timing timing;
    Action action;
    bool goneAtCreation;  // destroyed or deactivated as soon as it comes to life
  };
  const Case cases[] = {
      {Timing::WhenCreated, Action::Destroy, true}, {Timing::WhenCreated, Action::Disable, true},
      {Timing::WhenEnabled, Action::Destroy, true}, {Timing::WhenEnabled, Action::Disable, true},
      {Timing::FirstFrame, Action::Destroy, false}, {Timing::FirstFrame, Action::Disable, false},
      {Timing::EachFrame, Action::Destroy, false},  {Timing::EachFrame, Action::Disable, false},
  };
  for (const Case& c : cases) {
    // The tens digits give the timing and the last digit the action, so a failure names its row.
    SCOPED_TRACE(static_cast<int>(c.timing) * 10 + static_cast<int>(c.action));
    GameObject* go = nullptr;
    Configured<SuicideOnStart>(
        "Doomed",
        [&](SuicideOnStart* s) {
          s->timing = c.timing;
          s->action = c.action;
        },
        &go);
    // Taken while the object is alive; it turns false once the object is destroyed, when the raw
    // pointer may no longer be used.
    Ref<GameObject> ref(go);
    go->SetActive(true);
    // Destruction is deferred, so straight after activation a destroyed object is recognised by
    // IsDestroying, while a disabled one shows it in activeSelf.
    bool hit = c.action == Action::Destroy ? go->IsDestroying() : !go->activeSelf();
    EXPECT_EQ(hit, c.goneAtCreation);
    // One frame is enough for every timing, including the two that did nothing on activation.
    Step(1);
    if (c.action == Action::Destroy) {
      EXPECT_FALSE(ref);
    } else {
      ASSERT_TRUE(ref);
      EXPECT_FALSE(ref->activeSelf());
      // A disabled object still exists, so it is removed here before the next row creates another
      // Doomed.
      Object::Destroy(go);
      Step(1);
    }
  }
}

TEST_F(SceneUtilitiesTest, WhenEnabledDisableDeactivatesOnEveryActivation) {
  GameObject* go = nullptr;
  Configured<SuicideOnStart>(
      "Blinker",
      [](SuicideOnStart* s) {
        s->timing = Timing::WhenEnabled;
        s->action = Action::Disable;
      },
      &go);
  for (int i = 0; i < 3; ++i) {
    go->SetActive(true);
    EXPECT_FALSE(go->activeSelf()) << "activation " << i;
    Step(1);
  }
  EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(SceneUtilitiesTest, GoActsAtOnce) {
  GameObject* go = nullptr;
  auto* s = Configured<SuicideOnStart>(
      "Manual",
      [](SuicideOnStart* s) {
        s->timing = Timing::FirstFrame;
        s->action = Action::Disable;
      },
      &go);
  go->SetActive(true);
  // No frame has run since activation, so the first-frame timing has not acted yet and the
  // deactivation below can only come from Go.
  s->Go();
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(SceneUtilitiesTest, EachFrameBackgroundLoadIsRequestedOnce) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("loader"));
  loads = 0;
  int frames = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        // Counts evaluations of the condition, giving a measure of how long the background load
        // took.
        ++frames;
        return SceneManager::GetActiveScene()->name == "second";
      },
      30));
  // A request every frame would restart the background load and never let it finish.
  EXPECT_GT(frames, 2);
  EXPECT_EQ(loads, 1);
  // Extra frames would expose a second request that finished late.
  Step(5);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(SceneManager::loadPending());
}

TEST_F(SceneUtilitiesTest, LoadPicksByIndexUnlessNegative) {
  struct Case {
    int loadIndex;
    std::string loadName;
    bool asynchronous;
    std::string expected;
  };
  const Case cases[] = {
      {0, "second", false, "first"},  // a valid index wins over the name
      {0, "second", true, "first"},   {-1, "second", false, "second"},
      {-1, "second", true, "second"}, {1, "", true, "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loadIndex) + " " + c.loadName + (c.asynchronous ? " async" : ""));
    // No row loads switches, so leaving this scene is proof that the requested load happened.
    ASSERT_TRUE(SceneManager::LoadSceneNow("switches"));
    auto* l = Configured<LoadScene>("Loader", [&](LoadScene* l) {
      l->when = LoadScene::Timestyle::FirstFrame;
      l->loadIndex = c.loadIndex;
      l->loadName = c.loadName;
      l->asynchronous = c.asynchronous;
    });
    l->gameObject()->SetActive(true);
    // Allows several frames because a background load need not finish in the first one.
    ASSERT_TRUE(StepUntil([&] { return SceneManager::GetActiveScene()->name != "switches"; }, 10));
    EXPECT_EQ(SceneManager::GetActiveScene()->name, c.expected);
  }
}

TEST_F(SceneUtilitiesTest, LoadSceneRequestsAtItsMomentAndRemovesItself) {
  struct Case {
    LoadScene::Timestyle when;
    bool pendingAtCreation;
  };
  const Case cases[] = {
      {LoadScene::Timestyle::WhenCreated, true},
      {LoadScene::Timestyle::FirstFrame, false},
      {LoadScene::Timestyle::EachFrame, false},
      {LoadScene::Timestyle::AfterEachFrame, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.when));
    ASSERT_TRUE(SceneManager::LoadSceneNow("first"));
    loads = 0;
    // Kept across the load, so the removal of the component itself can be seen.
    GameObject* go = nullptr;
    auto* l = Configured<LoadScene>(
        "Loader",
        [&](LoadScene* l) {
          l->when = c.when;
          l->loadIndex = 1;
        },
        &go);
    Object::DontDestroyOnLoad(go);
    Ref<LoadScene> ref(l);
    go->SetActive(true);
    // Only WhenCreated has made its request by the time activation returns; the other moments need
    // the frame below.
    EXPECT_EQ(SceneManager::loadPending(), c.pendingAtCreation);
    Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "second");
    EXPECT_EQ(loads, 1);
    // The component is gone while its object remains, so it removes itself and not the object.
    EXPECT_FALSE(ref);
    ASSERT_TRUE(Ref<GameObject>(go));
    // The object was kept across loads, so the next row's scene change would not clear it away.
    Object::Destroy(go);
    Step(1);
  }
}

TEST_F(SceneUtilitiesTest, SetActiveOnStartActivatesThenDeactivates) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("switches"));
  // Gives the scene's components their first frame, in which the lists are applied.
  Step(1);
  // Inactive objects are not found by name: look through the roots.
  auto root = [](const std::string& name) -> GameObject* {
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
      if (go->name == name) return go;
    return nullptr;
  };
  ASSERT_TRUE(root("A") && root("B") && root("Both"));
  EXPECT_TRUE(root("A")->activeSelf());
  EXPECT_FALSE(root("B")->activeSelf());
  EXPECT_FALSE(root("Both")->activeSelf());  // listed in both: ends inactive
}

TEST_F(SceneUtilitiesTest, SetActiveOnStartStopsAListAtAMissingEntry) {
  GameObject* a = GameObject::Create("A");
  GameObject* c = GameObject::Create("C");
  GameObject* d = GameObject::Create("D");
  GameObject* gone = GameObject::Create("Gone");
  a->SetActive(false);
  c->SetActive(false);
  auto* s = Configured<SetActiveOnStart>("Switch", [&](SetActiveOnStart* s) {
    // The entry to be destroyed sits between the other two, so the test can tell what ran before
    // it from what was skipped after it.
    s->setActive = {a, gone, c};
    s->setInactive = {d};
  });
  // Destroyed at once, not at the end of a frame, so the entry is already dead when the component
  // first runs.
  Object::DestroyImmediate(gone);
  s->gameObject()->SetActive(true);
  Step(1);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(c->activeSelf());  // after the missing entry: not processed
  EXPECT_FALSE(d->activeSelf());  // the other list still runs
  EXPECT_TRUE(log.Contains("Switch", LogLevel::Error));
}

TEST_F(SceneUtilitiesTest, KeepAcrossScenesMarksItsObjectBeforeTheFirstFrame) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("first"));
  Ref<GameObject> kept(GameObject::CreateWith<KeepAcrossScenes>("Kept"));
  Ref<GameObject> plain(GameObject::Create("Plain"));
  Step(1);
  // Both objects were made in the first scene and differ only in the component, so the plain one
  // shows that the load really clears objects.
  ASSERT_TRUE(SceneManager::LoadSceneNow("second"));
  EXPECT_TRUE(kept);
  EXPECT_FALSE(plain);
}

}  // namespace
