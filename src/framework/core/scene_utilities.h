#pragma once
// Small scene-setup components: destroy or hide on a chosen moment, load a scene, switch
// objects on and off at start, keep an object across scene loads.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/reflect/reflect.h"

class GameObject;

/// Destroys or deactivates its own scene object at a chosen moment.
class SuicideOnStart : public Behaviour {
 public:
  VLM_ENUM(Timing, WhenCreated = 0, FirstFrame = 1, EachFrame = 2, WhenEnabled = 3);
  VLM_ENUM(Action, Destroy = 0, Disable = 1);

  Timing timing = Timing::WhenCreated;
  Action action = Action::Destroy;

  /// Performs `action` on its own scene object at once (a destroy lands at the end of the frame).
  void Go();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void At(Timing moment);
};

/// Loads a scene at a chosen moment, once.
class LoadScene : public Behaviour {
 public:
  VLM_ENUM(Timestyle, EachFrame = 0, FirstFrame = 1, WhenCreated = 2, AfterEachFrame = 3);

  Timestyle when = Timestyle::EachFrame;
  /// Used when loadIndex is negative.
  std::string loadName;
  /// Index in the build's scene list; negative selects loadName.
  int loadIndex = -1;
  /// Load in the background instead of at the end of the frame.
  bool asynchronous = false;

  /// Destroys this component (so a per-frame trigger asks once), then requests the load.
  void Load();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void At(Timestyle moment);
};

/// Before its first frame: activates `setActive`, then deactivates `setInactive`, in order.
class SetActiveOnStart : public Behaviour {
 public:
  std::vector<Ref<GameObject>> setActive;
  std::vector<Ref<GameObject>> setInactive;

  void Start() override;
};

/// Before its first frame: marks its own scene object to survive scene loads.
class KeepAcrossScenes : public Behaviour {
 public:
  void Start() override;
};
