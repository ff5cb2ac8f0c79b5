/*
 * Checks how pooled objects are handed out, returned, removed after a delay and handed off as
 * effects, by running scripted frames against the engine fixture. A template's instance id keys
 * its list of copies in PoolMaster, and Copies reads that list so a test can compare its exact
 * order. Tests turn on the shared switch poolingActive when they need reuse, and without it a
 * returned object is expected to be really destroyed. Removal takes effect over frames, so tests
 * step the clock before asking a Ref whether its object still lives. The effect tests build on the
 * same fixture and count lifetimes in quarter-second frames.
 */
#include "framework/core/pool_master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/destroy_after_time.h"
#include "framework/core/particle_vfx.h"
#include "framework/core/pooler.h"
#include "framework/core/vfx.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/scene/resources.h"

/// Records each "BeforeDestroy" it receives, with whether its object was still active then.
class NoticeCounter : public Behaviour {
 public:
  // Reaches 1 after one removal, so a second notice for the same removal would show as 2.
  int notices = 0;
  bool activeAtNotice = false;
  void BeforeDestroy() {
    ++notices;
    // Reads the object's own flag at the moment of the call, which proves the notice comes before
    // a pooled copy is deactivated.
    activeAtNotice = gameObject()->activeSelf();
  }
};
// The notice is looked up by this string, so the registered name has to stay in step with the one
// the pool sends.
VLM_REGISTER(NoticeCounter, Behaviour).Method("BeforeDestroy", &NoticeCounter::BeforeDestroy);

namespace {

const std::string kData = std::string(CRICKET_SOURCE_DIR) + "/tests/framework/core/data";
// A binary fraction, so that countdowns reach exactly zero: 4 frames a second.
constexpr float kQuarter = 0.25f;

// Searches root objects only, in the active and the persistent scene, and leaves out those already
// marked for destruction. An object with a parent is not counted.
int CountNamed(const std::string& name) {
  int n = 0;
  for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::PersistentScene()})
    for (GameObject* go : s->GetRootGameObjects())
      if (go->name == name && !go->IsDestroying()) ++n;
  return n;
}

class PoolMasterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetAssetsPath(kData);
    // The order matters, because tests load by index: 0 is first.json and 1 is second.json.
    SceneManager::SetBuildList({"scenes/first.json", "scenes/second.json"});
  }

  /// The Pooler of a template kept in limbo (it survives scene loads, as template assets do).
  static Pooler* Template() { return Resources::Load<Pooler>("templates/spark.prefab"); }

  // Gives the pool's entries in their stored order. A copy that has died comes out as a null
  // pointer and keeps its position, and a template without a pool gives an empty list. Using find
  // avoids creating an entry just by looking.
  static std::vector<Pooler*> Copies(const Pooler* tpl) {
    std::vector<Pooler*> out;
    auto it = PoolMaster::dict().find(tpl->GetInstanceID());
    if (it != PoolMaster::dict().end())
      for (const auto& r : it->second.copies) out.push_back(r.get());
    return out;
  }

  // Four of these frames make one second, so a 2 s delay is due on the eighth.
  void Quarters(int n) { Step(n, kQuarter); }
};

TEST_F(PoolMasterTest, RootIsMadeOnceAndItsDelayedRemovalsOutliveASceneLoad) {
  // Nothing may have made the root yet; the runner() call below is what creates it.
  EXPECT_EQ(CountNamed("Poolmaster"), 0);
  Pooler* runner = PoolMaster::runner();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->gameObject()->name, "Poolmaster");
  EXPECT_EQ(runner->gameObject()->scene(), SceneManager::PersistentScene());
  EXPECT_TRUE(PoolMaster::dict().empty());

  ASSERT_TRUE(SceneManager::LoadSceneNow(0));
  GameObject* kept = GameObject::Create("Kept");
  Object::DontDestroyOnLoad(kept);
  Ref<GameObject> keptRef(kept);
  // The kept object survives the load below, so its one-second countdown can be seen to finish in
  // the second scene.
  PoolMaster::Destroy(kept, 1.0f);
  // This target belongs to the first scene and is gone before its second is up, so the countdown
  // has to cope with a dead target.
  PoolMaster::Destroy(GameObject::Find("FirstMarker"), 1.0f);
  ASSERT_TRUE(SceneManager::LoadSceneNow(1));

  EXPECT_EQ(PoolMaster::runner(), runner);
  EXPECT_EQ(CountNamed("Poolmaster"), 1);
  // Three frames are 0.75 s, still short of the 1 s delay; the fourth lands exactly on it.
  Quarters(3);
  EXPECT_TRUE(keptRef);
  Quarters(1);
  EXPECT_FALSE(keptRef);
  // The target that went with the first scene ends its countdown without a word.
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Lines());
}

// Relies on poolingActive being off at the start, since the test doesn't set it. Every request
// then makes a fresh copy and no pool entry appears.
TEST_F(PoolMasterTest, SwitchOffMakesNewCopiesAndDestroysAfterTheNotice) {
  Pooler* tpl = Template();
  ASSERT_NE(tpl, nullptr);
  Pooler* a = PoolMaster::GetOne(tpl, {1, 2, 3}, Quaternion::identity());
  Pooler* b = PoolMaster::GetOne(tpl, {4, 5, 6}, Quaternion::identity());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_NE(a, tpl);
  EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));
  EXPECT_TRUE(a->gameObject()->activeInHierarchy());
  EXPECT_TRUE(PoolMaster::dict().empty());

  // The Ref is taken before the removal, because the raw pointer can't tell afterwards whether the
  // object still exists.
  Ref<GameObject> gone(a->gameObject());
  auto* notice = a->GetComponent<NoticeCounter>();
  PoolMaster::Destroy(a->gameObject());
  // The notice arrives inside the Destroy call. It has to be read before the next step, which
  // takes the component away with its object.
  EXPECT_EQ(notice->notices, 1);
  EXPECT_TRUE(notice->activeAtNotice);
  Step(1);
  EXPECT_FALSE(gone);

  Pooler* c = PoolMaster::GetOne(tpl, {0, 0, 0}, Quaternion::identity());
  // Compared with b, which is still alive, to show that a living copy is not handed out a second
  // time.
  EXPECT_NE(c, b);
  EXPECT_TRUE(PoolMaster::dict().empty());
}

TEST_F(PoolMasterTest, SwitchOnHandsAReturnedCopyOutAgainAtTheNewPlace) {
  PoolMaster::poolingActive = true;
  Pooler* tpl = Template();
  Pooler* first = PoolMaster::GetOne(tpl, {1, 0, 0}, Quaternion::identity());
  Pooler* second = PoolMaster::GetOne(tpl, {2, 0, 0}, Quaternion::identity());
  // New copies join the pool in the order they were made, and the later comparison depends on that
  // order.
  EXPECT_EQ(Copies(tpl), (std::vector<Pooler*>{first, second}));
  EXPECT_TRUE(first->IsActive());

  auto* notice = first->GetComponent<NoticeCounter>();
  PoolMaster::Destroy(first->gameObject());
  EXPECT_EQ(notice->notices, 1);
  EXPECT_TRUE(notice->activeAtNotice);
  // With pooling on, the return is complete when Destroy comes back: the object is inactive and
  // marked available without a frame passing.
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(first->isAvailable);
  EXPECT_FALSE(first->IsActive());
  Step(1);
  // A frame has passed, so a real destruction would have emptied this Ref. The copy was only put
  // aside.
  ASSERT_TRUE(Ref<Pooler>(first));

  Quaternion turn = Quaternion::Euler(0, 90, 0);
  Pooler* third = PoolMaster::GetOne(tpl, {3, 0, 7}, turn);
  // The second copy is still in use, so the returned first one is the only candidate.
  EXPECT_EQ(third, first);
  EXPECT_EQ(third->transform()->position(), Vector3(3, 0, 7));
  // Rotations are compared by the angle between them, with a small tolerance, because float
  // rounding can leave components that differ slightly.
  EXPECT_NEAR(Quaternion::Angle(third->transform()->rotation(), turn), 0.0f, 1e-3f);
  EXPECT_TRUE(third->gameObject()->activeSelf());
  EXPECT_FALSE(third->isAvailable);
  // None free: a new copy joins the end of the pool.
  Pooler* fourth = PoolMaster::GetOne(tpl, {4, 0, 0}, Quaternion::identity());
  // The reused copy keeps its old position in the list; taking it out again neither moves it nor
  // adds a duplicate.
  EXPECT_EQ(Copies(tpl), (std::vector<Pooler*>{first, second, fourth}));
}

TEST_F(PoolMasterTest, StartsInactiveAppliesOnlyToCopiesTakenFromThePool) {
  PoolMaster::poolingActive = true;
  Pooler* tpl = Template();
  // Set before the first request, so the brand-new copy carries the flag too and still comes out
  // active.
  tpl->startsInactive = true;
  Pooler* one = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
  EXPECT_TRUE(one->gameObject()->activeSelf());
  // Passes the Pooler component rather than its object; the pool still takes back the whole
  // object.
  PoolMaster::Destroy(one);
  Pooler* again = PoolMaster::GetOne(tpl, {5, 0, 0}, Quaternion::identity());
  ASSERT_EQ(again, one);
  // The copy is inactive yet no longer available: it belongs to the caller, who has to activate
  // it.
  EXPECT_FALSE(again->gameObject()->activeSelf());
  EXPECT_FALSE(again->isAvailable);
  EXPECT_EQ(again->transform()->position(), Vector3(5, 0, 0));
}

// Each row makes its own template, so it gets a pool of its own. Pooling needs both the global
// switch and the copy's usePooling. Otherwise Destroy removes exactly what it was given.
TEST_F(PoolMasterTest, DestroyPoolsOnlyPoolableCopiesWhileTheSwitchIsOn) {
  struct Case {
    const char* name;
    bool poolingActive;
    bool usePooling;
    bool passComponent;  // the NoticeCounter instead of the object
    bool pooled;         // else destroyed: the whole object, or only the component passed
  };
  // In the last row only the NoticeCounter goes and its object stays active, while the second row,
  // with the switch on, puts the whole object away for the same argument.
  const Case cases[] = {
      {"on, poolable object", true, true, false, true},
      {"on, poolable via a component", true, true, true, true},
      {"on, usePooling off", true, false, false, false},
      {"off, poolable object", false, true, false, false},
      {"off, a component", false, true, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PoolMaster::poolingActive = k.poolingActive;
    GameObject* tplObject = GameObject::CreateWith<Pooler, NoticeCounter>("Template");
    auto* tpl = tplObject->GetComponent<Pooler>();
    tpl->usePooling = k.usePooling;
    Pooler* copy = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
    auto* notice = copy->GetComponent<NoticeCounter>();
    Ref<GameObject> object(copy->gameObject());
    Ref<NoticeCounter> component(notice);
    // The cast gives both branches of the conditional a common type, as a component pointer and an
    // object pointer have none that the compiler would pick.
    PoolMaster::Destroy(k.passComponent ? static_cast<Object*>(notice) : copy->gameObject());
    // Checked before the step, while the component is still there to read even in the rows that
    // destroy it.
    EXPECT_EQ(notice->notices, 1);
    Step(1);
    if (k.pooled) {
      ASSERT_TRUE(object);
      EXPECT_FALSE(object->activeSelf());
      EXPECT_TRUE(copy->isAvailable);
      EXPECT_TRUE(component);
    } else {
      EXPECT_FALSE(component);
      // Without pooling the object survives exactly when only its component was passed.
      EXPECT_EQ(static_cast<bool>(object), k.passComponent);
      if (object) {
        EXPECT_TRUE(object->activeSelf());
      }
    }
    Object::Destroy(tplObject);
  }
}

// The immediate form throws for null, while the delayed form accepts it quietly, so a caller can't
// rely on the delayed one to report a missing target.
TEST_F(PoolMasterTest, NullIsAnErrorAtOnceButNotWhenDelayed) {
  EXPECT_THROW(PoolMaster::Destroy(nullptr), NullReferenceError);
  EXPECT_NO_THROW(PoolMaster::Destroy(nullptr, 1.0f));
  // A derived component destroys by the same names.
  auto* p = GameObject::Create("Holder")->AddComponent<Pooler>();
  EXPECT_THROW(p->Destroy(nullptr), NullReferenceError);
}

// For an object, the countdown goes on only while its own active flag is set; an inactive parent
// doesn't stop it. For a component, the object's flag has no say. A time of zero or less acts
// within the call, even on an inactive object.
TEST_F(PoolMasterTest, DelayedRemovalCountsOnItsOwnFlagOrOnTheComponent) {
  enum class Target { Object, Component, Asset };
  struct Case {
    const char* name;
    Target target;
    float time;
    int deactivateAfter;  // frames; -1 never
    bool parentOnly;      // deactivate the parent instead of the object itself
    int goneAfter;        // frames until it is gone; 0 during the call; -1 never
  };
  // Two seconds are 8 frames of 0.25 s. In the fourth row the object is switched off after frame
  // 4, halfway through, and is never removed; in the fifth only the parent is switched off, and
  // removal still comes at frame 8.
  const Case cases[] = {
      {"object, no time", Target::Object, 0.0f, -1, false, 0},
      {"inactive object, negative time", Target::Object, -1.0f, 0, false, 0},
      {"object, 2 s", Target::Object, 2.0f, -1, false, 8},
      {"object deactivated after 1 s", Target::Object, 2.0f, 4, false, -1},
      {"parent deactivated after 1 s", Target::Object, 2.0f, 4, true, 8},
      {"component of an object deactivated at once", Target::Component, 2.0f, 0, false, 8},
      {"a material", Target::Asset, 2.0f, -1, false, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = GameObject::Create("Target");
    // The parent link is what lets a row make the target inactive in the hierarchy while its own
    // flag stays set.
    go->transform()->SetParent(parent->transform());
    auto* notice = go->AddComponent<NoticeCounter>();
    Object* thing = go;
    if (k.target == Target::Component) thing = notice;
    if (k.target == Target::Asset) thing = Material::Create();
    Ref<Object> target(thing);
    auto deactivate = [&] { (k.parentOnly ? parent : go)->SetActive(false); };
    // Rows with 0 deactivate before the call, so Destroy meets a target that is already inactive.
    if (k.deactivateAfter == 0) deactivate();

    PoolMaster::Destroy(thing, k.time);
    if (k.goneAfter == 0) {
      // Only marked at this point; the Ref is checked to be empty once the first frame has run.
      EXPECT_TRUE(thing->IsDestroying());
    }
    // Twelve frames are 3 s, a full second past the longest delay, so a removal that merely came
    // late would show up in the rows that expect none.
    for (int frame = 1; frame <= 12; ++frame) {
      Quarters(1);
      // Happens after the frame has run, so with a value of 4 the first frame that sees the
      // inactive flag is the fifth.
      if (frame == k.deactivateAfter) deactivate();
      bool gone = k.goneAfter >= 0 && frame >= k.goneAfter;
      ASSERT_EQ(!target, gone) << "frame " << frame;
    }
    if (k.target == Target::Component) {
      // Removing a component leaves the object that held it alone.
      EXPECT_FALSE(go->IsDestroying());
    }
    Object::Destroy(parent);
    // The material hangs under no parent, so destroying the parent doesn't reach it.
    if (target) Object::Destroy(target.get());
    Step(1);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Lines());
}

TEST_F(PoolMasterTest, CopiesDestroyedOutsideThePoolAreSkippedAndSweptOut) {
  PoolMaster::poolingActive = true;
  Pooler* tpl = Template();
  Pooler* a = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
  Pooler* b = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
  Pooler* c = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
  PoolMaster::Destroy(a);
  PoolMaster::Destroy(c);
  // Goes past the pool on purpose: the list still holds an entry for this copy, but the object
  // behind it is dying.
  Object::Destroy(a->gameObject());  // while it waits in the pool
  Step(1);
  // The dead a is passed over and b is still in use, which leaves c.
  EXPECT_EQ(PoolMaster::GetOne(tpl, {}, Quaternion::identity()), c);
  Pooler* d = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
  EXPECT_NE(d, nullptr);
  // Both living copies are taken now, so a new one has to be made.
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);

  // Each scene load takes every copy with it; the arrays do not keep the dead ones.
  for (int round = 0; round < 12; ++round) {
    // Alternates between the two scenes, so every round replaces the one that holds the copies of
    // the round before.
    ASSERT_TRUE(SceneManager::LoadSceneNow(round % 2));
    for (int k = 0; k < 10; ++k)
      ASSERT_NE(PoolMaster::GetOne(tpl, {}, Quaternion::identity()), nullptr);
  }
  std::vector<Pooler*> copies = Copies(tpl);
  // Twelve rounds of ten, plus the four from above, make 124 copies in all. A limit of 40 can hold
  // only if dead entries are dropped along the way, and it leaves room for some that wait for the
  // next sweep.
  EXPECT_LE(copies.size(), 40u);
  // The living ones are exactly those made after the last scene load.
  EXPECT_EQ(std::count_if(copies.begin(), copies.end(), [](Pooler* p) { return p != nullptr; }),
            10);
}

TEST_F(PoolMasterTest, PoolerInstantiateAnswersInTheKindAskedFor) {
  PoolMaster::poolingActive = true;
  Pooler* tpl = Template();
  GameObject* go = Pooler::Instantiate(tpl->gameObject(), {1, 0, 0});
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->transform()->position(), Vector3(1, 0, 0));
  PoolMaster::Destroy(go);
  // Back from the pool, asked for by one of the template's components.
  auto* notice = Pooler::Instantiate(tpl->GetComponent<NoticeCounter>(), {2, 0, 0});
  ASSERT_NE(notice, nullptr);
  // The component returned sits on the object that was put back above, so asking by object and by
  // component draws on the same pool.
  EXPECT_EQ(notice->gameObject(), go);
  EXPECT_EQ(go->transform()->position(), Vector3(2, 0, 0));
  EXPECT_EQ(Copies(tpl).size(), 1u);

  // No Pooler: a plain copy that no pool knows.
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<NoticeCounter>();
  auto* copy = Pooler::Instantiate(plain->GetComponent<NoticeCounter>(), {0, 3, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->gameObject(), plain);
  EXPECT_EQ(copy->transform()->position(), Vector3(0, 3, 0));
  // The one entry belongs to the spark template; the plain object added none.
  EXPECT_EQ(PoolMaster::dict().size(), 1u);
}

// ---- effects ----

class PoolEffectsTest : public PoolMasterTest {
 protected:
  /// A parent at (5, 0, 0), scale 2, with a VLMBehaviour, and an effect one unit to its right.
  /// With a particle system on the effect's object when asked.
  template <class Fx>
  Fx* EffectUnderParent(GameObject** parentOut, VLMBehaviour** baseOut, bool system = false) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({5, 0, 0});
    parent->transform()->localScale = {2, 2, 2};
    *baseOut = parent->AddComponent<VLMBehaviour>();
    GameObject* fx = GameObject::Create("Effect");
    // Passing false keeps local values, so the effect takes on the parent's scale. Its world
    // position becomes 5 + 2 * 1 = 7 on x, which the tests look for after the hand-off.
    fx->transform()->SetParent(parent->transform(), false);
    fx->transform()->localPosition = {1, 0, 0};
    if (system) fx->AddComponent<ParticleSystem>();
    *parentOut = parent;
    // Added last, so the parent's behaviour and any particle system are already in place when the
    // effect component arrives.
    return fx->AddComponent<Fx>();
  }
};

TEST_F(PoolEffectsTest, AnEffectOutlivesItsParentWhereverItWasThenGoesOnItsTimer) {
  enum class Way { DisableComponent, DeactivateObject, DestroyObject };
  struct Case {
    const char* name;
    Way way;
    int goneAfter;  // frames of 0.25 s; a destroy hands off at the end of the first frame
  };
  // One second is 4 frames. A destroyed parent lets go of the effect only at the end of frame 1,
  // so that countdown ends one frame later, at 5.
  const Case cases[] = {
      {"component disabled", Way::DisableComponent, 4},
      {"object deactivated", Way::DeactivateObject, 4},
      {"object destroyed", Way::DestroyObject, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameObject* parent = nullptr;
    VLMBehaviour* base = nullptr;
    VFX* fx = EffectUnderParent<VFX>(&parent, &base);
    fx->destroyAfterTime = 1.0f;
    // Refs are needed here because both the effect and its parent may be gone by the time they are
    // asked about.
    Ref<VFX> live(fx);
    Ref<GameObject> parentRef(parent);
    if (k.way == Way::DisableComponent) base->SetEnabled(false);
    if (k.way == Way::DeactivateObject) parent->SetActive(false);
    if (k.way == Way::DestroyObject) Object::Destroy(parent);

    Quarters(1);
    ASSERT_TRUE(live);
    // Detached to the root with its world position and scale kept, and active again even where the
    // parent's deactivation had just switched it off.
    EXPECT_EQ(fx->transform()->parent(), nullptr);
    EXPECT_EQ(fx->transform()->position(), Vector3(7, 0, 0));
    EXPECT_EQ(fx->transform()->lossyScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(fx->isActiveAndEnabled());
    EXPECT_FALSE(fx->IsDestroying());
    // One frame has run already and one follows, so this stops just before the end: 1 + 2 + 1 = 4,
    // or 1 + 3 + 1 = 5 after a destroy.
    Quarters(k.goneAfter - 2);
    EXPECT_TRUE(live);
    Quarters(1);
    EXPECT_FALSE(live);
    if (parentRef) Object::Destroy(parentRef.get());
    Step(1);
  }
}

TEST_F(PoolEffectsTest, ACountdownOnEnableRestartsEachTimeThePoolHandsTheEffectOut) {
  PoolMaster::poolingActive = true;
  GameObject* tplObject = GameObject::Create("FxTemplate");
  // Comes before the effect is added, so the template itself never starts a countdown that would
  // return or destroy it.
  tplObject->SetActive(false);  // a template that stays out of play
  auto* tpl = tplObject->AddComponent<VFX>();
  tpl->beginCountdownOnEnable = true;
  tpl->destroyAfterTime = 1.0f;
  auto* notice = tplObject->AddComponent<NoticeCounter>();

  Pooler* fx = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
  EXPECT_FALSE(fx->gameObject()->activeSelf());  // the template's own state
  // A new copy takes the template's inactive state, so the first countdown starts only with this
  // call.
  fx->gameObject()->SetActive(true);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Quarters(3);
    EXPECT_TRUE(fx->IsActive());
    Quarters(1);
    EXPECT_FALSE(fx->IsActive());
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    // Taking the copy out again activates it, which starts the countdown for the next round.
    EXPECT_EQ(PoolMaster::GetOne(tpl, {}, Quaternion::identity()), fx);
  }
  EXPECT_EQ(fx->GetComponent<NoticeCounter>()->notices, 2);
  // The notices went to the copy; the template's own counter has to stay untouched.
  EXPECT_EQ(notice->notices, 0);
}

TEST_F(PoolEffectsTest, AParticleEffectLivesAsLongAsItsSystemsParticles) {
  PoolMaster::poolingActive = true;
  GameObject* tplObject = GameObject::Create("Sparks");
  tplObject->SetActive(false);
  auto* tpl = tplObject->AddComponent<ParticleVFX>();
  tpl->beginCountdownOnEnable = true;
  // Deliberately different from the particle lifetime of 3 s, so the test can tell which of the
  // two decides.
  tpl->destroyAfterTime = 10.0f;
  GameObject* emitter = GameObject::Create("Emitter");
  emitter->transform()->SetParent(tplObject->transform());
  emitter->AddComponent<ParticleSystem>()->startLifetime = 3.0f;

  Pooler* fx = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
  // The copy is still inactive, so the search has to include inactive objects to find the emitter
  // below it.
  auto* system = fx->GetComponentInChildren<ParticleSystem>(true);
  // Switched off by hand to prove that enabling the effect turns emission on again.
  system->emissionEnabled = false;
  fx->gameObject()->SetActive(true);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The 10 s set on the template has been replaced by the system's lifetime, and 3 s are the 11
    // + 1 frames stepped below.
    EXPECT_EQ(static_cast<ParticleVFX*>(fx)->destroyAfterTime, 3.0f);
    EXPECT_TRUE(system->isPlaying());
    EXPECT_TRUE(system->emissionEnabled);
    Quarters(11);
    EXPECT_TRUE(fx->IsActive());
    Quarters(1);
    EXPECT_FALSE(fx->IsActive());
    EXPECT_EQ(PoolMaster::GetOne(tpl, {}, Quaternion::identity()), fx);
  }
}

TEST_F(PoolEffectsTest, AParticleEffectHandedOffStopsEmittingButLetsItsParticlesFinish) {
  enum class Way { DisableComponent, DeactivateObject, DestroyObject };
  // Indexed by the enum's value, so the names have to keep the order of Way.
  const char* const names[] = {"component disabled", "object deactivated", "object destroyed"};
  for (Way way : {Way::DisableComponent, Way::DeactivateObject, Way::DestroyObject}) {
    SCOPED_TRACE(names[static_cast<int>(way)]);
    GameObject* parent = nullptr;
    VLMBehaviour* base = nullptr;
    auto* fx = EffectUnderParent<ParticleVFX>(&parent, &base, true);
    auto* system = fx->GetComponent<ParticleSystem>();
    ASSERT_TRUE(system->isPlaying());
    // The lifetime is taken from the system as soon as the effect is added, before any hand-off.
    EXPECT_EQ(fx->destroyAfterTime, system->startLifetime);
    Ref<GameObject> fxObject(fx->gameObject());
    Ref<GameObject> parentRef(parent);
    if (way == Way::DisableComponent) base->SetEnabled(false);
    if (way == Way::DeactivateObject) parent->SetActive(false);
    if (way == Way::DestroyObject) Object::Destroy(parent);
    Step(1);
    ASSERT_TRUE(fxObject);
    EXPECT_EQ(fx->transform()->parent(), nullptr);
    // Emission stops but the system goes on playing, so particles already in the air can finish.
    EXPECT_FALSE(system->emissionEnabled);
    EXPECT_TRUE(system->isPlaying());
    // The extra half second covers the frames spent on the hand-off and on the final removal.
    StepSeconds(system->startLifetime + 0.5);
    EXPECT_FALSE(fxObject);
    if (parentRef) Object::Destroy(parentRef.get());
    Step(1);
  }
}

TEST_F(PoolEffectsTest, RemovingOnlyTheParticleEffectComponentHandsNothingOff) {
  GameObject* parent = nullptr;
  VLMBehaviour* base = nullptr;
  auto* fx = EffectUnderParent<ParticleVFX>(&parent, &base, true);
  GameObject* go = fx->gameObject();
  // Destroys the component alone, unlike the tests above, where the parent is what goes away.
  Object::Destroy(fx);
  // Long enough for a wrongly started countdown to run out and take the object with it.
  StepSeconds(10);
  ASSERT_TRUE(Ref<GameObject>(go));
  EXPECT_EQ(go->transform()->parent(), parent->transform());
  EXPECT_TRUE(go->GetComponent<ParticleSystem>()->emissionEnabled);
}

// Runs the same puff with and without the pool. Half a second is two frames: the plain object is
// destroyed after them, while the pooled one goes back and gets a full two frames again when it is
// next handed out.
TEST_F(PoolEffectsTest, DestroyAfterTimeGivesEachEnablingALifetime) {
  for (bool pooling : {false, true}) {
    SCOPED_TRACE(pooling ? "pooling" : "plain");
    PoolMaster::poolingActive = pooling;
    GameObject* tplObject = GameObject::Create("Puff");
    // Keeps the template's own DestroyAfterTime from running; copies start inactive for the same
    // reason and are switched on below.
    tplObject->SetActive(false);  // a template that stays out of play
    auto* tpl = tplObject->AddComponent<Pooler>();
    tplObject->AddComponent<DestroyAfterTime>()->time = 0.5f;
    Pooler* puff = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
    Ref<GameObject> object(puff->gameObject());
    puff->gameObject()->SetActive(true);
    Quarters(1);
    EXPECT_TRUE(object && object->activeSelf());
    Quarters(1);
    if (!pooling) {
      EXPECT_FALSE(object);
    } else {
      ASSERT_TRUE(object);
      EXPECT_FALSE(object->activeSelf());
      EXPECT_EQ(PoolMaster::GetOne(tpl, {}, Quaternion::identity()), puff);
      Quarters(1);
      // Still active one frame after reuse, so the time used up in the first life doesn't count
      // against the second.
      EXPECT_TRUE(object->activeSelf());
      Quarters(1);
      EXPECT_FALSE(object->activeSelf());
    }
    Object::Destroy(tplObject);
    Step(1);
  }
}

}  // namespace
