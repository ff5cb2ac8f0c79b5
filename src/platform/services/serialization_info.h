#pragma once
// The named entries a record with its own serialisation writes and restores from
// (TypeBuilder::SerializeWith), and the error damaged serialised data raises.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/errors.h"

/// Damaged or unreadable serialised data.
struct SerializationError : EngineError {
  using EngineError::EngineError;
};

class SerializationInfo {
 public:
  using Value = std::variant<bool, int64_t, float, double, std::string>;

  /// Adds an entry; names are unique and do not start with "$" (InvalidOperationError).
  void AddValue(const std::string& name, bool v) { Add(name, Value(v)); }
  void AddValue(const std::string& name, int v) { Add(name, Value(int64_t{v})); }
  void AddValue(const std::string& name, float v) { Add(name, Value(v)); }
  void AddValue(const std::string& name, double v) { Add(name, Value(v)); }
  void AddValue(const std::string& name, const std::string& v) { Add(name, Value(v)); }
  void AddValue(const std::string& name, const char* v) { Add(name, Value(std::string(v))); }

  /// The entry as the asked type; numbers convert when the value fits. A missing entry or one
  /// of another kind raises SerializationError.
  bool GetBoolean(const std::string& name) const;
  int GetInt32(const std::string& name) const;
  float GetSingle(const std::string& name) const;
  double GetDouble(const std::string& name) const;
  std::string GetString(const std::string& name) const;
  bool Has(const std::string& name) const { return Find(name) != nullptr; }

  const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }

 private:
  void Add(const std::string& name, Value v);
  const Value* Find(const std::string& name) const;
  const Value& Get(const std::string& name) const;
  std::vector<std::pair<std::string, Value>> entries_;
};
