/*
 * Forwards removals to PoolMaster and makes copies of templates, through PoolMaster when the
 * template's object carries a Pooler and plainly otherwise. The kind of the argument decides what
 * comes back: an object for an object, a component for a component.
 */
#include "framework/core/pooler.h"

#include "framework/core/pool_master.h"
#include "framework/util/resource_extensions.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(Pooler, VLMBehaviour)
    .Field("startsInactive", &Pooler::startsInactive)
    .Field("usePooling", &Pooler::usePooling)
    .Field("isAvailable", &Pooler::isAvailable);

void Pooler::Destroy(Object* thing, float time) { PoolMaster::Destroy(thing, time); }
void Pooler::Destroy(Object* thing) { PoolMaster::Destroy(thing); }

Object* Pooler::InstantiateObject(const Object* toInstantiate, Vector3 position,
                                  Quaternion rotation) {
  const auto* asObject = dynamic_cast<const GameObject*>(toInstantiate);
  const auto* asComponent = dynamic_cast<const Component*>(toInstantiate);
  // A component stands for its whole object: the object is what gets copied, and the matching
  // component is looked up on the copy afterwards. Null, or an asset, leaves go null and falls
  // through to the plain copy.
  const GameObject* go = asObject ? asObject : asComponent ? asComponent->gameObject() : nullptr;
  Pooler* pooler = go ? go->GetComponent<Pooler>() : nullptr;
  if (!pooler) return ResourceExtensions::InstantiateObject(toInstantiate, position, rotation);

  Pooler* one = PoolMaster::GetOne(pooler, position, rotation);
  if (!one) return nullptr;
  if (asObject) return one->gameObject();
  if (asComponent) {
    // The component of the argument's own class on the copy.
    for (const auto& c : one->gameObject()->components())
      if (c->GetTypeInfo() == asComponent->GetTypeInfo() && !c->IsDestroying()) return c.get();
    return nullptr;
  }
  return one;
}
