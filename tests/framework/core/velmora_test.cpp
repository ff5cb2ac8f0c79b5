/*
 * Exercises the engine-wide Velmora root, which comes into being when one of its shared members is
 * first used, and the VLMBehaviour base class. The root tests step frames, change the screen size,
 * load scenes and destroy objects, then check that the root stays single, that size events fire
 * once per changed frame, and that floating tasks keep running. The behaviour tests build small
 * object trees whose effects write their names to a shared list, which shows who was told of a
 * parent's end and in what order.
 */
#include "framework/core/velmora.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/vfx.h"
#include "framework/core/vlm_behaviour.h"
#include "platform/core/engine_fixture.h"
#include "platform/physics/rigidbody.h"

namespace {

const std::string kData = std::string(CRICKET_SOURCE_DIR) + "/tests/framework/core/data";

// Looks at root objects in both the active and the persistent scene, because an object kept across
// loads need not be in the active one. Objects already being destroyed are left out.
int CountNamed(const std::string& name) {
  int n = 0;
  for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::PersistentScene()})
    for (GameObject* go : s->GetRootGameObjects())
      if (go->name == name && !go->IsDestroying()) ++n;
  return n;
}

// Waits before each increment, so starting it leaves progress at zero and one more is added per
// later resume. With zero frames it never touches the pointer, so null is allowed then.
Task CountFrames(int* progress, int frames) {
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    ++*progress;
  }
}

/// Starts a routine before its first frame, floating or as its own task.
class TaskStarter : public Behaviour {
 public:
  bool floating = true;
  // Must be set before the first frame, and its target must outlive the task, which writes through
  // it.
  int* progress = nullptr;
  void Start() override {
    if (floating)
      Velmora::StartFloatingTask(CountFrames(progress, 5));
    else
      StartTask(CountFrames(progress, 5));
  }
};

class VelmoraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetAssetsPath(kData);
    SceneManager::SetBuildList({"scenes/first.json", "scenes/second.json"});
  }
};

TEST_F(VelmoraTest, RootIsCreatedOnceOnFirstUseAndSurvivesSceneLoads) {
  EXPECT_EQ(CountNamed("Velmora"), 0);
  int progress = 0;
  Velmora::StartFloatingTask(CountFrames(&progress, 1));
  EXPECT_EQ(CountNamed("Velmora"), 1);
  Velmora* root = Velmora::instance.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject()->name, "Velmora");
  Velmora::StartFloatingTask(CountFrames(&progress, 1));
  EXPECT_EQ(Velmora::instance.get(), root);
  EXPECT_EQ(CountNamed("Velmora"), 1);

  ASSERT_TRUE(SceneManager::LoadSceneNow(0));
  Step(2);
  ASSERT_TRUE(SceneManager::LoadSceneNow(1));
  Velmora::StartFloatingTask(CountFrames(&progress, 1));
  EXPECT_EQ(Velmora::instance.get(), root);
  EXPECT_EQ(CountNamed("Velmora"), 1);
  // Shows that the second scene really was loaded, so the root did survive a scene change.
  EXPECT_TRUE(GameObject::Find("SecondMarker"));
}

TEST_F(VelmoraTest, EverySharedMemberCreatesTheRootOnFirstUse) {
  struct Case {
    const char* use;
    std::function<void()> firstUse;
  };
  const Case cases[] = {
      {"reading instance", [] { EXPECT_TRUE(Velmora::instance); }},
      {"reading through instance", [] { (void)Velmora::instance->lastScreenSize; }},
      {"StartFloatingTask", [] { Velmora::StartFloatingTask(CountFrames(nullptr, 0)); }},
      {"subscribing to onScreenSizeChanged", [] { Velmora::onScreenSizeChanged.Subscribe([] {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    // A root left by the previous row would hide a member that fails to create one, so each row
    // starts from a fresh engine.
    Engine::Reset();
    ASSERT_EQ(CountNamed("Velmora"), 0);
    c.firstUse();
    EXPECT_EQ(CountNamed("Velmora"), 1);
    Velmora* root = Velmora::instance.get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name, "Velmora");
    EXPECT_EQ(CountNamed("Velmora"), 1);  // reading again reuses it
  }
}

TEST_F(VelmoraTest, ScreenSizeEventIsRaisedOncePerChangedFrameWithTheOldSizeVisible) {
  // The handler reads the size during the raise, which shows that lastScreenSize is updated only
  // after the handlers have run.
  std::vector<Vector2> seen;  // lastScreenSize as each handler call saw it
  Velmora::onScreenSizeChanged.Subscribe(
      [&] { seen.push_back(Velmora::instance->lastScreenSize); });
  EXPECT_EQ(Velmora::instance->lastScreenSize, Vector2(0, 0));  // until its first frame
  // The first frame records the starting size. Going from 0 by 0 to 1280 by 720 is not reported as
  // a change.
  Step(1);
  EXPECT_EQ(Velmora::instance->lastScreenSize, Vector2(1280, 720));
  EXPECT_TRUE(seen.empty());

  Screen::SetSize(720, 1280);  // the device turns
  Step(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], Vector2(1280, 720));
  EXPECT_EQ(Velmora::instance->lastScreenSize, Vector2(720, 1280));

  Step(5);  // unchanged frames raise nothing
  EXPECT_EQ(seen.size(), 1u);

  // Changed in two frames running: one event each.
  Screen::SetSize(800, 600);
  Step(1);
  Screen::SetSize(1024, 768);
  Step(1);
  // Each entry is the size in force before its change: 720 by 1280 when it became 800 by 600, then
  // 800 by 600 when it became 1024 by 768.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], Vector2(720, 1280));
  EXPECT_EQ(seen[2], Vector2(800, 600));

  // Changed and changed back between two frames: the frame sees no difference.
  Screen::SetSize(640, 480);
  Screen::SetSize(1024, 768);
  // Sizes are compared once per frame with the recorded one, so 640 by 480 is never seen.
  Step(1);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(VelmoraTest, SizeChangeWithoutHandlersUpdatesTheSizeSilently) {
  Velmora* root = Velmora::Instance();
  // Records the starting size first, so that the next frame meets a real change and takes the
  // raising path with nobody subscribed.
  Step(1);
  Screen::SetSize(720, 1280);
  Step(1);
  EXPECT_EQ(root->lastScreenSize, Vector2(720, 1280));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(VelmoraTest, HandlerMayUnsubscribeItselfDuringTheRaise) {
  int calls = 0, other = 0;
  // Declared before the subscription because the handler captures it by reference. It receives its
  // value when Subscribe returns, before a raise can read it.
  int id = 0;
  id = Velmora::onScreenSizeChanged.Subscribe([&] {
    ++calls;
    Velmora::onScreenSizeChanged.Unsubscribe(id);
  });
  Velmora::onScreenSizeChanged.Subscribe([&] { ++other; });
  Step(1);
  Screen::SetSize(720, 1280);
  Step(1);
  Screen::SetSize(1280, 720);
  Step(1);
  // Two size changes follow the first frame. The handler that removed itself saw one, and the
  // handler behind it saw both, so the removal did not make the raise skip it.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other, 2);
}

TEST_F(VelmoraTest, FloatingTaskOutlivesTheComponentThatStartedIt) {
  struct Case {
    bool floating;
    int expectedProgress;
  };
  // The owned task is the control: it stops with its object.
  for (Case c : {Case{true, 5}, Case{false, 1}}) {
    SCOPED_TRACE(c.floating ? "floating" : "owned");
    int progress = 0;
    GameObject* go = GameObject::Create("Starter");
    auto* starter = go->AddComponent<TaskStarter>();
    starter->floating = c.floating;
    starter->progress = &progress;
    Ref<GameObject> ref(go);
    Step(1);  // Start: the routine begins and waits
    // Destruction waits for the end of the next frame, so even the owned task is resumed once
    // before it stops. That is why its expected progress is 1 and not 0.
    Object::Destroy(go);
    Step(1);  // first resume; the starter goes at the end of this frame
    // More than the four resumes the floating task still needs, so it also finishes before the
    // local counter goes out of scope.
    Step(10);
    EXPECT_FALSE(ref);
    EXPECT_EQ(progress, c.expectedProgress);
  }
}

TEST_F(VelmoraTest, FloatingTaskSurvivesASceneLoad) {
  int progress = 0;
  Velmora::StartFloatingTask(CountFrames(&progress, 4));
  Step(1);
  ASSERT_TRUE(SceneManager::LoadSceneNow(1));
  // One frame ran before the load and five follow, enough for all four increments only if the load
  // did not stop the task.
  Step(5);
  EXPECT_EQ(progress, 4);
}

// --- VLMBehaviour --------------------------------------------------------------------------

std::vector<std::string>& HandOffs() {
  static std::vector<std::string> v;
  return v;
}

class RecordingVfx : public VFX {
 public:
  void ParentSuiciding() override { HandOffs().push_back(gameObject()->name); }
};

class DerivedBehaviour : public VLMBehaviour {
 public:
  bool sawTransform = false;
  void Awake() override {
    // The base call has to come first: it fills tx, which the next line compares.
    VLMBehaviour::Awake();
    sawTransform = tx.get() == transform();
  }
};

class VLMBehaviourTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    HandOffs().clear();
  }
  // The parent is set before the effect is added, and deactivation comes last, so the effect is
  // created while its own object is still switched on.
  GameObject* Child(GameObject* parent, const std::string& name, bool vfx, bool active = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    if (vfx) go->AddComponent<RecordingVfx>();
    go->SetActive(active);
    return go;
  }
};

TEST_F(VLMBehaviourTest, AwakeCachesTransformAndBodies) {
  GameObject* plain = GameObject::Create("Plain");
  auto* a = plain->AddComponent<DerivedBehaviour>();
  EXPECT_TRUE(a->sawTransform);
  EXPECT_EQ(a->tx.get(), plain->transform());
  // Without a body on the object the cached references are simply empty.
  EXPECT_FALSE(a->rb);
  EXPECT_FALSE(a->rb2);

  GameObject* body = GameObject::Create("Body");
  // Added before the behaviour, because the body is looked up in Awake, which runs inside
  // AddComponent.
  auto* rb = body->AddComponent<Rigidbody>();
  auto* b = body->AddComponent<DerivedBehaviour>();
  EXPECT_EQ(b->rb.get(), rb);
}

TEST_F(VLMBehaviourTest, DestroyHandsOffToEffectsOnActiveObjectsInOrder) {
  GameObject* root = GameObject::Create("Root");
  root->AddComponent<VLMBehaviour>();
  root->AddComponent<RecordingVfx>();
  GameObject* a = Child(root, "A", true);
  Child(a, "A1", true);
  GameObject* hidden = Child(root, "Hidden", true, false);
  Child(hidden, "UnderHidden", true);
  GameObject* noFx = Child(root, "NoFx", false);
  Child(noFx, "B1", true);
  Step(1);
  // Building the tree may already have recorded names, since deactivating Hidden also disables its
  // effect.
  HandOffs().clear();

  Object::Destroy(root);
  Step(1);
  // Each VFX also derives from VLMBehaviour and hands off to its own subtree when it goes; the
  // first lines are the root's hand-off.
  ASSERT_GE(HandOffs().size(), 4u) << testing::PrintToString(HandOffs());
  // Parents come before children and one branch is finished before the next. NoFx has no effect
  // and adds no name, yet the search goes through it to B1.
  std::vector<std::string> first(HandOffs().begin(), HandOffs().begin() + 4);
  EXPECT_EQ(first, (std::vector<std::string>{"Root", "A", "A1", "B1"}));
  // An inactive object cuts off its whole branch: UnderHidden is switched on itself but lies below
  // Hidden. The whole list is checked, including the later hand-offs.
  for (const std::string& name : HandOffs()) {
    EXPECT_NE(name, "Hidden");
    EXPECT_NE(name, "UnderHidden");
  }
}

TEST_F(VLMBehaviourTest, DisablingTheComponentHandsOff) {
  GameObject* root = GameObject::Create("Root");
  auto* b = root->AddComponent<VLMBehaviour>();
  Child(root, "Fx", true);
  b->SetEnabled(false);
  // No frame is stepped, so the hand-off happens inside SetEnabled, with the object still alive.
  EXPECT_EQ(HandOffs(), (std::vector<std::string>{"Fx"}));
}

}  // namespace
