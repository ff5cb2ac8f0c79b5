#pragma once
// GameObject: a node of the scene hierarchy with a transform, components, name, tag and layer.
// Owned by the engine: create with GameObject::Create, remove with Object::Destroy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

class Scene;
struct TypeInfo;
class GameObject;
namespace engine_detail {
GameObject* CreateInLimbo(const std::string& name, bool rectTransform);
}

struct MethodInfo;

class GameObject final : public Object {
  // What messages, GetComponent and activity checks read comes first: the flags in the padding
  // after Object's fields, then the components and the message memo.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  uint32_t componentsVersion_ = 1;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;

 public:
  /// Which components took a recent by-name message (bit i: component i), while the
  /// components and the registered types stay as they were. Engine internals.
  struct MessageMemo {
    static constexpr int kMethods = 2;
    int method = 0;
    uint32_t componentsVersion = 0;
    uint32_t registryVersion = 0;  // the low bits of TypeRegistry::version
    bool plain = false;            // every receiver's method is in `methods`
    uint64_t receivers = 0;
    /// The methods of the first receivers, in component order; none returns a Task.
    const MethodInfo* methods[kMethods] = {};
  };
  /// The last two names sent (code often sends two in turn); `nextMemo_` is the one to replace.
  MessageMemo messageMemos_[2];
  uint8_t nextMemo_ = 0;

 public:
  // Scene objects come from the same blocks as components, beside them.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  /// A new object at the root of the active scene, active, with a Transform (or RectTransform).
  static GameObject* Create(const std::string& name = "GameObject", bool rectTransform = false);
  /// A new object with components of the given types added in order.
  template <class... C>
  static GameObject* CreateWith(const std::string& name) {
    GameObject* go = Create(name);
    (go->AddComponent<C>(), ...);
    return go;
  }

  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(const std::string& t) const { return tag == t; }

  // Components. Lookups walk components in order; "InChildren" searches this object and its
  // descendants depth first (active ones unless includeInactive); "InParent" this object, then
  // each ancestor.
  template <class T>
  T* AddComponent();
  /// By registered type name; nullptr and an error in the log for an unknown or non-component type.
  Component* AddComponent(const std::string& typeName);
  Component* AddComponent(const TypeInfo* type);
  template <class T>
  T* GetOrAddComponent() {
    T* c = GetComponent<T>();
    return c ? c : AddComponent<T>();
  }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  /// By registered type name (also base type names).
  Component* GetComponent(const std::string& typeName) const;
  Component* GetComponentInChildren(const std::string& typeName,
                                    bool includeInactive = false) const;
  Component* GetComponentInParent(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  int GetComponentIndex(const Component* c) const;

  // By-name messages (see reflect/message.h for the rules).
  void SendMessage(const std::string& method,
                   SendMessageOptions o = SendMessageOptions::RequireReceiver);
  void SendMessage(const std::string& method, const MessageArg& arg,
                   SendMessageOptions o = SendMessageOptions::RequireReceiver);
  void SendMessageUpwards(const std::string& method, const MessageArg& arg = {},
                          SendMessageOptions o = SendMessageOptions::RequireReceiver);
  void BroadcastMessage(const std::string& method, const MessageArg& arg = {},
                        SendMessageOptions o = SendMessageOptions::RequireReceiver);

  /// Every live object of the open scenes with that name / tag (first found), or nullptr.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  // Engine internals.
  struct Key {
   private:
    Key() = default;
    friend class GameObject;
    friend GameObject* engine_detail::CreateInLimbo(const std::string& name, bool rectTransform);
  };
  GameObject(Key, const std::string& name);
  ~GameObject() override;
  void DestroyNow() override;
  Component* AttachComponent(std::unique_ptr<Component> c);  // no lifecycle
  void RemoveComponentNow(Component* c);
  void MoveComponentToFront(Component* c);
  void SetScene(Scene* s) { scene_ = s; }
  void SetTransform(Transform* t) { transform_ = t; }
  void SetActiveSilently(bool on) { activeSelf_ = on; }
  void SetActiveInHierarchy(bool on) { activeInHierarchy_ = on; }
  bool dontDestroyOnLoad_ = false;
  int rootSlot_ = -1;     // place in its scene's root list while a root
  bool inLimbo_ = false;  // built but not yet brought to life (templates, loading)
  /// Changes whenever a component is added, removed or moved.
  uint32_t componentsVersion() const { return componentsVersion_; }

 private:
  Scene* scene_ = nullptr;
};

#include "platform/core/game_object_inl.h"
