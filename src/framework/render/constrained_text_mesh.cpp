/*
 * Sets the text of a mesh and refits it to a width each time, through a sizer that Awake builds
 * around that mesh.
 */
#include "framework/render/constrained_text_mesh.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/reflect/reflect.h"
#include "platform/render/text_mesh.h"

VLM_REGISTER(ConstrainedTextMesh, Behaviour)
    .Field("targetWidth", &ConstrainedTextMesh::targetWidth);

std::string ConstrainedTextMesh::text() const {
  const TextMesh* m = mesh.get();
  return m ? m->text : std::string();
}

void ConstrainedTextMesh::SetText(const std::string& value) {
  TextMesh* m = mesh.get();
  // With no mesh, as before Awake has run, the value is dropped silently.
  if (!m) return;
  m->text = value;
  if (sizer) sizer->FitToWidth(targetWidth);
}

void ConstrainedTextMesh::Awake() {
  mesh = gameObject()->GetComponentInChildren<TextMesh>();
  if (!mesh) {
    Log::Error("No text mesh in children of " + gameObject()->name);
    // Returning after this leaves sizer null, which SetText checks for.
    Destroy(this);
    return;
  }
  sizer = std::make_unique<TextSize>(mesh.get());
}
