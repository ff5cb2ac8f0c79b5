/*
 * Polls a navigation agent and raises events where its state differs from what an earlier check
 * recorded; a second behaviour gives an agent its destination once at the start. Start looks for
 * the agent on the object or below it, and without one Update does nothing. Remembered values move
 * on only while their event has handlers, so a late subscriber is first judged against an older
 * value.
 */
#include "framework/motion/nav_mesh_agent_events.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math/color.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/debug_draw.h"

VLM_REGISTER(NavMeshAgentEvents, Behaviour);
VLM_REGISTER(OnStartNavigateToPoint, Behaviour).Field("point", &OnStartNavigateToPoint::point);

void NavMeshAgentEvents::Start() { agent_ = GetComponentInChildren<NavMeshAgent>(); }

void NavMeshAgentEvents::Update() {
  NavMeshAgent* a = agent_.get();
  if (!a) return;
  if (!onNewDestination.event_.empty()) {
    Vector3 d = a->destination();
    // The value read above is stored after the event, so a destination changed inside a handler
    // counts as new in the next frame.
    if (d != lastDestination_) onNewDestination.event_.Raise(a);
    lastDestination_ = d;
  }
  if (!onPathStale.event_.empty()) {
    bool stale = a->isPathStale();
    if (!wasStale_ && stale) onPathStale.event_.Raise(a);
    wasStale_ = stale;
  }
  if (!onPathLost.event_.empty() && hadPath_ && !a->hasPath()) onPathLost.event_.Raise(a);
  if (!onStatusChanged.event_.empty()) {
    NavMeshPathStatus s = a->pathStatus();
    if (s != lastStatus_) onStatusChanged.event_.Raise(a);
    lastStatus_ = s;
  }
  // Keeps no memory of earlier frames: it raises again in every frame that finds the distance at
  // exactly 0.
  if (!onDestinationReached.event_.empty() && a->remainingDistance() == 0)
    onDestinationReached.event_.Raise(a);
  if (!onPathAcquired.event_.empty() && !hadPath_ && a->hasPath()) onPathAcquired.event_.Raise(a);
  // Both path events judge against the previous frame.
  if (!onPathLost.event_.empty() || !onPathAcquired.event_.empty()) hadPath_ = a->hasPath();
}

void OnStartNavigateToPoint::Start() {
  NavMeshAgent* a = GetComponent<NavMeshAgent>();
  if (!a) {
    Log::Error("On Start Navigate To Point on '" + gameObject()->name +
               "' needs a navigation agent on the same object");
    return;
  }
  a->SetDestination(point);
}

void OnStartNavigateToPoint::EditUpdate() {
  Debug::DrawLine(transform()->position(), point, Color(1, 1, 1, 1));
}
