/*
 * Registers the fields of a debug line segment so that reflection finds them by name.
 */
#include "framework/devtools/persistent_debug_line.h"

#include "platform/reflect/reflect.h"

VLM_REGISTER(PersistentDebugLine::Segment, void)
    .Field("from", &PersistentDebugLine::Segment::from)
    .Field("to", &PersistentDebugLine::Segment::to)
    .Field("color", &PersistentDebugLine::Segment::color);
