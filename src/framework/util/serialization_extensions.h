#pragma once
// Persistence of any registered record: in the preferences store (one blob text, or one entry
// per field under dotted keys), as one base64 blob text, in files below the data folder, from
// bytes and text resources; deep copies through the serialiser; debug summaries.
//
// T is the value's static type: a record registered Serializable() (or with SerializeWith), a
// std::shared_ptr to one (which may be empty, and may hold a derived record), or another type
// the serialiser takes (numbers, texts, enums, arrays). "The empty value" of T is T{}.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/util/serialization_markers.h"
#include "platform/reflect/reflect.h"
#include "platform/reflect/type_info.h"
#include "platform/services/object_serializer.h"

struct SerializationExtensions {
  template <class T>
  using Cloner = std::function<T(const T&)>;

  /// The data folder, asked of the platform once and kept in _dataPath.
  static const std::string& dataPath();
  static inline std::string _dataPath;

  /// Writes a record (or a shared pointer to one) to the preferences store under `prefix`.
  template <class T>
  static void SerializeToPrefs(const T& o, const std::string& prefix) {
    static_assert(IsRecordLike<T>(), "SerializeToPrefs takes a record");
    WritePrefs(TypeDescOf<T>(), &o, prefix);
  }
  /// Restores `o` from entries under `prefix`; missing entries leave fields as they were. A
  /// class with the blob marker is replaced by the stored record. Returns `o`.
  template <class T>
  static T& DeserializeFromPrefs(T& o, const std::string& prefix) {
    static_assert(IsRecordLike<T>(), "DeserializeFromPrefs takes a record");
    ReadPrefs(TypeDescOf<T>(), &o, prefix);
    return o;
  }

  /// Base64 of the value's bytes. InvalidOperationError for a type that is not serialisable.
  template <class T>
  static std::string SerializeToString(const T& serialize) {
    return ToBlob(TypeDescOf<T>(), &serialize);
  }
  /// The value of a blob text, or the empty value when it holds another type. FormatError for
  /// text that is not base64, SerializationError for damaged bytes.
  template <class T>
  static T DeserializeToObject(const std::string& str) {
    T out{};
    FromBlob(TypeDescOf<T>(), &out, str);
    return out;
  }

  /// Writes the value to dataPath + "/" + fileName (or fileName as given), atomically, creating
  /// missing folders. Write failures are logged, not raised; an empty value raises
  /// InvalidOperationError.
  template <class T>
  static void SerializeToFile(const T& serialize, const std::string& fileName,
                              bool prependDataPath = true) {
    WriteFile(TypeDescOf<T>(), &serialize, fileName, prependDataPath);
  }
  /// Fills `target` from the file; false (logged) when there is no file. Damaged bytes raise
  /// SerializationError, a value of another type TypeConversionError.
  template <class T>
  static bool DeserializeFromFile(T& target, const std::string& fileName,
                                  bool prependDatapath = true) {
    const TypeDesc* d = TypeDescOf<T>();
    std::vector<uint8_t> bytes;
    if (!ReadFile(d, fileName, prependDatapath, bytes, false)) return false;
    DeserializeFromBytes(target, bytes);
    return true;
  }
  /// The file's value, or the empty value (logged) for a missing or unreadable file.
  template <class T>
  static T DeserializeFromFile(const std::string& fileName, bool prependDatapath = true) {
    const TypeDesc* d = TypeDescOf<T>();
    std::vector<uint8_t> bytes;
    if (!ReadFile(d, fileName, prependDatapath, bytes, true)) return T{};
    try {
      T out{};
      DeserializeFromBytes(out, bytes);
      return out;
    } catch (const std::exception& e) {
      CouldNotLoad(d, fileName, e.what());
      return T{};
    }
  }

  /// Fills `target` from bytes made by the serialiser, only when all of them read. Damaged
  /// bytes raise SerializationError, a value of another type TypeConversionError.
  template <class T>
  static void DeserializeFromBytes(T& target, const std::vector<uint8_t>& bytes) {
    T fresh{};
    FromBytes(TypeDescOf<T>(), &fresh, bytes.data(), bytes.size());
    target = std::move(fresh);
  }
  /// DeserializeFromBytes of the text resource's bytes; a missing resource is logged and
  /// leaves `target` untouched.
  template <class T>
  static void DeserializeFromResource(T& target, const std::string& resource) {
    std::vector<uint8_t> bytes;
    if (LoadResourceBytes(resource, bytes)) DeserializeFromBytes(target, bytes);
  }

  /// A deep copy through the serialiser: shared records inside stay shared with each other
  /// but not with the source.
  template <class T>
  static T Clone(const T& source) {
    const TypeDesc* d = TypeDescOf<T>();
    ObjectSerializer::CheckSerializable(d);
    if (IsEmpty(d, &source)) return T{};
    T out{};
    std::vector<uint8_t> bytes = ObjectSerializer::Write(d, &source);
    FromBytes(d, &out, bytes.data(), bytes.size());
    return out;
  }
  template <class T>
  static std::vector<T> CloneCopy(const std::vector<T>& arr) {
    std::vector<T> out;
    out.reserve(arr.size());
    for (const T& e : arr) out.push_back(Clone(e));
    return out;
  }
  template <class T>
  static std::vector<T> CloneCopy(const std::vector<T>& arr, const Cloner<T>& cloner) {
    std::vector<T> out;
    out.reserve(arr.size());
    for (const T& e : arr) out.push_back(cloner(e));
    return out;
  }

  /// Every registered field of the value, one per line, nested records indented by one "."
  /// per level; past maxLevel "Too deep!". Array elements that are not records print their
  /// text form on a line of their own.
  template <class T>
  static std::string SerializeToSummaryString(const T& o, int currentLevel = 0, int maxLevel = 7) {
    return Summary(TypeDescOf<T>(), &o, currentLevel, maxLevel);
  }
  /// The fields the serialiser would write for `type`, with the types they lead to.
  static std::string SummarizeSerializationPlan(const TypeDesc* type, int currentLevel = 0,
                                                int maxLevel = 7);
  template <class T>
  static std::string SummarizeSerializationPlan(int currentLevel = 0, int maxLevel = 7) {
    return SummarizeSerializationPlan(TypeDescOf<T>(), currentLevel, maxLevel);
  }

  // The same operations on a value of a type known at run time.
  static void WritePrefs(const TypeDesc* type, const void* value, const std::string& prefix);
  static void ReadPrefs(const TypeDesc* type, void* value, const std::string& prefix);
  static std::string ToBlob(const TypeDesc* type, const void* value);
  /// Sets the value to the blob's, or to the empty value when the blob holds another type.
  static void FromBlob(const TypeDesc* type, void* value, const std::string& str);
  static void WriteFile(const TypeDesc* type, const void* value, const std::string& fileName,
                        bool prependDataPath);
  static void FromBytes(const TypeDesc* type, void* value, const uint8_t* data, size_t size);
  static std::string Summary(const TypeDesc* type, const void* value, int currentLevel,
                             int maxLevel);
  /// An empty shared pointer.
  static bool IsEmpty(const TypeDesc* type, const void* value);
  /// Sets the value to the empty value of its type.
  static void SetEmpty(const TypeDesc* type, void* value);

 private:
  template <class T>
  static constexpr bool IsRecordLike() {
    if constexpr (reflect_detail::IsShared<T>::value)
      return true;
    else
      return std::is_class_v<T> && !reflect_detail::IsVector<T>::value &&
             !std::is_same_v<T, std::string>;
  }
  /// Checks the type and reads the file's bytes; false (logged) when there is no file.
  static bool ReadFile(const TypeDesc* type, const std::string& fileName, bool prepend,
                       std::vector<uint8_t>& bytes, bool byValue);
  static void CouldNotLoad(const TypeDesc* type, const std::string& fileName,
                           const std::string& why);
  static bool LoadResourceBytes(const std::string& resource, std::vector<uint8_t>& bytes);
};
