/*
 * Turns marker strings into annotation records and runs those records against live objects through
 * the reflection tables. Each Parse splits its marker with MarkerArgs and gives nullopt for a
 * foreign kind or unusable arguments, so a caller can try one kind after another. GetList and
 * ShouldDisplay resolve a member name through FindMember, while CallFunction::Do looks among the
 * registered methods. Member values are read through untyped addresses, so both queries check the
 * type descriptor's kind before they cast.
 */
#include "framework/core/annotations.h"

#include "framework/util/text_extensions.h"
#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/object.h"
#include "platform/task/task.h"

VLM_REGISTER(InspectorHelper, void)
    .Field("inspectorOpen", &InspectorHelper::inspectorOpen)
    .Field("name", &InspectorHelper::name);
VLM_REGISTER(InspectorLabel, void);

namespace {

/// The parts after "Kind:" when `marker` is of that kind.
std::optional<std::vector<std::string>> MarkerArgs(const std::string& marker, const char* kind) {
  // The colon belongs to the prefix, so a longer kind that merely begins with the same letters
  // does not match. "DisplayIf:mode:Keys:false" leaves "mode:Keys:false", which splits into three
  // parts. The Parse functions read part 0 without a size check, so the split has to yield at
  // least one part.
  std::string prefix = std::string(kind) + ":";
  if (marker.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return TextExtensions::SplitAt(marker.substr(prefix.size()), ':');
}

// Any other spelling, such as "TRUE" or "1", is nullopt and not false, so that the Parse functions
// can reject the marker.
std::optional<bool> ParseBool(const std::string& s) {
  if (s == "true" || s == "True") return true;
  if (s == "false" || s == "False") return false;
  return std::nullopt;
}

// Untyped view of a member. The address points into the object or at shared storage and must not
// outlive it; `type` tells which cast is valid.
struct Member {
  void* address = nullptr;
  const TypeDesc* type = nullptr;
};

/// A registered instance field of the object's class, else a shared member of that name.
std::optional<Member> FindMember(const Object* o, const std::string& name) {
  const TypeInfo* t = o->GetTypeInfo();
  if (!t) return std::nullopt;
  // An instance field hides a shared member of the same name. The const_cast only serves the
  // accessor's signature: GetList and ShouldDisplay just read through the address.
  if (const FieldInfo* f = t->FindField(name))
    return Member{f->address(const_cast<Object*>(o)), f->type};
  if (const SharedMembers::Entry* e = SharedMembers::Find(t, name))
    return Member{e->address, e->type};
  return std::nullopt;
}

// Being local to the function, the table is built on the first call, so static initializers in
// other source files can add entries whatever the initialization order.
std::vector<SharedMembers::Entry>& SharedTable() {
  static std::vector<SharedMembers::Entry> table;
  return table;
}

}  // namespace

// --- CallFunction ----------------------------------------------------------------------------

CallFunction::CallFunction(std::string function, std::string buttonLabel)
    : function(std::move(function)), buttonLabel(std::move(buttonLabel)) {}

void CallFunction::Do(Object* onObject) const {
  if (!onObject) return;
  const TypeInfo* t = onObject->GetTypeInfo();
  const MethodInfo* m = t ? t->FindMethod(function) : nullptr;
  if (!m)
    throw KeyNotFoundError("CallFunction: " + onObject->GetTypeName() + " has no method " +
                           function);
  Task task;
  std::string error;
  if (!m->invoke(onObject, MessageArg(), &task, &error))
    throw InvalidOperationError("CallFunction: " + error);
  // For an object that is not a Component the cast gives null, and the task is started without an
  // owner.
  if (task.valid()) Scheduler::Start(dynamic_cast<Component*>(onObject), std::move(task), function);
}

std::optional<CallFunction> CallFunction::Parse(const std::string& marker) {
  auto args = MarkerArgs(marker, "CallFunction");
  // A label cannot contain a colon: "CallFunction:Go:Run" is accepted, "CallFunction:Go:Run:now"
  // has three parts and is rejected.
  if (!args || args->size() > 2 || (*args)[0].empty()) return std::nullopt;
  return CallFunction((*args)[0], args->size() > 1 ? (*args)[1] : std::string());
}

// --- ChooseStringFromList --------------------------------------------------------------------

ChooseStringFromList::ChooseStringFromList(std::string property, bool allowAdditions)
    : property(std::move(property)), allowAdditions(allowAdditions) {}

std::vector<std::string> ChooseStringFromList::GetList(const Object* onObject) const {
  if (!onObject) return {};
  auto m = FindMember(onObject, property);
  // The order of the tests matters: `element` is looked at only once the kind is known to be
  // Array. The cast below relies on both kinds.
  if (!m || m->type->kind != FieldKind::Array || m->type->element->kind != FieldKind::String)
    return {};
  return *static_cast<const std::vector<std::string>*>(m->address);
}

std::optional<ChooseStringFromList> ChooseStringFromList::Parse(const std::string& marker) {
  auto args = MarkerArgs(marker, "ChooseStringFromList");
  if (!args || args->size() > 2 || (*args)[0].empty()) return std::nullopt;
  bool allow = false;
  if (args->size() == 2) {
    auto b = ParseBool((*args)[1]);
    // An unreadable flag rejects the whole marker instead of falling back to false.
    if (!b) return std::nullopt;
    allow = *b;
  }
  return ChooseStringFromList((*args)[0], allow);
}

// --- DisplayIf -------------------------------------------------------------------------------

DisplayIf::DisplayIf(std::string variable, bool isTrue)
    : type(DDIAType::Bool), variable(std::move(variable)), myBool(isTrue) {}

DisplayIf::DisplayIf(std::string variable, std::string isEnumType, bool isOrIsNot)
    : type(DDIAType::Enum),
      variable(std::move(variable)),
      myBool(isOrIsNot),
      myString(std::move(isEnumType)) {}

bool DisplayIf::ShouldDisplay(const Object* onObject) const {
  if (!onObject) return false;
  auto m = FindMember(onObject, variable);
  if (!m) return false;
  if (type == DDIAType::Bool) {
    if (m->type->kind != FieldKind::Bool)
      throw TypeConversionError("DisplayIf: " + variable + " of " + onObject->GetTypeName() +
                                " is not a bool");
    return *static_cast<const bool*>(m->address) == myBool;
  }
  if (m->type->kind != FieldKind::Enum)
    throw TypeConversionError("DisplayIf: " + variable + " of " + onObject->GetTypeName() +
                              " is not an enum");
  const char* valueName = m->type->enumInfo()->NameOf(m->type->enumGet(m->address));
  // A value without a name counts as a mismatch. For "DisplayIf:mode:Keys:false", mode Keys gives
  // isNamed true against myBool false, so the field is hidden; any other mode shows it.
  bool isNamed = valueName && myString == valueName;
  return isNamed == myBool;
}

std::optional<DisplayIf> DisplayIf::Parse(const std::string& marker) {
  auto args = MarkerArgs(marker, "DisplayIf");
  if (!args || (*args)[0].empty()) return std::nullopt;
  // The number of parts picks the form: two for a bool member, three for an enum member. Other
  // counts and unreadable flags fall through to nullopt.
  if (args->size() == 2) {
    auto b = ParseBool((*args)[1]);
    if (b) return DisplayIf((*args)[0], *b);
  } else if (args->size() == 3) {
    auto b = ParseBool((*args)[2]);
    if (b) return DisplayIf((*args)[0], (*args)[1], *b);
  }
  return std::nullopt;
}

// --- ResourceField ---------------------------------------------------------------------------

ResourceField::ResourceField(const TypeInfo* type, std::string extension)
    : type(type), extension(std::move(extension)) {}

std::optional<ResourceField> ResourceField::Parse(const std::string& marker) {
  auto args = MarkerArgs(marker, "ResourceField");
  if (!args || args->size() > 2) return std::nullopt;
  const TypeInfo* t = TypeRegistry::Find((*args)[0]);
  if (!t) return std::nullopt;
  return args->size() == 2 ? ResourceField(t, (*args)[1]) : ResourceField(t);
}

// --- SharedMembers ---------------------------------------------------------------------------

void SharedMembers::Add(Entry e) { SharedTable().push_back(std::move(e)); }

// Walks from the class towards its root, so an entry of a derived class hides one of the same name
// in a base; within one class the earliest added wins. The pointer leads into the table's vector,
// and a later Add may move the entries, so use it at once and do not keep it.
const SharedMembers::Entry* SharedMembers::Find(const TypeInfo* type, const std::string& name) {
  for (const TypeInfo* t = type; t; t = t->base)
    for (const Entry& e : SharedTable())
      if (e.owner == t && e.name == name) return &e;
  return nullptr;
}
