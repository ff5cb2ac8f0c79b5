#include "framework/core/pool_master.h"

#include <algorithm>

#include "framework/core/pooler.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/instantiate.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

bool PoolMaster::poolingActive = false;

namespace {
// Null until first use and after an engine reset.
Ref<Pooler> theRunner;
std::map<int, PoolMaster::Pool>* pools = nullptr;

std::map<int, PoolMaster::Pool>& Pools() {
  // Creating the pools brings the root to life too, whichever shared member came first.
  PoolMaster::runner();
  return *pools;
}

// The Pooler of a fresh copy: the component at the template Pooler's place.
Pooler* CopyOf(Pooler* p, Vector3 position, Quaternion rotation) {
  const GameObject* tpl = p->gameObject();
  GameObject* copy = ::Instantiate(tpl, position, rotation);
  int idx = tpl->GetComponentIndex(p);
  if (!copy || idx < 0 || idx >= static_cast<int>(copy->components().size())) return nullptr;
  return dynamic_cast<Pooler*>(copy->components()[idx].get());
}
}  // namespace

VLM_ON_RESET({
  theRunner = nullptr;
  delete pools;
  pools = nullptr;
  PoolMaster::poolingActive = false;
});

Pooler* PoolMaster::runner() {
  if (Pooler* r = theRunner.get(); r && !r->IsDestroying()) return r;
  if (!pools) pools = new std::map<int, Pool>();
  GameObject* go = GameObject::Create("Poolmaster");
  theRunner = go->AddComponent<Pooler>();
  Object::DontDestroyOnLoad(go);
  return theRunner.get();
}

const std::map<int, PoolMaster::Pool>& PoolMaster::dict() { return Pools(); }

// Drops the entries of copies destroyed outside the pool; each copy learns its new place.
void PoolMaster::Sweep(Pool& pool) {
  size_t kept = 0;
  for (size_t i = 0; i < pool.copies.size(); ++i) {
    Pooler* one = pool.copies[i].get();
    if (!one) continue;
    pool.copies[kept] = pool.copies[i];
    pool.free[kept] = pool.free[i];
    one->poolIndex_ = kept;
    ++kept;
  }
  pool.copies.resize(kept);
  pool.free.resize(kept);
  pool.sweepAt = std::max<size_t>(16, 2 * kept);
}

Pooler* PoolMaster::GetOne(Pooler* p, Vector3 position, Quaternion rotation) {
  if (!p) return nullptr;
  auto& all = Pools();
  Pool* pool = nullptr;
  if (poolingActive) {
    pool = &all[p->GetInstanceID()];
    pool->templatePooler = p;
    auto& flags = pool->free;
    for (auto at = std::find(flags.begin(), flags.end(), 1); at != flags.end();
         at = std::find(at + 1, flags.end(), 1)) {
      *at = 0;
      Pooler* one = pool->copies[static_cast<size_t>(at - flags.begin())].get();
      // Destroyed with its scene or by hand, or handed out by other means: not free.
      if (!one || !one->isAvailable || one->IsDestroying()) continue;
      Transform* t = one->transform();
      t->SetPosition(position);
      t->SetRotation(rotation);
      one->isAvailable = false;
      ++one->reuses_;
      if (!one->startsInactive) one->gameObject()->SetActive(true);
      return one;
    }
  }
  Pooler* fresh = CopyOf(p, position, rotation);
  if (pool && fresh) {
    if (pool->copies.size() >= pool->sweepAt) Sweep(*pool);
    fresh->poolKey_ = p->GetInstanceID();
    fresh->poolIndex_ = pool->copies.size();
    pool->copies.emplace_back(fresh);
    pool->free.push_back(0);
  }
  return fresh;
}

void PoolMaster::Destroy(Object* thing) {
  runner();  // the root comes with the first use of any shared member
  if (!thing) throw NullReferenceError("PoolMaster.Destroy: the object is null or destroyed");
  GameObject* go = dynamic_cast<GameObject*>(thing);
  if (auto* c = dynamic_cast<Component*>(thing)) go = c->gameObject();
  Pooler* pooler = go ? go->GetComponent<Pooler>() : nullptr;
  Ref<Object> keep(thing);
  if (go) go->SendMessage("BeforeDestroy", SendMessageOptions::DontRequireReceiver);
  // A receiver may have destroyed it already.
  if (!keep) return;
  if (pooler && pooler->usePooling && poolingActive) {
    pooler->gameObject()->SetActive(false);
    pooler->isAvailable = true;
    if (pooler->poolKey_ != 0) {
      auto it = Pools().find(pooler->poolKey_);
      if (it != Pools().end() && pooler->poolIndex_ < it->second.copies.size() &&
          it->second.copies[pooler->poolIndex_] == pooler)
        it->second.free[pooler->poolIndex_] = 1;
    }
    return;
  }
  Object::Destroy(thing);
}

void PoolMaster::Destroy(Object* thing, float time) {
  runner()->StartTask(DestroyAfterTime(thing, time));
}

Task PoolMaster::DestroyAfterTime(Object* thing, float time) {
  Ref<GameObject> ob(dynamic_cast<GameObject*>(thing));
  Ref<Component> c(ob ? nullptr : dynamic_cast<Component*>(thing));
  if (!ob && !c) co_return;  // an asset, or nothing
  const bool isObject = static_cast<bool>(ob);
  GameObject* owner = isObject ? ob.get() : c->gameObject();
  Ref<Pooler> pooler(owner->GetComponent<Pooler>());
  const int use = pooler ? pooler->reuses_ : 0;
  // A scene object's own flag going off cancels (its parents' do not), and so does a pooled
  // copy being handed out again; a component only has to live on.
  auto cancelled = [&] {
    if (pooler && pooler->reuses_ != use) return true;
    if (isObject) return !ob || ob->IsDestroying() || !ob->activeSelf();
    return !c || c->IsDestroying();
  };
  // Asked for while its object goes inactive (a copy returning to its pool hands off to its own
  // effects): nothing to count. (An effect handed off during its parent's destroy still reads as
  // destroying here.)
  if (time > 0 && isObject && !ob->activeSelf()) co_return;
  while (true) {
    if (time <= 0) {
      Destroy(isObject ? static_cast<Object*>(ob.get()) : c.get());
      co_return;
    }
    co_await NextFrame();
    if (cancelled()) co_return;
    time -= Time::deltaTime;
  }
}
