/*
 * Components that act on scene objects or scenes from the engine's lifecycle callbacks. In
 * SuicideOnStart and LoadScene each callback hands its own moment to At, which acts only if that
 * is the configured one, so a single field picks the trigger. SetActiveOnStart and
 * KeepAcrossScenes have no such choice and do their work in Start.
 */
#include "framework/core/scene_utilities.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(SuicideOnStart, Behaviour)
    .Field("timing", &SuicideOnStart::timing)
    .Field("action", &SuicideOnStart::action)
    .Method("Go", &SuicideOnStart::Go);

VLM_REGISTER(LoadScene, Behaviour)
    .Field("when", &LoadScene::when)
    .Field("loadName", &LoadScene::loadName)
    .Field("loadIndex", &LoadScene::loadIndex)
    .Field("asynchronous", &LoadScene::asynchronous)
    .Method("Load", &LoadScene::Load);

VLM_REGISTER(SetActiveOnStart, Behaviour)
    .Field("setActive", &SetActiveOnStart::setActive)
    .Field("setInactive", &SetActiveOnStart::setInactive);

VLM_REGISTER(KeepAcrossScenes, Behaviour);

// --- SuicideOnStart --------------------------------------------------------------------------

void SuicideOnStart::Go() {
  // `timing` is not consulted here, so a direct call acts whatever moment is configured.
  if (action == Action::Destroy)
    Object::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

void SuicideOnStart::At(Timing moment) {
  if (timing == moment) Go();
}
void SuicideOnStart::Awake() { At(Timing::WhenCreated); }
// Runs at each enabling, so with WhenEnabled and Disable the object switches itself off again
// whenever it is activated.
void SuicideOnStart::OnEnable() { At(Timing::WhenEnabled); }
void SuicideOnStart::Start() { At(Timing::FirstFrame); }
void SuicideOnStart::Update() { At(Timing::EachFrame); }

// --- LoadScene -------------------------------------------------------------------------------

void LoadScene::Load() {
  // Only this component is destroyed, not its scene object. Asking for it before the load makes
  // IsDestroying true for the later callbacks of the same frame.
  Object::Destroy(this);
  // Index 0 is a real scene, so the test is for negative values and not for zero.
  if (loadIndex < 0) {
    if (asynchronous)
      SceneManager::LoadSceneAsync(loadName);
    else
      SceneManager::LoadScene(loadName);
  } else {
    if (asynchronous)
      SceneManager::LoadSceneAsync(loadIndex);
    else
      SceneManager::LoadScene(loadIndex);
  }
}

void LoadScene::At(Timestyle moment) {
  // The destroy only lands at the end of the frame; one request per component is enough.
  if (when == moment && !IsDestroying()) Load();
}
void LoadScene::Awake() { At(Timestyle::WhenCreated); }
void LoadScene::Start() { At(Timestyle::FirstFrame); }
void LoadScene::Update() { At(Timestyle::EachFrame); }
void LoadScene::LateUpdate() { At(Timestyle::AfterEachFrame); }

// --- SetActiveOnStart ------------------------------------------------------------------------

namespace {
// Switches the objects in list order up to the first empty or destroyed entry. With {A, null, B},
// A is switched, the error names index 1 and B keeps its state.
void SetAll(const GameObject* owner, const std::vector<Ref<GameObject>>& list, bool on,
            const char* listName) {
  for (size_t i = 0; i < list.size(); ++i) {
    GameObject* go = list[i].get();
    if (!go) {
      // Scene-data error: the rest of this list is left as it is.
      Log::Error(owner->name + ": SetActiveOnStart has no object at " + listName + "[" +
                 std::to_string(i) + "]");
      return;
    }
    go->SetActive(on);
  }
}
}  // namespace

void SetActiveOnStart::Start() {
  // The order decides for an object in both lists: it is activated first and ends inactive. A gap
  // in the first list does not keep the second from being processed.
  SetAll(gameObject(), setActive, true, "setActive");
  SetAll(gameObject(), setInactive, false, "setInactive");
}

// --- KeepAcrossScenes ------------------------------------------------------------------------

void KeepAcrossScenes::Start() { Object::DontDestroyOnLoad(gameObject()); }
