/*
 * Passes the press of the button on this object to the match as the message named in `swing`;
 * Start subscribes and OnDestroy unsubscribes with the same owner, `this`.
 */
#include "game/match/swing_button.h"

#include "framework/core/vlm_ui_button.h"
#include "game/match/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(SwingButton, Behaviour).Field("swing", &SwingButton::swing);

void SwingButton::Start() {
  VlmUIButton* b = gameObject()->GetComponent<VlmUIButton>();
  if (!b) {
    Log::Error(gameObject()->name + " has a SwingButton but no VlmUIButton");
    return;
  }
  button_ = b;
  // The handler keeps a Ref and tests it at each press, as it does the match.
  Ref<SwingButton> self(this);
  b->onDown.Subscribe(
      [self](VlmUIButton*) {
        SwingButton* s = self.get();
        GameManager* gm = GameManager::single.get();
        if (s && gm) gm->gameObject()->SendMessage(s->swing);
      },
      this);
}

void SwingButton::OnDestroy() {
  if (VlmUIButton* b = button_.get()) b->onDown.UnsubscribeAll(this);
}
