/*
 * Connects a menu entry to touches and to an optional hot control. Start finds the parent menu and
 * subscribes to the relay on the item's collider; from then on relay events lead to Highlight or
 * Activate, while Update polls the hot control and calls the same Activate. Highlighting only
 * writes the menu's currentItem. OnDestroy removes the subscriptions, which are all made with the
 * item as owner.
 */
#include "framework/core/game_menu_item.h"

#include "framework/core/game_menu.h"
#include "framework/core/mouse_message_relay.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"

VLM_REGISTER(GameMenuItem::Message, void)
    .Field("name", &GameMenuItem::Message::name)
    .Field("type", &GameMenuItem::Message::type)
    .Field("sarg", &GameMenuItem::Message::sarg)
    .Field("iarg", &GameMenuItem::Message::iarg)
    .Field("farg", &GameMenuItem::Message::farg)
    .Field("barg", &GameMenuItem::Message::barg)
    .Field("oarg", &GameMenuItem::Message::oarg);

VLM_ON_RESET({ GameMenuItem::anyActivated.Clear(); });

VLM_REGISTER(GameMenuItem, Behaviour)
    .Field("itemLeft", &GameMenuItem::itemLeft)
    .Field("itemAbove", &GameMenuItem::itemAbove)
    .Field("itemBelow", &GameMenuItem::itemBelow)
    .Field("itemRight", &GameMenuItem::itemRight)
    .Field("itemWhenActivated", &GameMenuItem::itemWhenActivated)
    .Field("menuWhenActivated", &GameMenuItem::menuWhenActivated)
    .Field("coloredObject", &GameMenuItem::coloredObject)
    .Field("messages", &GameMenuItem::messages)
    .Field("hotControl", &GameMenuItem::hotControl)
    .Field("myMenu", &GameMenuItem::myMenu);

void GameMenuItem::Message::SendFrom(const Component* mb) const {
  MessageArg arg;
  switch (type) {
    // The message is still sent, with a default argument.
    case Type::None: break;
    case Type::String: arg = MessageArg(sarg); break;
    case Type::Int: arg = MessageArg(iarg); break;
    case Type::Float: arg = MessageArg(farg); break;
    case Type::Bool: arg = MessageArg(barg); break;
    case Type::Object: arg = MessageArg(oarg.get()); break;
    default: return;  // a type scene data made up
  }
  mb->SendMessageUpwards(name, arg, SendMessageOptions::RequireReceiver);
}

void GameMenuItem::Start() {
  myMenu = gameObject()->GetComponentInParent<GameMenu>();
  if (!myMenu) {
    Log::Info(gameObject()->name + " menuitem has no menu parent");
    // Removes only this component; the scene object stays.
    Object::Destroy(this);
    return;
  }
  if (!coloredObject) coloredObject = gameObject()->GetComponentInChildren<Renderer>();
  Collider* collider = gameObject()->GetComponentInChildren<Collider>();
  if (!collider) {
    Log::Error(gameObject()->name + " must have a collider child to be a menu item!");
    // The item stays alive without pointer events, and Update can still activate it through its
    // hot control.
    return;
  }
  MouseMessageRelay* relay = collider->gameObject()->GetOrAddComponent<MouseMessageRelay>();
  relay_ = relay;
  // Through a handle: the relay may outlive this item.
  Ref<GameMenuItem> self(this);
  auto highlight = [self](MouseMessageRelay*) {
    if (GameMenuItem* item = self.get()) item->Highlight();
  };
  // The second argument is the owner under which OnDestroy unsubscribes.
  relay->OnDown.Subscribe(highlight, this);
  relay->OnUp.Subscribe([](MouseMessageRelay*) {}, this);
  relay->OnUpAsButton.Subscribe(
      [self](MouseMessageRelay*) {
        if (GameMenuItem* item = self.get()) item->Activate();
      },
      this);
  relay->OnEnter.Subscribe(highlight, this);
  relay->OnExit.Subscribe([](MouseMessageRelay*) {}, this);
}

void GameMenuItem::Update() {
  // An empty set name means no hot control; looking it up would throw unless such a set existed,
  // and Start registers none.
  if (hotControl.set.empty()) return;
  if (hotControl.axisEdge == 0) {
    if (CustomInput::GetKeyDown(hotControl)) Activate();
  } else if (CustomInput::GetAxisEdge(hotControl) == static_cast<float>(hotControl.axisEdge)) {
    Activate();
  }
}

void GameMenuItem::OnDestroy() {
  // The handle is empty if Start found no collider or the relay has already gone.
  if (MouseMessageRelay* r = relay_.get()) {
    for (auto* e : {&r->OnDown, &r->OnUp, &r->OnUpAsButton, &r->OnEnter, &r->OnExit})
      e->UnsubscribeAll(this);
  }
}

void GameMenuItem::Highlight() {
  if (GameMenu* menu = myMenu.get()) menu->currentItem = this;
}

void GameMenuItem::Activate() {
  // Listeners run first, then the messages in list order, and the focus moves last, so receivers
  // still see the menu that was current unless they change it.
  anyActivated.Raise(this);
  for (const Message& m : messages) m.SendFrom(this);
  if (GameMenu* next = menuWhenActivated.get()) {
    GameMenu::SetCurrentGameMenu(next);
    if (GameMenuItem* item = itemWhenActivated.get()) {
      // The current menu is read again because the focus hooks may have moved the focus on; the
      // item is highlighted in whichever menu has it now.
      if (GameMenu* current = GameMenu::currentGameMenu()) current->currentItem = item;
    }
  } else if (GameMenuItem* item = itemWhenActivated.get()) {
    // Without a next menu the focus stays put and only the highlight moves, within this item's own
    // menu.
    if (GameMenu* menu = myMenu.get()) menu->currentItem = item;
  }
}
