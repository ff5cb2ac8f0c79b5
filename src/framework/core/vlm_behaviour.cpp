#include "framework/core/vlm_behaviour.h"

#include <vector>

#include "framework/core/vfx.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"

#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"

VLM_REGISTER(VLMBehaviour, Behaviour);

void VLMBehaviour::Awake() {
  tx = transform();
  rb = GetComponent<Rigidbody>();
  rb2 = GetComponent<Rigidbody2D>();
}

namespace {

// This object always counts (it is the one going away); below it, objects deactivated in their
// own right are skipped together with their subtrees.
void CollectVfx(GameObject* go, std::vector<Ref<VFX>>& out) {
  // Straight over the list: during a destroy every component already reads as destroying, and
  // those are exactly the effects to hand off.
  for (const auto& c : go->components())
    if (auto* v = FastCast<VFX>(c.get())) out.emplace_back(v);
  for (Transform* child : go->transform()->children())
    if (child->gameObject()->activeSelf()) CollectVfx(child->gameObject(), out);
}

}  // namespace

void VLMBehaviour::OnDisable() {
  std::vector<Ref<VFX>> found;
  CollectVfx(gameObject(), found);
  // A hand-off may detach or destroy others; skip those gone meanwhile.
  for (auto& v : found)
    if (VFX* p = v.get()) p->ParentSuiciding();
}
