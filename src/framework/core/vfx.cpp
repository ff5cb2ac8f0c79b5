#include "framework/core/vfx.h"

#include "platform/reflect/reflect.h"

VLM_REGISTER(Pooler, VLMBehaviour);
VLM_REGISTER(VFX, Pooler);

// Pooling fills this in: detach from the parent and finish on the effect's own timer.
void VFX::ParentSuiciding() {}
