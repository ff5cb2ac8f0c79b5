#pragma once
// Resources: assets loaded by path relative to Application::assetsPath(), with the extension
// optional (tried as given, then .json, .prefab, .png, .jpg, .txt). Loaded assets are cached by
// path and type; the cache holds Refs, so an asset that was destroyed (or freed by
// Engine::Reset) is loaded again on the next request.
//
// What each type loads from:
//   TextAsset   any file
//   GameObject  a template: a scene-format file with one root object, kept in limbo (never
//               alive itself) for Instantiate to copy
//   a type with a registered loader: what its loader reads (the render layer registers
//               Texture2D, a PNG or JPEG file, and Sprite, an image or a JSON sprite asset)
//   other registered Object types: a JSON asset {"type": "TypeName", ...fields}
// Failures log an error naming the path and the reason and return nullptr.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/reflect/type_info.h"

class Object;

/// The file a loader reads.
struct AssetFile {
  std::string path;    ///< as requested
  std::string rel;     ///< resolved, relative to the assets folder
  std::string full;    ///< on disk
  std::string* error;  ///< where a failure says why

  /// False (with *error set) when the file cannot be read.
  bool ReadBytes(std::vector<uint8_t>& bytes) const;
  /// The first `n` bytes of the file (fewer when it is shorter); false as ReadBytes.
  bool ReadHead(std::vector<uint8_t>& bytes, size_t n) const;
  /// The file as a JSON asset {"type": ..., fields} of `type` or a type derived from it.
  Object* JsonAsset(const TypeInfo* type) const;
  /// Sets *error and returns nullptr.
  Object* Fail(const std::string& reason) const;
  /// The file name without folders and extension: an asset's default name.
  std::string Stem() const;
  /// A PNG or JPEG signature.
  static bool LooksLikeImage(const std::vector<uint8_t>& bytes);
};

/// How one type's assets load; the layer that owns the type registers it.
struct AssetLoader {
  /// Reads the file; nullptr with *file.error set on failure.
  Object* (*load)(const AssetFile& file) = nullptr;
  /// Images count as assets of the type when a folder is listed; with imagesOnly nothing else.
  bool takesImages = false;
  bool imagesOnly = false;
  /// A load that names no type gives this type for an image.
  bool forUntypedImages = false;
  /// Completes a JSON asset of the type (or one derived from it); `has` tells whether the file
  /// gave a member.
  void (*finishJson)(Object* asset, const std::function<bool(const char*)>& has) = nullptr;
};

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

  /// `path` made relative to the assets folder without "." or ".." parts ("a/./b/../c" gives
  /// "a/c"). Empty, with *error set, for a path that is absolute, empty, holds a NUL or climbs
  /// out of the folder: data files never reach files outside it.
  static std::string InsideAssets(const std::string& path, std::string* error);

  /// The path an asset was loaded by, or empty for an asset not loaded through Resources.
  static std::string PathOf(const Object* asset);
  /// Forgets the cache (the assets stay alive).
  static void ClearCache();
  /// Registers (or replaces) the loader of one type.
  static void SetLoader(const TypeInfo* type, AssetLoader loader);
};
