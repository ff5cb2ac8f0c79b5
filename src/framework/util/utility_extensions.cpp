/*
 * Collects static helpers for vectors, colours, arrays, text, scene hierarchies, resources and
 * reflection. Several share a core: one breadth-first walk serves component searches, layer
 * changes and gradual destruction, two checked loops serve the array arithmetic, and one checked
 * address lookup guards array fields. The contrast colour goes to hue, saturation and lightness
 * and back. Calls by name first find a registered method, then invoke it, and a failure reported
 * by the invocation becomes an exception.
 */
#include "framework/util/utility_extensions.h"

#include <cctype>
#include <cmath>
#include <deque>
#include <filesystem>

#include "platform/core/instantiate.h"
#include "platform/core/math/mathf.h"
#include "platform/core/number_format.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene/resources.h"
#include "platform/services/file_io.h"

VLM_REGISTER(SceneComment, Behaviour).Field("comment", &SceneComment::comment);
VLM_REGISTER(ReadOnly, void);
VLM_REGISTER(RequireTextArea, void);

namespace {

// The cast keeps characters above 127 from reaching isupper as negative values, which it does not
// accept.
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

size_t LastSeparator(const std::string& s) { return s.find_last_of("/\\"); }

/// The registered name, or the C++ name for objects made outside a registered factory.
std::string TypeNameOf(const Object* o) {
  // Tested before the type info, so a game object is reported under this fixed name whatever its
  // own type info says. o is dereferenced below and must not be null.
  if (dynamic_cast<const GameObject*>(o)) return "GameObject";
  if (o->GetTypeInfo()) return o->GetTypeName();
  return DemangledTypeName(typeid(*o).name());
}

// Object and GameObject are answered directly, without the type chain. For the rest the object's
// own type info is used, or failing that the registry entry of its C++ type; with neither, the
// answer is false.
bool IsOfType(const Object* o, const TypeInfo* type) {
  if (type == &TypeInfoOf<Object>()) return true;
  if (type == &TypeInfoOf<GameObject>()) return dynamic_cast<const GameObject*>(o) != nullptr;
  const TypeInfo* t = o->GetTypeInfo();
  if (!t) t = TypeRegistry::Find(std::type_index(typeid(*o)));
  return t && t->IsA(type);
}

// Callers test this before ReadNumber and WriteNumber, whose default branches treat each remaining
// kind as a double and would misread other memory.
bool IsNumericKind(FieldKind k) {
  return k == FieldKind::Int || k == FieldKind::Float || k == FieldKind::Double;
}

// Double is the common form between the three kinds. It holds every 32-bit int exactly, so an int
// passed through it and back is unchanged.
double ReadNumber(const TypeDesc* d, const void* p) {
  switch (d->kind) {
    case FieldKind::Int: return *static_cast<const int*>(p);
    case FieldKind::Float: return *static_cast<const float*>(p);
    default: return *static_cast<const double*>(p);
  }
}

void WriteNumber(const TypeDesc* d, void* p, double v) {
  switch (d->kind) {
    case FieldKind::Int: *static_cast<int*>(p) = static_cast<int>(v); break;
    case FieldKind::Float: *static_cast<float*>(p) = static_cast<float>(v); break;
    default: *static_cast<double*>(p) = v; break;
  }
}

std::string GenericName(const std::string& methodName, const std::vector<const TypeInfo*>& types) {
  if (types.empty()) return methodName;
  std::string s = methodName + "<";
  for (size_t i = 0; i < types.size(); ++i) {
    if (i) s += ",";
    // A null type is written as void: "Spawn" with Enemy and null gives "Spawn<Enemy,void>". There
    // is no space after the comma, and the registered name has to be spelled the same way.
    s += types[i] ? types[i]->name : std::string("void");
  }
  return s + ">";
}

/// The instantiation for `types` when registered, else the plain name.
const MethodInfo* FindGeneric(const TypeInfo* t, const std::string& methodName,
                              const std::vector<const TypeInfo*>& types) {
  // An object without type info is thus treated like one whose method is not found.
  if (!t) return nullptr;
  if (!types.empty())
    if (const MethodInfo* m = t->FindMethod(GenericName(methodName, types))) return m;
  return t->FindMethod(methodName);
}

Task InvokeOrThrow(const MethodInfo* m, Object* self, const MessageArg& arg) {
  Task task;
  std::string error;
  // A false result carries its reason in error, which becomes the exception text. After success,
  // task holds what the invocation stored, or stays default-constructed if it stored nothing.
  if (!m->invoke(self, arg, &task, &error)) throw InvalidOperationError(error);
  return task;
}

}  // namespace

// --- Vectors and scalars -------------------------------------------------------------------

Vector3 UtilityExtensions::Rotate(Vector3 v, Vector3 euler) { return Quaternion::Euler(euler) * v; }

// Keeps the component of largest magnitude, with its sign, and zeroes the others. The comparisons
// are strict, so ties go to the later axis: (3, 3, 1) gives (0, 3, 0) and (2, 1, 2) gives (0, 0,
// 2).
Vector3 UtilityExtensions::MostSignificantAxis(Vector3 inp) {
  float ax = std::abs(inp.x), ay = std::abs(inp.y), az = std::abs(inp.z);
  if (ax > ay && ax > az) return {inp.x, 0, 0};
  if (ay > az) return {0, inp.y, 0};
  return {0, 0, inp.z};
}

Vector3 UtilityExtensions::RandomEach(Vector3 v3) {
  // Drawn in separate statements, x then y then z, so the same random sequence produces the same
  // vector.
  float x = Random::Range(-v3.x, v3.x);
  float y = Random::Range(-v3.y, v3.y);
  float z = Random::Range(-v3.z, v3.z);
  return {x, y, z};
}

Vector3 UtilityExtensions::RandomInteriorPoint(const Bounds& b) {
  // Extents reach to both sides of the centre: centre x 1 with extent 2 gives an x between -1 and
  // 3.
  return b.center + RandomEach(b.extents);
}

// Splits the input into one list per axis and calls perComponent on each, so it sees values of one
// axis in input order. With a maximum, (1, 5, 0) and (4, 2, 0) give (4, 5, 0). Empty input hands
// it empty lists, which it must accept.
Vector3 UtilityExtensions::Multiop(const MultiopComponent& perComponent,
                                   const std::vector<Vector3>& input) {
  std::vector<float> xs, ys, zs;
  for (const Vector3& v : input) {
    xs.push_back(v.x);
    ys.push_back(v.y);
    zs.push_back(v.z);
  }
  return {perComponent(xs), perComponent(ys), perComponent(zs)};
}

float UtilityExtensions::DistanceToLine(Vector3 p, Vector3 a, Vector3 b, float& t,
                                        Vector3& closestPoint) {
  return DistanceToLinePrecalc(p, a, b - a, t, closestPoint);
}

float UtilityExtensions::DistanceToLinePrecalc(Vector3 p, Vector3 a, Vector3 a2b, float& t,
                                               Vector3& closestPoint) {
  // Projects p onto the line, with t 0 at a and 1 at the far end. t is not clamped, so the closest
  // point may lie beyond either end: p (3, 4, 0), a at the origin and a2b (2, 0, 0) give t = 6 / 4
  // = 1.5, closest point (3, 0, 0) and distance 4. a2b must have a length, since its square is the
  // divisor.
  t = Vector3::Dot(p - a, a2b) / a2b.sqrMagnitude();
  closestPoint = a + a2b * t;
  return Vector3::Distance(closestPoint, p);
}

std::string UtilityExtensions::ToDetailString(Vector3 v) {
  return NumberFormat::General(v.x) + ", " + NumberFormat::General(v.y) + ", " +
         NumberFormat::General(v.z);
}

std::string UtilityExtensions::ToPrettyString(Vector3 v, const std::string& name, int decimals) {
  // A negative count is raised to 0, so -3 asks for "F0" and the format text stays well formed.
  std::string fmt = "F" + std::to_string(std::max(decimals, 0));
  std::string body = "(" + NumberFormat::Format(v.x, fmt) + ", " + NumberFormat::Format(v.y, fmt) +
                     ", " + NumberFormat::Format(v.z, fmt) + ")";
  return name.empty() ? body : name + "=" + body;
}

bool UtilityExtensions::BetweenInclusive(float t, float a, float b) {
  // The limits may come in either order: a 10 and b 0 give the range 0 to 10. The approximate
  // tests then let in a value that misses a limit by a rounding error.
  float lo = std::min(a, b), hi = std::max(a, b);
  return (t >= lo || Mathf::Approximately(t, lo)) && (t <= hi || Mathf::Approximately(t, hi));
}

float UtilityExtensions::UnitHeight(const Camera* camera, float) {
  if (!camera) throw NullReferenceError("UnitHeight of a null camera");
  // The orthographic size is half the view height, so size 5 gives 10 units. A perspective camera
  // gives 0, which makes UnitWidth 0 as well; the second argument has no effect here.
  return camera->orthographic ? camera->orthographicSize * 2 : 0.0f;
}

float UtilityExtensions::UnitWidth(const Camera* camera, float z) {
  return UnitHeight(camera, z) * static_cast<float>(Screen::width()) /
         static_cast<float>(Screen::height());
}

// --- Bit masks -----------------------------------------------------------------------------

int UtilityExtensions::BitMaskHighest(int mask) {
  int shifts = 0;
  // Counts the shifts until one bit is left: 40 goes 20, 10, 5, 2, 1, so the result is bit 5.
  // Masks of 1, 0 and below skip the loop and give 0.
  while (mask > 1) {
    mask >>= 1;
    ++shifts;
  }
  return shifts;
}

int UtilityExtensions::LayersCollisiveWith(int layer) {
  return Physics::GetLayerCollisionMask(layer);
}

// --- Colours -------------------------------------------------------------------------------

Color UtilityExtensions::Desaturated(Color c, int power) {
  for (int i = 0; i < power; ++i) {
    // Each pass halves the distance to 1, moving the colour towards white: 0.2 becomes 0.6, then
    // 0.8. Alpha is kept, and a power of 0 or less changes nothing.
    c.r += (1 - c.r) * 0.5f;
    c.g += (1 - c.g) * 0.5f;
    c.b += (1 - c.b) * 0.5f;
  }
  return c;
}

bool UtilityExtensions::Approximately(Color c, Color o) {
  // The tolerance spans two steps of an 8-bit channel (2/255 is about 0.008) but not three (about
  // 0.012).
  return std::abs(c.r - o.r) < 0.01f && std::abs(c.g - o.g) < 0.01f &&
         std::abs(c.b - o.b) < 0.01f && std::abs(c.a - o.a) < 0.01f;
}

Color UtilityExtensions::AsColor(const std::vector<float>& f) {
  // Checking index 2 also covers 0 and 1, so at least three entries are needed. Alpha is read from
  // a list of exactly four; a list of five gets alpha 1.
  CheckIndex(2, f.size());
  return {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

Texture2D* UtilityExtensions::Inverse(const Texture2D* t) {
  if (!t) throw NullReferenceError("Inverse of a null texture");
  Texture2D* out = Texture2D::Create(t->width(), t->height());
  // Works on a copy of the pixels and writes them to the new texture, so t keeps its own. Alpha is
  // carried over as it is.
  std::vector<Color32> pixels = t->GetPixels32();
  // 255 - v is exactly 1 - v/255 converted back.
  for (Color32& p : pixels) {
    p.r = static_cast<uint8_t>(255 - p.r);
    p.g = static_cast<uint8_t>(255 - p.g);
    p.b = static_cast<uint8_t>(255 - p.b);
  }
  out->SetPixels32(pixels);
  out->Apply();
  return out;
}

void UtilityExtensions::GetHSL(Color rgb, float& h, float& s, float& l) {
  float r = rgb.r, g = rgb.g, b = rgb.b;
  float max = std::max({r, g, b});
  float min = std::min({r, g, b});
  h = s = 0;
  l = (max + min) / 2;
  // Black leaves here with hue and saturation 0, before the saturation formula could divide by a
  // zero sum.
  if (l <= 0) return;
  float delta = max - min;
  // Equal channels mean grey, which has no hue; going on would divide by a zero delta.
  if (!(delta > 0)) return;
  s = l <= 0.5f ? delta / (max + min) : delta / (2 - max - min);
  float r2 = (max - r) / delta, g2 = (max - g) / delta, b2 = (max - b) / delta;
  float sixths;
  // The largest channel picks a third of the colour circle and the smallest picks the half of it.
  // Exact equality works because max and min are copies of channels. Orange (1, 0.5, 0) has r
  // largest and b smallest, so sixths = 1 - 0.5 = 0.5 and h is about 0.083.
  if (r == max)
    sixths = g == min ? 5 + b2 : 1 - g2;
  else if (g == max)
    sixths = b == min ? 1 + r2 : 3 - b2;
  else
    sixths = r == min ? 3 + g2 : 5 - r2;
  h = sixths / 6;
}

Color UtilityExtensions::ColorFromHSL(float h, float s, float l) {
  // v is the largest channel of the result and m below is the smallest. Hue 1/12 with s 1 and l
  // 0.5 gives v 1 and m 0, then sector 0 with f 0.5 and up 0.5, which is orange (1, 0.5, 0).
  float v = l <= 0.5f ? l * (1 + s) : l + s - l * s;
  if (v <= 0) return {l, l, l, 1};
  float m = 2 * l - v;
  float six = 6 * h;
  int sector = static_cast<int>(six);  // towards zero
  float f = six - static_cast<float>(sector);
  float step = v * ((v - m) / v) * f;
  float up = m + step, down = v - step;
  switch (sector) {
    case 0: return {v, up, m, 1};
    case 1: return {down, v, m, 1};
    case 2: return {m, v, up, 1};
    case 3: return {m, down, v, 1};
    case 4: return {up, m, v, 1};
    case 5: return {v, m, down, 1};
    // A hue of 1 or more lies past the six sectors and yields a grey of lightness l, so callers
    // wrap the hue first, as HighContrast does.
    default: return {l, l, l, 1};
  }
}

Color UtilityExtensions::HighContrast(Color c) {
  float h, s, l;
  GetHSL(c, h, s, l);
  // Turns the hue half way round and shifts the lightness by half, each wrapped back below 1.
  // Lightness 0.25 becomes 0.75, while 0.5 reaches 1, wraps to 0 and gives black. The result has
  // alpha 1 whatever c had.
  h += 0.5f;
  if (h >= 1) h -= 1;
  l += 0.5f;
  if (l >= 1) l -= 1;
  return ColorFromHSL(h, s, l);
}

Color32 UtilityExtensions::HighContrast(Color32 c) { return Color32(HighContrast(Color(c))); }

// --- Arrays --------------------------------------------------------------------------------

template <class Op>
std::vector<float>& UtilityExtensions::MemberwiseIndexChecked(std::vector<float>& arr,
                                                              const std::vector<float>& other,
                                                              Op op) {
  for (size_t i = 0; i < arr.size(); ++i) {
    // Checked element by element, so when other is shorter, the entries before the failing index
    // have already been changed. Surplus entries of other are ignored.
    CheckIndex(static_cast<long long>(i), other.size());
    arr[i] = op(arr[i], other[i]);
  }
  return arr;
}

template <class Op>
std::vector<int>& UtilityExtensions::MemberwiseLengthChecked(std::vector<int>& arr,
                                                             const std::vector<int>* other,
                                                             const char* nullMessage, Op op) {
  // Both the null and the length check come before the first write, so a failure leaves arr as it
  // was, unlike in the index-checked variant.
  if (!other) throw NullReferenceError(nullMessage);
  if (arr.size() != other->size())
    throw InvalidOperationError("Array lengths do not match (" + std::to_string(arr.size()) + "," +
                                std::to_string(other->size()) + ")");
  for (size_t i = 0; i < arr.size(); ++i) arr[i] = op(arr[i], (*other)[i]);
  return arr;
}

std::vector<float>& UtilityExtensions::MemberwiseAdd(std::vector<float>& arr,
                                                     const std::vector<float>& ad) {
  // The result refers to arr itself, changed in place, so calls can be chained without a copy.
  return MemberwiseIndexChecked(arr, ad, std::plus<float>());
}

std::vector<float>& UtilityExtensions::MemberwiseSubtract(std::vector<float>& arr,
                                                          const std::vector<float>& sub) {
  return MemberwiseIndexChecked(arr, sub, std::minus<float>());
}

std::vector<int>& UtilityExtensions::MemberwiseAdd(std::vector<int>& arr,
                                                   const std::vector<int>* ad) {
  return MemberwiseLengthChecked(arr, ad, "Array to add cannot be null", std::plus<int>());
}

std::vector<int>& UtilityExtensions::MemberwiseSubtract(std::vector<int>& arr,
                                                        const std::vector<int>* ad) {
  return MemberwiseLengthChecked(arr, ad, "Array to subtract cannot be null", std::minus<int>());
}

std::string UtilityExtensions::OutOfRange(long long index, size_t length) {
  return std::to_string(index) + " is out of range of array of size " + std::to_string(length);
}

// --- Text and files ------------------------------------------------------------------------

std::string UtilityExtensions::SubstringFromTo(const std::string& str, int from, int to) {
  // A signed length keeps the comparisons below signed; against an unsigned size, a to of -1 would
  // turn into a huge number, although it is valid with from 0.
  long long n = static_cast<long long>(str.size());
  if (from < 0 || from > n) throw IndexError(OutOfRange(from, str.size()));
  // to == from - 1 is the empty text.
  if (to < from - 1 || to >= n) throw IndexError(OutOfRange(to, str.size()));
  // The + 1 includes the end character: "abcd" from 1 to 2 gives "bc".
  return str.substr(static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
}

int UtilityExtensions::IndexOfEnd(const std::string& str, const std::string& find) {
  size_t at = str.find(find);
  // "key=value" with "=" is found at 3 and gives 4, where the value starts.
  return at == std::string::npos ? -1 : static_cast<int>(at + find.size());
}

std::string UtilityExtensions::AsAcronym(const std::string& text) {
  std::string out;
  for (char c : text)
    if (IsUpper(c)) out += c;
  return out;
}

std::string UtilityExtensions::AsSpacedCamelCase(const std::string& text) {
  if (text.empty()) return text;
  std::string out(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
  for (size_t i = 1; i < text.size(); ++i) {
    // Looks at the previous character of the input, so existing spaces are not doubled, while
    // "HTTPServer" becomes "H T T P Server".
    if (IsUpper(text[i]) && text[i - 1] != ' ') out += ' ';
    out += text[i];
  }
  return out;
}

std::string UtilityExtensions::Without(const std::string& s, const std::string& remThis) {
  size_t at = s.find(remThis);
  if (at == std::string::npos) return s;
  // One match is cut and the joined text is not searched again: "banana" without "an" is "bana".
  return s.substr(0, at) + s.substr(at + remThis.size());
}

std::string UtilityExtensions::GetFileNameAndExtensionOnly(const std::string& str) {
  size_t sep = LastSeparator(str);
  return sep == std::string::npos ? str : str.substr(sep + 1);
}

std::string UtilityExtensions::GetFileNameOnly(const std::string& str) {
  std::string name = GetFileNameAndExtensionOnly(str);
  size_t dot = name.rfind('.');
  // Cuts at the last dot, so "archive.tar.gz" gives "archive.tar" and a name whose one dot comes
  // first gives an empty text.
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<std::string> UtilityExtensions::GetFilesByExtensions(
    const std::string& dirInfo, const std::vector<std::string>& extensions) {
  std::vector<std::string> wanted;
  for (const std::string& e : extensions) wanted.push_back(Lower(e));
  std::vector<std::string> out;
  for (const std::string& name : FileIO::ListFiles(dirInfo)) {
    size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : Lower(name.substr(dot));
    if (std::find(wanted.begin(), wanted.end(), ext) == wanted.end()) continue;
    // The listed name is joined to its folder before being made absolute; otherwise it would be
    // resolved against the working directory.
    out.push_back(std::filesystem::absolute(std::filesystem::path(dirInfo) / name).string());
  }
  return out;
}

// --- Scene hierarchy -----------------------------------------------------------------------

std::vector<GameObject*> UtilityExtensions::BreadthFirst(const GameObject* go) {
  std::vector<GameObject*> out;
  if (!go) return out;
  out.push_back(const_cast<GameObject*>(go));
  // out is both result and queue: children are appended while i moves on. The index stays valid
  // when the vector reallocates, which an iterator would not. A root A with children B and C, and
  // D under B, gives A, B, C, D.
  for (size_t i = 0; i < out.size(); ++i)
    for (Transform* c : out[i]->transform()->children()) out.push_back(c->gameObject());
  return out;
}

Component* UtilityExtensions::GetComponentInTemplateChildren(const GameObject* go,
                                                             const TypeInfo* type) {
  if (!type) return nullptr;
  // The start object is searched too, and a component nearer to it wins over a deeper one. A null
  // go gives an empty walk and so null.
  for (GameObject* g : BreadthFirst(go))
    if (Component* c = g->GetComponent(type->name)) return c;
  return nullptr;
}

std::vector<Component*> UtilityExtensions::GetComponentsInChildrenTiered(const GameObject* go,
                                                                         const TypeInfo* type) {
  std::vector<Component*> out;
  if (!type) return out;
  // Takes one component per object, level by level; a second one of the same type on an object is
  // not added.
  for (GameObject* g : BreadthFirst(go))
    if (Component* c = g->GetComponent(type->name)) out.push_back(c);
  return out;
}

Transform* UtilityExtensions::DescendantByName(const Transform* p, const std::string& name) {
  if (!p) return nullptr;
  // Goes depth first, so a match deep under the first child is returned before a direct second
  // child of that name. p itself is not compared.
  for (Transform* child : p->children()) {
    if (child->gameObject()->name == name) return child;
    if (Transform* found = DescendantByName(child, name)) return found;
  }
  return nullptr;
}

void UtilityExtensions::SetLayerOfHierarchy(GameObject* go, int layer) {
  for (GameObject* g : BreadthFirst(go)) g->layer = layer;
}

void UtilityExtensions::SetLayerOfHierarchy(const Component* c, int layer) {
  if (c) SetLayerOfHierarchy(c->gameObject(), layer);
}

bool UtilityExtensions::IsChildOf(const GameObject* c, const GameObject* parent) {
  if (!c || !parent) return false;
  // The walk starts at c itself, so an object counts as a child of itself.
  for (const Transform* t = c->transform(); t; t = t->parent())
    if (t->gameObject() == parent) return true;
  return false;
}

bool UtilityExtensions::IsChildOf(const Component* c, const GameObject* parent) {
  return c && IsChildOf(c->gameObject(), parent);
}

bool UtilityExtensions::IsChildOf(const Component* c, const Component* parent) {
  return c && parent && IsChildOf(c->gameObject(), parent->gameObject());
}

void UtilityExtensions::LookRightAt(Transform* t, Vector3 direction) {
  // The turn from the current right axis to direction goes on the left of the product, which
  // applies it in world space after the existing rotation. Swapping the factors would apply it in
  // the object's own axes.
  t->SetRotation(Quaternion::FromToRotation(t->right(), direction) * t->rotation());
}

void UtilityExtensions::LookUpAt(Transform* t, Vector3 direction) {
  t->SetRotation(Quaternion::FromToRotation(t->up(), direction) * t->rotation());
}

void UtilityExtensions::CopyState(const Component* des, const Component* sourc, bool position,
                                  bool rotation, bool scale, bool parent) {
  if (!des) {
    Log::Error("Null destination");
    return;
  }
  if (!sourc) {
    Log::Error("Null source");
    return;
  }
  Transform* d = des->transform();
  Transform* s = sourc->transform();
  if (position) d->SetPosition(s->position());
  if (rotation) d->SetRotation(s->rotation());
  if (scale) {
    // Local scale only means the same size under the same parent: borrow the source's parent
    // for the copy, then go back home keeping the world size.
    Transform* home = d->parent();
    int sibling = d->GetSiblingIndex();
    // No move is needed when both share a parent. A source directly under d is left out too,
    // because d would have to become its own parent.
    bool borrow = s->parent() != home && s->parent() != d;
    if (borrow) d->SetParent(s->parent(), true);
    // With a source scale of 3 under an unscaled parent, d is 3 in size here; back under a home
    // scaled by 2, its local scale becomes 1.5.
    d->localScale = s->localScale;
    if (borrow) {
      d->SetParent(home, true);
      // Being reattached loses d's place among its siblings, so the index saved before the move is
      // put back.
      if (home) d->SetSiblingIndex(sibling);
    }
  }
  // Done last and keeping the world pose, so the position, rotation and size copied above survive
  // the change of parent.
  if (parent) d->SetParent(s->parent(), true);
}

void UtilityExtensions::CopyAndParentTo(const Component* child, const Component* parent,
                                        bool position, bool rotation, bool scale) {
  if (!child) {
    Log::Error("Null child");
    return;
  }
  if (!parent) {
    Log::Error("Null parent");
    return;
  }
  // The parent flag is false because child goes under parent itself, not beside it. The pose is
  // copied first, and the reparenting then keeps it.
  CopyState(child, parent, position, rotation, scale, false);
  child->transform()->SetParent(parent->transform(), true);
}

Task UtilityExtensions::DestroyOverTime(GameObject* go) {
  if (!go) co_return;
  // Switched off before the first wait, so the whole hierarchy goes inactive together although its
  // objects are destroyed over many frames.
  go->SetActive(false);
  // Held as Ref and looked up again after each wait, because other code may destroy an object
  // between two frames.
  std::vector<Ref<GameObject>> all;
  for (GameObject* g : BreadthFirst(go)) all.emplace_back(g);
  // Reversing the breadth-first order puts children before their parents and go last, so
  // destroying a parent does not take the rest along at once. Four live objects take four frames;
  // those already gone are skipped without a wait.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* g = it->get();
    if (!g || g->IsDestroying()) continue;
    Object::Destroy(g);
    co_await NextFrame();
  }
}

Task UtilityExtensions::DestroyOverTime(Component* c) {
  if (!c) co_return;
  co_await DestroyOverTime(c->gameObject());
}

// --- Instantiation and resources -----------------------------------------------------------

Object* UtilityExtensions::InstantiateObject(const Object* t, Vector3 position,
                                             Quaternion rotation) {
  if (!t) {
    Log::Error("Cannot instaniate 'null'!");
    return nullptr;
  }
  if (auto* go = dynamic_cast<const GameObject*>(t)) return ::Instantiate(go, position, rotation);
  if (auto* c = dynamic_cast<const Component*>(t)) {
    GameObject* copy = ::Instantiate(c->gameObject(), position, rotation);
    // The whole object is copied, so the wanted component has to be found again by position: index
    // 2 in the template is index 2 in the copy. A copy with too few components gives null.
    int idx = c->gameObject()->GetComponentIndex(c);
    if (!copy || idx < 0 || idx >= static_cast<int>(copy->components().size())) return nullptr;
    return copy->components()[idx].get();
  }
  Log::Error("Cannot instantiate an object of type " + TypeNameOf(t));
  return nullptr;
}

GameObject* UtilityExtensions::InstantiateResourceCopy(const std::string& str, Vector3 at,
                                                       Quaternion rot) {
  if (str.empty()) return nullptr;
  try {
    std::string error;
    auto* tpl = dynamic_cast<GameObject*>(Resources::Load(str, &TypeInfoOf<GameObject>(), &error));
    // Caught below, so a failed load, a resource of another kind and a failed copy are logged in
    // one format with the path.
    if (!tpl) throw InvalidOperationError(error.empty() ? "not a template object" : error);
    GameObject* copy = ::Instantiate(tpl, at, rot);
    if (!copy) throw InvalidOperationError("the copy failed");
    return copy;
  } catch (const std::exception& e) {
    Log::Error("Error instantiating " + str + ": " + e.what());
    return nullptr;
  }
}

Component* UtilityExtensions::InstantiateAsResource(const std::string& str, const TypeInfo* type,
                                                    Vector3 at, Quaternion rot) {
  GameObject* copy = InstantiateResourceCopy(str, at, rot);
  // The copy already exists at this point, so a null type or a missing component gives null while
  // the copy stays in the scene.
  return copy && type ? copy->GetComponent(type->name) : nullptr;
}

Object* UtilityExtensions::LoadResource(const std::string& str, const TypeInfo* type, bool silent) {
  auto report = [silent](const std::string& text) {
    if (!silent) Log::Error(text);
  };
  std::string error;
  // Asking for a plain Object first separates a path that fails to load from one that holds
  // another type.
  Object* loaded = Resources::Load(str, &TypeInfoOf<Object>(), &error);
  if (!loaded) {
    report("Could not load " + type->name + " resource at " + str);
    return nullptr;
  }
  if (IsOfType(loaded, type)) return loaded;
  if (type->isComponent) {
    if (auto* go = dynamic_cast<GameObject*>(loaded)) {
      if (Component* c = go->GetComponent(type->name)) return c;
      report("Loaded resource at " + str + " but it does not have a " + type->name + " component");
      // Ends here so that the more general message below does not follow this one.
      return nullptr;
    }
  } else if (Object* asType = Resources::Load(str, type, &error)) {
    // The same file read as the asked-for type (an image as a sprite, say).
    return asType;
  }
  report(str + " is not a " + type->name + "; it is a " + TypeNameOf(loaded));
  return nullptr;
}

// --- Reflection ----------------------------------------------------------------------------

bool UtilityExtensions::Implements(const TypeInfo* type, const std::string& method) {
  if (!type) return false;
  // Reads the type's own list and does not follow base, unlike GetMethodsBySig.
  for (const MethodInfo& m : type->methods)
    if (m.name == method) return true;
  return false;
}

bool UtilityExtensions::Implements(const Object* thing, const std::string& method) {
  return thing && Implements(thing->GetTypeInfo(), method);
}

bool UtilityExtensions::IsAssignableTo(const TypeInfo* type, const TypeInfo* test) {
  return type && test && type->IsA(test);
}

bool UtilityExtensions::IsNumericType(const TypeDesc* type) {
  return type && IsNumericKind(type->kind);
}

std::vector<const MethodInfo*> UtilityExtensions::GetMethodsBySig(
    const TypeInfo* type, MethodReturn returnType, const std::vector<ArgKind>& parameterTypes) {
  std::vector<const MethodInfo*> out;
  // Registered methods take one argument at most, so a longer list cannot match.
  if (!type || parameterTypes.size() > 1) return out;
  ArgKind param = parameterTypes.empty() ? ArgKind::None : parameterTypes[0];
  std::vector<std::string> seen;
  for (const TypeInfo* t = type; t; t = t->base)
    for (const MethodInfo& m : t->methods) {
      // Most derived first: an override hides its base's entry.
      if (std::find(seen.begin(), seen.end(), m.name) != seen.end()) continue;
      // Recorded before the signature is compared, so a derived Foo taking an int also hides a
      // base Foo without parameters from a search for the latter.
      seen.push_back(m.name);
      if (m.returnsTask == (returnType == MethodReturn::Task) && m.param == param)
        out.push_back(&m);
    }
  return out;
}

Task UtilityExtensions::CallGenericMethod(Object* o, const std::string& methodName,
                                          const MessageArg& parameter,
                                          const std::vector<const TypeInfo*>& types) {
  if (!o) throw NullReferenceError("CallGenericMethod on a null object");
  const MethodInfo* m = FindGeneric(o->GetTypeInfo(), methodName, types);
  if (!m) {
    Log::Error("Couldn't match method " + methodName + " on " + TypeNameOf(o));
    return Task();
  }
  // A shared method gets no object to work on, even though o was needed to find its type.
  return InvokeOrThrow(m, m->isStatic ? nullptr : o, parameter);
}

Task UtilityExtensions::CallGenericExtensionMethod(Object* o, const TypeInfo* methodSource,
                                                   const std::string& methodName,
                                                   const MessageArg& parameter,
                                                   const std::vector<const TypeInfo*>& types) {
  const MethodInfo* m = FindGeneric(methodSource, methodName, types);
  if (!m) return Task();
  // Handled before o is examined, so a shared method can be called with a null o.
  if (m->isStatic) return InvokeOrThrow(m, nullptr, parameter);
  if (!o || !IsOfType(o, methodSource))
    throw InvalidOperationError(methodName + " of " + methodSource->name + " needs a " +
                                methodSource->name + " to call it on");
  return InvokeOrThrow(m, o, parameter);
}

void* UtilityExtensions::ArrayElement(const FieldInfo* field, void* owner, int index) {
  if (!field || !owner) throw NullReferenceError("array field or owner is null");
  if (field->type->kind != FieldKind::Array)
    throw TypeConversionError(field->name + " is not an array");
  void* arr = field->address(owner);
  size_t n = field->type->arraySize(arr);
  // Checked while index is still signed; the cast below would turn -1 into a huge position.
  CheckIndex(index, n);
  void* p = field->type->arrayAt(arr, static_cast<size_t>(index));
  // Callers read or write straight through the pointer, so an array that gives no element address
  // has to stop here.
  if (!p) throw TypeConversionError(field->name + " has no addressable elements");
  return p;
}

void UtilityExtensions::SetArrayElement(const FieldInfo* field, void* owner,
                                        const TypeDesc* valueType, const void* value, int index) {
  void* p = ArrayElement(field, owner, index);
  const TypeDesc* element = field->type->element;
  // Equal types are copied by the type's own assign. Without one, numbers can still go through the
  // conversion below.
  if (valueType == element && element->assign) {
    element->assign(p, value);
  } else if (IsNumericKind(valueType->kind) && IsNumericKind(element->kind)) {
    // Converts by way of double, and storing into an int drops the fraction: 2.7 in an int array
    // becomes 2.
    WriteNumber(element, p, ReadNumber(valueType, value));
  } else if (valueType->kind == FieldKind::Int && element->kind == FieldKind::Enum) {
    // Enum elements accept an int through their own setter; a float or double goes on to the
    // error, with nothing written.
    element->enumSet(p, *static_cast<const int*>(value));
  } else {
    throw TypeConversionError("cannot store a " + valueType->cppName + " in " + field->name +
                              ", an array of " + element->cppName);
  }
}
