/*
 * Turns each frame's touches into calls on the MouseMessageRelay under them. Update casts the rays
 * of all touches at once, then passes each touch and the relay it hit to Relay, which compares
 * that relay with the one held in the same slot to choose the calls. Awake must size the slots
 * first, since their count caps the touches handled. The mouse state is shared by all projectors
 * and advanced by whichever asks first in a frame.
 */
#include "framework/core/touch_projector.h"

#include <algorithm>

#include "framework/core/mouse_message_relay.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"

VLM_REGISTER(TouchProjector, Behaviour)
    .Field("castMask", &TouchProjector::castMask)
    .Field("myCam", &TouchProjector::myCam);

namespace {

// The mouse seen as a touch, worked out once per frame for every projector.
struct MouseTouch {
  int frame = -1;
  bool down = false;    // the button is down as far as the touch goes
  bool endDue = false;  // pressed and released within one frame: ends next frame
  Vector2 last{0, 0};
  std::vector<Touch> list;
};

MouseTouch& Mouse() {
  static MouseTouch m;
  return m;
}

VLM_ON_RESET({ Mouse() = MouseTouch(); });

// A relay whose destroy is under way hears nothing more, though it answers till the frame ends.
MouseMessageRelay* Live(const Ref<MouseMessageRelay>& r) {
  MouseMessageRelay* p = r.get();
  return p && !p->IsDestroying() ? p : nullptr;
}

}  // namespace

const std::vector<Touch>& TouchProjector::CurrentTouches() {
  if (Input::touchCount() > 0) return Input::touches();
  MouseTouch& m = Mouse();
  // A second projector asking in the same frame gets the finished list. Running the steps again
  // would zero the delta and could use up endDue a frame early.
  if (m.frame == Time::frameCount) return m.list;
  m.frame = Time::frameCount;
  m.list.clear();
  if (!Input::mousePresent) return m.list;
  Vector3 p3 = Input::mousePosition();
  Vector2 pos(p3.x, p3.y);
  Touch t;
  t.fingerId = -1;
  t.position = pos;
  t.deltaPosition = Vector2(pos.x - m.last.x, pos.y - m.last.y);
  bool moved = pos.x != m.last.x || pos.y != m.last.y;
  m.last = pos;
  if (m.endDue) {
    m.endDue = false;
    m.down = false;
    t.phase = TouchPhase::Ended;
  } else if (Input::GetMouseButtonDown(0)) {
    m.down = true;
    // A touch carries one phase per frame, so a press and release both seen in frame 10 give Began
    // in 10 and Ended in 11.
    m.endDue = !Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
    t.phase = TouchPhase::Began;
  } else if (m.down && !Input::GetMouseButton(0)) {
    m.down = false;
    t.phase = TouchPhase::Ended;
  } else if (m.down) {
    t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
  } else {
    return m.list;
  }
  m.list.push_back(t);
  return m.list;
}

void TouchProjector::AddRelay(MouseMessageRelay* mmr) { listeners.emplace_back(mmr); }

void TouchProjector::RemoveRelay(MouseMessageRelay* mmr) {
  // One entry goes per call, so a relay added twice has to be removed twice.
  auto it = std::find_if(listeners.begin(), listeners.end(),
                         [mmr](const Ref<MouseMessageRelay>& r) { return r.get() == mmr; });
  if (it != listeners.end()) listeners.erase(it);
}

void TouchProjector::Awake() {
  listeners.clear();
  // The slots are sized once, here: a later change of touchBuffer does not reach this projector.
  lastRelays.assign(touchBuffer, nullptr);
  buttonTracker.assign(touchBuffer, 0);
  myCam = Camera::main();
  // Replaces any castMask from the scene data, so that rays hit just the layers the camera draws.
  if (Camera* cam = myCam.get()) castMask = cam->cullingMask;
}

void TouchProjector::Update() {
  const std::vector<Touch>& touches = CurrentTouches();
  int n = std::min(static_cast<int>(touches.size()), static_cast<int>(lastRelays.size()));
  Camera* cam = myCam.get();
  rays_.clear();
  if (cam) {
    for (int i = 0; i < n; ++i) {
      rays_.push_back(
          cam->ScreenPointToRay(Vector3(touches[i].position.x, touches[i].position.y, 0)));
    }
  }
  Physics::RaycastEach(rays_, hits_, hit_, Physics::kInfinity, castMask);
  for (int i = 0; i < n; ++i) {
    MouseMessageRelay* r = nullptr;
    // cam is tested first because without a camera no rays were made, and the hit arrays may have
    // no entry i. Each touch then counts as over nothing.
    if (cam && hit_[i] && hits_[i].collider) {
      r = hits_[i].collider->gameObject()->GetComponent<MouseMessageRelay>();
      if (r && r->IsDestroying()) r = nullptr;
    }
    Relay(i, touches[i], r);
  }
}

void TouchProjector::Relay(int i, const Touch& t, MouseMessageRelay* r) {
  if (!r) {
    // Leaving every relay ends the touch's claim to be a click: sliding back on and lifting gives
    // OnTouchUp but not OnTouchUpAsButton.
    buttonTracker[i] = 0;
    MouseMessageRelay* last = Live(lastRelays[i]);
    lastRelays[i] = nullptr;
    if (last) last->OnTouchExit();
    return;
  }
  // Destroys wait for the end of the frame, so r answers through all of this frame's events.
  r->touchIndex = i;
  // Taken before the slot is overwritten, since the cases below need to know where the touch was
  // last frame.
  Ref<MouseMessageRelay> previous = lastRelays[i];
  lastRelays[i] = r;
  switch (t.phase) {
    case TouchPhase::Began:
      r->OnTouchDown();
      r->OnTouchOver();
      r->OnTouchEnter();
      buttonTracker[i] = 1;
      break;
    case TouchPhase::Moved:
      r->OnTouchOver();
      r->OnTouchDrag();
      // A move from relay A to B calls over, drag and enter on B, then exit on A. The cleared flag
      // keeps a later lift from B from counting as a click.
      if (previous.get() != r) {
        r->OnTouchEnter();
        buttonTracker[i] = 0;
        if (MouseMessageRelay* p = Live(previous)) p->OnTouchExit();
      }
      break;
    case TouchPhase::Stationary: r->OnTouchOver(); break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // The closing calls go to the relay held from the previous frame, even when the touch lifts
      // over another one.
      if (MouseMessageRelay* p = Live(previous)) {
        p->OnTouchUp();
        if (buttonTracker[i]) p->OnTouchUpAsButton();
        p->OnTouchExit();
      }
      lastRelays[i] = nullptr;
      break;
  }
}
