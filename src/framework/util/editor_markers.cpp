/*
 * Registers the scene note with its text field, and both markers.
 */
#include "framework/util/editor_markers.h"

#include "platform/reflect/reflect.h"

VLM_REGISTER(SceneComment, Behaviour).Field("comment", &SceneComment::comment);
VLM_REGISTER(ReadOnly, void);
VLM_REGISTER(RequireTextArea, void);
