// A disable hook that moves a child out from under an object going inactive or away: the child
// is no longer part of what goes, so it stays alive and enabled (as effects handed off by their
// parent need).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/recorder.h"
#include "platform/core/transform.h"

namespace {

class MovesChildOut : public Behaviour {
 public:
  Transform* child = nullptr;
  void OnDisable() override {
    if (child) child->SetParent(nullptr, true);
  }
};

class HandOffTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Recording::Clear();
  }
};

TEST_F(HandOffTest, AChildMovedOutByADisableHookLivesOn) {
  enum class Way { Deactivate, Destroy };
  for (Way way : {Way::Deactivate, Way::Destroy}) {
    SCOPED_TRACE(way == Way::Destroy ? "destroy" : "deactivate");
    GameObject* parent = GameObject::Create("Parent");
    auto* mover = parent->AddComponent<MovesChildOut>();
    GameObject* kept = GameObject::Create("Kept");
    kept->transform()->SetParent(parent->transform());
    GameObject* under = GameObject::Create("Under");
    under->transform()->SetParent(kept->transform());
    under->AddComponent<Recorder>();
    GameObject* lost = GameObject::Create("Lost");
    lost->transform()->SetParent(parent->transform());
    lost->AddComponent<Recorder>();
    mover->child = kept->transform();
    Ref<GameObject> parentRef(parent), keptRef(kept), underRef(under), lostRef(lost);
    Step(1);
    Recording::Clear();

    if (way == Way::Destroy)
      Object::Destroy(parent);
    else
      parent->SetActive(false);
    Step(2);

    ASSERT_TRUE(keptRef);
    ASSERT_TRUE(underRef);
    EXPECT_EQ(kept->transform()->parent(), nullptr);
    EXPECT_FALSE(kept->IsDestroying());
    EXPECT_FALSE(under->IsDestroying());
    EXPECT_TRUE(under->activeInHierarchy());
    auto* r = under->GetComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isActiveAndEnabled());
    // The moved part never heard of the change and goes on updating; the rest went.
    for (const std::string& line : Recording::lines()) {
      EXPECT_NE(line, "Under.OnDisable");
      EXPECT_NE(line, "Under.OnDestroy");
    }
    EXPECT_NE(std::find(Recording::lines().begin(), Recording::lines().end(), "Under.Update"),
              Recording::lines().end());
    EXPECT_NE(std::find(Recording::lines().begin(), Recording::lines().end(), "Lost.OnDisable"),
              Recording::lines().end());
    EXPECT_EQ(static_cast<bool>(parentRef), way == Way::Deactivate);
    EXPECT_EQ(static_cast<bool>(lostRef), way == Way::Deactivate);

    // And it can still be destroyed the ordinary way.
    Object::Destroy(kept);
    Step(1);
    EXPECT_FALSE(underRef);
    if (parentRef) Object::Destroy(parentRef.get());
    Step(1);
  }
}

}  // namespace
