/*
 * Keeps one root component for the framework and watches the screen size through it. Instance()
 * builds the root on demand, and the handle, subscriptions and floating tasks all go through it.
 * An engine reset drops the root and the event's handlers, so the next access starts afresh.
 */
#include "framework/core/velmora.h"

#include "framework/core/velmora_scriptable.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(Velmora, Behaviour).Field("lastScreenSize", &Velmora::lastScreenSize);
// Settings assets have no source file of their own.
VLM_REGISTER(VelmoraScriptable, Object);

namespace {
// Null until first use and after an engine reset.
Ref<Velmora> root;
}  // namespace

const Velmora::RootHandle Velmora::instance;
Velmora::RootEvent Velmora::onScreenSizeChanged;

VLM_ON_RESET({
  root = nullptr;
  Velmora::onScreenSizeChanged.Clear();
});

int Velmora::RootEvent::Subscribe(Empty handler, const void* owner) {
  Velmora::Instance();
  return Event<>::Subscribe(std::move(handler), owner);
}

Velmora* Velmora::RootHandle::get() const { return Velmora::Instance(); }

Velmora* Velmora::Instance() {
  // A root already marked for destruction is replaced, since work handed to it would soon be lost.
  if (Velmora* v = root.get(); v && !v->IsDestroying()) return v;
  GameObject* go = GameObject::Create("Velmora");
  root = go->AddComponent<Velmora>();
  Object::DontDestroyOnLoad(go);
  return root.get();
}

TaskHandle Velmora::StartFloatingTask(Task routine) {
  return Instance()->StartTask(std::move(routine));
}

static Vector2 CurrentScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Without this first reading, the initial (0, 0) would look like a size change in the first
// Update.
void Velmora::Start() { lastScreenSize = CurrentScreenSize(); }

void Velmora::Update() {
  Vector2 now = CurrentScreenSize();
  // Exact comparison: sizes are whole pixels.
  if (now.x == lastScreenSize.x && now.y == lastScreenSize.y) return;
  onScreenSizeChanged.Raise();
  lastScreenSize = now;
}
