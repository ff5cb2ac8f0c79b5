#pragma once
// Shared by the scene and resource tests: a fixture with its own assets folder, and small
// recording components (registered in scene_file_test.cpp).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/math/color.h"
#include "platform/core/math/vector3.h"
#include "platform/reflect/reflect.h"
#include "platform/render/texture.h"
#include "platform/services/file_io.h"
#include "platform/services/image_codec.h"

VLM_ENUM(ProbeMode, Idle, Run, Fly = 5);

class ScenePeer;

/// Records its lifecycle hooks (with the state of its fields at that moment) in `journal`.
class SceneProbe : public Behaviour {
 public:
  struct Item {
    std::string label;
    int count = 0;
    Ref<SceneProbe> who;
  };

  int count = 7;
  int slots = 0;  // bounded to 0..100
  float speed = 1.5f;
  double weight = 0;
  bool flag = false;
  std::string label = "none";
  ProbeMode mode = ProbeMode::Idle;
  Color tint{1, 1, 1, 1};
  Vector3 offset;
  Quaternion turn;
  Rect area;
  std::vector<int> numbers;
  std::vector<Item> items;
  Ref<GameObject> other;
  Ref<Transform> otherTransform;
  Ref<SceneProbe> peer;
  Ref<ScenePeer> partner;
  Ref<Texture2D> picture;

  static inline std::vector<std::string> journal;

  void Awake() override {
    journal.push_back("Awake " + gameObject()->name + " peer=" + PeerName());
  }
  void OnEnable() override { journal.push_back("OnEnable " + gameObject()->name); }

  std::string PeerName() const { return peer ? peer->gameObject()->name : std::string("null"); }
};

/// A second component type, to pick components by type.
class ScenePeer : public Behaviour {
 public:
  int value = 0;
  Ref<SceneProbe> back;
};

/// Not a component: referring to it as one must fail.
struct SceneRecord {
  int n = 0;
};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    assets = (dataDir / "assets").string();
    std::filesystem::create_directories(assets);
    Application::SetAssetsPath(assets);
    SceneProbe::journal.clear();
  }

  /// Writes a file under the test's assets folder (folders created).
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(assets) / rel;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(FileIO::WriteAllText(p.string(), text));
  }

  /// A PNG whose top row is red and every other row blue, `w` x `h` pixels.
  void WritePng(const std::string& rel, int w, int h) {
    Bitmap img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool top = y == 0;
        img.rgba.insert(img.rgba.end(),
                        {static_cast<uint8_t>(top ? 255 : 0), static_cast<uint8_t>(x * 10),
                         static_cast<uint8_t>(top ? 0 : 255), 255});
      }
    std::filesystem::path p = std::filesystem::path(assets) / rel;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(ImageCodec::SavePng(p.string(), img));
  }

  static size_t LiveObjects() {
    size_t n = 0;
    for (auto& s : ObjectSlots::slots) n += s.ptr != nullptr;
    return n;
  }

  std::string assets;
};
