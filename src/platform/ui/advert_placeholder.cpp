// The placeholder over the game while a local advert shows.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/services/local_ad_sdk.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

// A band of the placeholder across the screen, holding one line of text.
Text* AddLabel(GameObject* root, const char* name, float bottom, float top, int fontSize) {
  GameObject* go = GameObject::Create(name, true);
  go->transform()->SetParent(root->transform(), false);
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
    rt->anchorMin = {0.05f, bottom};
    rt->anchorMax = {0.95f, top};
    rt->offsetMin = {0, 0};
    rt->offsetMax = {0, 0};
  }
  auto* text = go->AddComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color(1, 1, 1, 1);
  text->raycastTarget = false;
  return text;
}

std::string CountdownText(double seconds) {
  int whole = std::max(static_cast<int>(std::ceil(std::max(0.0, seconds) - 1e-6)), 1);
  if (AdPlaceholder::countdownText)
    if (std::string s = AdPlaceholder::countdownText(whole); !s.empty()) return s;
  return "closes in " + std::to_string(whole) + " s \u2014 press any key";
}

std::string TitleText() {
  if (AdPlaceholder::title)
    if (std::string s = AdPlaceholder::title(); !s.empty()) return s;
  return "Advertisement";
}

void UpdateCountdown(GameObject* overlay, double secondsLeft) {
  Transform* line = overlay ? overlay->transform()->Find("Countdown") : nullptr;
  if (Text* text = line ? line->gameObject()->GetComponent<Text>() : nullptr)
    text->text = CountdownText(secondsLeft);
}

GameObject* CreatePlaceholder(double secondsLeft) {
  // A root canvas over everything; its backdrop is a raycast target, so pointers stop here.
  GameObject* root = GameObject::Create("Advert", true);
  Object::DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 32767;
  canvas->referenceResolution = Vector2(1280, 720);  // its words grow with the screen
  auto* backdrop = root->AddComponent<Image>();
  // Opaque: anything showing through would put the game's words under the advert's.
  backdrop->color = Color(0.05f, 0.05f, 0.1f, 1);
  backdrop->raycastTarget = true;
  AddLabel(root, "Label", 0.5f, 0.8f, 48)->text = TitleText();
  AddLabel(root, "Countdown", 0.25f, 0.45f, 24)->text = CountdownText(secondsLeft);
  return root;
}

[[maybe_unused]] const bool kPlaceholderSet = [] {
  AdPlaceholder::create = &CreatePlaceholder;
  AdPlaceholder::countdown = &UpdateCountdown;
  AdPlaceholder::pressed = [] { return Input::anyKeyDown(); };
  // Starting an empty input frame clears this frame's presses, releases and new touches, so
  // neither the game's key checks nor its buttons see them.
  AdPlaceholder::swallow = [] { Input::ConsumeFrame(); };
  return true;
}();

}  // namespace
