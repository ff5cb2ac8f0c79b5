// The match scene's panels and flags: each panel a mesh of one bordered image, and flags that
// wave once play starts, on a copy of their material.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/animation/animated_uv.h"
#include "framework/render/nineslice_mesh_renderer.h"
#include "match_scene_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"

class ScenerySceneTest : public MatchSceneTest {};

TEST_F(ScenerySceneTest, PanelsAndButtonsAreNineSliceMeshesOfOneBorderedImage) {
  Step();
  int panels = 0;
  RenderList list = RenderList::Build();
  for (const char* name : {"MenuPanel", "QuickMatchButton", "TournamentButton"}) {
    SCOPED_TRACE(name);
    GameObject* go = GameObject::Find(name);
    ASSERT_NE(go, nullptr);
    auto* n = go->GetComponentInChildren<NinesliceMeshRenderer>();
    ASSERT_NE(n, nullptr);
    const Sprite* s = n->sprite.get();
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->border.x, 0);
    EXPECT_GT(n->border.x, 0);
    // Drawn in the field, where the menu stands: its front faces, nine cells.
    const MeshRenderer* mr = n->GetComponent<MeshRenderer>();
    ASSERT_FALSE(list.cameras.empty());
    for (const DrawItem& d : list.cameras.front().items)
      if (d.source == mr) {
        ++panels;
        EXPECT_EQ(d.batch.indices.size(), 54u);
        EXPECT_EQ(d.batch.texture, s->texture.get());
      }
  }
  EXPECT_EQ(panels, 3);
}

TEST_F(ScenerySceneTest, FlagsWaveOncePlayStartsOnTheirOwnMaterial) {
  GameObject* field = GameObject::Find("FieldBackdrop");
  ASSERT_NE(field, nullptr);
  // Inactive: not found by name alone. The flags hang under the holder that leaps on a six.
  Transform* t = field->transform()->Find("CrowdJump/CrowdFlags");
  ASSERT_NE(t, nullptr);
  GameObject* flags = t->gameObject();
  EXPECT_FALSE(flags->activeSelf());
  auto* mr = flags->GetComponent<MeshRenderer>();
  Material* asset = mr->sharedMaterial.get();
  ASSERT_NE(asset, nullptr);
  ASSERT_TRUE(PressEntry(GameObject::Find("QuickMatchButton")));
  Step(2);
  ASSERT_TRUE(flags->activeInHierarchy());
  Material* own = mr->sharedMaterial.get();
  EXPECT_NE(own, asset);
  float before = own->mainTextureOffset.x;
  const Vector3 rest = t->localPosition;
  float low = rest.y, high = rest.y;
  for (int i = 0; i < 180; ++i) {
    Step();
    low = std::min(low, t->localPosition.y);
    high = std::max(high, t->localPosition.y);
    ASSERT_FLOAT_EQ(t->localPosition.x, rest.x);
    ASSERT_FLOAT_EQ(t->localPosition.z, rest.z);
  }
  EXPECT_NE(own->mainTextureOffset.x, before);
  EXPECT_EQ(asset->mainTextureOffset.x, 0);
  // The row bobs gently about where it stands: visibly, and by a small part of its height.
  const float height = t->localScale.y;
  EXPECT_GT(high - low, 0.002f * height);
  EXPECT_LT(high - low, 0.2f * height);
  EXPECT_NEAR((high + low) / 2, rest.y, 0.05f * height);
}
