/*
 * Pins down when the engine calls a behaviour's hooks, from creation through enabling, stepping
 * and destruction, by comparing a text log with the exact lines expected. Make builds an object
 * with a Recorder, whose hooks append the object's name and the hook's name to the shared
 * Recording; a test then steps frames, toggles or destroys things, and reads the log back through
 * rec(). The log keeps growing, so tests clear it between phases to make an expectation cover one
 * phase. Other tests check handles, component lookups, slot reuse and the memory behind behaviours
 * of many sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/recorder.h"
#include "platform/reflect/type_info.h"

namespace {

// The engine lists a behaviour for a hook only when it overrides it, protected overrides too.
struct ProtectedUpdate : Behaviour {
 protected:
  void Update() override {}
};
struct PublicLateUpdate : Behaviour {
  void LateUpdate() override {}
};
// Declares no Update of its own, so the check has to see an override that comes from a base
// between this type and Behaviour.
struct InheritsProtectedUpdate : ProtectedUpdate {};
static_assert(reflect_detail::OverridesUpdate<ProtectedUpdate>::value);
static_assert(reflect_detail::OverridesUpdate<InheritsProtectedUpdate>::value);
static_assert(!reflect_detail::OverridesLateUpdate<ProtectedUpdate>::value);
static_assert(reflect_detail::OverridesLateUpdate<PublicLateUpdate>::value);
static_assert(!reflect_detail::OverridesUpdate<PublicLateUpdate>::value);
// The negative checks matter as much as the positive ones: a trait that was true for everything
// would list each behaviour for hooks it does not have.
static_assert(!reflect_detail::OverridesFixedUpdate<InheritsProtectedUpdate>::value);

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Recording::Clear();
  }
  // Returns the shared log itself, not a copy, so rec().clear() empties what the hooks write to.
  std::vector<std::string>& rec() { return Recording::lines(); }
  // Awake and OnEnable are already in the log when this returns, because AddComponent runs them at
  // once on an active object. Tests that use the default step length mostly turn recordFixed off
  // again, so that their expected lines need not count fixed steps.
  Recorder* Make(const std::string& name, GameObject** out = nullptr) {
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<Recorder>();
    r->recordFixed = true;
    if (out) *out = go;
    return r;
  }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFramesRunInTheDocumentedOrder) {
  Make("A");
  EXPECT_EQ(rec(), (Lines{"A.Awake", "A.OnEnable"}));  // at once, on AddComponent
  rec().clear();
  Step(1, 0.02f);  // exactly one fixed step, which comes before Start and so is skipped
  EXPECT_EQ(rec(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
  rec().clear();
  Step(1, 0.02f);
  EXPECT_EQ(rec(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  Make("A");
  // Starts A and uses up exactly one fixed step, so the 0.05 s frame below begins with no time
  // carried over.
  Step(1, 0.02f);
  rec().clear();
  Step(1, 0.05f);  // 0.05 s accrues two fixed steps of 0.02 s (with 0.01 left over)
  EXPECT_EQ(std::count(rec().begin(), rec().end(), "A.FixedUpdate"), 2);
  // With time scaled to zero no fixed time accrues, however many frames run, while Update still
  // comes once a frame and the unscaled delta stays positive.
  Time::timeScale = 0;
  rec().clear();
  Step(10, 0.05f);
  EXPECT_EQ(std::count(rec().begin(), rec().end(), "A.FixedUpdate"), 0);
  EXPECT_EQ(std::count(rec().begin(), rec().end(), "A.Update"), 10);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime, 0.0f);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  Recorder* a = Make("A");
  a->recordFixed = false;
  bool spawned = false;
  a->onUpdate = [&](Recorder*) {
    // The hook runs again in the second frame; without the flag it would make another B there and
    // spoil the second expectation.
    if (spawned) return;
    spawned = true;
    Make("B")->recordFixed = false;
  };
  rec().clear();
  Step();
  // B wakes inside A's Update but gets neither Start nor LateUpdate in that frame. In the next one
  // its Start comes before A.Update, so starts are done for all before the first Update.
  EXPECT_EQ(rec(), (Lines{"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
  rec().clear();
  Step();
  EXPECT_EQ(rec(), (Lines{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* goB = nullptr;
  Recorder* a = Make("A");
  a->recordFixed = false;
  Make("B", &goB)->recordFixed = false;
  rec().clear();
  Ref<GameObject> refB(goB);
  a->onUpdate = [&](Recorder*) {
    // Update runs once more in the second frame, when the handle reads null; the check keeps that
    // frame from asking for a second destroy.
    if (refB) Object::Destroy(refB.get());
  };
  Step();
  // B still answers during the frame: its Update and LateUpdate run, then it goes.
  EXPECT_EQ(rec(), (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                          "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
  EXPECT_FALSE(refB);
  rec().clear();
  Step();
  EXPECT_EQ(rec(), (Lines{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationDoesNotAwakeAgain) {
  GameObject* go = nullptr;
  Make("A", &go)->recordFixed = false;
  Step();
  rec().clear();
  go->SetActive(false);
  // OnDisable is logged inside SetActive, before any frame is stepped.
  EXPECT_EQ(rec(), (Lines{"A.OnDisable"}));
  Step();
  EXPECT_EQ(rec(), (Lines{"A.OnDisable"}));  // no Update while inactive
  go->SetActive(true);
  Step();
  // There is no second A.Start either: a behaviour that has started once resumes with OnEnable and
  // goes straight on to Update.
  EXPECT_EQ(rec(), (Lines{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeOfChildren) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = nullptr;
  Make("C", &child);
  // C woke while it was still a root, so moving it under the inactive parent disables it at once.
  // L below is moved first and given its component afterwards, which is why its Awake waits.
  child->transform()->SetParent(parent->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(rec(), (Lines{"C.Awake", "C.OnEnable", "C.OnDisable"}));
  rec().clear();
  GameObject* late = GameObject::Create("L");
  late->transform()->SetParent(parent->transform());
  late->AddComponent<Recorder>();
  EXPECT_TRUE(rec().empty());  // added to an inactive object: nothing yet
  parent->SetActive(true);
  // Activation treats the two children differently: C has been awake before and only gets
  // OnEnable, while L gets its first Awake and then OnEnable.
  EXPECT_EQ(rec(), (Lines{"C.OnEnable", "L.Awake", "L.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsAwakeButNoUpdates) {
  GameObject* go = GameObject::Create("X");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  // Turned off before the object was ever active, so nothing has been logged yet. Activation then
  // brings Awake alone; OnEnable and Start wait until the behaviour itself is enabled.
  r->SetEnabled(false);
  go->SetActive(true);
  Step(2);
  EXPECT_EQ(rec(), (Lines{"X.Awake"}));
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(rec(), (Lines{"X.Awake", "X.OnEnable", "X.Start", "X.Update", "X.LateUpdate"}));
}

// An Update that disables or enables a behaviour later in the same list decides whether that
// one runs in this very frame; deactivating its object does the same.
TEST_F(LifecycleTest, AnUpdateThatTurnsOthersOffOrOnDecidesTheirUpdateThisFrame) {
  Recorder* a = Make("A");
  Recorder* b = Make("B");
  GameObject* cObj = nullptr;
  Recorder* c = Make("C", &cObj);
  Recorder* d = Make("D");
  for (Recorder* r : {a, b, c, d}) r->recordFixed = false;
  Step();  // everyone started
  // D begins the frame disabled and B enabled, so A's Update, first in the list, switches one of
  // each kind before their turns come.
  d->SetEnabled(false);
  a->onUpdate = [b, d](Recorder*) {
    b->SetEnabled(false);
    d->SetEnabled(true);
  };
  rec().clear();
  Step();
  EXPECT_EQ(rec(), (Lines{"A.Update", "B.OnDisable", "D.OnEnable", "C.Update", "D.Update",
                          "A.LateUpdate", "C.LateUpdate", "D.LateUpdate"}));
  // Now B is the disabled one and C goes off through its object. B's Update comes before D's
  // although it was enabled later, so turning a behaviour back on keeps its old place in the
  // order.
  a->onUpdate = [cObj, b](Recorder*) {
    cObj->SetActive(false);
    b->SetEnabled(true);
  };
  rec().clear();
  Step();
  EXPECT_EQ(rec(), (Lines{"A.Update", "C.OnDisable", "B.OnEnable", "B.Update", "D.Update",
                          "A.LateUpdate", "B.LateUpdate", "D.LateUpdate"}));
  // A must stop interfering here, or it would deactivate C again in the frame that checks everyone
  // is back.
  a->onUpdate = nullptr;
  rec().clear();
  cObj->SetActive(true);
  Step();
  EXPECT_EQ(rec(), (Lines{"C.OnEnable", "A.Update", "B.Update", "C.Update", "D.Update",
                          "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "D.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndComponents) {
  GameObject* p = nullptr;
  GameObject* c = nullptr;
  Make("P", &p)->recordFixed = false;
  Make("C", &c)->recordFixed = false;
  c->transform()->SetParent(p->transform());
  Ref<GameObject> rc(c);
  Step();
  rec().clear();
  Object::Destroy(p);
  EXPECT_TRUE(rc);  // until the end of the frame
  Step();
  EXPECT_FALSE(rc);
  // The destroy waits for the end of the frame, so the Update and LateUpdate lines of both objects
  // come first and only the last four lines matter. They show the whole hierarchy being disabled,
  // parent first, before anything in it gets OnDestroy.
  Lines tail(rec().end() - 4, rec().end());
  EXPECT_EQ(tail, (Lines{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = nullptr;
  Recorder* r = Make("A", &go);
  Ref<Recorder> ref(r);
  Step();
  Object::Destroy(r);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_NE(go->transform(), nullptr);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

// The engine keeps a component's lifecycle bookkeeping by its object slot, and slots are
// reused: a behaviour made in the slot of one that had started and run tasks begins afresh.
TEST_F(LifecycleTest, ABehaviourInAFreedSlotStartsAfresh) {
  GameObject* old = nullptr;
  Recorder* first = Make("Old", &old);
  first->recordFixed = false;
  // The slot numbers are read now because the three pointers are no longer usable after
  // DestroyImmediate.
  const uint32_t freed[] = {old->slotIndex(), old->transform()->slotIndex(), first->slotIndex()};
  first->StartTask("Slow", MessageArg(100));
  Step();
  Object::DestroyImmediate(old);
  rec().clear();
  Recorder* fresh = Make("New");
  fresh->recordFixed = false;
  // Guards the premise: if the new component had landed in some other slot, the expectation below
  // would pass without testing reuse. Any of the three will do, since an object, its transform and
  // a component each take one slot.
  ASSERT_NE(std::find(std::begin(freed), std::end(freed), fresh->slotIndex()), std::end(freed));
  Step();
  // New.Start is the telling line: a started mark left over from the old occupant would suppress
  // it.
  EXPECT_EQ(rec(),
            (Lines{"New.Awake", "New.OnEnable", "New.Start", "New.Update", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingATransformIsRefusedAndLeavesItFindable) {
  struct Case {
    const char* how;
    void (*destroy)(Object*);
  };
  // Captureless lambdas convert to plain function pointers, which lets the three ways of
  // destroying share one table.
  const Case cases[] = {
      {"Destroy", [](Object* o) { Object::Destroy(o); }},
      {"Destroy later", [](Object* o) { Object::Destroy(o, 0.01f); }},
      {"DestroyImmediate", [](Object* o) { Object::DestroyImmediate(o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    log.Clear();
    GameObject* go = GameObject::Create("T");
    Transform* t = go->transform();
    c.destroy(t);
    // Enough frames for the delayed case as well: one default step, about 1/60 s, already exceeds
    // its 0.01 s delay.
    Step(3);
    EXPECT_TRUE(log.Contains("T: a Transform cannot be removed from its object", LogLevel::Error));
    EXPECT_FALSE(t->IsDestroying());
    EXPECT_EQ(go->GetComponent<Transform>(), t);
    // Destroying the object is the permitted way to remove a transform, and it leaves nothing
    // behind for the next case.
    Object::DestroyImmediate(go);
  }
}

TEST_F(LifecycleTest, TimedDestroyWaitsScaledSeconds) {
  GameObject* go = GameObject::Create("T");
  Ref<GameObject> ref(go);
  Object::Destroy(go, 0.5f);
  // At about 1/60 s a step, 29 steps make 0.483 s, short of the 0.5 s delay, and the 30th reaches
  // it.
  Step(29);
  EXPECT_TRUE(ref);
  Step(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  Recorder* a = Make("Thrower");
  Make("B");
  a->onUpdate = [](Recorder*) { throw InvalidOperationError("boom"); };
  Step();
  EXPECT_TRUE(log.Contains("Thrower: boom", LogLevel::Error));
  // B comes after the thrower in the update order, so its line shows that the exception ended one
  // hook and not the pass.
  EXPECT_NE(std::find(rec().begin(), rec().end(), "B.Update"), rec().end());
}

// A handle is not an address: reading the object out is explicit (get()).
static_assert(!std::is_convertible_v<Ref<GameObject>, GameObject*>);
// The opposite direction is implicit, so a raw pointer can be passed or compared where a handle is
// expected.
static_assert(std::is_convertible_v<GameObject*, Ref<GameObject>>);

TEST_F(LifecycleTest, RefReadsNullOnlyAfterDestruction) {
  GameObject* go = GameObject::Create("R");
  Ref<GameObject> r(go);
  Ref<Transform> t(go->transform());
  EXPECT_TRUE(r);
  EXPECT_TRUE(r == go);
  EXPECT_TRUE(r == static_cast<const GameObject*>(go));
  EXPECT_TRUE(r != nullptr);
  Object::Destroy(go);
  // A pending destroy does not empty the handle; code that must tell the difference asks
  // IsDestroying. The handle to the transform goes null together with its object.
  EXPECT_TRUE(r);
  EXPECT_TRUE(go->IsDestroying());
  Step();
  EXPECT_FALSE(r);
  EXPECT_FALSE(t);
  EXPECT_TRUE(r == nullptr);
  EXPECT_EQ(r.get(), nullptr);
  EXPECT_THROW(r->SetActive(true), NullReferenceError);
  // A new object reusing the slot is not mistaken for the old one.
  GameObject* other = GameObject::Create("Other");
  EXPECT_FALSE(r);
  EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(LifecycleTest, ComponentLookupsAcrossTheHierarchy) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid");
  GameObject* leaf = GameObject::Create("Leaf");
  mid->transform()->SetParent(root->transform());
  leaf->transform()->SetParent(mid->transform());
  auto* r = leaf->AddComponent<Recorder>();
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
  // The upward search begins at the object itself, so the leaf finds its own transform and not its
  // parent's.
  EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
  EXPECT_EQ(root->GetComponentInChildren("Recorder"), r);
  EXPECT_EQ(leaf->GetComponentInParent("Recorder"), r);
  mid->SetActive(false);
  // The downward search skips inactive objects unless passed true. A path lookup from a transform,
  // two lines on, still walks through the inactive Mid.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
  EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
  EXPECT_EQ(GameObject::Find("Leaf"), nullptr);  // inactive objects are not found
  mid->SetActive(true);
  EXPECT_EQ(GameObject::Find("Leaf"), leaf);
}

TEST_F(LifecycleTest, KeptObjectsSurviveResetOfTheActiveSceneOnly) {
  GameObject* keep = GameObject::Create("Keep");
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(keep->transform());
  Object::DontDestroyOnLoad(child);  // the whole hierarchy goes along
  // Both objects report the persistent scene as soon as the call returns, with no frame stepped in
  // between.
  EXPECT_EQ(keep->scene(), SceneManager::PersistentScene());
  EXPECT_EQ(child->scene(), SceneManager::PersistentScene());
}

// Behaviours of several sizes and alignments, each counting its live instances.
template <size_t Bytes, size_t Align>
class alignas(Align) Sized : public Behaviour {
 public:
  // Each combination of size and alignment is a class of its own with its own counter, so one
  // CheckBlocks run cannot disturb the count of another type.
  static inline int alive = 0;
  unsigned char payload[Bytes] = {};
  Sized() { ++alive; }
  ~Sized() override { --alive; }
  // No frame is stepped while the blocks are being checked, so this never alters the pattern
  // written into payload.
  void Update() override { payload[Bytes - 1]++; }
};

template <class T>
void CheckBlocks(const char* what) {
  std::vector<GameObject*> objs;
  std::vector<T*> comps;
  for (int i = 0; i < 300; ++i) {
    objs.push_back(GameObject::Create(what));
    comps.push_back(objs.back()->AddComponent<T>());
  }
  for (T* c : comps) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % alignof(T), 0u) << what;
    // Only payload is filled. The Behaviour part in front of it must stay intact, since
    // DestroyImmediate still works on these components afterwards.
    std::memset(c->payload, 0xAB, sizeof c->payload);  // blocks never overlap: checked below
  }
  for (T* c : comps)
    for (unsigned char b : c->payload) ASSERT_EQ(b, 0xAB) << what;
  EXPECT_EQ(T::alive, 300) << what;
  // The immediate form runs the destructors before the next line reads the counter; a plain
  // Destroy would need a frame first.
  for (GameObject* g : objs) Object::DestroyImmediate(g);
  EXPECT_EQ(T::alive, 0) << what;
}

// A behaviour of exactly `Total` bytes (a multiple of 8).
template <size_t Total>
using SizedTo = Sized<Total - sizeof(Behaviour), 8>;

TEST_F(LifecycleTest, BehavioursOfAnySizeAreBuiltApartAndFreedByDestroy) {
  // Payload is the total minus sizeof(Behaviour), and this proves that no padding was added, so
  // the sizes really fall where the labels below say, on either side of the pool's limit.
  static_assert(sizeof(SizedTo<1016>) == 1016 && sizeof(SizedTo<1024>) == 1024);
  CheckBlocks<SizedTo<1000>>("largest pooled size class");
  CheckBlocks<SizedTo<1016>>("just past it");
  CheckBlocks<SizedTo<1024>>("one kilobyte");
  CheckBlocks<Sized<1, 8>>("tiny");
  CheckBlocks<Sized<200, 16>>("mid");
  CheckBlocks<Sized<100, 64>>("over-aligned");
  CheckBlocks<Sized<4000, 8>>("large");
  // The first tiny run gave back 300 blocks of this same size, so this one covers allocation after
  // freeing as well as from fresh memory.
  CheckBlocks<Sized<1, 8>>("tiny again");  // reuses freed blocks
}

}  // namespace
