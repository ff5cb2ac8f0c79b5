/*
 * Moves registered records between memory and Base64 text, files or PlayerPrefs, and prints them,
 * driven by TypeDesc and FieldInfo rather than by code per type. ObjectSerializer makes and reads
 * the bytes; the functions here choose the key or path and what a failure does. WritePrefs and
 * ReadPrefs test the field kinds in the same order, so a change to one needs the same change in
 * the other. Summary walks a live value, SummarizeSerializationPlan only declared types. The one
 * shared state is the cached folder behind dataPath().
 */
#include "framework/util/serialization_extensions.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/core/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/text_asset.h"
#include "platform/services/application.h"
#include "platform/services/base64.h"
#include "platform/services/file_io.h"
#include "platform/services/preferences.h"

VLM_ON_RESET({ SerializationExtensions::_dataPath.clear(); });

namespace {

using S = SerializationExtensions;

/// The record a value holds, as its run-time type; {nullptr, nullptr} for none.
std::pair<void*, const TypeInfo*> RecordOf(const TypeDesc* type, const void* value) {
  // An inline record is the value itself and has its declared type; for a shared one sharedGet
  // supplies both the address and the run-time type. The const_cast lets ReadPrefs write through
  // the same helper.
  if (type->kind == FieldKind::Record) return {const_cast<void*>(value), type->record};
  if (type->kind == FieldKind::Shared) return type->sharedGet(value);
  return {nullptr, nullptr};
}

std::string FloatText(float f) { return NumberFormat::General(f); }

std::string TextForm(const TypeDesc* t, const void* v) {
  switch (t->kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(v) ? "True" : "False";
    case FieldKind::Int: return std::to_string(*static_cast<const int*>(v));
    case FieldKind::Float: return FloatText(*static_cast<const float*>(v));
    case FieldKind::Double: return NumberFormat::General(*static_cast<const double*>(v));
    case FieldKind::String: return *static_cast<const std::string*>(v);
    case FieldKind::Enum: {
      int e = t->enumGet(v);
      const char* n = t->enumInfo()->NameOf(e);
      return n ? n : std::to_string(e);
    }
    case FieldKind::Vector2: {
      auto* p = static_cast<const Vector2*>(v);
      return "(" + FloatText(p->x) + ", " + FloatText(p->y) + ")";
    }
    case FieldKind::Vector3: {
      auto* p = static_cast<const Vector3*>(v);
      return "(" + FloatText(p->x) + ", " + FloatText(p->y) + ", " + FloatText(p->z) + ")";
    }
    case FieldKind::Vector4:
    case FieldKind::Quaternion:
    case FieldKind::Color:
    case FieldKind::Rect: {
      // These four kinds are read as four consecutive floats, so their members must stay four
      // floats in printing order.
      auto* p = static_cast<const float*>(v);
      return "(" + FloatText(p[0]) + ", " + FloatText(p[1]) + ", " + FloatText(p[2]) + ", " +
             FloatText(p[3]) + ")";
    }
    case FieldKind::Ref: {
      const Object* o = t->refGet(v);
      return o ? o->name : "NULL";
    }
    default: return ObjectSerializer::ShortName(t);
  }
}

bool IsPlainScalar(FieldKind k) {
  return k == FieldKind::Bool || k == FieldKind::Int || k == FieldKind::Float ||
         k == FieldKind::Double || k == FieldKind::String;
}

bool IsRecordKind(FieldKind k) { return k == FieldKind::Record || k == FieldKind::Shared; }

bool IsScramble(const FieldInfo* f) {
  return f->HasMarker(ScrambleWhenSerializingToPrefsAttribute::kName) &&
         ObjectSerializer::IsSerializable(f->type);
}

std::string FullPath(const std::string& fileName, bool prepend) {
  return prepend ? S::dataPath() + "/" + fileName : fileName;
}

}  // namespace

const std::string& SerializationExtensions::dataPath() {
  if (_dataPath.empty()) _dataPath = Application::persistentDataPath();
  return _dataPath;
}

// Only a shared record without an object is empty; a zero, an empty string or an array of length 0
// still counts as a value.
bool SerializationExtensions::IsEmpty(const TypeDesc* type, const void* value) {
  return type->kind == FieldKind::Shared && !type->sharedGet(value).first;
}

// Gives FromBlob a defined result when the stored bytes do not fit the type. Kinds without a case,
// such as vectors and references, keep the value they had.
void SerializationExtensions::SetEmpty(const TypeDesc* t, void* v) {
  switch (t->kind) {
    case FieldKind::Bool: *static_cast<bool*>(v) = false; return;
    case FieldKind::Int: *static_cast<int*>(v) = 0; return;
    case FieldKind::Float: *static_cast<float*>(v) = 0; return;
    case FieldKind::Double: *static_cast<double*>(v) = 0; return;
    case FieldKind::String: static_cast<std::string*>(v)->clear(); return;
    case FieldKind::Enum: t->enumSet(v, 0); return;
    case FieldKind::Array: t->arrayResize(v, 0); return;
    case FieldKind::Shared: t->sharedSet(v, nullptr, t->sharedTarget); return;
    case FieldKind::Record: {
      const TypeInfo* r = t->record;
      if (!r->createRecord || !t->assign) return;
      // Assigning a newly created record brings back the defaults of the type; the temporary is
      // then freed by destroyRecord, its matching deleter.
      std::unique_ptr<void, void (*)(void*)> fresh(r->createRecord(), r->destroyRecord);
      t->assign(v, fresh.get());
      return;
    }
    default: return;
  }
}

std::string SerializationExtensions::ToBlob(const TypeDesc* type, const void* value) {
  ObjectSerializer::CheckSerializable(type);
  return Base64::Encode(ObjectSerializer::Write(type, value));
}

// Bytes that Read rejects reset the value through SetEmpty, where FromBytes throws for the same
// failure.
void SerializationExtensions::FromBlob(const TypeDesc* type, void* value, const std::string& str) {
  ObjectSerializer::CheckSerializable(type);
  std::vector<uint8_t> bytes = Base64::Decode(str);
  if (!ObjectSerializer::Read(bytes.data(), bytes.size(), type, value)) SetEmpty(type, value);
}

void SerializationExtensions::FromBytes(const TypeDesc* type, void* value, const uint8_t* data,
                                        size_t size) {
  std::string stored;
  if (!ObjectSerializer::Read(data, size, type, value, &stored))
    throw TypeConversionError("Unable to cast object of type '" + stored + "' to type '" +
                              ObjectSerializer::ShortName(type) + "'.");
}

// The type and null checks stand before the try and so reach the caller; from there on a failed
// folder, serialisation or write is only logged, and the call returns normally.
void SerializationExtensions::WriteFile(const TypeDesc* type, const void* value,
                                        const std::string& fileName, bool prependDataPath) {
  ObjectSerializer::CheckSerializable(type);
  if (IsEmpty(type, value))
    throw InvalidOperationError("Cannot serialize null " + ObjectSerializer::ShortName(type));
  const std::string path = FullPath(fileName, prependDataPath);
  try {
    size_t slash = path.rfind('/');
    // A bare name has no folder to create, and a slash at position 0 means the root: a/b.dat
    // creates a, /b.dat creates nothing.
    if (slash != std::string::npos && slash > 0) {
      std::string folder = path.substr(0, slash);
      if (!FileIO::CreateDirectories(folder))
        throw std::runtime_error("Could not create the folder " + folder);
    }
    // The bytes are built before the file is touched, so an exception during serialisation leaves
    // an earlier file as it was.
    std::vector<uint8_t> bytes = ObjectSerializer::Write(type, value);
    std::string error;
    if (!FileIO::WriteAllBytes(path, bytes, &error)) throw std::runtime_error(error);
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

// A missing file gives false in both modes. When the file exists but can't be read, byValue picks
// the outcome: true logs and returns false, false throws SerializationError.
bool SerializationExtensions::ReadFile(const TypeDesc* type, const std::string& fileName,
                                       bool prepend, std::vector<uint8_t>& bytes, bool byValue) {
  ObjectSerializer::CheckSerializable(type);
  const std::string path = FullPath(fileName, prepend);
  if (!FileIO::Exists(path)) {
    Log::Info(byValue ? path + " doesn't exist, returning default"
                      : "File " + path + " doesn't exist");
    return false;
  }
  std::string error;
  if (FileIO::ReadAllBytes(path, bytes, &error)) return true;
  if (!byValue) throw SerializationError(error);
  CouldNotLoad(type, fileName, error);
  return false;
}

void SerializationExtensions::CouldNotLoad(const TypeDesc* type, const std::string& fileName,
                                           const std::string& why) {
  Log::Info("Could not load " + ObjectSerializer::ShortName(type) + " from " + fileName + " (" +
            why + ")");
}

bool SerializationExtensions::LoadResourceBytes(const std::string& resource,
                                                std::vector<uint8_t>& bytes) {
  std::string error;
  auto* asset =
      dynamic_cast<TextAsset*>(Resources::Load(resource, &TypeInfoOf<TextAsset>(), &error));
  if (!asset) {
    Log::Error("Couldn't load from " + resource);
    return false;
  }
  bytes = asset->bytes;
  return true;
}

// Stores fields under prefix.field, and nested marked records extend the key: prefix save, field
// pos, member x becomes save.pos.x. For a shared record the fields are those of its run-time type,
// not of the declared one.
void SerializationExtensions::WritePrefs(const TypeDesc* type, const void* value,
                                         const std::string& prefix) {
  auto [record, t] = RecordOf(type, value);
  // Nested calls never get here with null, as the IsEmpty branch below handles empty shared fields
  // first; this concerns the outermost value.
  if (!record) throw NullReferenceError("No record to store under " + prefix);
  if (t->HasMarker(ScrambleWhenSerializingToPrefsAttribute::kName)) {
    PlayerPrefs::SetString(prefix, ToBlob(type, value));
    return;
  }
  for (const FieldInfo* f : t->AllFields()) {
    if (f->HasMarker(NonPublicField::kName)) continue;
    const std::string key = prefix + "." + f->name;
    const void* v = f->address(record);
    const FieldKind k = f->type->kind;
    // Must come first: the later branches would serialise or walk into a shared field that holds
    // no object. The empty text also replaces a blob saved earlier under this key.
    if (IsEmpty(f->type, v)) {
      PlayerPrefs::SetString(key, "");
    } else if (IsScramble(f)) {
      // Tested before the plain kinds, so a marked int is stored as blob text under its key, not
      // through SetInt.
      PlayerPrefs::SetString(key, ToBlob(f->type, v));
    } else if (k == FieldKind::Int) {
      PlayerPrefs::SetInt(key, *static_cast<const int*>(v));
    } else if (k == FieldKind::Bool) {
      PlayerPrefs::SetInt(key, *static_cast<const bool*>(v) ? 1 : 0);
    } else if (k == FieldKind::Float) {
      PlayerPrefs::SetFloat(key, *static_cast<const float*>(v));
    } else if (k == FieldKind::String) {
      PlayerPrefs::SetString(key, *static_cast<const std::string*>(v));
    } else if (f->HasMarker(SerializeIndividualFieldsToPrefsAttribute::kName) && IsRecordKind(k)) {
      WritePrefs(f->type, v, key);
    } else if (ObjectSerializer::IsSerializable(f->type)) {
      PlayerPrefs::SetString(key, ToBlob(f->type, v));
    } else {
      Log::Warning(f->name + " not serialized");
    }
  }
}

// Restores into the existing object. For a shared record the fields come from the object it holds
// now, so that object must already have the type that was saved for every entry to be found;
// absent entries leave their fields unchanged.
void SerializationExtensions::ReadPrefs(const TypeDesc* type, void* value,
                                        const std::string& prefix) {
  auto [record, t] = RecordOf(type, value);
  if (!record) return;  // nothing to restore into
  if (t->HasMarker(ScrambleWhenSerializingToPrefsAttribute::kName)) {
    std::string s = PlayerPrefs::GetString(prefix, "");
    if (!s.empty()) FromBlob(type, value, s);
    return;
  }
  for (const FieldInfo* f : t->AllFields()) {
    if (f->HasMarker(NonPublicField::kName)) continue;
    const std::string key = prefix + "." + f->name;
    void* v = f->address(record);
    const FieldKind k = f->type->kind;
    if (IsScramble(f)) {
      std::string s = PlayerPrefs::GetString(key, "");
      // Empty text stands for an absent entry or for an empty shared field; either way the field
      // keeps what it holds.
      if (!s.empty()) FromBlob(f->type, v, s);
    } else if (k == FieldKind::Int) {
      // The current value is the fallback, so a missing key changes nothing.
      auto* p = static_cast<int*>(v);
      *p = PlayerPrefs::GetInt(key, *p);
    } else if (k == FieldKind::Bool) {
      auto* p = static_cast<bool*>(v);
      *p = PlayerPrefs::GetInt(key, *p ? 1 : 0) == 1;
    } else if (k == FieldKind::Float) {
      auto* p = static_cast<float*>(v);
      *p = PlayerPrefs::GetFloat(key, *p);
    } else if (k == FieldKind::String) {
      auto* p = static_cast<std::string*>(v);
      *p = PlayerPrefs::GetString(key, *p);
    } else if (f->HasMarker(SerializeIndividualFieldsToPrefsAttribute::kName) && IsRecordKind(k)) {
      ReadPrefs(f->type, v, key);
    } else if (ObjectSerializer::IsSerializable(f->type)) {
      std::string s = PlayerPrefs::GetString(key, "");
      if (!s.empty()) FromBlob(f->type, v, s);
    } else {
      Log::Warning(f->name + " not serialized");
    }
  }
}

std::string SerializationExtensions::Summary(const TypeDesc* type, const void* value,
                                             int currentLevel, int maxLevel) {
  const std::string dots(static_cast<size_t>(currentLevel < 0 ? 0 : currentLevel), '.');
  // Shared records that refer to each other would otherwise recurse without end.
  if (maxLevel < currentLevel) return dots + "Too deep!\n";
  auto [record, t] = RecordOf(type, value);
  if (!record) return "";
  std::string out;
  for (const FieldInfo* f : t->AllFields()) {
    const TypeDesc* ft = f->type;
    const void* v = f->address(record);
    out += dots + ObjectSerializer::ShortName(ft) + " " + f->name + " : ";
    if (IsEmpty(ft, v)) {
      out += "NULL\n";
    } else if (IsPlainScalar(ft->kind) || ft->kind == FieldKind::Enum) {
      out += TextForm(ft, v) + "\n";
    } else if (ft->kind == FieldKind::Array) {
      size_t n = ft->arraySize(v);
      // Elements sit one dot deeper than the array. At level 0 an int array of 3 and 5 prints .3
      // and .5 with a blank line between them, as a line break goes both before and after each
      // element.
      const std::string inner(dots.size() + 1, '.');
      for (size_t i = 0; i < n; ++i) {
        const void* e = ft->arrayAt(const_cast<void*>(v), i);
        out += "\n";
        if (IsRecordKind(ft->element->kind))
          out += IsEmpty(ft->element, e) ? inner + "NULL\n"
                                         : Summary(ft->element, e, currentLevel + 1, 7);
        else
          out += inner + TextForm(ft->element, e) + "\n";
      }
      out += "\n";
    } else if (f->HasMarker(ObjectSerializer::kNonSerialized)) {
      // Tested after scalars and arrays, so the marker affects only the kinds left: a marked
      // record shows its type name and is not entered.
      out += TextForm(ft, v) + " (not serialized)\n";
    } else if (IsRecordKind(ft->kind)) {
      out += "\n" + Summary(ft, v, currentLevel + 1, 7) + "\n";
    } else {
      out += TextForm(ft, v) + "\n";
    }
  }
  return out;
}

// Works on declared types alone, so a shared field is followed to its sharedTarget whatever object
// it may hold.
std::string SerializationExtensions::SummarizeSerializationPlan(const TypeDesc* type,
                                                                int currentLevel, int maxLevel) {
  const TypeInfo* t = type->kind == FieldKind::Record   ? type->record
                      : type->kind == FieldKind::Shared ? type->sharedTarget
                                                        : nullptr;
  if (!t) return "";
  std::vector<const FieldInfo*> fields = t->AllFields();
  if (fields.empty()) return "";
  const std::string dots(static_cast<size_t>(currentLevel < 0 ? 0 : currentLevel), '.');
  // A type that contains itself through a shared field or an array ends here.
  if (maxLevel < currentLevel) return dots + "Too deep!\n";
  std::string out;
  for (const FieldInfo* f : fields) {
    if (f->HasMarker(ObjectSerializer::kNonSerialized)) continue;
    out += dots + ObjectSerializer::ShortName(f->type) + " " + f->name + "\n";
    const TypeDesc* next = f->type->kind == FieldKind::Array ? f->type->element : f->type;
    FieldKind k = next->kind;
    if (k != FieldKind::Bool && k != FieldKind::Int && k != FieldKind::Float &&
        k != FieldKind::Double)
      out += SummarizeSerializationPlan(next, currentLevel + 1, 7);
  }
  return out;
}
