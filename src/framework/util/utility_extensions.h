#pragma once
// UtilityExtensions: the framework's static library of small operations, one topic per header:
// vectors and scalars, bit masks, colours, arrays, text and files, the scene hierarchy,
// instantiation and resources, reflection, persistence, and the editor markers. Callers include
// this header and call UtilityExtensions::X; a topic header alone serves code that needs only that
// topic.
#include "framework/util/array_extensions.h"
#include "framework/util/bit_mask_extensions.h"
#include "framework/util/color_extensions.h"
#include "framework/util/editor_markers.h"
#include "framework/util/hierarchy_extensions.h"
#include "framework/util/reflection_extensions.h"
#include "framework/util/resource_extensions.h"
#include "framework/util/serialization_extensions.h"
#include "framework/util/text_extensions.h"
#include "framework/util/vector_extensions.h"

struct UtilityExtensions : VectorExtensions,
                           BitMaskExtensions,
                           ColorExtensions,
                           ArrayExtensions,
                           TextExtensions,
                           HierarchyExtensions,
                           ResourceExtensions,
                           ReflectionExtensions,
                           SerializationExtensions {
  // Without is both an array and a text operation: one overload set.
  using ArrayExtensions::Without;
  using TextExtensions::Without;
};
