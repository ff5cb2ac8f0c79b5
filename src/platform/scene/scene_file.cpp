/*
 * Builds GameObject hierarchies from scene and template JSON, and reads the list of scenes for the
 * build. BuildFromFile and BuildFromText parse the text and pass the tree to BuildFromDoc, which
 * runs a Builder over it. The Builder's first walk creates objects and components and records ids;
 * its second step fills component fields, when references can be looked up by id. An error in
 * either step is thrown, and BuildFromDoc turns it into an error text and destroys the partial
 * result. Trees parsed from files stay in a process-wide cache, so an unchanged file is read again
 * but not parsed again.
 */
#include "platform/scene/scene_file.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/instantiate.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/reflect/reflect.h"
#include "platform/scene/json_value.h"
#include "platform/scene/resources.h"
#include "platform/services/application.h"
#include "platform/services/file_io.h"

using json = nlohmann::json;

namespace {
// Null until SetRectPlacer is called; ReadRect rejects every "rect" member while it is null.
SceneFile::RectPlacer rectPlacer = nullptr;

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw JsonValueError(path, reason);
}
[[noreturn]] void Fail(const JsonPath& path, const std::string& reason) {
  throw JsonValueError(path.str(), reason);
}
[[noreturn]] void Expected(const JsonPath& path, const std::string& what, const json& got) {
  Fail(path, "expected " + what + ", got " + JsonValue::Describe(got));
}

std::string Str(const json& j, const JsonPath& path, const char* what = "string") {
  if (!j.is_string()) Expected(path, what, j);
  return j.get<std::string>();
}

// A component waiting for its fields. It owns nothing: `node` points into the document and `path`
// into Builder::paths_, so both must outlive the field pass.
struct PendingComponent {
  const json* node;
  Component* component;
  const JsonPath* path;
};

// Serves one document: ids_, pending_ and the kept paths gather during Build and are not reset.
// Each root is pushed to `roots` as soon as it exists, so after a throw the caller still holds
// everything that was built.
class Builder {
 public:
  explicit Builder(std::vector<GameObject*>& roots) : roots_(roots) {}

  void Build(const json& doc) {
    if (!doc.is_object()) Expected(Keep("(top level)"), "object with \"objects\"", doc);
    // "comment" is accepted here and in objects, and its value is ignored; any other stray key is
    // an error, so a misspelt member cannot go unnoticed.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "comment")
        Fail(it.key(), "unknown member of a scene file (expected objects)");
    auto objects = doc.find("objects");
    if (objects == doc.end())
      Fail("objects", "missing: a scene file lists its objects in \"objects\"");
    const JsonPath& top = Keep("objects");
    if (!objects->is_array()) Expected(top, "array of objects", *objects);
    for (size_t i = 0; i < objects->size(); ++i)
      BuildObject((*objects)[i], nullptr, Keep(top, i), 1);

    // Every object exists: now fields, so references may point forward.
    JsonReadContext ctx;
    // The callback uses ids_, which is complete only now. Reading fields during the walk would
    // fail on a reference to an object further down the file.
    ctx.resolveRef = [this](const json& node, const TypeInfo* target, const JsonPath& path) {
      return ResolveRef(node, target, path);
    };
    // The pointer goes through Object* before void* because void* drops the type, and the address
    // passed on must be that of the Object base. "type" and "enabled" are listed as exceptions
    // because AddComponent has already used them.
    for (auto& p : pending_)
      JsonValue::ReadFields(*p.node, p.component->GetTypeInfo(),
                            static_cast<void*>(static_cast<Object*>(p.component)), ctx, *p.path,
                            {"type", "enabled"});
  }

 private:
  // An object's members, found in one pass over its keys.
  struct Members {
    // These pointers lead into the node and stay null for an absent key. A key given as JSON null
    // has a non-null pointer and so reaches the type checks.
    const json* tmpl = nullptr;
    const json* id = nullptr;
    const json* name = nullptr;
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* active = nullptr;
    const json* transform = nullptr;
    const json* rect = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const std::string* unknown = nullptr;        // first key no object has
    const std::string* notInTemplate = nullptr;  // first key a placed template may not have
  };

  // Only sorts the keys and reports no error itself, because which keys are allowed depends on
  // whether "template" turns up, possibly after the others. The node must be an object, as get_ref
  // throws otherwise.
  static Members Gather(const json& node) {
    Members m;
    auto& members = node.get_ref<const json::object_t&>();
    for (const auto& [k, value] : members) {
      const json* v = &value;
      // The slot this key fills, found by its length first: objects are read by the thousand.
      const json** slot = nullptr;
      bool objectOnly = false, comment = false;
      std::string_view key(k);
      // At most two names share a length, so a key costs one or two string comparisons: "rect" has
      // 4 letters and is compared with "name" and "rect" only.
      switch (key.size()) {
        case 2: slot = key == "id" ? &m.id : nullptr; break;
        case 3: slot = key == "tag" ? &m.tag : nullptr; break;
        case 4: slot = key == "name" ? &m.name : key == "rect" ? &m.rect : nullptr; break;
        case 5: slot = key == "layer" ? &m.layer : nullptr; break;
        case 6: slot = key == "active" ? &m.active : nullptr; break;
        case 7: comment = key == "comment"; break;
        case 8:
          slot = key == "template" ? &m.tmpl : key == "children" ? &m.children : nullptr;
          // True for "children" but not for "template". An unrecognised key of 8 letters leaves
          // the slot null and is marked further down.
          objectOnly = slot == &m.children;
          break;
        case 9: slot = key == "transform" ? &m.transform : nullptr; break;
        case 10:
          slot = key == "components" ? &m.components : nullptr;
          objectOnly = slot != nullptr;
          break;
        default: break;
      }
      if (slot) {
        *slot = v;
      } else if (!comment) {
        // nlohmann::json keeps object keys sorted, so the first unknown key is the first by name,
        // not by position in the file.
        if (!m.unknown) m.unknown = &k;
        objectOnly = true;
      }
      if (objectOnly && !m.notInTemplate) m.notInTemplate = &k;
    }
    return m;
  }

  // Creates one object and then its children, parent first. Components are queued before the
  // children are visited, so pending_ follows the hierarchy from the top down. `path` must come
  // from Keep, since the paths kept below are built on it.
  void BuildObject(const json& node, Transform* parent, const JsonPath& path, int depth) {
    if (!node.is_object()) Expected(path, "object", node);
    // Checked before anything is created, which also bounds the recursion. Roots have depth 1, so
    // with a limit of 256 an object at depth 257 fails.
    if (depth > SceneFile::kMaxNesting)
      Fail(JsonValue::Shortened(path.str()),
           "objects nested deeper than " + std::to_string(SceneFile::kMaxNesting) + " levels");
    Members m = Gather(node);
    // A plain object may not name a template key either: "template" decides which it is.
    const std::string* bad = m.tmpl ? m.notInTemplate : m.unknown;
    // With "template", the keys "components" and "children" are refused along with unknown ones:
    // {"template": "a", "children": []} fails at "children", while the same object without
    // "template" is accepted.
    if (bad) Fail(JsonPath(path, *bad), "unknown member of an object");
    GameObject* go = m.tmpl ? PlaceTemplate(*m.tmpl, path) : NewObject(m, path);
    // Linked at once, so that a later error frees it with its root.
    if (parent) {
      engine_detail::LinkUnder(go, parent);
    } else {
      roots_.push_back(go);
    }
    // A plain object got its name in NewObject. A placed template keeps the name of its copy
    // unless the file gives another.
    if (m.name && m.tmpl) go->name = Str(*m.name, JsonPath(path, "name"));
    if (m.id) {
      // Integer ids become text, so 7 and "7" are the same id: using both in one file is a
      // duplicate, and a reference may use either form.
      std::string id = m.id->is_number_integer() ? std::to_string(m.id->get<long long>())
                                                 : Str(*m.id, JsonPath(path, "id"), "id (string)");
      if (!ids_.emplace(id, go).second) Fail(JsonPath(path, "id"), "duplicate id \"" + id + "\"");
    }
    ApplyCommon(m, go, path);
    // Nothing is skipped here: the key check above has already refused components and children on
    // a placed template.
    if (m.tmpl) return;
    if (const json* c = m.components) {
      const JsonPath& cpath = Keep(path, "components");
      if (!c->is_array()) Expected(cpath, "array of components", *c);
      pending_.reserve(pending_.size() + c->size());
      // The element path is kept rather than built as a temporary, because AddComponent stores its
      // address for the field pass.
      for (size_t i = 0; i < c->size(); ++i) AddComponent((*c)[i], go, Keep(cpath, i));
    }
    if (const json* c = m.children) {
      const JsonPath& cpath = Keep(path, "children");
      if (!c->is_array()) Expected(cpath, "array of objects", *c);
      for (size_t i = 0; i < c->size(); ++i)
        BuildObject((*c)[i], go->transform(), Keep(cpath, i), depth + 1);
    }
  }

  // The kind of transform is settled here by the presence of "rect". AddComponent cannot change it
  // later; it only accepts the transform type the object already has.
  GameObject* NewObject(const Members& m, const JsonPath& path) {
    std::string name = m.name ? Str(*m.name, JsonPath(path, "name")) : std::string("GameObject");
    if (m.rect && !TypeRegistry::Find("RectTransform"))
      Fail(JsonPath(path, "rect"), "RectTransform is not registered");
    return engine_detail::CreateInLimbo(name, m.rect != nullptr);
  }

  // Copies the loaded template, so overrides in the scene file touch the copy and not the cached
  // asset. Only the root of the copy can get an id in this file; objects below it are not entered
  // in ids_ and cannot be referenced from here.
  GameObject* PlaceTemplate(const json& tmplNode, const JsonPath& path) {
    JsonPath tpath(path, "template");
    std::string file = Str(tmplNode, tpath, "template path (string)");
    std::string error;
    // The overload with an error string is used so that the reason ends up in this file's error
    // text instead of a separate log entry.
    auto* tmpl = static_cast<GameObject*>(Resources::Load(file, &TypeInfoOf<GameObject>(), &error));
    if (!tmpl) Fail(tpath, "cannot load template \"" + file + "\": " + error);
    return engine_detail::CopyHierarchy(tmpl);
  }

  // Handles the members that plain objects and placed templates share. An absent member leaves the
  // value alone, so a template copy keeps its own tag, layer and placement.
  void ApplyCommon(const Members& m, GameObject* go, const JsonPath& path) {
    if (m.tag) go->tag = Str(*m.tag, JsonPath(path, "tag"));
    if (const json* l = m.layer) {
      JsonPath p(path, "layer");
      // The type test comes first because get throws on a non-number. A value such as 3.0 is a
      // float in JSON and is refused too.
      if (!l->is_number_integer() || l->get<long long>() < 0 || l->get<long long>() > 31)
        Expected(p, "layer number from 0 to 31", *l);
      go->layer = l->get<int>();
    }
    if (const json* a = m.active) {
      if (!a->is_boolean()) Expected(JsonPath(path, "active"), "true or false", *a);
      go->SetActiveSilently(a->get<bool>());
    }
    // "transform" is applied before "rect". If both give a position, rotation or scale, the one in
    // "rect" stays.
    if (m.transform) ReadTransform(*m.transform, go->transform(), JsonPath(path, "transform"));
    if (m.rect) ReadRect(*m.rect, go, JsonPath(path, "rect"));
  }

  void ReadTransform(const json& j, Transform* t, const JsonPath& path) {
    if (!j.is_object()) Expected(path, "object with position, rotation, scale", j);
    // Keys come sorted, so position, rotation and scale are applied in that order however the file
    // lists them.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!ReadPlacement(it.key(), it.value(), t, path))
        Fail(JsonPath(path, it.key()),
             "unknown member of a transform (expected position, rotation or scale)");
  }

  // One of position, rotation and scale; false for another key.
  static bool ReadPlacement(const std::string& key, const json& v, Transform* t,
                            const JsonPath& path) {
    // An empty context is enough: vectors and quaternions hold no references to resolve.
    JsonReadContext none;
    JsonPath p(path, key);
    if (key == "position")
      JsonValue::Read(v, TypeDescOf<Vector3>(), &t->localPosition, none, p);
    else if (key == "rotation")
      JsonValue::Read(v, TypeDescOf<Quaternion>(), &t->localRotation, none, p);
    else if (key == "scale")
      JsonValue::Read(v, TypeDescOf<Vector3>(), &t->localScale, none, p);
    else
      return false;
    return true;
  }

  void ReadRect(const json& j, GameObject* go, const JsonPath& path) {
    const TypeInfo* rectType = TypeRegistry::Find("RectTransform");
    Transform* rt = go->transform();
    // A "rect" on a plain object makes NewObject ask for a rect transform, but a template copy
    // brings its own, which may be a plain one. The check also fails while no placer is installed.
    if (!rectType || !rt->GetTypeInfo() || !rt->GetTypeInfo()->IsA(rectType) || !rectPlacer)
      Fail(path,
           "\"rect\" on an object without a RectTransform (its template has a plain transform)");
    if (!j.is_object()) Expected(path, "object with the fields of RectTransform", j);
    // sizeDelta and anchoredPosition are derived values; applied after the fields, size first.
    JsonReadContext none;
    JsonValue::ReadFields(j, rt->GetTypeInfo(), static_cast<void*>(static_cast<Object*>(rt)), none,
                          path, {"sizeDelta", "anchoredPosition", "position", "rotation", "scale"});
    Vector2 v;
    if (auto it = j.find("sizeDelta"); it != j.end()) {
      JsonValue::Read(*it, TypeDescOf<Vector2>(), &v, none, JsonPath(path, "sizeDelta"));
      rectPlacer(rt, &v, nullptr);
    }
    if (auto it = j.find("anchoredPosition"); it != j.end()) {
      JsonValue::Read(*it, TypeDescOf<Vector2>(), &v, none, JsonPath(path, "anchoredPosition"));
      rectPlacer(rt, nullptr, &v);
    }
    // Then the placement, in the order a transform member has it.
    for (const char* k : {"position", "rotation", "scale"})
      if (auto it = j.find(k); it != j.end()) ReadPlacement(it.key(), it.value(), rt, path);
  }

  // Checks the type, creates or finds the component and queues it. Its fields are read later by
  // Build, so a bad field value is reported only after all objects have been created.
  void AddComponent(const json& node, GameObject* go, const JsonPath& path) {
    if (!node.is_object()) Expected(path, "component object {\"type\": ...}", node);
    auto it = node.find("type");
    JsonPath tpath(path, "type");
    if (it == node.end()) Fail(tpath, "missing: every component names its type");
    std::string typeName = Str(*it, tpath, "type name (string)");
    const TypeInfo* t = TypeRegistry::Find(typeName);
    // A TypeInfo can be found without being registered, so both conditions are tested.
    if (!t || !t->registered) Fail(tpath, "unknown type \"" + typeName + "\"");
    if (!t->isComponent)
      Fail(tpath, "expected a component type, got " + typeName + " (not a component)");
    Component* c = nullptr;
    if (t->IsA(&TypeInfoOf<Transform>())) {
      // The object's own transform: its fields are filled like a component's.
      if (go->transform()->GetTypeInfo() != t)
        Fail(tpath, "expected " + go->transform()->GetTypeName() +
                        " (the object's transform), got " + typeName);
      c = go->transform();
    } else {
      if (!t->createObject) Fail(tpath, "type " + typeName + " cannot be created (abstract)");
      // The cast relies on the isComponent check above. The unique_ptr owns the component until
      // the object takes it over.
      std::unique_ptr<Component> owned(static_cast<Component*>(t->createObject()));
      // Needed by later steps: the field pass asks the component for its type info, and ResolveRef
      // passes over components that have none.
      owned->SetTypeInfo(t);
      c = go->AttachComponent(std::move(owned));
    }
    if (auto e = node.find("enabled"); e != node.end()) {
      JsonPath p(path, "enabled");
      if (!e->is_boolean()) Expected(p, "true or false", *e);
      auto* b = dynamic_cast<Behaviour*>(c);
      if (!b) Fail(p, typeName + " is not a behaviour and has no enabled flag");
      b->SetEnabledSilently(e->get<bool>());
    }
    // Stores the address of the caller's path, so `path` must be an element of paths_; a temporary
    // would be gone when the fields are read.
    pending_.push_back({&node, c, &path});
  }

  // Finds the target of a reference. "ref" alone gives the object, or its first component of the
  // field's type; "component" narrows the search to a named type; "index" picks by position. When
  // "index" is present, "component" is not read.
  Object* ResolveRef(const json& node, const TypeInfo* target, const JsonPath& path) {
    JsonPath rpath(path, "ref");
    for (auto it = node.begin(); it != node.end(); ++it)
      if (it.key() != "ref" && it.key() != "component" && it.key() != "index")
        Fail(JsonPath(path, it.key()),
             "unknown member of a reference (expected ref, component or index)");
    // On a const json, operator[] requires the key to exist, so this may only be called for a node
    // that has "ref".
    const json& r = node["ref"];
    std::string id = r.is_number_integer() ? std::to_string(r.get<long long>())
                                           : Str(r, rpath, "object id (string)");
    auto found = ids_.find(id);
    if (found == ids_.end())
      Fail(rpath, "expected the id of an object in this file, got \"" + id + "\" (no such id)");
    GameObject* go = found->second;
    const TypeInfo* goType = &TypeInfoOf<GameObject>();

    if (auto it = node.find("index"); it != node.end()) {
      JsonPath p(path, "index");
      const auto& comps = go->components();
      if (!it->is_number_integer() || it->get<long long>() < 0 ||
          it->get<long long>() >= static_cast<long long>(comps.size()))
        Expected(p, "component index from 0 to " + std::to_string(comps.size() - 1), *it);
      Component* c = comps[it->get<size_t>()].get();
      if (!c->GetTypeInfo() || !c->GetTypeInfo()->IsA(target))
        Fail(p, "expected " + target->name + ", got " + c->GetTypeName() + " at that index of \"" +
                    id + "\"");
      return c;
    }
    const TypeInfo* want = target;
    if (auto it = node.find("component"); it != node.end()) {
      JsonPath p(path, "component");
      std::string n = Str(*it, p, "component type name");
      want = TypeRegistry::Find(n);
      if (!want || !want->registered) Fail(p, "unknown type \"" + n + "\"");
      if (!want->isComponent) Fail(p, "expected a component type, got " + n + " (not a component)");
      // A GameObject field may name any component type. The name then acts as a condition: the
      // object must have such a component, but the reference still yields the object.
      if (!want->IsA(target) && target != goType)
        Fail(p, "expected " + target->name + " or a type derived from it, got " + n);
    } else if (target == goType || target == &TypeInfoOf<Object>()) {
      return go;  // Ref<GameObject> (or Ref<Object>): the object itself
    }
    // The first match in component order wins. A second component of the same type can be reached
    // only with "index".
    for (auto& c : go->components())
      if (c->GetTypeInfo() && c->GetTypeInfo()->IsA(want))
        return target == goType ? static_cast<Object*>(go) : c.get();
    Fail(rpath, "object \"" + id + "\" has no " + want->name + " component");
  }

  // Paths of the objects and components, kept while fields are read; strings only for errors.
  const JsonPath& Keep(const char* base) {
    bases_.emplace_back(base);
    return paths_.emplace_back(bases_.back());
  }
  template <class Step>
  const JsonPath& Keep(const JsonPath& parent, Step step) {
    // Appending to a deque leaves references to its existing elements valid, which both the
    // returned reference and the pointers in pending_ depend on. A vector would move its elements
    // when it grows.
    return paths_.emplace_back(parent, step);
  }

  std::deque<std::string> bases_;
  std::deque<JsonPath> paths_;
  std::vector<GameObject*>& roots_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<PendingComponent> pending_;
};

// Destroys roots from the back until `keep` are left. Each is taken off the list before it is
// destroyed, so the list holds no dead pointer. Children go with their root.
void Cleanup(std::vector<GameObject*>& roots, size_t keep) {
  // Only what this build made; the objects are in limbo, so no hooks have run.
  while (roots.size() > keep) {
    GameObject* go = roots.back();
    roots.pop_back();
    Object::DestroyImmediate(go);
  }
}

}  // namespace

namespace {

// Builds into a list of its own and appends it to `roots` only on success, so a failure leaves the
// caller's list as it was. Error texts read "file: JSON path: reason", or "file: reason" for other
// exceptions.
bool BuildFromDoc(const json& doc, const std::string& fileName, std::vector<GameObject*>& roots,
                  std::string* error) {
  std::vector<GameObject*> built;
  try {
    Builder(built).Build(doc);
  } catch (const JsonValueError& ex) {
    if (error) *error = fileName + ": " + ex.path + ": " + ex.what();
    Cleanup(built, 0);
    return false;
  } catch (const std::exception& ex) {
    if (error) *error = fileName + ": " + ex.what();
    Cleanup(built, 0);
    return false;
  }
  roots.insert(roots.end(), built.begin(), built.end());
  return true;
}

// Scene and template files read, parsed: loading the same scene again (a new match) builds
// from the tree. A file's bytes and modification time tell that it is still the one parsed.
struct ParsedFile {
  std::string text;
  std::filesystem::file_time_type modified;
  // Shared, so a build that is reading the tree keeps it alive even if the cache entry is replaced
  // or cleared meanwhile.
  std::shared_ptr<const json> doc;
};
struct ParsedFiles {
  std::unordered_map<std::string, ParsedFile> byPath;
  // The sum of text.size() over the entries of byPath; each insert, erase and clear must adjust
  // it. The memory of the trees is not counted.
  size_t bytes = 0;
  // Past this much text the oldest trees are not worth their memory: start again.
  static constexpr size_t kMaxBytes = 8 << 20;
};
ParsedFiles& Parsed() {
  // Never destroyed: freeing the trees node by node at exit only delays the exit.
  static ParsedFiles* f = new ParsedFiles;
  return *f;
}

}  // namespace

// Bypasses the cache; `fileName` serves only to label errors.
bool SceneFile::BuildFromText(const std::string& text, const std::string& fileName,
                              std::vector<GameObject*>& roots, std::string* error) {
  json doc;
  std::string e;
  if (!JsonValue::Parse(text, doc, &e)) {
    if (error) *error = fileName + ": " + e;
    return false;
  }
  return BuildFromDoc(doc, fileName, roots, error);
}

bool SceneFile::BuildFromFile(const std::string& assetPath, std::vector<GameObject*>& roots,
                              std::string* error) {
  std::string text, e;
  std::string rel = Resources::InsideAssets(assetPath, &e);
  if (rel.empty()) {
    if (error) *error = assetPath + ": " + e;
    return false;
  }
  std::string full = Application::assetsPath() + "/" + rel;
  std::error_code timeError;
  // Taken before the read: if the file is written in between, the cache holds the older time and
  // the next load parses again. When the time cannot be read, the cache is neither consulted nor
  // filled.
  auto modified = std::filesystem::last_write_time(full, timeError);
  if (!FileIO::ReadAllText(full, text, &e)) {
    if (error) *error = assetPath + ": cannot read the file (" + e + ")";
    return false;
  }
  ParsedFiles& parsed = Parsed();
  std::shared_ptr<const json> doc;
  auto known = parsed.byPath.find(full);
  if (!timeError && known != parsed.byPath.end() && known->second.modified == modified &&
      known->second.text == text) {
    doc = known->second.doc;
  } else {
    auto fresh = std::make_shared<json>();
    if (!JsonValue::Parse(text, *fresh, &e)) {
      if (error) *error = assetPath + ": " + e;
      return false;
    }
    doc = fresh;
    if (!timeError) {
      // The replaced text is subtracted before the limit is tested. With 7 MiB cached, replacing a
      // 2 MiB text by one of 3 MiB gives 8 MiB, which still fits; without the subtraction it would
      // count as 10 and empty the cache.
      if (known != parsed.byPath.end()) {
        parsed.bytes -= known->second.text.size();
        parsed.byPath.erase(known);
      }
      // A single text above the limit is still stored after the clear, and stays until the next
      // newly parsed file empties the cache again.
      if (parsed.bytes + text.size() > ParsedFiles::kMaxBytes) {
        parsed.byPath.clear();
        parsed.bytes = 0;
      }
      // The size must be added before the next statement moves the text away.
      parsed.bytes += text.size();
      parsed.byPath[full] = ParsedFile{std::move(text), modified, doc};
    }
  }
  return BuildFromDoc(*doc, assetPath, roots, error);
}

void SceneFile::SetRectPlacer(RectPlacer place) { rectPlacer = place; }

namespace {
// Scene loads read scene files through this layer.
[[maybe_unused]] const bool kBuilderSet = [] {
  // Runs during static initialisation, whose order across source files is not fixed, so
  // SetFileBuilder must not depend on another file's globals being constructed. The constant
  // exists only to trigger the call.
  SceneManager::SetFileBuilder(&SceneFile::BuildFromFile);
  return true;
}();
}  // namespace

// Problems are logged, not returned as text. SetBuildList is reached only when every entry is
// valid, so a failure leaves the current build list unchanged.
bool SceneManager::LoadBuildList() {
  const std::string rel = "scenes/build.json";
  std::string text, e;
  if (!FileIO::ReadAllText(Application::assetsPath() + "/" + rel, text, &e)) {
    Log::Error("Build list " + rel + " couldn't be read: " + e);
    return false;
  }
  json doc;
  if (!JsonValue::Parse(text, doc, &e)) {
    Log::Error(rel + ": " + e);
    return false;
  }
  std::vector<std::string> paths;
  // Null covers both a top level that is not an object and a missing key; the message then says
  // "got nothing".
  const json* scenes = doc.is_object() && doc.contains("scenes") ? &doc["scenes"] : nullptr;
  if (!scenes || !scenes->is_array()) {
    Log::Error(rel + ": scenes: expected array of scene paths, got " +
               (scenes ? JsonValue::Describe(*scenes) : "nothing"));
    return false;
  }
  // An empty array passes and sets an empty list. Entries are checked only for being strings, not
  // for naming a file that exists.
  for (size_t i = 0; i < scenes->size(); ++i) {
    const json& s = (*scenes)[i];
    if (!s.is_string()) {
      Log::Error(rel + ": " + JsonValue::Index("scenes", i) +
                 ": expected scene path (string), got " + JsonValue::Describe(s));
      return false;
    }
    paths.push_back(s.get<std::string>());
  }
  SetBuildList(std::move(paths));
  return true;
}
