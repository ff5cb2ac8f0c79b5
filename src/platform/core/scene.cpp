/*
 * Keeps each scene's list of root objects and carries out scene loads. A load request only fills
 * the single pending record, so a later request replaces an earlier one. ProcessPendingLoad counts
 * the record's frames down, resolves a name to an index and calls LoadNow, which builds the new
 * roots through the installed reader before it destroys the old ones. The active, persistent and
 * limbo scenes, the build list and the pending record share one function-local object, created on
 * first use.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

Event<Scene*> SceneManager::sceneLoaded;
Event<const std::string&> SceneManager::sceneLoadFailed;

void Scene::AddRoot(GameObject* go, int index) {
  ++Engine::hierarchyVersion;
  // An index equal to the count appends too. Appending leaves holes in place, so rootSlot_ is a
  // raw position in roots_ and not a sibling index.
  if (index < 0 || index >= rootCount()) {
    go->rootSlot_ = static_cast<int>(roots_.size());
    roots_.push_back(go);
    return;
  }
  // The index counts live roots only, so holes must go first: in [A, null, B], index 1 means just
  // before B, which sits at raw position 2 until the list is closed up.
  CloseHoles();
  roots_.insert(roots_.begin() + index, go);
  for (size_t i = static_cast<size_t>(index); i < roots_.size(); ++i)
    roots_[i]->rootSlot_ = static_cast<int>(i);
}

void Scene::RemoveRoot(GameObject* go) {
  size_t slot = static_cast<size_t>(go->rootSlot_);
  // rootSlot_ is a shortcut that is checked before use; when it does not point at this object a
  // linear search takes over, and an object that is not in the list changes nothing.
  if (go->rootSlot_ < 0 || slot >= roots_.size() || roots_[slot] != go) {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it == roots_.end()) return;
    slot = static_cast<size_t>(it - roots_.begin());
  }
  ++Engine::hierarchyVersion;
  go->rootSlot_ = -1;
  roots_[slot] = nullptr;
  ++holes_;
  // Trimming keeps the last entry live: removing B from [A, null, B] raises holes_ to 2, then
  // drops both nulls and leaves [A] with holes_ at 0.
  while (!roots_.empty() && !roots_.back()) {
    roots_.pop_back();
    --holes_;
  }
}

// Compacts in place and keeps the order; the write position never passes the read position, so no
// unread entry is lost. References to the list stay valid, but raw positions taken earlier do not.
void Scene::CloseHoles() const {
  size_t n = 0;
  for (GameObject* go : roots_)
    if (go) {
      go->rootSlot_ = static_cast<int>(n);
      roots_[n++] = go;
    }
  roots_.resize(n);
  holes_ = 0;
}

namespace {
struct PendingLoad {
  bool pending = false;
  int index = -1;
  std::string name;
  int framesLeft = 0;
  std::shared_ptr<AsyncOperation> op;
};

struct Scenes {
  Scene active;
  Scene persistent;
  Scene limbo;
  std::vector<std::string> buildList;
  PendingLoad load;
  Scenes() {
    active.name = "Untitled";
    active.isLoaded = true;
    persistent.name = "DontDestroyOnLoad";
    persistent.isPersistent = true;
    persistent.isLoaded = true;
    limbo.name = "Limbo";
    limbo.isLimbo = true;
  }
};
Scenes& scenes() {
  static Scenes s;
  return s;
}

// The scene name is the file name without folders and extension.
std::string NameOfPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  // Cuts at the first dot, so "scenes/Level.1.json" gives "Level".
  size_t dot = n.find('.');
  return dot == std::string::npos ? n : n.substr(0, dot);
}

SceneManager::FileBuilder fileBuilder = nullptr;

bool LoadNow(int index) {
  auto& s = scenes();
  if (index < 0 || index >= static_cast<int>(s.buildList.size())) {
    Log::Error("Scene with build index " + std::to_string(index) +
               " couldn't be loaded because it is not in the build list (" +
               std::to_string(s.buildList.size()) + " scenes)");
    return false;
  }
  const std::string& path = s.buildList[index];
  std::vector<GameObject*> roots;
  std::string error;
  if (!fileBuilder) {
    Log::Error("Scene " + path + " couldn't be loaded: no scene file reader is linked");
    return false;
  }
  // Building comes before the old scene is torn down, so a failed build can return with the active
  // scene still in place.
  if (!fileBuilder(path, roots, &error)) {
    Log::Error("Scene " + path + " couldn't be loaded: " + error);
    return false;
  }
  // The old scene goes (its destroy hooks run), then the new one comes to life.
  engine_detail::DestroyRoots(&s.active);
  s.active.name = NameOfPath(path);
  s.active.path = path;
  s.active.buildIndex = index;
  s.active.isLoaded = true;
  Time::levelLoadTime = Time::timeAsDouble;
  Time::timeSinceLevelLoad = 0;
  engine_detail::BringToLife(roots, &s.active);
  SceneManager::sceneLoaded.Raise(&s.active);
  return true;
}

// Matches either the short name or the full listed path, and the first match in build order wins:
// with "a/Main.json" and "b/Main.json" listed, "Main" gives 0.
int IndexOf(const std::string& name) {
  auto& s = scenes();
  for (size_t i = 0; i < s.buildList.size(); ++i)
    if (NameOfPath(s.buildList[i]) == name || s.buildList[i] == name) return static_cast<int>(i);
  return -1;
}

/// IndexOf, logging why a load by this name cannot go ahead when there is none.
int IndexToLoad(const std::string& name) {
  int i = IndexOf(name);
  if (i < 0)
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
  return i;
}

// An index of -1 means the name decides; it is looked up when the load runs, so it is checked
// against the build list of that moment.
void Request(int index, const std::string& name, int frames, std::shared_ptr<AsyncOperation> op) {
  auto& l = scenes().load;
  l.pending = true;
  l.index = index;
  l.name = name;
  l.framesLeft = frames;
  l.op = std::move(op);
}
}  // namespace

Scene* SceneManager::GetActiveScene() { return &scenes().active; }
Scene* SceneManager::PersistentScene() { return &scenes().persistent; }
Scene* SceneManager::LimboScene() { return &scenes().limbo; }

int SceneManager::BuildIndexOf(const std::string& name) { return IndexOf(name); }

void SceneManager::LoadScene(int buildIndex) { Request(buildIndex, {}, 0, nullptr); }
void SceneManager::LoadScene(const std::string& name) { Request(-1, name, 0, nullptr); }

// A background load completes a few frames after the request, as a streaming load would.
constexpr int kBackgroundFrames = 3;

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  Request(buildIndex, {}, kBackgroundFrames, op);
  return op;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  Request(-1, name, kBackgroundFrames, op);
  return op;
}

void SceneManager::ReloadActiveScene() { LoadScene(GetActiveScene()->buildIndex); }

bool SceneManager::LoadSceneNow(int buildIndex) { return LoadNow(buildIndex); }
bool SceneManager::LoadSceneNow(const std::string& name) {
  int i = IndexToLoad(name);
  return i >= 0 && LoadNow(i);
}

bool SceneManager::loadPending() { return scenes().load.pending; }

void SceneManager::CancelPendingLoad() {
  auto& l = scenes().load;
  if (l.op) l.op->isDone = true;
  l = PendingLoad();
}

void SceneManager::ProcessPendingLoad() {
  auto& l = scenes().load;
  if (!l.pending) return;
  if (l.framesLeft > 0) {
    // With 3 background frames, successive calls report 0, 0.3 and 0.6, and the fourth call is the
    // first that can load.
    if (l.op) l.op->progress = 0.9f * (1.0f - static_cast<float>(l.framesLeft) / kBackgroundFrames);
    --l.framesLeft;
    return;
  }
  // The request stays pending while activation is held back, and is tested again on each call.
  if (l.op && !l.op->allowSceneActivation) return;
  PendingLoad req = l;
  // The record is cleared before the load runs, so a destroy hook or listener that requests
  // another scene fills a fresh record, which a later call picks up.
  l = PendingLoad();
  int index = req.index < 0 ? IndexToLoad(req.name) : req.index;
  if (index < 0 || !LoadNow(index))
    SceneManager::sceneLoadFailed.Raise(index < 0 ? req.name : scenes().buildList[index]);
  // Done whether or not the load went ahead, so nothing waits on it for ever.
  if (req.op) {
    req.op->progress = 1;
    req.op->isDone = true;
  }
}

void SceneManager::SetFileBuilder(FileBuilder build) { fileBuilder = build; }

const std::vector<std::string>& SceneManager::buildList() { return scenes().buildList; }
void SceneManager::SetBuildList(std::vector<std::string> paths) {
  scenes().buildList = std::move(paths);
}

// Drops a pending load and the event listeners, but leaves the build list, the file reader and the
// root lists as they are.
void SceneManager::Reset() {
  auto& s = scenes();
  s.load = PendingLoad();
  s.active.name = "Untitled";
  s.active.path.clear();
  s.active.buildIndex = -1;
  sceneLoaded.Clear();
  sceneLoadFailed.Clear();
}
