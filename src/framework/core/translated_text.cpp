/*
 * Writes the translated value to a text on its own object, when enabled, when the arguments are
 * set and on each language change in between. OnEnable and OnDisable pair the subscription by
 * using this component as its owner.
 */
#include "framework/core/translated_text.h"

#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(TranslatedText, Behaviour)
    .Field("value", &TranslatedText::value)
    .Field("args", &TranslatedText::args)
    .Method("Refresh", &TranslatedText::Refresh);

void TranslatedText::SetArgs(std::vector<std::string> a) {
  args = std::move(a);
  Refresh();
}

void TranslatedText::Refresh() {
  // The lookup repeats on each call until a text is found; after that the target is kept.
  if (!target_) {
    target_.uiText = GetComponent<Text>();
    target_.textMesh = GetComponent<TextMesh>();
    if (!target_) return;
  }
  target_.SetText(value.WithArgs(Translator::Args(args.begin(), args.end())));
}

void TranslatedText::OnEnable() {
  Ref<TranslatedText> self(this);
  Translator::onLanguageChanged.Subscribe(
      [self] {
        if (TranslatedText* t = self.get()) t->Refresh();
      },
      this);
  Refresh();
}

void TranslatedText::OnDisable() { Translator::onLanguageChanged.UnsubscribeAll(this); }
