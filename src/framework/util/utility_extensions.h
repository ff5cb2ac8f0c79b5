#pragma once
// UtilityExtensions: the framework's static library of small operations: copies of vectors,
// rectangles and colours with one part replaced, vector and scalar tests, bit masks, colour
// conversions, array operations that return new arrays, text helpers, hierarchy searches,
// instantiation and resource loading with uniform log texts, and reflection helpers.
//
// Array operations take std::vector by value semantics: With, Without, WithoutAll,
// WithoutIndices, WithInsertion and Copy return a new vector; Fill, Swap and the Memberwise
// add/subtract forms change their first argument in place. Every index is checked (IndexError).
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math/bounds.h"
#include "platform/core/math/color.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/math/vector3.h"
#include "platform/core/random.h"
#include "platform/reflect/reflect.h"
#include "platform/reflect/type_info.h"
#include "platform/task/task.h"

class Camera;
class Texture2D;
class Transform;

/// Editor marker: the field is shown read-only.
struct ReadOnly {};
/// Editor marker: the text field is edited as a multi-line box.
struct RequireTextArea {};

/// A note placed in a scene; no behaviour.
class SceneComment : public Behaviour {
 public:
  std::string comment;
};

/// Return kind of a by-name method, for signature searches.
enum class MethodReturn { Void, Task };

struct UtilityExtensions {
  using MultiopComponent = std::function<float(const std::vector<float>&)>;
  template <class T, class U>
  using Convert = std::function<U(const T&)>;
  template <class U>
  using OneFromTwo = std::function<U(const U&, const U&)>;
  template <class T>
  using ArrayDuo = std::function<void(const T&, const T&)>;

  // --- Copies with one component replaced --------------------------------------------------

  static Vector3 WithX(Vector3 v, float x) { return v.x = x, v; }
  static Vector3 WithY(Vector3 v, float y) { return v.y = y, v; }
  static Vector3 WithZ(Vector3 v, float z) { return v.z = z, v; }
  static Vector2 WithX(Vector2 v, float x) { return v.x = x, v; }
  static Vector2 WithY(Vector2 v, float y) { return v.y = y, v; }
  /// The size stays, so the far edge moves.
  static Rect WithX(Rect r, float x) { return r.x = x, r; }
  static Rect WithY(Rect r, float y) { return r.y = y, r; }
  static Rect WithWidth(Rect r, float w) { return r.width = w, r; }
  static Rect WithHeight(Rect r, float h) { return r.height = h, r; }
  static Color WithR(Color c, float v) { return c.r = v, c; }
  static Color WithG(Color c, float v) { return c.g = v, c; }
  static Color WithB(Color c, float v) { return c.b = v, c; }
  static Color WithA(Color c, float v) { return c.a = v, c; }

  // --- Vectors and scalars -----------------------------------------------------------------

  static Vector3 Scaled(Vector3 v, Vector3 by) { return Vector3::Scale(v, by); }
  static Vector2 Scaled(Vector2 v, Vector2 by) { return Vector2::Scale(v, by); }
  /// v rotated by the rotation of the Euler angles (degrees).
  static Vector3 Rotate(Vector3 v, Vector3 euler);
  static Vector3 SwapXY(Vector3 v) { return {v.y, v.x, v.z}; }
  static Vector3 SwapYZ(Vector3 v) { return {v.x, v.z, v.y}; }
  static Vector3 SwapXZ(Vector3 v) { return {v.z, v.y, v.x}; }
  static Vector2 SwapXY(Vector2 v) { return {v.y, v.x}; }
  /// The largest-magnitude component alone; ties go to the later axis.
  static Vector3 MostSignificantAxis(Vector3 inp);
  /// Each component random in [-c, c], bounds included.
  static Vector3 RandomEach(Vector3 v3);
  static Vector3 RandomInteriorPoint(const Bounds& b);
  /// (perComponent(every x), perComponent(every y), perComponent(every z)).
  static Vector3 Multiop(const MultiopComponent& perComponent, const std::vector<Vector3>& input);
  /// Distance from p to the infinite line through a and b; t is not clamped.
  static float DistanceToLine(Vector3 p, Vector3 a, Vector3 b, float& t, Vector3& closestPoint);
  static float DistanceToLinePrecalc(Vector3 p, Vector3 a, Vector3 a2b, float& t,
                                     Vector3& closestPoint);
  /// "x, y, z" in the default float text form.
  static std::string ToDetailString(Vector3 v);
  /// "name=(x, y, z)" with `decimals` fixed digits; no "name=" for an empty name.
  static std::string ToPrettyString(Vector3 v, const std::string& name = "", int decimals = 2);
  static float Squared(float a) { return a * a; }
  static int Squared(int a) { return a * a; }
  static bool Near(float t, float target, float range) { return std::abs(t - target) <= range; }
  static bool BetweenExclusive(int t, int a, int b) {
    return std::min(a, b) < t && t < std::max(a, b);
  }
  static bool BetweenExclusive(float t, float a, float b) {
    return std::min(a, b) < t && t < std::max(a, b);
  }
  static bool BetweenInclusive(int t, int a, int b) {
    return std::min(a, b) <= t && t <= std::max(a, b);
  }
  /// Each bound also counts as reached when t is approximately equal to it.
  static bool BetweenInclusive(float t, float a, float b);
  /// Visible height in world units of an orthographic camera; 0 otherwise.
  static float UnitHeight(const Camera* camera, float z = 0);
  /// Visible width in world units of an orthographic camera; 0 otherwise.
  static float UnitWidth(const Camera* camera, float z = 0);

  // --- Bit masks ---------------------------------------------------------------------------

  static int BitMaskAdd(int mask, int value) { return mask | value; }
  static int BitMaskRemove(int mask, int value) { return mask & ~value; }
  static bool BitMaskContains(int mask, int value) { return (mask & value) >= value; }
  /// Right shifts until the mask is 1 or less: the highest set bit; 0 for 0, 1 and negatives.
  static int BitMaskHighest(int mask);
  template <class E, class V>
  static bool EnumMaskContains(E e, V value) {
    static_assert(std::is_enum_v<E>);
    int v = AsInt(value);
    return (v & AsInt(e)) == v;
  }
  template <class E, class V>
  static E EnumMaskAdd(E e, V value) {
    return static_cast<E>(AsInt(e) | AsInt(value));
  }
  template <class E, class V>
  static E EnumMaskRemove(E e, V value) {
    return static_cast<E>(AsInt(e) & ~AsInt(value));
  }
  /// Bit per layer that collides with `layer`.
  static int LayersCollisiveWith(int layer);

  // --- Colours -----------------------------------------------------------------------------

  /// `power` times, r, g and b move half-way to 1; alpha unchanged.
  static Color Desaturated(Color c, int power = 1);
  /// Every channel, alpha included, within 0.01.
  static bool Approximately(Color c, Color o);
  static std::vector<float> AsFloatArray(Color c) { return {c.r, c.g, c.b, c.a}; }
  /// Alpha from f[3] only when f has exactly four elements, else 1. Fewer than three throws.
  static Color AsColor(const std::vector<float>& f);
  static Color Inverse(Color c) { return {1 - c.r, 1 - c.g, 1 - c.b, c.a}; }
  /// A new texture (engine-owned) of the same size with every pixel inverted.
  static Texture2D* Inverse(const Texture2D* t);
  /// Hue, saturation and lightness, each in [0, 1].
  static void GetHSL(Color rgb, float& h, float& s, float& l);
  /// Alpha 1; h outside [0, 1) gives grey.
  static Color ColorFromHSL(float h, float s, float l);
  /// Hue and lightness turned half-way round; alpha becomes 1.
  static Color HighContrast(Color c);
  static Color32 HighContrast(Color32 c);

  // --- Arrays, lists and sequences ---------------------------------------------------------

  template <class T>
  static bool IsValidIndexFor(int index, const std::vector<T>& sequence) {
    return index >= 0 && index < static_cast<int>(sequence.size());
  }
  template <class T>
  static bool IsValidIndexFor(int index, const std::vector<T>* sequence) {
    return sequence && IsValidIndexFor(index, *sequence);
  }
  /// T{} for an empty sequence.
  template <class T>
  static T RandomElement(const std::vector<T>& sequence) {
    if (sequence.empty()) return T{};
    return sequence[Random::Range(0, static_cast<int>(sequence.size()))];
  }
  /// Element at index modulo the length (negative indices wrap); T{} for an empty array.
  template <class T>
  static T IndexModLength(const std::vector<T>& array, int index) {
    if (array.empty()) return T{};
    int n = static_cast<int>(array.size());
    return array[((index % n) + n) % n];
  }
  template <class T>
  static std::vector<T>& Fill(std::vector<T>& array, const T& with) {
    std::fill(array.begin(), array.end(), with);
    return array;
  }
  template <class T>
  static void Swap(std::vector<T>& array, int index1, int index2) {
    CheckIndex(index1, array.size());
    CheckIndex(index2, array.size());
    std::swap(array[index1], array[index2]);
  }
  template <class T>
  static void Swap(const T& a, const T& b, T& newA, T& newB) {
    T oldA = a;
    newA = b;
    newB = oldA;
  }
  template <class T>
  static bool ContainsElement(const std::vector<T>& arr, const T& element) {
    return std::find(arr.begin(), arr.end(), element) != arr.end();
  }
  /// function(arr[i], other[i]) for every i below both lengths.
  template <class T>
  static void Memberwise(const std::vector<T>& arr, const std::vector<T>& other,
                         const ArrayDuo<T>& function) {
    size_t n = std::min(arr.size(), other.size());
    for (size_t i = 0; i < n; ++i) function(arr[i], other[i]);
  }
  /// True when both are absent; false when one is or the lengths differ.
  template <class T>
  static bool MemberwiseEquals(const std::vector<T>* arr, const std::vector<T>* other) {
    if (!arr || !other) return !arr && !other;
    return *arr == *other;
  }
  template <class T>
  static bool MemberwiseEquals(const std::vector<T>& arr, const std::vector<T>& other) {
    return arr == other;
  }
  /// No length check beyond the bounds check every index gets.
  static std::vector<float>& MemberwiseAdd(std::vector<float>& arr, const std::vector<float>& ad);
  static std::vector<float>& MemberwiseSubtract(std::vector<float>& arr,
                                                const std::vector<float>& sub);
  /// Throws NullReferenceError for an absent `ad`, InvalidOperationError for differing lengths.
  static std::vector<int>& MemberwiseAdd(std::vector<int>& arr, const std::vector<int>* ad);
  static std::vector<int>& MemberwiseSubtract(std::vector<int>& arr, const std::vector<int>* ad);
  static std::vector<int>& MemberwiseAdd(std::vector<int>& arr, const std::vector<int>& ad) {
    return MemberwiseAdd(arr, &ad);
  }
  static std::vector<int>& MemberwiseSubtract(std::vector<int>& arr, const std::vector<int>& ad) {
    return MemberwiseSubtract(arr, &ad);
  }
  /// arr followed by other.
  template <class T>
  static std::vector<T> With(const std::vector<T>& arr, const std::vector<T>& other) {
    std::vector<T> out(arr);
    out.insert(out.end(), other.begin(), other.end());
    return out;
  }
  /// For each entry of `elements` in turn, its first remaining occurrence removed.
  template <class T>
  static std::vector<T> Without(const std::vector<T>& arr, const std::vector<T>& elements) {
    std::vector<T> out(arr);
    for (const T& e : elements)
      if (auto it = std::find(out.begin(), out.end(), e); it != out.end()) out.erase(it);
    return out;
  }
  /// Every occurrence of every element of `remove` removed.
  template <class T>
  static std::vector<T> WithoutAll(const std::vector<T>& arr, const std::vector<T>& remove) {
    std::vector<T> out;
    for (const T& e : arr)
      if (!ContainsElement(remove, e)) out.push_back(e);
    return out;
  }
  /// The elements whose positions are not listed, in order.
  template <class T>
  static std::vector<T> WithoutIndices(const std::vector<T>& arr, const std::vector<int>& indices) {
    std::vector<T> out;
    for (size_t i = 0; i < arr.size(); ++i)
      if (!ContainsElement(indices, static_cast<int>(i))) out.push_back(arr[i]);
    return out;
  }
  /// `insert` placed at atIndex, which must lie in [0, length].
  template <class T>
  static std::vector<T> WithInsertion(const std::vector<T>& arr, int atIndex, const T& insert) {
    if (atIndex < 0 || atIndex > static_cast<int>(arr.size()))
      throw IndexError(OutOfRange(atIndex, arr.size()));
    std::vector<T> out(arr);
    out.insert(out.begin() + atIndex, insert);
    return out;
  }
  /// A new array of the same elements (shared, if they are pointers or handles).
  template <class T>
  static std::vector<T> Copy(const std::vector<T>& arr) {
    return arr;
  }
  template <class T>
  static void AddIfNotIn(std::vector<T>& list, const T& arg) {
    if (!ContainsElement(list, arg)) list.push_back(arg);
  }
  /// Any map with operator[] (std::map, std::unordered_map).
  template <class Map, class K, class V>
  static void AddOrSet(Map& dict, const K& key, const V& value) {
    dict[key] = value;
  }
  /// converter(T{}), then adder(result, adder(converter(e), spacer)) per element but the last,
  /// which adds adder(result, converter(last)).
  template <class T, class U>
  static U Combine(const std::vector<T>& array, const U& spacer, const Convert<T, U>& converter,
                   const OneFromTwo<U>& adder) {
    U result = converter(T{});
    for (size_t i = 0; i < array.size(); ++i) {
      if (i + 1 < array.size())
        result = adder(result, adder(converter(array[i]), spacer));
      else
        result = adder(result, converter(array[i]));
    }
    return result;
  }

  // --- Text and files ----------------------------------------------------------------------

  /// Characters from `from` to `to`, both included.
  static std::string SubstringFromTo(const std::string& str, int from, int to);
  /// Index just past the first occurrence of `find`, or -1.
  static int IndexOfEnd(const std::string& str, const std::string& find);
  /// The upper-case letters only.
  static std::string AsAcronym(const std::string& text);
  /// "myVarName" -> "My Var Name".
  static std::string AsSpacedCamelCase(const std::string& text);
  /// s without the first occurrence of remThis.
  static std::string Without(const std::string& s, const std::string& remThis);
  static std::string GetFileNameAndExtensionOnly(const std::string& str);
  /// Between the last separator and the last "."; the whole name when it has no ".".
  static std::string GetFileNameOnly(const std::string& str);
  /// Full paths of the files directly in `dirInfo` whose extension (with the dot) is one of
  /// `extensions`, compared ignoring case; in file name order.
  static std::vector<std::string> GetFilesByExtensions(const std::string& dirInfo,
                                                       const std::vector<std::string>& extensions);

  // --- Scene hierarchy (the hierarchy includes the object itself) --------------------------

  /// Throws NullReferenceError for a null c.
  template <class T>
  static T* GetOrAddComponent(const Component* c) {
    if (!c) throw NullReferenceError("GetOrAddComponent on a null component");
    return c->gameObject()->GetOrAddComponent<T>();
  }
  /// The first T on go, else on its parent, grandparent and so on.
  template <class T>
  static T* GetComponentInParents(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      if (T* c = t->gameObject()->template GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  static T* GetComponentInParents(const Component* child) {
    return child ? GetComponentInParents<T>(child->gameObject()) : nullptr;
  }
  /// One T per object along the parent chain, nearest first.
  template <class T>
  static std::vector<T*> GetComponentsInParents(const GameObject* child) {
    std::vector<T*> out;
    for (const Transform* t = child ? child->transform() : nullptr; t; t = t->parent())
      if (T* c = t->gameObject()->template GetComponent<T>()) out.push_back(c);
    return out;
  }
  template <class T>
  static std::vector<T*> GetComponentsInParents(const Component* child) {
    return child ? GetComponentsInParents<T>(child->gameObject()) : std::vector<T*>{};
  }
  /// Breadth first over the hierarchy, inactive objects included.
  static Component* GetComponentInTemplateChildren(const GameObject* go, const TypeInfo* type);
  template <class T>
  static T* GetComponentInTemplateChildren(const GameObject* go) {
    for (GameObject* g : BreadthFirst(go))
      if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  static T* GetComponentInTemplateChildren(const Component* c) {
    return c ? GetComponentInTemplateChildren<T>(c->gameObject()) : nullptr;
  }
  /// One component per object, level by level, inactive objects included.
  static std::vector<Component*> GetComponentsInChildrenTiered(const GameObject* go,
                                                               const TypeInfo* type);
  template <class T>
  static std::vector<T*> GetComponentsInChildrenTiered(const GameObject* go) {
    std::vector<T*> out;
    for (GameObject* g : BreadthFirst(go))
      if (T* c = g->GetComponent<T>()) out.push_back(c);
    return out;
  }
  template <class T>
  static std::vector<T*> GetComponentsInChildrenTiered(const Component* c) {
    return c ? GetComponentsInChildrenTiered<T>(c->gameObject()) : std::vector<T*>{};
  }
  template <class T>
  static std::vector<T*> ChildrenOfType(const Transform* t) {
    return t ? GetComponentsInChildrenTiered<T>(t->gameObject()) : std::vector<T*>{};
  }
  /// Every object of the hierarchy, level by level (go first).
  static std::vector<GameObject*> BreadthFirst(const GameObject* go);
  /// The first descendant (never p) named `name`, depth first.
  static Transform* DescendantByName(const Transform* p, const std::string& name);
  static void SetLayerOfHierarchy(GameObject* go, int layer);
  static void SetLayerOfHierarchy(const Component* c, int layer);
  /// An object counts as its own child.
  static bool IsChildOf(const GameObject* c, const GameObject* parent);
  static bool IsChildOf(const Component* c, const GameObject* parent);
  static bool IsChildOf(const Component* c, const Component* parent);
  /// Turns t by the shortest rotation taking its right (up) axis onto direction.
  static void LookRightAt(Transform* t, Vector3 direction);
  static void LookUpAt(Transform* t, Vector3 direction);
  /// Copies world position, world rotation and the size as seen from the source's parent, then
  /// optionally the parent. Logs "Null destination" / "Null source" and changes nothing.
  static void CopyState(const Component* des, const Component* sourc, bool position = true,
                        bool rotation = true, bool scale = true, bool parent = false);
  /// CopyState, then parent becomes child's parent. Logs "Null child" / "Null parent".
  static void CopyAndParentTo(const Component* child, const Component* parent, bool position = true,
                              bool rotation = true, bool scale = false);
  /// A task: deactivates go, then destroys its hierarchy deepest and latest first, one object
  /// per frame, the root last. Start it on an object outside go's hierarchy (or floating):
  /// deactivating go stops the tasks of its own components.
  static Task DestroyOverTime(GameObject* go);
  static Task DestroyOverTime(Component* c);

  // --- Instantiation and resources ---------------------------------------------------------

  /// A copy of the template (a scene object or a component's object) at position and rotation.
  /// Logs "Cannot instaniate 'null'!" for a null template.
  template <class T>
  static T* Instantiate(const T* t, Vector3 position = Vector3::zero(),
                        Quaternion rotation = Quaternion::identity()) {
    Object* copy = InstantiateObject(t, position, rotation);
    return copy ? dynamic_cast<T*>(copy) : nullptr;
  }
  template <class T>
  static T* Instantiate(const T* t, Quaternion rotation) {
    return Instantiate(t, Vector3::zero(), rotation);
  }
  /// Untyped core of Instantiate: returns the copied GameObject, or for a component template
  /// the matching component of the copy.
  static Object* InstantiateObject(const Object* t, Vector3 position, Quaternion rotation);

  /// Loads the template at `str`, copies it at `at`/`rot` and returns the copy's T (the copy
  /// itself for T = GameObject). Failures log "Error instantiating <path>: <reason>"; a copy
  /// without a T stays in the scene and gives null without a message. An empty path gives null.
  template <class T>
  static T* InstantiateAsResource(const std::string& str, Vector3 at = Vector3::zero(),
                                  Quaternion rot = Quaternion::identity()) {
    GameObject* copy = InstantiateResourceCopy(str, at, rot);
    if constexpr (std::is_same_v<T, GameObject>)
      return copy;
    else
      return copy ? copy->GetComponent<T>() : nullptr;
  }
  /// The copy's component of `type` (registered name lookup, bases included).
  static Component* InstantiateAsResource(const std::string& str, const TypeInfo* type,
                                          Vector3 at = Vector3::zero(),
                                          Quaternion rot = Quaternion::identity());
  /// The untyped core: the live copy, or null (logged as above).
  static GameObject* InstantiateResourceCopy(const std::string& str, Vector3 at, Quaternion rot);

  /// The resource at `str` as a T (for a component T, that component of the template).
  template <class T>
  static T* LoadResource(const std::string& str, bool silent = false) {
    return dynamic_cast<T*>(LoadResource(str, &TypeInfoOf<T>(), silent));
  }
  static Object* LoadResource(const std::string& str, const TypeInfo* type, bool silent = false);

  // --- Reflection over registered types ----------------------------------------------------

  /// The type itself (not a base) registers a method of that name.
  static bool Implements(const TypeInfo* type, const std::string& method);
  static bool Implements(const Object* thing, const std::string& method);
  static bool IsAssignableTo(const TypeInfo* type, const TypeInfo* test);
  /// Integers of 8 to 64 bits, float, double, long double and optionals of those; not bool or
  /// characters.
  template <class T>
  static constexpr bool IsNumericType() {
    using P = std::remove_cv_t<T>;
    if constexpr (IsOptional<P>::value) {
      return IsNumericType<typename IsOptional<P>::Value>();
    } else {
      return std::is_arithmetic_v<P> && !std::is_same_v<P, bool> && !std::is_same_v<P, char> &&
             !std::is_same_v<P, signed char> && !std::is_same_v<P, wchar_t> &&
             !std::is_same_v<P, char8_t> && !std::is_same_v<P, char16_t> &&
             !std::is_same_v<P, char32_t>;
    }
  }
  /// For a field type: Int, Float and Double.
  static bool IsNumericType(const TypeDesc* type);
  /// Registered methods (own and inherited, an override once) with that return kind and those
  /// parameter kinds; an empty list matches methods without a parameter.
  static std::vector<const MethodInfo*> GetMethodsBySig(const TypeInfo* type,
                                                        MethodReturn returnType,
                                                        const std::vector<ArgKind>& parameterTypes);
  /// GetMethodsBySig with the call signature of Sig, e.g. GetDelegates<void(int)>(type).
  template <class Sig>
  static std::vector<const MethodInfo*> GetDelegates(const TypeInfo* type) {
    return GetDelegatesImpl(type, static_cast<Sig*>(nullptr));
  }
  /// Calls the registered method `methodName<TypeA,TypeB>` (the instantiation for `types`), or
  /// failing that `methodName`, on o with `parameter`. Logs "Couldn't match method <name> on
  /// <type>" and returns an empty Task when there is none. A Task result is returned unstarted.
  static Task CallGenericMethod(Object* o, const std::string& methodName,
                                const MessageArg& parameter,
                                const std::vector<const TypeInfo*>& types);
  /// The same for a method registered on `methodSource` (a shared method, or an instance method
  /// when o is a methodSource); silent when there is none.
  static Task CallGenericExtensionMethod(Object* o, const TypeInfo* methodSource,
                                         const std::string& methodName, const MessageArg& parameter,
                                         const std::vector<const TypeInfo*>& types);
  /// Element `index` of the array held in `field` of `owner`; IndexError outside the array,
  /// TypeConversionError when T is not the element type.
  template <class T>
  static T GetArrayValue(const FieldInfo* field, Object* owner, int index) {
    return GetArrayValueAt<T>(field, static_cast<void*>(owner), index);
  }
  template <class T>
  static T GetArrayValue(const FieldInfo* field, void* recordOwner, int index) {
    return GetArrayValueAt<T>(field, recordOwner, index);
  }
  /// Replaces element `index` with valueIn converted to the element type (numbers convert).
  template <class T>
  static void SetArrayValue(const FieldInfo* field, Object* owner, const T& valueIn, int index) {
    SetArrayElement(field, static_cast<void*>(owner), TypeDescOf<T>(), &valueIn, index);
  }
  template <class T>
  static void SetArrayValue(const FieldInfo* field, void* recordOwner, const T& valueIn,
                            int index) {
    SetArrayElement(field, recordOwner, TypeDescOf<T>(), &valueIn, index);
  }

  /// "<index> is out of range of array of size <length>".
  static std::string OutOfRange(long long index, size_t length);

 private:
  template <class V>
  static int AsInt(V v) {
    static_assert(std::is_enum_v<V> || std::is_integral_v<V>, "masks are enums or integers");
    return static_cast<int>(v);
  }
  template <class T>
  struct IsOptional : std::false_type {};
  template <class T>
  struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
  };
  static void CheckIndex(long long index, size_t length) {
    if (index < 0 || index >= static_cast<long long>(length))
      throw IndexError(OutOfRange(index, length));
  }
  // The memberwise sums: the float forms check each index as they reach it, the int forms check
  // presence and length before changing anything.
  template <class Op>
  static std::vector<float>& MemberwiseIndexChecked(std::vector<float>& arr,
                                                    const std::vector<float>& other, Op op);
  template <class Op>
  static std::vector<int>& MemberwiseLengthChecked(std::vector<int>& arr,
                                                   const std::vector<int>* other,
                                                   const char* nullMessage, Op op);
  template <class R, class... A>
  static std::vector<const MethodInfo*> GetDelegatesImpl(const TypeInfo* type, R (*)(A...)) {
    static_assert(sizeof...(A) <= 1, "by-name methods take at most one argument");
    static_assert(std::is_void_v<R> || std::is_same_v<R, Task>,
                  "by-name methods return void or Task");
    std::vector<ArgKind> params{reflect_detail::ArgOf<A>::kind...};
    return GetMethodsBySig(type, std::is_same_v<R, Task> ? MethodReturn::Task : MethodReturn::Void,
                           params);
  }
  /// Address of the element after checks.
  static void* ArrayElement(const FieldInfo* field, void* owner, int index);
  template <class T>
  static T GetArrayValueAt(const FieldInfo* field, void* owner, int index) {
    void* p = ArrayElement(field, owner, index);
    if (field->type->element != TypeDescOf<T>())
      throw TypeConversionError("GetArrayValue: " + field->name + " holds " +
                                field->type->element->cppName + ", not " +
                                TypeDescOf<T>()->cppName);
    return *static_cast<T*>(p);
  }
  static void SetArrayElement(const FieldInfo* field, void* owner, const TypeDesc* valueType,
                              const void* value, int index);
};
