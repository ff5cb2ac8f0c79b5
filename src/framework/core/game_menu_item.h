#pragma once
// GameMenuItem: an entry of the GameMenu above it. Touching it highlights it; lifting the finger
// on it, or pressing its hot control, activates it: its by-name messages go up the hierarchy
// and the focus can move to another menu and item. Pointer events come from a
// MouseMessageRelay on its first collider, added when missing.
#include <string>
#include <vector>

#include "framework/core/custom_input.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/message_arg.h"
#include "platform/core/object.h"
#include "platform/reflect/reflect.h"

class GameMenu;
class MouseMessageRelay;
class Renderer;

class GameMenuItem : public Behaviour {
 public:
  struct Message {
    VLM_ENUM(Type, None, String, Int, Float, Bool, Object);

    std::string name;
    Type type = Type::None;
    std::string sarg;
    int iarg = 0;
    float farg = 0;
    bool barg = false;
    Ref<::Object> oarg;

    /// Sends `name` from mb's scene object upwards, with the argument `type` picks; a path
    /// without a receiver is reported by the message system.
    void SendFrom(const Component* mb) const;
  };

  /// Neighbours, for scene data; nothing here moves along them.
  Ref<GameMenuItem> itemLeft, itemAbove, itemBelow, itemRight;
  Ref<GameMenuItem> itemWhenActivated;
  Ref<GameMenu> menuWhenActivated;
  /// The renderer that shows the item; the first one on it or below when empty.
  Ref<Renderer> coloredObject;
  std::vector<Message> messages;
  ControlLink hotControl;
  Ref<GameMenu> myMenu;

  /// Raised by every item as it activates (a menu's click sound listens).
  static inline Event<GameMenuItem*> anyActivated;

  void Highlight();
  void Activate();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Ref<MouseMessageRelay> relay_;
};
