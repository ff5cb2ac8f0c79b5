#pragma once
// NavMeshAgentEvents and OnStartNavigateToPoint.
// NavMeshAgentEvents: turns a navigation agent's state into events (a new destination, a stale
// or lost path, a changed status, arrival, a path acquired), judged once per frame. Each check
// runs only while its event has handlers.
#include <functional>
#include <utility>

#include "framework/core/edit_pass.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math/vector3.h"
#include "platform/physics/nav_mesh_agent.h"

class NavMeshAgentEvents : public Behaviour {
 public:
  using Callback = std::function<void(NavMeshAgent*)>;

  /// An event others may subscribe to; only this component raises it.
  class Slot {
   public:
    int Subscribe(Callback cb, const void* owner = nullptr) {
      return event_.Subscribe(std::move(cb), owner);
    }
    void Unsubscribe(int id) { event_.Unsubscribe(id); }

   private:
    friend class NavMeshAgentEvents;
    Event<NavMeshAgent*> event_;
  };

  Slot onStatusChanged;
  Slot onPathAcquired;
  Slot onPathLost;
  Slot onPathStale;
  Slot onNewDestination;
  Slot onDestinationReached;

  /// The agent watched (found before the first frame).
  NavMeshAgent* agent() const { return agent_.get(); }

  void Start() override;
  void Update() override;

 private:
  Ref<NavMeshAgent> agent_;
  Vector3 lastDestination_;
  bool hadPath_ = false;
  bool wasStale_ = false;
  NavMeshPathStatus lastStatus_ = NavMeshPathStatus::PathComplete;
};

/// OnStartNavigateToPoint: sends the navigation agent on its object to `point` before the first
/// frame; in the editor it shows the way as a line.
class OnStartNavigateToPoint : public Behaviour, public RunsWhileEditing {
 public:
  /// World position.
  Vector3 point;

  void Start() override;
  void EditUpdate() override;
};
