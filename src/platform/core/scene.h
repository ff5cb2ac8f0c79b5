#pragma once
// Scenes and scene loading. Scene files live under assets/scenes/ and are listed in build order
// in assets/scenes/build.json. A load requested during a frame takes effect at its end (at once)
// or some frames later (in the background).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

class GameObject;

class Scene {
 public:
  std::string name;
  std::string path;
  int buildIndex = -1;
  bool isLoaded = false;

  const std::vector<GameObject*>& GetRootGameObjects() const {
    if (holes_) CloseHoles();
    return roots_;
  }
  int rootCount() const { return static_cast<int>(roots_.size() - holes_); }

  // Engine internals. A removed root leaves a hole (null) until the list is next read, so
  // removals cost the same wherever the root is; the last entry is never a hole.
  mutable std::vector<GameObject*> roots_;
  mutable size_t holes_ = 0;
  void CloseHoles() const;
  bool isLimbo = false;       // holds templates and objects being built; no lifecycle
  bool isPersistent = false;  // the objects that survive loads
  void AddRoot(GameObject* go, int index = -1);
  void RemoveRoot(GameObject* go);
};

/// Progress of a background load.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
  bool allowSceneActivation = true;
};

struct SceneManager {
  static Scene* GetActiveScene();
  /// The hidden scene of objects kept across loads.
  static Scene* PersistentScene();
  /// The hidden scene of templates and objects being built.
  static Scene* LimboScene();

  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// Reloads the active scene (at the end of the frame).
  static void ReloadActiveScene();

  /// Loads now, outside a frame (start-up, tests). False with an error in the log on failure;
  /// the current scene then stays.
  static bool LoadSceneNow(int buildIndex);
  static bool LoadSceneNow(const std::string& name);

  /// Build list: scene paths relative to the assets folder, index 0 first.
  static const std::vector<std::string>& buildList();
  static void SetBuildList(std::vector<std::string> paths);
  /// Reads assets/scenes/build.json; false with an error on failure.
  static bool LoadBuildList();
  static int sceneCountInBuildSettings() { return static_cast<int>(buildList().size()); }
  static int BuildIndexOf(const std::string& name);

  static Event<Scene*> sceneLoaded;
  /// A requested (end-of-frame) load that could not go ahead, with the scene asked for.
  static Event<const std::string&> sceneLoadFailed;

  /// Builds a scene file's objects in limbo (false with *error on failure). The scene-file
  /// layer installs it; core holds scenes but does not read files.
  using FileBuilder = bool (*)(const std::string& assetPath, std::vector<GameObject*>& roots,
                               std::string* error);
  static void SetFileBuilder(FileBuilder build);

  // Engine internals: called at the end of a frame.
  static void ProcessPendingLoad();
  static bool loadPending();
  /// Forgets a requested load (one whose scene nobody would see: the run is over). An
  /// asynchronous request's operation is marked done.
  static void CancelPendingLoad();
  static void Reset();
};
