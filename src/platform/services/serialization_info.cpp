/*
 * Holds a record's entries as a list of name and typed value, in the order they were added, and
 * finds them by a linear walk. Writing goes through Add, which rejects unusable names; reading
 * goes through Get, which turns a missing name into an error, after which the getter tests the
 * stored type.
 */
#include "platform/services/serialization_info.h"

#include <cmath>
#include <limits>

void SerializationInfo::Add(const std::string& name, Value v) {
  if (name.empty() || name[0] == '$')
    throw InvalidOperationError("Entry name \"" + name + "\" is empty or starts with $");
  if (Find(name)) throw InvalidOperationError("Entry \"" + name + "\" was already added");
  entries_.emplace_back(name, std::move(v));
}

// The pointer leads into entries_, so it holds only until the next Add, which may move the
// vector's storage.
const SerializationInfo::Value* SerializationInfo::Find(const std::string& name) const {
  for (auto& [n, v] : entries_)
    if (n == name) return &v;
  return nullptr;
}

const SerializationInfo::Value& SerializationInfo::Get(const std::string& name) const {
  const Value* v = Find(name);
  if (!v) throw SerializationError("Member '" + name + "' was not found");
  return *v;
}

bool SerializationInfo::GetBoolean(const std::string& name) const {
  if (auto* b = std::get_if<bool>(&Get(name))) return *b;
  throw SerializationError("Member '" + name + "' is not a boolean");
}

// Integers are stored as int64_t, so the range is tested before narrowing: 2147483648 raises the
// error instead of wrapping. A stored 3.0 raises it too.
int SerializationInfo::GetInt32(const std::string& name) const {
  if (auto* i = std::get_if<int64_t>(&Get(name)))
    if (*i >= INT32_MIN && *i <= INT32_MAX) return static_cast<int>(*i);
  throw SerializationError("Member '" + name + "' is not a 32-bit integer");
}

double SerializationInfo::GetDouble(const std::string& name) const {
  const Value& v = Get(name);
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* d = std::get_if<double>(&v)) return *d;
  throw SerializationError("Member '" + name + "' is not a number");
}

float SerializationInfo::GetSingle(const std::string& name) const {
  const Value& v = Get(name);
  if (auto* f = std::get_if<float>(&v)) return *f;
  double d = GetDouble(name);
  // Infinity and NaN pass through; a finite 1e39 is refused.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
    throw SerializationError("Member '" + name + "' is out of the range of a float");
  return static_cast<float>(d);
}

std::string SerializationInfo::GetString(const std::string& name) const {
  if (auto* s = std::get_if<std::string>(&Get(name))) return *s;
  throw SerializationError("Member '" + name + "' is not a string");
}
