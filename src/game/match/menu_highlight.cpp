/*
 * Switches the shared Navigation on from Awake until OnDestroy and draws its selection. Awake
 * installs two predicates that tell Navigation when another screen owns the input; LateUpdate then
 * moves the frame into the current button, or hides it when there is none.
 */
#include "game/match/menu_highlight.h"

#include <algorithm>

#include "game/match/controls_screen.h"
#include "game/teams/team_name_entry.h"
#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/navigation.h"
#include "platform/ui/rect_transform.h"

VLM_REGISTER(MenuHighlight, Behaviour)
    .Field("frame", &MenuHighlight::frame)
    .Field("margin", &MenuHighlight::margin)
    .Field("nameEntry", &MenuHighlight::nameEntry)
    .Field("controlsScreen", &MenuHighlight::controlsScreen);

void MenuHighlight::Awake() {
  Navigation::Reset();
  Navigation::enabled = true;
  // Copied into locals so that the handlers below hold their own references and do not capture
  // this.
  Ref<TeamNameEntry> entry = nameEntry;
  Ref<ControlsScreen> controls = controlsScreen;
  Navigation::keyboardTaken = [entry] { return entry && entry->IsOpen(); };
  Navigation::allTaken = [controls] { return controls && controls->listening() >= 0; };
}

void MenuHighlight::OnDestroy() {
  Navigation::enabled = false;
  // Navigation's state is static and outlasts this component, so the handlers are taken out with
  // it.
  Navigation::keyboardTaken = nullptr;
  Navigation::allTaken = nullptr;
  Navigation::Reset();
}

void MenuHighlight::LateUpdate() {
  GameObject* f = frame.get();
  if (!f) return;
  Button* b = Navigation::current();
  if (!b) {
    if (f->activeSelf()) f->SetActive(false);
    return;
  }
  auto* rt = dynamic_cast<RectTransform*>(f->transform());
  // Laid out only when the selection moves to another button; the margin stays as computed from
  // the width at that moment.
  if (rt && rt->parent() != b->transform()) {
    rt->SetParent(b->transform(), false);
    rt->anchorMin = Vector2(0, 0);
    rt->anchorMax = Vector2(1, 1);
    // A narrow button in a row (a team's panel) gets a narrow margin, clear of its neighbours.
    auto* bt = dynamic_cast<RectTransform*>(b->transform());
    // With a margin of 7, a button 100 wide gets 3.5, and one of 200 or more gets the full 7.
    float m = bt ? std::min(margin, 0.035f * bt->rect().width) : margin;
    rt->offsetMin = Vector2(-m, -m);
    rt->offsetMax = Vector2(m, m);
  }
  if (!f->activeSelf()) f->SetActive(true);
}
