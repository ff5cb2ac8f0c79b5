/*
 * Gives each engine object a table slot and an instance id at construction, and takes the slot
 * back at destruction, which is what turns weak handles null. Destroy hands the object to the
 * engine's queue, while DestroyImmediate marks and deletes it on the spot; both first let the
 * engine refuse. The rest turns C++ type names into their dotted form.
 */
#include "platform/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/time.h"
#include "platform/reflect/type_info.h"

// Slot 0 starts at generation 1 and is never handed out, while an empty Ref holds index 0 with
// generation 0, so the two never match and get() gives null without a special case.
std::vector<ObjectSlots::Slot> ObjectSlots::slots(1);
std::vector<uint32_t> ObjectSlots::generations(1, 1);
std::vector<uint32_t> ObjectSlots::freeList;

namespace {
int nextInstanceId = 0;
}

namespace engine_detail {
void QueueDestroy(Object* obj, float delay);
void DontDestroyOnLoad(GameObject* go);
}  // namespace engine_detail

Object::Object() {
  auto& slots = ObjectSlots::slots;
  if (!ObjectSlots::freeList.empty()) {
    slot_ = ObjectSlots::freeList.back();
    ObjectSlots::freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(slots.size());
    slots.push_back({});
    ObjectSlots::generations.push_back(1);
  }
  slots[slot_].ptr = this;
  instanceId_ = ++nextInstanceId;
}

Object::~Object() {
  ObjectSlots::slots[slot_].ptr = nullptr;
  // Outdates the handles: one taken at generation 1 no longer matches 2, even after the slot goes
  // to a new object.
  ++ObjectSlots::generations[slot_];
  ObjectSlots::freeList.push_back(slot_);
}

const std::string& Object::GetTypeName() const {
  static const std::string unknown = "Object";
  return type_ ? type_->name : unknown;
}

void Object::Destroy(Object* obj, float delay) {
  if (!obj || engine_detail::RefuseDestroy(obj)) return;
  engine_detail::QueueDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || engine_detail::RefuseDestroy(obj)) return;
  obj->MarkDestroying();
  obj->DestroyNow();
}

void Object::DestroyNow() { delete this; }

void Object::DontDestroyOnLoad(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    engine_detail::DontDestroyOnLoad(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    engine_detail::DontDestroyOnLoad(c->gameObject());
  }
}

std::string DottedTypeName(const std::string& cppName) {
  std::string out;
  out.reserve(cppName.size());
  for (size_t i = 0; i < cppName.size(); ++i) {
    if (cppName[i] == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += cppName[i];
    }
  }
  return out;
}

std::string DemangledTypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                           std::free);
  return DottedTypeName(status == 0 && p ? p.get() : mangled);
}
