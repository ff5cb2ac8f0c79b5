#pragma once
// Scene and template files (JSON). Building creates every object and component first, then fills
// the fields (so references may point forward); the objects stay in limbo until the caller
// brings them to life, which runs Awake/OnEnable in file order.
#include <string>
#include <vector>

class GameObject;
class Transform;
struct Vector2;

struct SceneFile {
  /// Builds the objects of the file at `assetPath` (relative to the assets folder). On failure
  /// returns false, destroys what was built and sets *error to a text naming the file, the JSON
  /// path and what was expected.
  static bool BuildFromFile(const std::string& assetPath, std::vector<GameObject*>& roots,
                            std::string* error);
  static bool BuildFromText(const std::string& text, const std::string& fileName,
                            std::vector<GameObject*>& roots, std::string* error);

  /// Deepest chain of "children" a file may hold (a root object is level 1).
  static constexpr int kMaxNesting = 256;

  /// Sets a RectTransform's derived values from a "rect" member (the one given, the other
  /// null). The ui layer, which owns RectTransform, installs it.
  using RectPlacer = void (*)(Transform* rect, const Vector2* sizeDelta,
                              const Vector2* anchoredPosition);
  static void SetRectPlacer(RectPlacer place);
};
