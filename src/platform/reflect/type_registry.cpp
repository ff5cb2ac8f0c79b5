#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/reflect/reflect.h"
#include "platform/reflect/type_info.h"

// Starts at 1 while each TypeInfo's flatVersion_ starts at 0, so the first lookup by id always
// builds the table.
size_t TypeRegistry::version = 1;

namespace {
// Lets the name maps be searched with a string_view without building a string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

// byType owns the TypeInfos through unique_ptr, so their addresses survive rehashing. References
// from TypeInfoOf, base links and byName all rely on that.
struct Registry {
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
  NameMap<TypeInfo*> byName;
  NameMap<int> methodIds;
};
// A local static, because registrations in other source files may run before this file's own
// statics are initialised.
Registry& reg() {
  static Registry r;
  return r;
}
}  // namespace

const char* FieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "integer";
    case FieldKind::Float: return "number";
    case FieldKind::Double: return "number";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return "enumeration name or integer";
    case FieldKind::Vector2: return "array of 2 numbers";
    case FieldKind::Vector3: return "array of 3 numbers";
    case FieldKind::Vector4: return "array of 4 numbers";
    case FieldKind::Quaternion: return "array of 3 Euler angles or 4 quaternion numbers";
    case FieldKind::Color:
      return "colour (array of 3 or 4 numbers from 0 to 1, or \"#RRGGBB[AA]\")";
    case FieldKind::Color32: return "colour (array of 4 integers from 0 to 255)";
    case FieldKind::Rect: return "array of 4 numbers (x, y, width, height)";
    case FieldKind::Bounds: return "object with center and size";
    case FieldKind::Record: return "object";
    case FieldKind::Array: return "array";
    case FieldKind::Ref: return "reference ({\"ref\": id} or {\"asset\": path})";
    case FieldKind::Shared: return "object or null";
  }
  return "?";
}

namespace reflect_detail {
const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Vector2: return "Vector2";
    case ArgKind::Object: return "object";
  }
  return "?";
}

void FinishRegistration(TypeInfo& info, const std::string& cppName, const TypeInfo* base,
                        bool engineProvided) {
  // Saved before the name is overwritten: Renamed needs it to find the old entry.
  std::string old = info.name;
  info.name = DottedTypeName(cppName);
  info.base = base;
  info.registered = true;
  info.engineProvided = engineProvided;
  TypeRegistry::Renamed(info, old);
  ++TypeRegistry::version;
}
}  // namespace reflect_detail

bool FieldInfo::HasMarker(std::string_view m) const {
  // A marker matches whole or up to a colon: "min" matches "min" and "min:3", but not "minimum".
  for (auto& x : markers)
    if (x == m || (x.size() > m.size() && x.compare(0, m.size(), m) == 0 && x[m.size()] == ':'))
      return true;
  return false;
}

// A type counts as its own base. The walk ends at a type whose base hasn't been registered, since
// its link is still null.
bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

bool TypeInfo::HasMarker(std::string_view m) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& x : t->markers)
      if (x == m) return true;
  return false;
}

ptrdiff_t TypeInfo::ComputeCast(const TypeInfo* target, Object* sample,
                                void* (*cast)(Object*)) const {
  void* p = cast(sample);
  ptrdiff_t off = p ? reinterpret_cast<char*>(p) - reinterpret_cast<char*>(sample) : kNoCast;
  if (casts_.size() <= target->castSlot) casts_.resize(target->castSlot + 1, kUnknownCast);
  casts_[target->castSlot] = off;
  return off;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain was gathered from derived to base, so it is read backwards. The pointers returned
  // refer into the `fields` vectors and hold until a further Field call grows one of them.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

// Own fields are searched before the bases', so a field that reuses a base's name hides it.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(int id) const {
  if (flatVersion_ == TypeRegistry::version && id == lastMethodId_ && id != 0) return lastMethod_;
  if (flatVersion_ != TypeRegistry::version) {
    flatMethods_.clear();
    // Most derived first so an override wins.
    for (const TypeInfo* t = this; t; t = t->base)
      for (auto& m : t->methods) {
        bool seen = false;
        for (auto& [fid, fm] : flatMethods_) seen |= fid == m.id;
        if (!seen) flatMethods_.emplace_back(m.id, &m);
      }
    std::sort(flatMethods_.begin(), flatMethods_.end(),
              [](auto& a, auto& b) { return a.first < b.first; });
    flatVersion_ = TypeRegistry::version;
  }
  auto it = std::lower_bound(flatMethods_.begin(), flatMethods_.end(), id,
                             [](const auto& p, int v) { return p.first < v; });
  lastMethodId_ = id;
  lastMethod_ = it != flatMethods_.end() && it->first == id ? it->second : nullptr;
  return lastMethod_;
}

TypeInfo& TypeRegistry::Create(std::type_index t, const std::string& fallbackName) {
  auto& r = reg();
  auto it = r.byType.find(t);
  if (it != r.byType.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  info->name = fallbackName;
  info->cppType = t;
  info->castSlot = r.byType.size();
  TypeInfo* p = info.get();
  r.byType.emplace(t, std::move(info));
  r.byName.emplace(fallbackName, p);
  return *p;
}

void TypeRegistry::Renamed(TypeInfo& info, const std::string& oldName) {
  auto& r = reg();
  auto it = r.byName.find(oldName);
  // The old name may by now belong to another type, whose entry must stay.
  if (it != r.byName.end() && it->second == &info) r.byName.erase(it);
  auto [pos, inserted] = r.byName.emplace(info.name, &info);
  if (!inserted && pos->second != &info) {
    // The latest registration takes the name. Displacing a type that was created but not yet
    // registered is silent; only a clash of two registered types is logged.
    if (pos->second->registered) Log::Error("Two types are registered under the name " + info.name);
    pos->second = &info;
  }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& r = reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

// Unlike TypeInfoOf, this doesn't create an entry: a type not yet asked for gives nullptr.
const TypeInfo* TypeRegistry::Find(std::type_index t) {
  auto& r = reg();
  auto it = r.byType.find(t);
  return it == r.byType.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [t, info] : reg().byType) out.push_back(info.get());
  // The hash map has no useful order, so the list is sorted by name.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

int TypeRegistry::MethodId(std::string_view name) {
  auto& ids = reg().methodIds;
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // Ids count up from 1 and are never removed, so the size plus one is always unused. The 0 that a
  // MethodInfo starts with therefore matches no name.
  int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}
