/*
 * Turns an asset path and a type into an object and remembers it, so that later requests get the
 * same one. A request is normalised by InsideAssets, looked up in the shared cache, resolved to a
 * file and handed to a Loader, which picks how to build the object from the type, the registered
 * AssetLoaders or the file's contents. Loads nest: one asset can load others, or the same path
 * under another type, and the list of keys in progress stops cycles. Failures come back as nullptr
 * with a reason in *error.
 */
#include "platform/scene/resources.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene/json_value.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/text_asset.h"
#include "platform/services/application.h"
#include "platform/services/file_io.h"

using json = nlohmann::json;

namespace {

struct Entry {
  // The normalised spelling of the request that filled the entry, not the file found: loading
  // "art/ball" stores "art/ball" here while the key holds "art/ball.png".
  std::string path;
  Ref<Object> asset;
};

struct Cache {
  std::unordered_map<std::string, Entry> entries;        // key: resolved path + '\n' + type name
  std::unordered_map<std::string, std::string> aliases;  // requested key -> resolved key
  std::vector<std::string> loading;                      // keys being loaded (cycle guard)
};
Cache& cache() {
  static Cache c;
  return c;
}

// Must not run while a Load is on the stack: Load erases its own key from `loading` afterwards and
// relies on finding it there.
VLM_ON_RESET({
  cache().entries.clear();
  cache().aliases.clear();
  cache().loading.clear();
});

// Order is priority: with both ball.json and ball.png present, "ball" gives ball.json. One folder
// is tried with every extension before the next, so ball.txt among the assets wins over an exact
// "ball" made at build time.
const char* const kExtensions[] = {".json", ".prefab", ".png", ".jpg", ".txt"};

std::string Join(const std::string& dir, const std::string& rel) {
  if (!rel.empty() && rel[0] == '/') return rel;
  return dir.empty() ? rel : dir + "/" + rel;
}

// The asset path (relative, normalised, with the extension that exists), or empty; *root is
// the folder it is in: the assets folder, else the folder of the assets made at build time.
std::string Resolve(const std::string& path, std::string* root) {
  const std::string roots[] = {Application::assetsPath(), Application::generatedAssetsPath()};
  for (const std::string& dir : roots) {
    // Only the second folder is skipped when unset; an empty assets path still counts, and Join
    // then uses the relative path as it is.
    if (&dir != &roots[0] && dir.empty()) continue;
    *root = dir;
    if (FileIO::Exists(Join(dir, path))) return path;
    for (const char* ext : kExtensions)
      if (FileIO::Exists(Join(dir, path + ext))) return path + ext;
  }
  return {};
}

std::string Extension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string e = path.substr(dot);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
  return e;
}

std::string Stem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = n.find_last_of('.');
  // Only the last extension goes ("a.tar.gz" gives "a.tar"), and a name whose only dot comes
  // first, like ".json", stays whole.
  return dot == std::string::npos || dot == 0 ? n : n.substr(0, dot);
}

std::vector<std::pair<const TypeInfo*, AssetLoader>>& loaders() {
  static std::vector<std::pair<const TypeInfo*, AssetLoader>> l;
  return l;
}

// Matches the exact type, not its bases. The pointer goes into the vector, so it holds only until
// SetLoader adds another type.
const AssetLoader* LoaderOf(const TypeInfo* type) {
  for (auto& [t, l] : loaders())
    if (t == type) return &l;
  return nullptr;
}

// The type an image loads as when the request names no type.
const TypeInfo* UntypedImageType() {
  for (auto& [t, l] : loaders())
    if (l.forUntypedImages) return t;
  return nullptr;
}

bool ReadJson(const AssetFile& f, json& j) {
  std::string text, e;
  if (!FileIO::ReadAllText(f.full, text, &e)) {
    *f.error = "cannot read the file (" + e + ")";
    return false;
  }
  if (!JsonValue::Parse(text, j, &e)) {
    *f.error = f.rel + ": " + e;
    return false;
  }
  return true;
}

}  // namespace

bool AssetFile::LooksLikeImage(const std::vector<uint8_t>& b) {
  static const uint8_t png[] = {0x89, 'P', 'N', 'G'};
  if (b.size() >= 4 && std::equal(png, png + 4, b.begin())) return true;
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

Object* AssetFile::Fail(const std::string& reason) const {
  *error = reason;
  return nullptr;
}

std::string AssetFile::Stem() const { return ::Stem(rel); }

bool AssetFile::ReadBytes(std::vector<uint8_t>& bytes) const {
  std::string e;
  if (!FileIO::ReadAllBytes(full, bytes, &e)) {
    *error = "cannot read the file (" + e + ")";
    return false;
  }
  return true;
}

// Callers must check the size: a shorter file gives fewer than `n` bytes, and when the fallback to
// ReadBytes succeeds the whole file comes back.
bool AssetFile::ReadHead(std::vector<uint8_t>& bytes, size_t n) const {
  std::FILE* f = std::fopen(full.c_str(), "rb");
  if (!f) return ReadBytes(bytes);  // says why, as a whole read would
  bytes.resize(n);
  size_t got = std::fread(bytes.data(), 1, n, f);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return ReadBytes(bytes);
  bytes.resize(got);
  return true;
}

// The file's "type" may narrow `requested` to a derived type but not leave it; without "type" the
// requested type itself is created. "name" overrides the file stem and, like "type", is kept from
// ReadFields, which would otherwise demand a field for it. A bad value destroys the half-filled
// object before failing.
Object* AssetFile::JsonAsset(const TypeInfo* requested) const {
  json j;
  if (!ReadJson(*this, j)) return nullptr;
  if (!j.is_object())
    return Fail(rel + ": expected an asset object {\"type\": ...}, got " + JsonValue::Describe(j));
  const TypeInfo* t = requested;
  if (auto it = j.find("type"); it != j.end()) {
    if (!it->is_string())
      return Fail(rel + ": type: expected type name, got " + JsonValue::Describe(*it));
    t = TypeRegistry::Find(it->get<std::string>());
    if (!t || !t->registered)
      return Fail(rel + ": type: unknown type \"" + it->get<std::string>() + "\"");
    if (!t->IsA(requested))
      return Fail(rel + ": type: expected " + requested->name + ", got " + t->name);
  }
  if (!t->isObject || t->isComponent || !t->createObject)
    return Fail(rel + ": type: " + t->name + " cannot be loaded from an asset file");
  Object* o = t->createObject();
  o->SetTypeInfo(t);
  o->name = Stem();
  try {
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string())
        throw JsonValueError("name", "expected string, got " + JsonValue::Describe(*it));
      o->name = it->get<std::string>();
    }
    JsonValue::ReadFields(j, t, static_cast<void*>(o), JsonReadContext{}, "", {"type", "name"});
  } catch (const JsonValueError& e) {
    Object::DestroyImmediate(o);
    return Fail(rel + ": " + e.path + ": " + e.what());
  }
  // Walks from the type to its bases and runs only the nearest finishJson, so a derived type's
  // hook replaces its base's. The callback refers to the local `j` and must not be kept after the
  // call.
  for (const TypeInfo* x = t; x; x = x->base)
    if (const AssetLoader* l = LoaderOf(x); l && l->finishJson) {
      l->finishJson(o, [&j](const char* member) { return j.contains(member); });
      break;
    }
  return o;
}

void Resources::SetLoader(const TypeInfo* type, AssetLoader loader) {
  for (auto& [t, l] : loaders())
    if (t == type) {
      // Replacing in place keeps the type's position, which matters to UntypedImageType: it takes
      // the first match in registration order.
      l = std::move(loader);
      return;
    }
  loaders().emplace_back(type, std::move(loader));
}

namespace {

struct Loader : AssetFile {
  Object* TextAssetFile() {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(bytes)) return nullptr;
    TextAsset* t = TextAsset::Create(std::move(bytes));
    t->name = Stem();
    return t;
  }

  Object* Template() {
    std::vector<GameObject*> roots;
    std::string e;
    if (!SceneFile::BuildFromFile(rel, roots, &e)) return Fail(e);
    // Zero roots fail here too. The objects already built have no other taker, so they are
    // destroyed before the error is returned.
    if (roots.size() != 1) {
      for (GameObject* go : roots) Object::DestroyImmediate(go);
      return Fail(rel + ": a template holds exactly one root object, found " +
                  std::to_string(roots.size()));
    }
    return roots[0];  // stays in limbo as the original that Instantiate copies
  }

  // A load without a type: decided by the file's contents.
  Object* AnyFile() {
    std::vector<uint8_t> bytes;
    // Four bytes are enough for both signatures LooksLikeImage knows. The branches that go back
    // through Resources::Load make untyped and typed requests share one object; the type name in
    // the key differs, so the cycle guard does not mistake the inner load for a loop.
    if (!ReadHead(bytes, 4)) return nullptr;
    if (const TypeInfo* image = UntypedImageType(); image && LooksLikeImage(bytes))
      return Resources::Load(path, image, error);
    std::string ext = Extension(rel);
    if (ext == ".json" || ext == ".prefab") {
      json j;
      if (!ReadJson(*this, j)) return nullptr;
      if (j.is_object() && j.contains("objects"))
        return Resources::Load(path, &TypeInfoOf<GameObject>(), error);
      if (j.is_object() && j.contains("type")) return JsonAsset(&TypeInfoOf<Object>());
    }
    return Resources::Load(path, &TypeInfoOf<TextAsset>(), error);
  }

  // Order matters: a registered `load` comes before the built-in handling of GameObject and
  // components, and JsonAsset takes what is left.
  Object* Run(const TypeInfo* type) {
    if (type == &TypeInfoOf<Object>()) return AnyFile();
    if (type->IsA(&TypeInfoOf<TextAsset>())) return TextAssetFile();
    if (const AssetLoader* l = LoaderOf(type); l && l->load) return l->load(*this);
    if (type == &TypeInfoOf<GameObject>()) return Template();
    if (type->isComponent) {
      // A component asset is the first such component on a template's root object.
      std::string e;
      // Loaded through the cache, so the component returned belongs to the same template that a
      // GameObject request for this path gets.
      auto* go = static_cast<GameObject*>(Resources::Load(path, &TypeInfoOf<GameObject>(), &e));
      if (!go) return Fail(e);
      for (auto& c : go->components())
        if (c->GetTypeInfo() && c->GetTypeInfo()->IsA(type)) return c.get();
      return Fail(rel + ": the template's root object has no " + type->name + " component");
    }
    return JsonAsset(type);
  }
};

}  // namespace

// Returns the normalised path, or an empty string for a refusal. "art/./old/../ball" becomes
// "art/ball"; "a/../../b" is refused because the second ".." finds no part left to remove.
std::string Resources::InsideAssets(const std::string& path, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = why;
    return std::string();
  };
  if (path.empty()) return refuse("empty asset path");
  if (path.find('\0') != std::string::npos) return refuse("asset path holds a NUL character");
  if (path[0] == '/')
    return refuse("absolute path \"" + path + "\": asset paths are relative to the assets folder");
  std::vector<std::string> parts;
  size_t from = 0;
  // `<=` lets a trailing slash yield one last empty part, which is skipped; the final part sets
  // `from` to size + 1 and ends the loop.
  while (from <= path.size()) {
    size_t slash = std::min(path.find('/', from), path.size());
    std::string part = path.substr(from, slash - from);
    from = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return refuse("\"" + path + "\" reaches outside the assets folder");
      parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  if (parts.empty()) return refuse("\"" + path + "\" names the assets folder, not a file");
  std::string out;
  for (auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

Object* Resources::Load(const std::string& requestedPath, const TypeInfo* type,
                        std::string* error) {
  std::string local;
  if (!error) error = &local;
  std::string path = InsideAssets(requestedPath, error);
  if (path.empty()) return nullptr;
  if (!type) type = &TypeInfoOf<Object>();
  auto& c = cache();
  // "art/ball" and "art/ball.png" are the same asset: entries are keyed by the resolved path.
  auto live = [&c](const std::string& key) -> Object* {
    auto it = c.entries.find(key);
    if (it == c.entries.end()) return nullptr;
    // An entry whose object is gone or being destroyed is dropped, so the caller goes on to load
    // the file again.
    if (Object* o = it->second.asset.get(); o && !o->IsDestroying()) return o;
    c.entries.erase(it);
    return nullptr;
  };
  std::string requested = path + '\n' + type->name;
  // A hit here saves the file lookups in Resolve. An alias whose entry has died falls through and
  // is written anew after the reload.
  if (auto a = c.aliases.find(requested); a != c.aliases.end())
    if (Object* o = live(a->second)) return o;
  std::string root;
  std::string rel = Resolve(path, &root);
  if (rel.empty()) {
    *error = "no such file under " + Application::assetsPath();
    return nullptr;
  }
  std::string key = rel + '\n' + type->name;
  if (Object* o = live(key)) {
    c.aliases[requested] = key;
    return o;
  }
  // Reached when building this key asks for the same key again, for instance A loading B, which
  // loads A. Without it the recursion would not end.
  if (std::find(c.loading.begin(), c.loading.end(), key) != c.loading.end()) {
    *error = "\"" + path + "\" refers to itself";
    return nullptr;
  }
  c.loading.push_back(key);
  Loader loader;
  loader.path = path;
  loader.rel = rel;
  loader.full = Join(root, rel);
  loader.error = error;
  Object* o = nullptr;
  // Catching here ensures the key leaves `loading` below; left behind, it would make later loads
  // of this asset report a self-reference.
  try {
    o = loader.Run(type);
  } catch (const std::exception& e) {
    *error = e.what();
    o = nullptr;
  }
  c.loading.erase(std::find(c.loading.begin(), c.loading.end(), key));
  if (o) {
    // Stored only after Run, through a fresh lookup, since nested loads may have added entries and
    // invalidated iterators.
    c.entries[key] = Entry{path, Ref<Object>(o)};
    c.aliases[requested] = key;
  }
  return o;
}

Object* Resources::Load(const std::string& path, const TypeInfo* type) {
  std::string error;
  Object* o = Load(path, type, &error);
  if (!o)
    Log::Error("Resources: cannot load \"" + path + "\" as " +
               (type ? type->name : std::string("Object")) + ": " + error);
  return o;
}

// Lists the assets folder only, not the build-time one. TextAsset and Object requests try every
// file; other types are filtered first, to avoid logging an error for each unrelated file. Files
// that still fail are logged by Load and left out.
std::vector<Object*> Resources::LoadAll(const std::string& folder, const TypeInfo* type) {
  std::vector<Object*> out;
  if (!type) type = &TypeInfoOf<Object>();
  std::string dir = Join(Application::assetsPath(), folder);
  for (const std::string& file : FileIO::ListFiles(dir)) {
    std::string rel = folder.empty() ? file : folder + "/" + file;
    std::string ext = Extension(file);
    bool image = ext == ".png" || ext == ".jpg" || ext == ".jpeg";
    bool jsonFile = ext == ".json" || ext == ".prefab";
    bool candidate = true;
    const AssetLoader* loader = LoaderOf(type);
    if (loader && loader->imagesOnly) {
      candidate = image;
    } else if (type == &TypeInfoOf<GameObject>() ||
               (!type->IsA(&TypeInfoOf<TextAsset>()) && type != &TypeInfoOf<Object>())) {
      if (loader && loader->takesImages && image) {
        candidate = true;
      } else if (!jsonFile) {
        candidate = false;
      } else {
        // Only files that hold this kind of asset.
        std::string text;
        json j;
        candidate = FileIO::ReadAllText(Join(Application::assetsPath(), rel), text) &&
                    JsonValue::Parse(text, j, nullptr) && j.is_object();
        if (candidate && type == &TypeInfoOf<GameObject>()) {
          candidate = j.contains("objects");
        } else if (candidate) {
          auto it = j.find("type");
          const TypeInfo* t = it != j.end() && it->is_string()
                                  ? TypeRegistry::Find(it->get<std::string>())
                                  : nullptr;
          // A file without "type" is passed over here, although Load by name would read it as the
          // requested type.
          candidate = t && t->IsA(type);
        }
      }
    }
    if (!candidate) continue;
    if (Object* o = Load(rel, type)) out.push_back(o);
  }
  return out;
}

std::string Resources::PathOf(const Object* asset) {
  // Without this check, null would match an entry whose object is gone. An asset can sit under
  // several type keys; the first one met gives the path.
  if (!asset) return {};
  for (auto& [key, e] : cache().entries)
    if (e.asset.get() == asset) return e.path;
  return {};
}

// Leaves `loading` alone, so a Load in progress can still find and remove its key. PathOf no
// longer knows assets loaded earlier, and the next request builds a new object.
void Resources::ClearCache() {
  cache().entries.clear();
  cache().aliases.clear();
}
