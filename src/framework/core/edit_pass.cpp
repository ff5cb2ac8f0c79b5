/*
 * Collects handles to edit-time behaviours by a depth-first walk, then updates them in that order.
 * Both entry points finish collecting before the first update, so objects created during a pass
 * wait for the next one.
 */
#include "framework/core/edit_pass.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace {

void Collect(GameObject* go, std::vector<Ref<Behaviour>>& out) {
  // An inactive or dying object also cuts off everything below it.
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  for (const auto& c : go->components())
    if (c->IsBehaviour() && !c->IsDestroying() && dynamic_cast<RunsWhileEditing*>(c.get()))
      out.emplace_back(static_cast<Behaviour*>(c.get()));
  for (Transform* ch : go->transform()->children()) Collect(ch->gameObject(), out);
}

void RunAll(const std::vector<Ref<Behaviour>>& found) {
  // Gathered first: an edit update may add or remove objects.
  for (const auto& ref : found) {
    Behaviour* b = ref.get();
    // Checked again here because an earlier update in the same pass may have destroyed, disabled
    // or deactivated this one.
    if (!b || !b->enabled() || !b->gameObject()->activeInHierarchy()) continue;
    // A standard exception is logged and the remaining components still get their update.
    try {
      dynamic_cast<RunsWhileEditing*>(b)->EditUpdate();
    } catch (const std::exception& e) {
      Log::Error("Edit update of '" + b->gameObject()->name + "' failed: " + e.what());
    }
  }
}

}  // namespace

void EditPass::Run() {
  std::vector<Ref<Behaviour>> found;
  for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::PersistentScene()})
    for (GameObject* root : s->GetRootGameObjects()) Collect(root, found);
  RunAll(found);
}

void EditPass::Run(GameObject* root) {
  std::vector<Ref<Behaviour>> found;
  if (root) Collect(root, found);
  RunAll(found);
}
