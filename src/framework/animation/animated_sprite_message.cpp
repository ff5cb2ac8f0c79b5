/*
 * Delivers by-name calls from a sprite animation: SendTo packs the one typed field that type
 * selects into an argument, then picks the receivers by sendType relative to the source object,
 * with receivers optional in every mode. The component at the end is one possible receiver; its
 * two public methods both go through Switch, which enables or disables another component found by
 * type name on the same object.
 */
#include "framework/animation/animated_sprite_message.h"

#include <deque>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/reflect/type_info.h"

VLM_REGISTER(AnimatedSpriteMessage, void)
    .Field("frame", &AnimatedSpriteMessage::frame)
    .Field("message", &AnimatedSpriteMessage::message)
    .Field("iOb", &AnimatedSpriteMessage::iOb)
    .Field("fOb", &AnimatedSpriteMessage::fOb)
    .Field("bOb", &AnimatedSpriteMessage::bOb)
    .Field("sOb", &AnimatedSpriteMessage::sOb)
    .Field("v2ob", &AnimatedSpriteMessage::v2ob)
    .Field("type", &AnimatedSpriteMessage::type)
    .Field("sendType", &AnimatedSpriteMessage::sendType);

VLM_REGISTER(AnimatedSpriteMessageComponent, Behaviour)
    .Method("DisableBehaviour", &AnimatedSpriteMessageComponent::DisableBehaviour)
    .Method("EnableBehaviour", &AnimatedSpriteMessageComponent::EnableBehaviour);

MessageArg AnimatedSpriteMessage::Argument() const {
  switch (type) {
    case MType::Int: return MessageArg(iOb);
    case MType::Float: return MessageArg(fOb);
    case MType::Bool: return MessageArg(bOb);
    case MType::String: return MessageArg(sOb);
    case MType::Vector2: return MessageArg(v2ob);
    case MType::None: break;
  }
  // None, and a value outside the enum, give an empty argument.
  return MessageArg();
}

void AnimatedSpriteMessage::SendTo(GameObject* source) const {
  if (!source) return;
  const MessageArg arg = Argument();
  const auto opt = SendMessageOptions::DontRequireReceiver;
  switch (sendType) {
    case SendType::Self: source->SendMessage(message, arg, opt); break;
    case SendType::Descendants: {
      // Breadth first: all children of an entry before any grandchild.
      std::deque<Transform*> queue{source->transform()};
      // The queue starts with the source, which itself gets no message. A node's children are read
      // only when it leaves the queue, after its whole sibling row was served, so objects a
      // receiver has attached below it by then are still reached.
      while (!queue.empty()) {
        Transform* t = queue.front();
        queue.pop_front();
        // A receiver may reparent objects: walk a snapshot of the children.
        const std::vector<Transform*> kids = t->children();
        for (Transform* k : kids) {
          k->gameObject()->SendMessage(message, arg, opt);
          queue.push_back(k);
        }
      }
      break;
    }
    case SendType::ChildrenOnly: {
      const std::vector<Transform*> kids = source->transform()->children();
      for (Transform* k : kids) k->gameObject()->SendMessage(message, arg, opt);
      break;
    }
    case SendType::ParentOnly:
      if (Transform* p = source->transform()->parent())
        p->gameObject()->SendMessage(message, arg, opt);
      break;
    case SendType::Ancestors: source->SendMessageUpwards(message, arg, opt); break;
    case SendType::Broadcast: source->BroadcastMessage(message, arg, opt); break;
  }
}

void AnimatedSpriteMessageComponent::DisableBehaviour(std::string behaviour) {
  Switch(behaviour, false);
}

void AnimatedSpriteMessageComponent::EnableBehaviour(std::string behaviour) {
  Switch(behaviour, true);
}

void AnimatedSpriteMessageComponent::Switch(const std::string& behaviour, bool on) {
  Component* c = gameObject()->GetComponent(behaviour);
  // A name with no match is ignored silently, while a component that is found but refused is
  // logged below.
  if (!c) return;
  // Only the program's own script components are switched: the engine's components (Transform,
  // renderers, colliders, cameras, UI) are refused even where they have an enabled flag.
  const TypeInfo* type = c->GetTypeInfo();
  // IsBehaviour is tested first because the static_cast below relies on it; without type
  // information the component is refused.
  if (c->IsBehaviour() && type && !type->engineProvided) {
    static_cast<Behaviour*>(c)->SetEnabled(on);
  } else {
    Log::Error("Type '" + behaviour + "' can't be " + (on ? "enabled" : "disabled"));
  }
}
