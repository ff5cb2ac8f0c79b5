#include "platform/core/engine.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/reflect/type_info.h"
#include "platform/task/task.h"

namespace {

ComponentState& Life(Component* c) { return engine_detail::ComponentLifecycle::Of(c); }

// Without a dynamic_cast: every component passes here as objects come alive and go.
Behaviour* AsBehaviour(Component* c) {
  return c->IsBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
}

struct FrameHook {
  int id;
  std::function<void()> fn;
  bool removed = false;  // removed while hooks ran: dropped once they are done
};

// One list of hooks per phase and one per pass, so each point of the frame runs its own.
constexpr size_t kPhaseLists = static_cast<size_t>(FramePhase::EndOfFrame) + 1;
constexpr size_t kHookLists = kPhaseLists + static_cast<size_t>(FramePass::AudioMix) + 1;
size_t ListOf(FramePhase phase) { return static_cast<size_t>(phase); }
size_t ListOf(FramePass pass) { return kPhaseLists + static_cast<size_t>(pass); }

struct TimedDestroy {
  Ref<Object> obj;
  // Scaled time, compared with Time::timeAsDouble, so a pause through timeScale also holds back
  // the destroy.
  double at;
};

// Behaviours with one per-frame hook, in the order they came to life; null once destroyed.
// The low bit of an entry says whether the behaviour runs (started, OnEnable called and no
// OnDisable since), so the frame's loop reads the behaviour only to call it.
struct HookList {
  std::vector<uintptr_t> items;
  // Number of null entries in items; CompactBehaviours uses it to decide whether closing them is
  // worth a walk.
  size_t holes = 0;
};
constexpr uintptr_t kRuns = 1;
Behaviour* BehaviourOf(uintptr_t e) { return reinterpret_cast<Behaviour*>(e & ~kRuns); }
enum Hook { kUpdate, kLateUpdate, kFixedUpdate };

struct World {
  HookList hooks3[3];
  std::vector<Ref<Behaviour>> startQueue;
  std::vector<Ref<Object>> pendingDestroy;
  std::vector<TimedDestroy> timedDestroy;
  std::vector<std::unique_ptr<FrameHook>> hooks[kHookLists];
  int runningHooks = 0;  // RunList calls in progress
  bool hooksRemoved = false;
  int nextHookId = 0;
  Backend* backend = nullptr;
  bool inFrame = false;
  float stepDt = 0;
  // Scaled time not yet spent on fixed steps; the remainder carries over to the next frame.
  double fixedAccumulator = 0;
  int liveBehaviours = 0;
  int mouseListeners = 0;  // live behaviours that override an OnMouse* hook
};

World& world() {
  static World w;
  return w;
}

std::vector<std::function<void()>>& resetHooks() {
  static std::vector<std::function<void()>> h;
  return h;
}

// Hot path: no std::function.
template <class F>
inline void Safe(const Component* c, const char* hook, F&& f) {
  // An exception from one script hook is logged with the object's name and ends that hook alone,
  // so the rest of the pass still runs.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error((c && c->gameObject() ? c->gameObject()->name : std::string("?")) + ": " + e.what() +
               " (in " + hook + ")");
  }
}

void RunList(size_t list) {
  auto& w = world();
  auto& hooks = w.hooks[list];
  ++w.runningHooks;
  // By index, and each hook by its own address: a hook may add hooks (a list may grow) or
  // remove any, itself included (the entry stays until the lists are done).
  for (size_t i = 0; i < hooks.size(); ++i) {
    FrameHook* h = hooks[i].get();
    if (h->removed) continue;
    try {
      h->fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Engine hook failed: ") + e.what());
    }
  }
  if (--w.runningHooks == 0 && w.hooksRemoved) {
    w.hooksRemoved = false;
    for (auto& l : w.hooks)
      l.erase(std::remove_if(l.begin(), l.end(), [](const auto& h) { return h->removed; }),
              l.end());
  }
}

void RunHooks(FramePhase phase) { RunList(ListOf(phase)); }

void RunPass(FramePass pass) { RunList(ListOf(pass)); }

void Register(Component* c) {
  if (Life(c).registered) return;
  Life(c).registered = true;
  auto* b = AsBehaviour(c);
  if (!b) return;
  auto& w = world();
  w.liveBehaviours++;
  const TypeInfo* t = b->GetTypeInfo();
  Life(b).mouseListener = !t || t->hasMouseHooks;
  if (Life(b).mouseListener) w.mouseListeners++;
  bool want[3] = {!t || t->hasUpdate, !t || t->hasLateUpdate, !t || t->hasFixedUpdate};
  for (int h = 0; h < 3; ++h) {
    if (!want[h]) continue;
    Life(b).hookIndex[h] = static_cast<int>(w.hooks3[h].items.size());
    w.hooks3[h].items.push_back(reinterpret_cast<uintptr_t>(b));
  }
  w.startQueue.emplace_back(b);
  engine_detail::RefreshRuns(b);
}

void Unregister(Component* c) {
  if (!Life(c).registered) return;
  Life(c).registered = false;
  auto* b = AsBehaviour(c);
  if (!b) return;
  auto& w = world();
  for (int h = 0; h < 3; ++h) {
    int& i = Life(b).hookIndex[h];
    if (i < 0) continue;
    w.hooks3[h].items[i] = 0;
    w.hooks3[h].holes++;
    i = -1;
  }
  w.liveBehaviours--;
  if (Life(b).mouseListener) w.mouseListeners--;
  Life(b).mouseListener = false;
}

/// Awake (once) and OnEnable for a component on an object that is active in the hierarchy.
void Awaken(Component* c) {
  GameObject* go = c->gameObject();
  if (!Life(c).awoken) {
    Life(c).awoken = true;
    Register(c);
    Safe(c, "Awake", [c] { c->Awake(); });
  }
  if (!go->activeInHierarchy() || c->IsDestroying()) return;
  if (auto* b = AsBehaviour(c); b && b->enabled() && !Life(b).enabledCalled) {
    engine_detail::SetEnabledCalled(b, true);
    Safe(b, "OnEnable", [b] { b->OnEnable(); });
  }
}

void Disable(Component* c) {
  if (auto* b = AsBehaviour(c); b && Life(b).enabledCalled) {
    engine_detail::SetEnabledCalled(b, false);
    Safe(b, "OnDisable", [b] { b->OnDisable(); });
  }
  if (Life(c).runningTasks > 0) Scheduler::StopAll(c);
}

/// After Disable: stops tasks (again: another component's OnDisable may have started one on
/// this), cancels delayed calls and runs OnDestroy.
void TearDown(Component* c) {
  Scheduler::StopAll(c);
  if (auto* b = AsBehaviour(c)) Invocations::Cancel(b, nullptr);
  if (Life(c).awoken) Safe(c, "OnDestroy", [c] { c->OnDestroy(); });
}

void ComeAlive(GameObject* go) {
  // Components may be added by Awake; walk by index.
  for (size_t i = 0; i < go->components().size(); ++i) {
    // Checked before each component, as the hooks of the previous one may have deactivated the
    // object.
    if (!go->activeInHierarchy()) return;
    Awaken(go->components()[i].get());
  }
}

// Lists parents before their children. RefreshActive relies on this to compute flags downwards,
// and DestroyHierarchyNow walks the list backwards to free children first.
void CollectPreOrder(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->children()) CollectPreOrder(c->gameObject(), out);
}

void SetLimbo(GameObject* go, bool on, Scene* scene) {
  go->inLimbo_ = on;
  go->SetScene(scene);
  for (Transform* c : go->transform()->children()) SetLimbo(c->gameObject(), on, scene);
}

}  // namespace

namespace engine_detail {

// Builds an object that has only its transform and is a root of the limbo scene. No hook can run
// on it until BringToLife, so a caller can add and fill components first.
GameObject* CreateInLimbo(const std::string& name, bool rectTransform) {
  auto* go = new GameObject(GameObject::Key(), name);
  go->inLimbo_ = true;
  std::unique_ptr<Component> t;
  // Falls back to a plain Transform when the type is not registered or has no factory.
  const TypeInfo* rt = rectTransform ? TypeRegistry::Find("RectTransform") : nullptr;
  if (rt && rt->createObject) {
    t.reset(static_cast<Component*>(rt->createObject()));
    t->SetTypeInfo(rt);
  } else {
    t = std::make_unique<Transform>();
    t->SetTypeInfo(&TypeInfoOf<Transform>());
  }
  go->SetTransform(static_cast<Transform*>(go->AttachComponent(std::move(t))));
  Scene* limbo = SceneManager::LimboScene();
  go->SetScene(limbo);
  limbo->AddRoot(go);
  return go;
}

void BringToLife(const std::vector<GameObject*>& roots, Scene* scene) {
  for (GameObject* go : roots) {
    // Only parentless objects are among limbo's roots; LinkUnder has already taken the others out.
    if (!go->transform()->parent()) SceneManager::LimboScene()->RemoveRoot(go);
    Scene* target = scene;
    // An object placed under a parent takes the parent's scene, whatever scene was passed in.
    if (Transform* p = go->transform()->parent()) target = p->gameObject()->scene();
    SetLimbo(go, false, target);
    if (!go->transform()->parent()) target->AddRoot(go);
  }
  // A second loop, so that the first Awake already finds all the roots in their scenes.
  for (GameObject* go : roots) RefreshActive(go);
}

void RefreshActive(GameObject* go) {
  if (go->inLimbo_) return;
  Transform* p = go->transform()->parent();
  bool active = go->activeSelf() && (!p || p->gameObject()->activeInHierarchy());
  if (active == go->activeInHierarchy()) return;
  std::vector<GameObject*> subtree;
  CollectPreOrder(go, subtree);
  // Flags first, so every hook sees the final state of the hierarchy.
  std::vector<GameObject*> changed;
  for (GameObject* g : subtree) {
    Transform* gp = g->transform()->parent();
    bool a = g->activeSelf() && (g == go ? active : gp->gameObject()->activeInHierarchy());
    if (a != g->activeInHierarchy()) {
      g->SetActiveInHierarchy(a);
      changed.push_back(g);
    }
  }
  for (GameObject* g : changed) {
    if (active) {
      if (g->activeInHierarchy()) ComeAlive(g);
    } else if (!g->activeInHierarchy()) {
      // (A hook may have moved g out from under the object going inactive: it stays alive.)
      for (size_t i = 0; i < g->components().size(); ++i) Disable(g->components()[i].get());
    }
  }
}

// Expects an object that is a root in limbo. Both directions of the link are set here, and
// activation is left to a later BringToLife.
void LinkUnder(GameObject* go, Transform* parent) {
  SceneManager::LimboScene()->RemoveRoot(go);
  go->transform()->SetParentLink(parent);
  parent->LinkChild(go->transform());
}

void DetachFromScene(GameObject* go) {
  if (Transform* p = go->transform()->parent()) {
    p->UnlinkChild(go->transform());
    go->transform()->SetParentLink(nullptr);
  } else if (Scene* s = go->scene()) {
    s->RemoveRoot(go);
  }
}

// Returns true, after logging, when obj is the current transform of its object; other components,
// and objects that are not components, give false.
bool RefuseDestroy(const Object* obj) {
  auto* c = dynamic_cast<const Component*>(obj);
  GameObject* go = c ? c->gameObject() : nullptr;
  if (!go || c != go->transform()) return false;
  Log::Error(go->name +
             ": a Transform cannot be removed from its object; destroy the object instead");
  return true;
}

// The order matters: hooks run while the component is still attached, then its list slots are
// cleared, and only then is the memory freed.
void DestroyComponentNow(Component* c) {
  if (RefuseDestroy(c)) return;
  GameObject* go = c->gameObject();
  Disable(c);
  TearDown(c);
  Unregister(c);
  go->RemoveComponentNow(c);  // frees it
}

void DestroyHierarchyNow(GameObject* go) {
  Ref<GameObject> self(go);
  std::vector<GameObject*> subtree;
  CollectPreOrder(go, subtree);
  // The marks set here are undone for whatever a disable hook moves out of the hierarchy (an
  // effect handed off by its parent): that part lives on.
  std::vector<Ref<Object>> marked;
  auto mark = [&marked](Object* o) {
    if (o->IsDestroying()) return;
    o->MarkDestroying();
    marked.emplace_back(o);
  };
  for (GameObject* g : subtree) {
    mark(g);
    for (size_t i = 0; i < g->components().size(); ++i) mark(g->components()[i].get());
  }
  std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
  auto inside = [&self](const GameObject* g) {
    return !self || g->transform()->IsChildOf(self->transform());
  };
  for (auto& r : refs)
    if (GameObject* g = r.get(); g && inside(g))
      for (size_t i = 0; i < g->components().size(); ++i) Disable(g->components()[i].get());
  for (auto& r : marked) {
    Object* o = r.get();
    if (!o) continue;
    auto* c = FastCast<Component>(o);
    if (!inside(c ? c->gameObject() : static_cast<GameObject*>(o))) o->ClearDestroying();
  }
  for (auto& r : refs)
    if (GameObject* g = r.get(); g && inside(g))
      for (size_t i = 0; i < g->components().size(); ++i) TearDown(g->components()[i].get());
  if (!self) return;
  DetachFromScene(go);
  // Free children before parents; re-collect, as hooks may have changed the hierarchy.
  subtree.clear();
  CollectPreOrder(go, subtree);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->components()) Unregister(c.get());
    delete g;
  }
}

void DestroyRoots(Scene* s) {
  // Reads the list again on each turn, since hooks run by a destroy may add or remove roots.
  while (!s->roots_.empty()) {
    GameObject* go = s->roots_.back();
    go->DestroyNow();
    if (!s->roots_.empty() && s->roots_.back() == go) {  // defensive
      s->roots_.pop_back();
      s->CloseHoles();
    }
  }
}

bool IsLive(const GameObject* go) { return go && !go->inLimbo_; }

void RefreshRuns(Behaviour* b) {
  const ComponentState& life = Life(b);
  const uintptr_t runs = life.enabledCalled && life.started ? kRuns : 0;
  auto& w = world();
  for (int h = 0; h < 3; ++h)
    if (int i = life.hookIndex[h]; i >= 0) {
      uintptr_t& e = w.hooks3[h].items[static_cast<size_t>(i)];
      e = (e & ~kRuns) | runs;
    }
}

void SetEnabledCalled(Behaviour* b, bool on) {
  Life(b).enabledCalled = on;
  RefreshRuns(b);
}

// Attaches a component and, outside limbo and on an active object, wakes it at once. A Transform
// replaces the present one instead, as an object has exactly one.
Component* AddComponentLive(GameObject* go, std::unique_ptr<Component> c) {
  if (auto* t = dynamic_cast<Transform*>(c.get())) {
    // Replacing the transform (a RectTransform for UI): keep placement and hierarchy.
    Transform* old = go->transform();
    // The exact same type is already there: the existing transform is returned and the new one is
    // freed with c.
    if (typeid(*old) == typeid(*t)) return old;
    t->CopyPlacementFrom(*old);
    t->SetParentLink(old->parent());
    for (Transform* ch : old->children()) {
      t->LinkChild(ch);
      ch->SetParentLink(t);
    }
    if (Transform* p = old->parent()) {
      // Read before unlinking, so the new transform takes the old one's place among its siblings.
      int idx = old->GetSiblingIndex();
      p->UnlinkChild(old);
      p->LinkChild(t, idx);
    }
    Component* raw = go->AttachComponent(std::move(c));
    go->SetTransform(t);
    go->RemoveComponentNow(old);
    go->MoveComponentToFront(raw);
    return raw;
  }
  Component* raw = go->AttachComponent(std::move(c));
  if (!go->inLimbo_ && go->activeInHierarchy()) Awaken(raw);
  return raw;
}

void QueueDestroy(Object* obj, float delay) {
  auto& w = world();
  if (delay > 0) {
    w.timedDestroy.push_back({Ref<Object>(obj), Time::timeAsDouble + delay});
    return;
  }
  if (obj->IsDestroying()) return;
  obj->MarkDestroying();
  // Lookups skip what is being destroyed: what was cached by hierarchy version may change.
  ++Engine::hierarchyVersion;
  w.pendingDestroy.emplace_back(obj);
}

void DontDestroyOnLoad(GameObject* go) {
  // Persistence applies to whole trees, so a call on a child moves its root and everything below
  // it.
  GameObject* root = go->transform()->root()->gameObject();
  if (root->inLimbo_) return;
  root->dontDestroyOnLoad_ = true;
  if (root->scene() == SceneManager::PersistentScene()) return;
  if (root->scene()) root->scene()->RemoveRoot(root);
  SetLimbo(root, false, SceneManager::PersistentScene());
  SceneManager::PersistentScene()->AddRoot(root);
}

}  // namespace engine_detail

// --- the frame -------------------------------------------------------------------------------

namespace {

void ProcessDestroys() {
  auto& w = world();
  // Destroy hooks may destroy more; run until nothing is pending.
  while (!w.pendingDestroy.empty()) {
    // Moved out first, because hooks may append to pendingDestroy while the batch is walked. An
    // entry freed along with an earlier one has a null Ref and is skipped.
    auto batch = std::move(w.pendingDestroy);
    w.pendingDestroy.clear();
    for (auto& r : batch)
      if (Object* o = r.get()) o->DestroyNow();
  }
}

// One per-frame hook of every started, enabled behaviour that has it. Behaviours added during
// the pass wait for the next frame.
template <void (Behaviour::*Fn)()>
void RunBehaviours(Hook h, const char* name) {
  auto& list = world().hooks3[h].items;
  const size_t n = list.size();
  // No software prefetch: behaviours of one size sit side by side in the order they came to
  // life, which the hardware prefetcher follows; asking ahead measured slower.
  for (size_t i = 0; i < n; ++i) {
    uintptr_t e = list[i];  // re-read: an earlier call may have stopped this one
    if (!(e & kRuns)) continue;
    Behaviour* b = BehaviourOf(e);
    Safe(b, name, [b] { (b->*Fn)(); });
  }
}

// Outside the frame's passes only: closes the holes left by destroyed behaviours, keeping order.
void CompactBehaviours() {
  auto& w = world();
  for (int h = 0; h < 3; ++h) {
    HookList& l = w.hooks3[h];
    if (l.holes == 0 || (l.holes < 64 && l.holes * 4 < l.items.size())) continue;
    size_t out = 0;
    for (uintptr_t e : l.items)
      if (e) {
        Life(BehaviourOf(e)).hookIndex[h] = static_cast<int>(out);
        l.items[out++] = e;
      }
    l.items.resize(out);
    l.holes = 0;
  }
}

}  // namespace

void Engine::Step(float dt) {
  auto& w = world();
  w.inFrame = true;
  if (dt < 0) dt = 0;

  w.stepDt = dt;

  // 1. Input and screen.
  RunPass(FramePass::InputFrame);
  if (w.backend) w.backend->PollInput();
  RunHooks(FramePhase::Input);

  // Time.
  Time::frameCount++;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTimeAsDouble += dt;
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = Time::unscaledTime;
  float scaled = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
  Time::deltaTime = scaled;
  Time::timeAsDouble += scaled;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::timeSinceLevelLoad = static_cast<float>(Time::timeAsDouble - Time::levelLoadTime);

  // 2. Fixed steps.
  w.fixedAccumulator += scaled;
  const double fixed = Time::fixedDeltaTime;
  while (fixed > 0 && w.fixedAccumulator >= fixed - 1e-9) {
    w.fixedAccumulator -= fixed;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    RunBehaviours<&Behaviour::FixedUpdate>(kFixedUpdate, "FixedUpdate");
    RunPass(FramePass::PhysicsStep);
    RunHooks(FramePhase::FixedStep);
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedTimeStep = false;
    Time::deltaTime = scaled;
  }

  // 3. Start.
  // Compacted in place, keeping order: the not-yet-enabled ones first, then any queued during
  // the pass (appended behind the first n).
  {
    auto& queue = w.startQueue;
    size_t n = queue.size(), out = 0;
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = queue[i].get();
      if (!b || Life(b).started) continue;
      if (!Life(b).enabledCalled) {
        queue[out++] = queue[i];
        continue;
      }
      Life(b).started = true;
      engine_detail::RefreshRuns(b);
      Safe(b, "Start", [b] { b->Start(); });
    }
    queue.erase(queue.begin() + out, queue.begin() + n);
  }

  // 4. Update.
  RunPass(FramePass::UiPointer);
  RunPass(FramePass::ColliderPointer);
  RunPass(FramePass::AdvertPoll);
  RunPass(FramePass::SocialPoll);
  RunHooks(FramePhase::PreUpdate);
  RunBehaviours<&Behaviour::Update>(kUpdate, "Update");

  // 5. Tasks, delayed calls, timed destroys.
  Scheduler::RunPass();
  Invocations::RunPass();
  {
    auto& list = w.timedDestroy;
    size_t n = list.size(), out = 0;
    for (size_t i = 0; i < n; ++i) {
      if (!list[i].obj) continue;
      if (Time::timeAsDouble + 1e-9 >= list[i].at)
        engine_detail::QueueDestroy(list[i].obj.get(), 0);
      else
        list[out++] = list[i];
    }
    list.erase(list.begin() + out, list.begin() + n);
  }

  // 6. LateUpdate.
  RunBehaviours<&Behaviour::LateUpdate>(kLateUpdate, "LateUpdate");

  // 7. Rendering and GUI.
  RunHooks(FramePhase::Render);
  if (w.backend) w.backend->Render();

  // 8. End of frame.
  ProcessDestroys();
  RunPass(FramePass::DebugLines);
  RunPass(FramePass::AudioMix);
  RunHooks(FramePhase::EndOfFrame);
  SceneManager::ProcessPendingLoad();
  ProcessDestroys();
  w.inFrame = false;
  CompactBehaviours();
}

// The pointer is not owned, and null is allowed: the frame then runs without input polling or
// rendering.
void Engine::SetBackend(Backend* b) { world().backend = b; }
Backend* Engine::backend() { return world().backend; }
bool Engine::inFrame() { return world().inFrame; }
int Engine::behaviourCount() { return world().liveBehaviours; }
int Engine::mouseListenerCount() { return world().mouseListeners; }

float Engine::stepDeltaTime() { return world().stepDt; }

int Engine::AddFrameHook(FramePhase phase, std::function<void()> fn) {
  auto& w = world();
  w.hooks[ListOf(phase)].push_back(
      std::make_unique<FrameHook>(FrameHook{++w.nextHookId, std::move(fn)}));
  return w.nextHookId;
}

int Engine::AddFrameHook(FramePass pass, std::function<void()> fn) {
  auto& w = world();
  w.hooks[ListOf(pass)].push_back(
      std::make_unique<FrameHook>(FrameHook{++w.nextHookId, std::move(fn)}));
  return w.nextHookId;
}

void Engine::RemoveFrameHook(int id) {
  auto& w = world();
  for (auto& l : w.hooks)
    for (auto it = l.begin(); it != l.end(); ++it) {
      if ((*it)->id != id || (*it)->removed) continue;
      if (w.runningHooks > 0) {
        (*it)->removed = true;
        w.hooksRemoved = true;
      } else {
        l.erase(it);
      }
      return;
    }
}

// These hooks stay registered after a Reset and run again on the next one.
void Engine::AddResetHook(std::function<void()> fn) { resetHooks().push_back(std::move(fn)); }

void Engine::Guard(const Component* c, const char* hook, const std::function<void()>& fn) {
  Safe(c, hook, fn);
}

namespace {
void DestroyAllObjects(bool includePersistent) {
  std::vector<Scene*> scenes = {SceneManager::GetActiveScene(), SceneManager::LimboScene()};
  if (includePersistent) scenes.push_back(SceneManager::PersistentScene());
  for (Scene* s : scenes) engine_detail::DestroyRoots(s);
  ProcessDestroys();
}
}  // namespace

void Engine::Reset() {
  auto& w = world();
  // Objects go first, so their OnDisable and OnDestroy still find the scheduler, the delayed calls
  // and the scenes in place.
  DestroyAllObjects(true);
  Scheduler::Reset();
  Invocations::Reset();
  w.pendingDestroy.clear();
  w.timedDestroy.clear();
  w.startQueue.clear();
  for (auto& l : w.hooks3) l = HookList();
  w.liveBehaviours = 0;
  w.mouseListeners = 0;
  w.fixedAccumulator = 0;
  w.inFrame = false;
  // Runs after the scene objects are gone but before the assets are freed.
  for (auto& h : resetHooks()) h();
  // Assets (textures, sprites, materials, text assets) are freed last.
  for (auto& slot : ObjectSlots::slots)
    if (slot.ptr && !dynamic_cast<GameObject*>(slot.ptr) && !dynamic_cast<Component*>(slot.ptr))
      delete slot.ptr;
  SceneManager::Reset();
  Time::Reset();
}

void Engine::Shutdown() {
  RunQuitHooks();
  Reset();
}

void Engine::RunQuitHooks() {
  // Every live behaviour once, in the order it came to life.
  std::vector<Ref<Behaviour>> all;
  for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::PersistentScene()})
    for (GameObject* root : s->GetRootGameObjects())
      for (Behaviour* b : root->GetComponentsInChildren<Behaviour>()) all.emplace_back(b);
  for (auto& r : all)
    if (Behaviour* b = r.get(); b && Life(b).enabledCalled)
      Safe(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
}

// --- component and scene object blocks
// --------------------------------------------------------------------------

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the sanitizer must see each component's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// A free list and a run of cache-line aligned pages per 16-byte size class: objects of one
// size sit side by side in the order they were made, and a size that is a multiple of 64
// starts on a cache line. Pages are kept for reuse.
struct ComponentPool {
  static constexpr std::size_t kGrain = 16, kClasses = 64, kPage = 256 * 1024, kLine = 64;
  struct SizeClass {
    std::vector<void*> free;
    unsigned char* next = nullptr;
    std::size_t left = 0;
  };
  SizeClass classes[kClasses];
  std::vector<void*> pages;

  void* Take(std::size_t size) {
    std::size_t c = (size + kGrain - 1) / kGrain;
    SizeClass& k = classes[c];
    if (!k.free.empty()) {
      void* p = k.free.back();
      k.free.pop_back();
      return p;
    }
    std::size_t bytes = c * kGrain;
    if (k.left < bytes) {
      pages.push_back(::operator new (kPage, std::align_val_t{kLine}));
      k.next = static_cast<unsigned char*>(pages.back());
      k.left = kPage;
    }
    void* p = k.next;
    k.next += bytes;
    k.left -= bytes;
    return p;
  }
};
ComponentPool& pool() {
  static ComponentPool* p = new ComponentPool;  // outlives static destructors that free components
  return *p;
}
bool Pooled(std::size_t size) {
  // Class c holds blocks of c grains; the largest class is kClasses - 1.
  return kPooled && size <= (ComponentPool::kClasses - 1) * ComponentPool::kGrain;
}
}  // namespace

namespace {
// Lifecycle bookkeeping by object slot, in chunks that never move.
struct StateTable {
  static constexpr uint32_t kChunk = 1024;
  std::vector<std::unique_ptr<ComponentState[]>> chunks;
};
StateTable& states() {
  static StateTable* t = new StateTable;  // components may be freed by static destructors
  return *t;
}
}  // namespace

ComponentState& engine_detail::ComponentStateAt(uint32_t slot) {
  StateTable& t = states();
  const size_t c = slot / StateTable::kChunk;
  if (c >= t.chunks.size()) t.chunks.resize(c + 1);
  if (!t.chunks[c]) t.chunks[c].reset(new ComponentState[StateTable::kChunk]);
  return t.chunks[c][slot % StateTable::kChunk];
}

Component::Component() { engine_detail::ComponentStateAt(slotIndex()) = ComponentState(); }

Component::~Component() { engine_detail::ComponentStateAt(slotIndex()) = ComponentState(); }

void* engine_detail::TakeBlock(std::size_t size) {
  return Pooled(size) ? pool().Take(size) : ::operator new(size);
}

void engine_detail::GiveBlock(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!Pooled(size)) {
    ::operator delete(p);
    return;
  }
  pool().classes[(size + ComponentPool::kGrain - 1) / ComponentPool::kGrain].free.push_back(p);
}

void* GameObject::operator new(std::size_t size) { return engine_detail::TakeBlock(size); }

void GameObject::operator delete(void* p, std::size_t size) noexcept {
  engine_detail::GiveBlock(p, size);
}

void* Component::operator new(std::size_t size) { return engine_detail::TakeBlock(size); }

void Component::operator delete(void* p, std::size_t size) noexcept {
  engine_detail::GiveBlock(p, size);
}
