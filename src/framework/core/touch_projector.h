#pragma once
// TouchProjector: on a camera's scene object, casts a ray from the main camera through every
// touch (the mouse's primary button counts as a touch when there are none) each frame and
// tells the MouseMessageRelay under it what the touch did. The rays are cast together before
// any event, so a handler that moves a collider affects the next frame's rays. Each projector keeps
// its own slots, so a scene with two cameras relays every touch twice.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/ray.h"
#include "platform/core/object.h"
#include "platform/input/touch.h"

class Camera;
class MouseMessageRelay;

class TouchProjector : public Behaviour {
 public:
  /// Touch slots per projector; touches beyond them are ignored.
  static inline int touchBuffer = 20;

  /// Per touch index, the relay the touch was over last frame.
  std::vector<Ref<MouseMessageRelay>> lastRelays;
  /// Per touch index, whether the touch is still on the relay it began on.
  std::vector<char> buttonTracker;
  int castMask = -1;
  Ref<Camera> myCam;
  /// Kept for whoever wants it; nothing reads it.
  std::vector<Ref<MouseMessageRelay>> listeners;

  void AddRelay(MouseMessageRelay* mmr);
  void RemoveRelay(MouseMessageRelay* mmr);

  /// The touches a projector relays this frame: the platform's, else the mouse as one touch.
  static const std::vector<Touch>& CurrentTouches();

  void Awake() override;
  void Update() override;

 private:
  void Relay(int i, const Touch& t, MouseMessageRelay* r);
  // This frame's rays and what they hit, kept to spare the allocations.
  std::vector<Ray> rays_;
  std::vector<RaycastHit> hits_;
  std::vector<char> hit_;
};
