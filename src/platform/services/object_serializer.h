#pragma once
// The object-graph serialiser: a value and every record it reaches as self-describing bytes
// (CBOR), on the type registry. Records registered Serializable() write a type tag and their
// fields as named entries (or, with SerializeWith, their own entries); a record reached
// through several std::shared_ptr fields is written once and restored as one object.
//
// Layout: the array ["VLMG", 1, root type name, value]. A record is the map
// {"$type": name, field: value, ...}; a shared record adds "$id": n the first time it is met
// and is written as {"$ref": n} after that; an empty shared pointer is null. Arrays are
// arrays, enums their integer value, the rest CBOR's own scalars. Readers ignore entries they
// do not know and keep the default of fields the bytes do not name, so records may grow.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/reflect.h"
#include "platform/reflect/type_info.h"
#include "platform/services/serialization_info.h"

struct ObjectSerializer {
  /// Field marker: the serialiser skips the field.
  static constexpr const char* kNonSerialized = "NonSerialized";
  /// Records and arrays nest at most this deep; deeper data is refused, written or read.
  static constexpr int kMaxDepth = 128;

  /// bool, int, float, double, string and enums; records registered serialisable; shared
  /// pointers to them; arrays of these. Not the math types and not engine object references.
  static bool IsSerializable(const TypeDesc* type);
  /// Raises InvalidOperationError "<short name> is not serializable" unless IsSerializable.
  static void CheckSerializable(const TypeDesc* type);
  /// Name without scopes: "int", "string", "Translation", "Translation[]".
  static std::string ShortName(const TypeDesc* type);
  static std::string ShortName(const TypeInfo* type);

  /// Bytes of the value at `value`, of type `type`. A non-serialisable type met on the way
  /// raises InvalidOperationError; nesting past kMaxDepth raises SerializationError.
  static std::vector<uint8_t> Write(const TypeDesc* type, const void* value);
  /// Restores a value from bytes made by Write. Returns false, leaving `value` alone, when the
  /// bytes hold a value of another type (its short name in *storedType). Damaged bytes raise
  /// SerializationError; a record or array then keeps its fresh defaults or what was read.
  static bool Read(const uint8_t* data, size_t size, const TypeDesc* type, void* value,
                   std::string* storedType = nullptr);

  template <class T>
  static std::vector<uint8_t> Write(const T& value) {
    return Write(TypeDescOf<T>(), &value);
  }
  /// Read into a fresh T, moved into `value` only when all of it was read.
  template <class T>
  static bool Read(const std::vector<uint8_t>& bytes, T& value, std::string* storedType = nullptr) {
    T fresh{};
    if (!Read(bytes.data(), bytes.size(), TypeDescOf<T>(), &fresh, storedType)) return false;
    value = std::move(fresh);
    return true;
  }
};
