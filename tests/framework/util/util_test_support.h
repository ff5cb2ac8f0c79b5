#pragma once
// The engine fixture the utility library's tests share: assets from this folder's data, scene
// objects made and parented in one call, and colours compared to the library's tolerance.
#include <gtest/gtest.h>

#include <string>

#include "framework/util/color_extensions.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"

inline const std::string kUtilData = std::string(CRICKET_SOURCE_DIR) + "/tests/framework/util/data";

inline void ExpectColor(Color actual, Color expected, const std::string& what = "") {
  EXPECT_TRUE(ColorExtensions::Approximately(actual, expected))
      << what << ": got " << actual.ToString() << ", expected " << expected.ToString();
}

class UtilTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetAssetsPath(kUtilData);
  }
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  int CountRoots(const std::string& name) {
    int n = 0;
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
      if (go->name == name) ++n;
    return n;
  }
};
