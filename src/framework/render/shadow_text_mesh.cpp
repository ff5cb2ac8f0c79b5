/*
 * Compares the target's text with the last copy each frame and writes only on a change.
 */
#include "framework/render/shadow_text_mesh.h"

#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(ShadowTextMesh, Behaviour).Field("shadowTarget", &ShadowTextMesh::shadowTarget);

void ShadowTextMesh::Start() { myMesh = GetComponent<Text>(); }

void ShadowTextMesh::Update() {
  Text* target = shadowTarget.get();
  // Without a live target the last copied text stays.
  if (!target) return;
  if (copiedOnce_ && target->text == lastText) return;
  myMesh->text = target->text;
  lastText = target->text;
  copiedOnce_ = true;
}
