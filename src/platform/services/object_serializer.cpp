/*
 * Turns a typed value into CBOR and back by walking its type descriptors. Writing builds a JSON
 * tree with a Writer, wraps it in a four-element root array and encodes that. Reading goes the
 * other way in a fixed order: the raw bytes are scanned before the library decodes them, the root
 * header is checked against the requested type, and only then does a Reader fill the target.
 * Writer and Reader each keep a table of shared records by id, so one instance serves one call. A
 * failed read cuts the links between the records already made before the error goes on to the
 * caller.
 */
#include "platform/services/object_serializer.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>

#include "platform/core/errors.h"

using json = nlohmann::json;

namespace {

// The first two elements of the root array. Read compares both, so bytes written under other
// values are refused once either changes.
constexpr const char* kMagic = "VLMG";
constexpr int kFormat = 1;

// Being noreturn, it can end a branch by itself: case 6 in Scan needs no break, and callers need
// no return after it.
[[noreturn]] void Damaged(const std::string& why) {
  throw SerializationError("Damaged serialised data: " + why);
}

// "Game.Items.Sword" gives "Sword"; a name without a dot comes back whole.
std::string AfterLastDot(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

/// The full name a root value is tagged with.
std::string CanonicalName(const TypeDesc* t) {
  switch (t->kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Double: return "double";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return t->enumInfo()->name;
    case FieldKind::Record: return t->record->name;
    case FieldKind::Shared: return t->sharedTarget->name;
    // Recurses, so an array of int arrays is "int[][]". Elements that are shared pointers are
    // named by their declared target; the type of each record is in its own $type.
    case FieldKind::Array: return CanonicalName(t->element) + "[]";
    default: return t->cppName;
  }
}

// Raises a different error from Damaged: here the program's type is at fault, not the bytes.
[[noreturn]] void NotSerializable(const std::string& shortName) {
  throw InvalidOperationError(shortName + " is not serializable");
}

// Also needed for types that passed IsSerializable: that looks at a shared pointer's declared
// target, while the record behind it may be of a derived type that was not registered
// serialisable.
void CheckRecordType(const TypeInfo* t) {
  if (!t->registered || !t->serializable) NotSerializable(ObjectSerializer::ShortName(t));
}

// Walks from the type up its bases and returns the nearest one that has the given hook, or null. A
// derived type therefore uses its base's hook unless it has its own. The member pointer picks
// writeHook or readHook.
template <class Hook>
const TypeInfo* HookOwner(const TypeInfo* t, Hook TypeInfo::*hook) {
  for (; t; t = t->base)
    if (t->*hook) return t;
  return nullptr;
}

// Checks the CBOR structure without recursion before anything is built from it: every length
// fits in the bytes that are left, nesting stays shallow, and only the items the writer makes
// occur (definite lengths, no tags, no 64-bit negatives that overflow).
void Scan(const uint8_t* p, size_t n) {
  // A stack with the number of items still expected at each open level; it starts with the one
  // root item. The bytes 0x82 0x01 0x02, an array of two integers, push a 2, count it down to 0,
  // and both levels are then popped with pos at 3, the size.
  std::vector<uint64_t> open{1};
  size_t pos = 0;
  while (!open.empty()) {
    if (open.back() == 0) {
      open.pop_back();
      continue;
    }
    // Counted before the item is read, so a container is already ticked off in its parent when its
    // own level is pushed.
    --open.back();
    if (pos >= n) Damaged("truncated");
    uint8_t ib = p[pos++];
    // The top three bits give the item's kind, the low five its argument or the argument's width.
    // 0x19 splits into major 0 and info 25: an unsigned integer whose value is in the next two
    // bytes.
    int major = ib >> 5, info = ib & 31;
    uint64_t arg = static_cast<uint64_t>(info);
    if (info >= 24) {
      if (info > 27) Damaged("indefinite length or reserved item at " + std::to_string(pos - 1));
      // 24, 25, 26 and 27 stand for 1, 2, 4 and 8 following bytes.
      size_t len = size_t{1} << (info - 24);
      // pos never passes n, so the subtraction cannot wrap.
      if (n - pos < len) Damaged("truncated");
      arg = 0;
      // CBOR is big-endian: 0x01 0x2C becomes 1 * 256 + 44 = 300.
      for (size_t i = 0; i < len; ++i) arg = arg << 8 | p[pos + i];
      pos += len;
    }
    switch (major) {
      case 0: break;
      case 1:
        // A negative item means -1 - arg, so INT64_MAX is the largest argument that still fits: it
        // gives INT64_MIN.
        if (arg > static_cast<uint64_t>(INT64_MAX)) Damaged("integer out of range");
        break;
      case 2:
      case 3:
        // Compared with what is left rather than by adding to pos, since a huge arg could make the
        // sum wrap.
        if (arg > n - pos) Damaged("length " + std::to_string(arg) + " past the end");
        pos += static_cast<size_t>(arg);
        break;
      case 4:
      case 5: {
        // A map entry is a key and a value, so it needs two bytes; halving the limit also keeps
        // arg * 2 below from overflowing.
        uint64_t left = n - pos;
        // Every item takes at least one byte.
        if (arg > left || (major == 5 && arg > left / 2))
          Damaged("count " + std::to_string(arg) + " past the end");
        // A record at depth d opens when the stack holds d + 2 levels, for the root item and the
        // root array. The deepest record the Writer allows, at depth 127, opens at 129, and a $ref
        // map in one of its fields at 130, so both pass the limit of 131.
        if (open.size() > static_cast<size_t>(ObjectSerializer::kMaxDepth) + 3)
          Damaged("nested deeper than " + std::to_string(ObjectSerializer::kMaxDepth) + " levels");
        // Keys count as items too. An empty container pushes 0 and is popped on the next round.
        open.push_back(major == 5 ? arg * 2 : arg);
        break;
      }
      case 6: Damaged("tagged item");
      default:
        // false, true, null and the three float widths.
        if (!(info >= 20 && info <= 22) && !(info >= 25 && info <= 27))
          Damaged("unexpected simple value");
        break;
    }
  }
  if (pos != n) Damaged("bytes after the end");
}

// Builds the tree for one Write call. Ids start at 0 in each Writer, so they mean something only
// within the bytes of that call.
class Writer {
 public:
  // The type descriptor decides how the memory at v is read, so the two must belong together.
  // Depth counts arrays and records; a shared pointer adds no level of its own.
  json Value(const TypeDesc* t, const void* v, int depth) {
    switch (t->kind) {
      case FieldKind::Bool: return *static_cast<const bool*>(v);
      case FieldKind::Int: return *static_cast<const int*>(v);
      case FieldKind::Float: return *static_cast<const float*>(v);
      case FieldKind::Double: return *static_cast<const double*>(v);
      case FieldKind::String: return json(*static_cast<const std::string*>(v));
      case FieldKind::Enum: return t->enumGet(v);
      case FieldKind::Array: {
        Deeper(depth);
        json a = json::array();
        size_t n = t->arraySize(v);
        for (size_t i = 0; i < n; ++i)
          a.push_back(Value(t->element, t->arrayAt(const_cast<void*>(v), i), depth + 1));
        return a;
      }
      // A record held by value belongs to its holder and cannot be referred to, so the -1 leaves
      // out $id.
      case FieldKind::Record: return Record(t->record, v, depth, -1);
      case FieldKind::Shared: {
        // The type that comes with the pointer, not the declared target, picks the $type tag and
        // the fields.
        auto [r, type] = t->sharedGet(v);
        if (!r) return nullptr;
        // The address alone is not enough: a record and its first member can share one address
        // while being different records.
        auto key = std::make_pair(static_cast<const void*>(r), type);
        auto it = ids_.find(key);
        if (it != ids_.end()) return json{{"$ref", it->second}};
        int id = static_cast<int>(ids_.size());
        // Entered before the fields are written, so a cycle ends here. A record whose field points
        // back to itself gets $id 0 and that field becomes {"$ref": 0}; without this the recursion
        // would run on to the depth limit.
        ids_.emplace(key, id);
        return Record(type, r, depth, id);
      }
      default: NotSerializable(ObjectSerializer::ShortName(t));
    }
  }

 private:
  // Depths 0 to 127 pass, 128 is refused. This also bounds the recursion of Value and Record.
  static void Deeper(int depth) {
    if (depth >= ObjectSerializer::kMaxDepth)
      throw SerializationError("Records nest deeper than " +
                               std::to_string(ObjectSerializer::kMaxDepth) + " levels");
  }

  json Record(const TypeInfo* t, const void* r, int depth, int id) {
    CheckRecordType(t);
    Deeper(depth);
    json m = json::object();
    m["$type"] = t->name;
    if (id >= 0) m["$id"] = id;
    // With a hook, its entries replace the field walk altogether. Their names must not begin with
    // '$', which the Reader skips as its own tags.
    if (const TypeInfo* owner = HookOwner(t, &TypeInfo::writeHook)) {
      SerializationInfo info;
      owner->writeHook(r, info);
      // The lambda captures name through n, as C++17 does not let a lambda capture a structured
      // binding directly.
      for (auto& [name, value] : info.entries())
        std::visit([&, &n = name](const auto& x) { m[n] = x; }, value);
      return m;
    }
    for (const FieldInfo* f : t->AllFields()) {
      // Tested before the type check, so a marked field may be of a type that cannot be
      // serialised.
      if (f->HasMarker(ObjectSerializer::kNonSerialized)) continue;
      // Checks the declared type even when the value would not show the problem: an empty array of
      // Vector3 has no element for Value to refuse.
      ObjectSerializer::CheckSerializable(f->type);
      m[f->name] = Value(f->type, f->address(const_cast<void*>(r)), depth + 1);
    }
    return m;
  }

  // Shared records met so far, by address and type, with the id each was given.
  std::map<std::pair<const void*, const TypeInfo*>, int> ids_;
};

// Fills memory in place, led by the type descriptor, with the data checked against it at each
// step. An error leaves the target partly filled, which is why ReadRoot uses a fresh record where
// it can and Read calls Unlink.
class Reader {
 public:
  void Value(const json& j, const TypeDesc* t, void* at, int depth, const std::string& what) {
    switch (t->kind) {
      case FieldKind::Bool:
        if (!j.is_boolean()) Expected("true or false", what);
        *static_cast<bool*>(at) = j.get<bool>();
        return;
      case FieldKind::Int: *static_cast<int*>(at) = Int(j, what); return;
      case FieldKind::Float: {
        if (!j.is_number()) Expected("a number", what);
        double d = j.get<double>();
        // Past the float's range the conversion is undefined; infinities and NaN carry over.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
          Expected("a number in the range of a float", what);
        *static_cast<float*>(at) = static_cast<float>(d);
        return;
      }
      case FieldKind::Double:
        if (!j.is_number()) Expected("a number", what);
        *static_cast<double*>(at) = j.get<double>();
        return;
      case FieldKind::String:
        if (!j.is_string()) Expected("a text", what);
        *static_cast<std::string*>(at) = j.get<std::string>();
        return;
      case FieldKind::Enum: t->enumSet(at, Int(j, what)); return;
      case FieldKind::Array: {
        if (!j.is_array()) Expected("an array", what);
        Deeper(depth);
        t->arrayResize(at, 0);  // fresh elements keep their defaults
        t->arrayResize(at, j.size());
        for (size_t i = 0; i < j.size(); ++i)
          Value(j[i], t->element, t->arrayAt(at, i), depth + 1, what);
        return;
      }
      case FieldKind::Record: {
        const std::string* tag = Tag(j, what);
        // A record held by value is written without an id, so either key shows that the data was
        // written for a shared pointer.
        if (!tag || j.contains("$id") || j.contains("$ref"))
          Expected("a " + t->record->name + " record", what);
        // The name must be exactly the same: the memory at `at` has room for this type, not for
        // one derived from it.
        if (*tag != t->record->name) Expected("a " + t->record->name + ", not " + *tag, what);
        Record(j, t->record, at, depth);
        return;
      }
      case FieldKind::Shared: Shared(j, t, at, depth, what); return;
      default: NotSerializable(ObjectSerializer::ShortName(t));
    }
  }

 private:
  [[noreturn]] static void Expected(const std::string& expected, const std::string& what) {
    Damaged("expected " + expected + " for " + what);
  }
  // The same limit as the Writer's, so nesting it accepts is accepted here too.
  static void Deeper(int depth) {
    if (depth >= ObjectSerializer::kMaxDepth)
      Damaged("nested deeper than " + std::to_string(ObjectSerializer::kMaxDepth) + " levels");
  }
  // Unsigned values are tested first, since one above INT64_MAX would turn negative when read as
  // int64_t. 3000000000 is refused as past INT_MAX, and 3.0 because it is not stored as an
  // integer.
  static int Int(const json& j, const std::string& what) {
    if (j.is_number_unsigned()) {
      if (j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) Expected("a 32-bit integer", what);
    } else if (j.is_number_integer()) {
      int64_t v = j.get<int64_t>();
      if (v < INT_MIN || v > INT_MAX) Expected("a 32-bit integer", what);
    } else {
      Expected("an integer", what);
    }
    return j.get<int>();
  }
  // Null when j is not an object, has no tag or has one that is not text. The pointer leads into
  // j, so it is good only while j lives unchanged.
  static const std::string* Tag(const json& j, const std::string&) {
    if (!j.is_object()) return nullptr;
    auto it = j.find("$type");
    if (it == j.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
  }

  // Accepts null, a $ref to a record already made, or a full record, which is created by its tag,
  // filled and then linked.
  void Shared(const json& j, const TypeDesc* t, void* at, int depth, const std::string& what) {
    const TypeInfo* target = t->sharedTarget;
    if (j.is_null()) {
      t->sharedSet(at, nullptr, target);
      return;
    }
    if (!j.is_object()) Expected("a " + target->name + " record or null", what);
    auto ref = j.find("$ref");
    if (ref != j.end()) {
      if (!ref->is_number_integer()) Expected("a record id", what);
      // The $id must have been met before its $ref. That holds as long as Record walks the fields
      // in the same order as the Writer did.
      auto it = shared_.find(ref->get<int64_t>());
      if (it == shared_.end()) Damaged("reference to an unknown record in " + what);
      if (!t->sharedSet(at, it->second.first, it->second.second))
        Expected("a " + target->name + ", not " + it->second.second->name, what);
      return;
    }
    const std::string* tag = Tag(j, what);
    if (!tag) Expected("a " + target->name + " record", what);
    // The tag picks the type to create, so a derived record behind a base pointer comes back as
    // the derived type.
    const TypeInfo* type = TypeRegistry::Find(*tag);
    if (!type || !type->registered) Damaged("unknown record type " + *tag + " in " + what);
    if (!type->IsA(target)) Expected("a " + target->name + ", not " + *tag, what);
    CheckRecordType(type);
    if (!type->createRecord) Damaged(*tag + " cannot be created, in " + what);
    // The deleter is given here because a void pointer does not know its type; it also frees the
    // record if a later step throws.
    std::shared_ptr<void> record(type->createRecord(), type->destroyRecord);
    // The id is optional: a record without one is restored but cannot be referred to.
    auto id = j.find("$id");
    if (id != j.end()) {
      if (!id->is_number_integer()) Expected("a record id", what);
      // Registered before the fields are read, so a record may reach itself.
      if (!shared_.emplace(id->get<int64_t>(), std::make_pair(record, type)).second)
        Damaged("record id used twice in " + what);
    }
    Record(j, type, record.get(), depth);
    if (!t->sharedSet(at, record, type)) Expected("a " + target->name, what);
  }

  // Fills an existing record, through the nearest read hook or field by field. The walk follows
  // the type's fields, not the entries in the bytes, so unknown entries are passed over.
  void Record(const json& j, const TypeInfo* t, void* r, int depth) {
    CheckRecordType(t);
    Deeper(depth);
    if (const TypeInfo* owner = HookOwner(t, &TypeInfo::readHook)) {
      SerializationInfo info;
      for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k.empty() || k[0] == '$') continue;
        const json& v = it.value();
        // The order of these tests matters. 5 reaches the hook as an int, while 3000000000 and 2.5
        // arrive as doubles. Integers above INT64_MAX are refused before get<int64_t>() could wrap
        // them. Null, arrays and objects are refused.
        if (v.is_boolean())
          info.AddValue(k, v.get<bool>());
        else if (v.is_number_integer() && v.is_number_unsigned() &&
                 v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
          Expected("a 64-bit integer", t->name + "." + k);
        else if (v.is_number_integer() && v.get<int64_t>() >= INT_MIN &&
                 v.get<int64_t>() <= INT_MAX)
          info.AddValue(k, v.get<int>());
        else if (v.is_number())
          info.AddValue(k, v.get<double>());
        else if (v.is_string())
          info.AddValue(k, v.get<std::string>());
        else
          Expected("a number, boolean or text", t->name + "." + k);
      }
      owner->readHook(r, info);
      return;
    }
    for (const FieldInfo* f : t->AllFields()) {
      if (f->HasMarker(ObjectSerializer::kNonSerialized)) continue;
      auto it = j.find(f->name);
      if (it == j.end()) continue;  // written before the field existed: keeps its default
      ObjectSerializer::CheckSerializable(f->type);
      void* at = f->address(r);
      Value(*it, f->type, at, depth + 1, t->name + "." + f->name);
      // The limits are inclusive and tested after the value is stored: with 0 to 10, 10 passes and
      // 11 throws with the field already set. The cast requires that only int fields are marked
      // ranged.
      if (f->ranged) {
        int v = *static_cast<int*>(at);
        if (v < f->minValue || v > f->maxValue)
          Damaged(t->name + "." + f->name + " = " + std::to_string(v) + " is out of range");
      }
    }
  }

  // Records made so far by $id, with the type each was created as. The table owns a reference, so
  // they live at least as long as the Reader or until Unlink.
  std::unordered_map<int64_t, std::pair<std::shared_ptr<void>, const TypeInfo*>> shared_;

 public:
  /// After a failed read: cuts the links of every record made so far, so that the cycles damaged
  /// data may have begun free their records.
  void Unlink() {
    // The table keeps every record in it alive during the loop, so cutting one link cannot free a
    // record still to be visited. Records with a read hook are skipped, as their fields were not
    // filled by the walk.
    for (auto& [id, entry] : shared_)
      if (!HookOwner(entry.second, &TypeInfo::readHook))
        for (const FieldInfo* f : entry.second->AllFields())
          Clear(f->type, f->address(entry.first.get()));
    shared_.clear();
  }

 private:
  // Empties the shared pointers inside a value, going through arrays and embedded records but not
  // through the pointers themselves.
  static void Clear(const TypeDesc* t, void* at) {
    switch (t->kind) {
      case FieldKind::Shared: t->sharedSet(at, nullptr, t->sharedTarget); return;
      case FieldKind::Array:
        if (t->element->kind == FieldKind::Shared || t->element->kind == FieldKind::Array ||
            t->element->kind == FieldKind::Record)
          for (size_t i = 0, n = t->arraySize(at); i < n; ++i) Clear(t->element, t->arrayAt(at, i));
        return;
      case FieldKind::Record:
        if (!HookOwner(t->record, &TypeInfo::readHook))
          for (const FieldInfo* f : t->record->AllFields()) Clear(f->type, f->address(at));
        return;
      default: return;
    }
  }
};

// Declared here for Read and defined at the end; the unnamed namespaces of one source file are the
// same namespace.
void ReadRoot(Reader& r, const json& v, const std::string& stored, const TypeDesc* type,
              void* value);

}  // namespace

// Judges the type itself and does not look into a record's fields; those are checked one by one as
// the Writer or Reader reaches them.
bool ObjectSerializer::IsSerializable(const TypeDesc* type) {
  switch (type->kind) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Double:
    case FieldKind::String:
    case FieldKind::Enum: return true;
    case FieldKind::Record: return type->record->registered && type->record->serializable;
    case FieldKind::Shared:
      return type->sharedTarget->registered && type->sharedTarget->serializable;
    case FieldKind::Array: return IsSerializable(type->element);
    default: return false;
  }
}

void ObjectSerializer::CheckSerializable(const TypeDesc* type) {
  if (!IsSerializable(type)) NotSerializable(ShortName(type));
}

std::string ObjectSerializer::ShortName(const TypeInfo* type) { return AfterLastDot(type->name); }

std::string ObjectSerializer::ShortName(const TypeDesc* type) {
  switch (type->kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Double: return "double";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return AfterLastDot(type->enumInfo()->name);
    case FieldKind::Vector2: return "Vector2";
    case FieldKind::Vector3: return "Vector3";
    case FieldKind::Vector4: return "Vector4";
    case FieldKind::Quaternion: return "Quaternion";
    case FieldKind::Color: return "Color";
    case FieldKind::Color32: return "Color32";
    case FieldKind::Rect: return "Rect";
    case FieldKind::Bounds: return "Bounds";
    case FieldKind::Record: return ShortName(type->record);
    case FieldKind::Shared: return ShortName(type->sharedTarget);
    case FieldKind::Ref: return ShortName(type->refTarget);
    case FieldKind::Array: return ShortName(type->element) + "[]";
  }
  return type->cppName;
}

std::vector<uint8_t> ObjectSerializer::Write(const TypeDesc* type, const void* value) {
  CheckSerializable(type);
  std::string rootName = CanonicalName(type);
  if (type->kind == FieldKind::Shared) {
    // The root is tagged with the type of the record actually held, so Read can accept types
    // derived from its target.
    auto [r, t] = type->sharedGet(value);
    rootName = r ? t->name : "";
  }
  Writer w;
  json value_ = w.Value(type, value, 0);
  json root = json::array({kMagic, kFormat, rootName});
  root.push_back(std::move(value_));
  return json::to_cbor(root);
}

bool ObjectSerializer::Read(const uint8_t* data, size_t size, const TypeDesc* type, void* value,
                            std::string* storedType) {
  CheckSerializable(type);
  Scan(data, size);
  json root;
  // Turns the library's exceptions into SerializationError, so callers have one error type for bad
  // bytes.
  try {
    root = json::from_cbor(data, data + size);
  } catch (const json::exception& e) {
    Damaged(e.what());
  }
  if (!root.is_array() || root.size() != 4 || root[0] != kMagic)
    Damaged("not written by this serialiser");
  if (!root[1].is_number_integer() || root[1].get<int64_t>() != kFormat)
    // Shown with bad UTF-8 replaced: dump() would raise on the text of a damaged file.
    Damaged("format " + root[1].dump(-1, ' ', false, json::error_handler_t::replace) +
            " is not known");
  if (!root[2].is_string()) Damaged("no type name");
  const std::string& stored = root[2].get_ref<const std::string&>();
  bool matches = false;
  if (type->kind == FieldKind::Shared) {
    // The stored type may be the pointer's target or derived from it; for the other kinds the name
    // must be equal.
    const TypeInfo* t = stored.empty() ? nullptr : TypeRegistry::Find(stored);
    matches = stored.empty() || (t && t->registered && t->IsA(type->sharedTarget));
  } else {
    matches = stored == CanonicalName(type);
  }
  if (!matches) {
    if (storedType) {
      // The array suffix is split off first and put back after shortening: "Game.Item[]" becomes
      // "Item" plus "[]".
      size_t bracket = stored.find('[');
      std::string base = stored.substr(0, bracket);
      *storedType =
          AfterLastDot(base) + (bracket == std::string::npos ? "" : stored.substr(bracket));
    }
    return false;
  }
  Reader r;
  // Catches everything, since hooks may throw errors of their own, and passes the same error on.
  // After a good read the Reader drops its references and the restored pointers own the records.
  try {
    ReadRoot(r, root[3], stored, type, value);
  } catch (...) {
    r.Unlink();
    throw;
  }
  return true;
}

namespace {
void ReadRoot(Reader& r, const json& v, const std::string& stored, const TypeDesc* type,
              void* value) {
  const std::string what = "the stored " + AfterLastDot(stored);
  if (type->kind == FieldKind::Record && type->record->createRecord) {
    // A fresh record, so fields the bytes do not name take the type's defaults.
    const TypeInfo* t = type->record;
    std::unique_ptr<void, void (*)(void*)> fresh(t->createRecord(), t->destroyRecord);
    // The caller's record is untouched until all of this has succeeded; assign comes last.
    r.Value(v, type, fresh.get(), 0, what);
    if (!type->assign) throw InvalidOperationError(t->name + " cannot be assigned");
    type->assign(value, fresh.get());
  } else {
    // Other kinds, and records that cannot be created, are filled directly, so an error can leave
    // them partly changed.
    r.Value(v, type, value, 0, what);
  }
}
}  // namespace
