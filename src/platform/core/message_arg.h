/*
 * Holds nothing or one value of a fixed set of types, tagged by the variant's index.
 */
#pragma once
// The one optional argument of a by-name call.
#include <string>
#include <variant>

#include "platform/core/math/vector2.h"

class Object;

enum class ArgKind { None, Int, Float, Bool, String, Vector2, Object };

struct MessageArg {
  std::variant<std::monostate, int, float, bool, std::string, Vector2, Object*> value;

  MessageArg() = default;
  MessageArg(int v) : value(v) {}
  MessageArg(float v) : value(v) {}
  MessageArg(double v) : value(static_cast<float>(v)) {}
  MessageArg(bool v) : value(v) {}
  MessageArg(const char* v) : value(std::string(v)) {}
  MessageArg(std::string v) : value(std::move(v)) {}
  MessageArg(Vector2 v) : value(v) {}
  MessageArg(Object* v) : value(v) {}

  // The cast works only while ArgKind and the variant list their entries in the same order: a
  // string is index 4, ArgKind::String.
  ArgKind kind() const { return static_cast<ArgKind>(value.index()); }
  bool empty() const { return value.index() == 0; }
};
