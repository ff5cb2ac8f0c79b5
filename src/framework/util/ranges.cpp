/*
 * Registers both range types with their min and max fields.
 */
#include "framework/util/ranges.h"

#include "platform/reflect/reflect.h"

VLM_REGISTER(IntRange, void).Field("min", &IntRange::min).Field("max", &IntRange::max);
VLM_REGISTER(FloatRange, void).Field("min", &FloatRange::min).Field("max", &FloatRange::max);
