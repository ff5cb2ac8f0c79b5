#pragma once
// Markers for the scene editor; they change nothing at run time.
#include <string>

#include "platform/core/component.h"

/// Editor marker: the field is shown read-only.
struct ReadOnly {};
/// Editor marker: the text field is edited as a multi-line box.
struct RequireTextArea {};

/// A note placed in a scene; no behaviour.
class SceneComment : public Behaviour {
 public:
  std::string comment;
};
