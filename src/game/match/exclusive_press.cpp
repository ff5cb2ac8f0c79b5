#include "game/match/exclusive_press.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

VLM_REGISTER(ExclusivePress, Behaviour);

void ExclusivePress::Update() {
  // The interface's pointer pass has already taken the press for the button (it runs before the
  // per-frame updates); what is thrown away here is only what the game would read besides.
  Button* mine = gameObject()->GetComponent<Button>();
  if (!mine) return;
  bool onMine = false;
  if (Input::GetMouseButtonDown(0)) {
    Vector3 m = Input::mousePosition();
    onMine = UI::ButtonAt(Vector2(m.x, m.y)) == mine;
  }
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began && UI::ButtonAt(t.position) == mine) onMine = true;
  if (onMine) Input::ConsumeFrame();
}
