#pragma once
// Frame messages of a sprite animation: data-defined by-name calls sent when the shown frame
// reaches `frame`, and a receiver that switches script components on and off by type name.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math/vector2.h"
#include "platform/core/message_arg.h"
#include "platform/reflect/reflect.h"

class GameObject;

struct AnimatedSpriteMessage {
  VLM_ENUM(MType, None = 0, Int = 1, Float = 2, Bool = 3, String = 4, Vector2 = 5);
  VLM_ENUM(SendType, Self = 0, Descendants = 1, ChildrenOnly = 2, ParentOnly = 3, Ancestors = 4,
           Broadcast = 5);

  /// Sheet index (Simple animation) or complex-frame index (Advanced) at which it is sent.
  int frame = 0;
  std::string message;
  int iOb = 0;
  float fOb = 0;
  bool bOb = false;
  std::string sOb;
  Vector2 v2ob{0, 0};
  MType type = MType::None;
  SendType sendType = SendType::Self;

  /// The argument selected by `type`.
  MessageArg Argument() const;
  /// Sends relative to `source` (the animated sprite's object); receivers are optional.
  void SendTo(GameObject* source) const;
};

/// Lets a frame message ("DisableBehaviour"/"EnableBehaviour" with a type name) switch another
/// component of this object.
class AnimatedSpriteMessageComponent : public Behaviour {
 public:
  void DisableBehaviour(std::string behaviour);
  void EnableBehaviour(std::string behaviour);

 private:
  void Switch(const std::string& behaviour, bool on);
};
