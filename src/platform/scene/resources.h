#pragma once
// Resources: assets loaded by path relative to Application::assetsPath(), with the extension
// optional (tried as given, then .json, .prefab, .png, .jpg, .txt). Loaded assets are cached by
// path and type; the cache holds Refs, so an asset that was destroyed (or freed by
// Engine::Reset) is loaded again on the next request.
//
// What each type loads from:
//   TextAsset   any file
//   Texture2D   a PNG or JPEG file
//   Sprite      an image (the whole image, pivot at the centre) or a JSON sprite asset
//   GameObject  a template: a scene-format file with one root object, kept in limbo (never
//               alive itself) for Instantiate to copy
//   other registered Object types: a JSON asset {"type": "TypeName", ...fields}
// Failures log an error naming the path and the reason and return nullptr.
#include <string>
#include <vector>

#include "platform/reflect/type_info.h"

class Object;

struct Resources {
  template <class T>
  static T* Load(const std::string& path) {
    return dynamic_cast<T*>(Load(path, &TypeInfoOf<T>()));
  }
  static Object* Load(const std::string& path, const TypeInfo* type);
  /// As Load, but a failure is reported in *error instead of the log.
  static Object* Load(const std::string& path, const TypeInfo* type, std::string* error);

  /// Every asset of the type in `folder` (not its subfolders), by file name order. Files that
  /// hold something else are skipped.
  template <class T>
  static std::vector<T*> LoadAll(const std::string& folder) {
    std::vector<T*> out;
    for (Object* o : LoadAll(folder, &TypeInfoOf<T>()))
      if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
  }
  static std::vector<Object*> LoadAll(const std::string& folder, const TypeInfo* type);

  /// The path an asset was loaded by, or empty for an asset not loaded through Resources.
  static std::string PathOf(const Object* asset);
  /// Forgets the cache (the assets stay alive).
  static void ClearCache();
};
