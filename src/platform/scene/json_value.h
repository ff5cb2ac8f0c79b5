#pragma once
// JSON <-> reflected values, in one place: scene files, assets, settings and the object-graph
// serialiser all read and write fields through these functions.
//
// Platform-internal: it names nlohmann's json type, so include it only from .cpp files under
// src/platform/.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/errors.h"

class Object;
struct TypeDesc;
struct TypeInfo;

/// A JSON value that does not fit its field. `path` is the JSON path ("objects[3].components[1].
/// oversPerGame"); what() is the reason ("expected integer, got string \"four\"").
struct JsonValueError : EngineError {
  JsonValueError(std::string path_, const std::string& reason)
      : EngineError(reason), path(std::move(path_)) {}
  std::string path;
};

/// Where a value sits in a document ("objects[3].components[1]"), put together only when an
/// error names it: each step refers to its parent, a key (which must outlive it) or an index.
class JsonPath {
 public:
  explicit JsonPath(const std::string& base) : base_(&base) {}
  JsonPath(const JsonPath& parent, std::string_view key) : parent_(&parent), key_(key) {}
  JsonPath(const JsonPath& parent, size_t index)
      : parent_(&parent), index_(index), isIndex_(true) {}
  std::string str() const;
  operator std::string() const { return str(); }

 private:
  const JsonPath* parent_ = nullptr;
  const std::string* base_ = nullptr;
  std::string_view key_;
  size_t index_ = 0;
  bool isIndex_ = false;
};

struct JsonReadContext {
  /// Resolves {"ref": ...} to an object of `target`'s type (nullptr only for a deliberate null);
  /// throws JsonValueError. Unset: references to scene objects are an error here.
  std::function<Object*(const nlohmann::json& node, const TypeInfo* target, const JsonPath& path)>
      resolveRef;
  /// Loads {"asset": path}; unset: Resources::Load. Returns nullptr with *error set on failure.
  std::function<Object*(const std::string& assetPath, const TypeInfo* target, std::string* error)>
      loadAsset;
};

struct JsonWriteContext {
  /// Writes a reference; unset: {"asset": path} for an asset Resources loaded, else null.
  std::function<nlohmann::json(const Object* target)> writeRef;
};

struct JsonValue {
  /// Reads `j` into the value of type `type` at `value`. Throws JsonValueError.
  static void Read(const nlohmann::json& j, const TypeDesc* type, void* value,
                   const JsonReadContext& ctx, const std::string& path);
  static void Read(const nlohmann::json& j, const TypeDesc* type, void* value,
                   const JsonReadContext& ctx, const JsonPath& path);
  /// Reads the members of the JSON object `j` into the fields of `instance` (an Object* for object
  /// types, the record's address for records). Members not named in `skip` must be fields.
  static void ReadFields(const nlohmann::json& j, const TypeInfo* type, void* instance,
                         const JsonReadContext& ctx, const std::string& path,
                         const std::vector<std::string>& skip = {});
  static void ReadFields(const nlohmann::json& j, const TypeInfo* type, void* instance,
                         const JsonReadContext& ctx, const JsonPath& path,
                         std::initializer_list<std::string_view> skip = {});

  /// Strings come out valid UTF-8 (so the result always dumps): a byte that is not part of a
  /// UTF-8 sequence is written as the Latin-1 character of the same value.
  static nlohmann::json Write(const TypeDesc* type, const void* value,
                              const JsonWriteContext& ctx = {});
  /// Every field of `instance` in declaration order (bases first).
  static nlohmann::json WriteFields(const TypeInfo* type, const void* instance,
                                    const JsonWriteContext& ctx = {});

  /// Parses JSON text (comments allowed). On a syntax error returns false with *error set to
  /// "line L, column C: reason" (a number too large for a double also names its JSON path);
  /// never throws.
  static bool Parse(const std::string& text, nlohmann::json& out, std::string* error);
  /// Deepest nesting of arrays and objects Parse accepts: whatever walks a document recurses.
  static constexpr size_t kMaxDepth = 1000;
  /// "string \"four\"", "number 4.5", "object", "null": how errors describe a value they got.
  static std::string Describe(const nlohmann::json& j);
  /// "a.b" / "a[3]" path joins.
  static std::string Member(const std::string& path, const std::string& key);
  static std::string Index(const std::string& path, size_t i);
  /// A path past 160 characters with its middle left out, for messages about deep nesting.
  static std::string Shortened(const std::string& path);
};
