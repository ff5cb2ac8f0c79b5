/*
 * Searches the hierarchy from its own object for a text and writes the translated value there
 * once. When none is found it logs an error and removes this component, leaving the object in
 * place.
 */
#include "framework/core/translatable_text_mesh.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/reflect/reflect.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(TranslatableTextMesh, Behaviour).Field("value", &TranslatableTextMesh::value);

namespace {

// The first object, depth first from `t`, that carries a text of either kind.
bool FindText(Transform* t, UIor3DText& out) {
  GameObject* go = t->gameObject();
  // The UI text wins on an object that has both kinds.
  if (Text* ui = go->GetComponent<Text>()) {
    out.uiText = ui;
    return true;
  }
  if (TextMesh* mesh = go->GetComponent<TextMesh>()) {
    out.textMesh = mesh;
    return true;
  }
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    // An inactive child is skipped together with everything below it.
    if (child->gameObject()->activeSelf() && FindText(child, out)) return true;
  }
  return false;
}

}  // namespace

void TranslatableTextMesh::Start() {
  myText = UIor3DText();
  if (!FindText(transform(), myText)) {
    Log::Error("Text mesh not found");
    Object::Destroy(this);
    return;
  }
  myText.SetText(value);
}
