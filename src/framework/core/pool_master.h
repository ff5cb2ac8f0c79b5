#pragma once
// PoolMaster: the shared service that makes copies of templates and gets rid of objects, at once
// or after a delay. With poolingActive, copies of templates that carry a Pooler are kept and
// reused; without it, making is plain instantiation and getting rid is plain destruction. The
// "BeforeDestroy" notice and the delayed form work either way. Delayed removals run as tasks on
// the Pooler of the "Poolmaster" root object, which survives scene loads.
#include <map>
#include <vector>

#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"
#include "platform/core/object.h"
#include "platform/task/task.h"

class Pooler;

class PoolMaster {
 public:
  /// One template's pool: every copy made from it while pooling was on, oldest first.
  struct Pool {
    Ref<Pooler> templatePooler;
    std::vector<Ref<Pooler>> copies;
    /// Beside each copy: returned by Destroy and not handed out since, so that finding the
    /// first free copy reads a byte per copy. isAvailable is PoolMaster's to set.
    std::vector<unsigned char> free;
    /// Copies destroyed outside the pool are swept out when the array reaches this size.
    size_t sweepAt = 0;
  };

  /// The reuse switch; while false nothing is pooled. Nothing in the game turns it on.
  static bool poolingActive;

  /// Host of the delayed removals: the Pooler on "Poolmaster", created on first use.
  static Pooler* runner();
  /// The pools, by the template Pooler's instance id (ids are never reused). Copies destroyed
  /// outside the pool are skipped by GetOne and swept out of the arrays as they grow.
  static const std::map<int, Pool>& dict();

  /// A copy of p's template at `position` and `rotation` (world): a free pooled copy, moved and
  /// activated (unless startsInactive), or a new one. Null for a null p.
  static Pooler* GetOne(Pooler* p, Vector3 position, Quaternion rotation);

  /// Gets rid of `thing` at once: sends "BeforeDestroy" to its scene object, then returns a
  /// poolable copy to its pool or destroys `thing` (a component argument removes only it).
  /// Throws NullReferenceError for null.
  static void Destroy(Object* thing);
  /// Gets rid of `thing` after `time` seconds of scaled time, counted on the runner. Deactivating
  /// the object (its own flag) meanwhile cancels it; a component keeps counting while its object
  /// is inactive. Other kinds of object are left alone. A time of 0 or less acts at once.
  static void Destroy(Object* thing, float time);

 private:
  static Task DestroyAfterTime(Object* thing, float time);
  static void Sweep(Pool& pool);
};
