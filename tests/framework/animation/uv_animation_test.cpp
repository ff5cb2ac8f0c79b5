// AnimatedUV, AdvancedAnimatedUV, UVQuad and AnimateMaterial on fixed frame steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "framework/animation/animate_material.h"
#include "framework/animation/animated_uv.h"
#include "framework/animation/uv_quad.h"
#include "platform/core/engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace {

// Quarter seconds: sums of them stay exact in float.
constexpr float kQuarter = 0.25f;
// Used as the speed of the sine, in radians per second, it gives a period of 2 seconds.
constexpr float kPi = 3.14159265f;

// Helpers for tests that check materials after fixed steps, mostly of a quarter second.
class UvAnimationTest : public EngineTest {
 protected:
  // Assigns the given asset itself, so two calls with one material give two renderers that share
  // it, until something asks for a renderer's own copy.
  MeshRenderer* Renderer(Material* shared) {
    GameObject* go = GameObject::Create("Quad");
    go->AddComponent<UVQuad>();
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->SetSharedMaterial(shared);
    return mr;
  }
  // Reads the main texture's offset; other texture properties have to be checked through
  // GetTextureOffset. The tolerance absorbs sums such as .1 + .25, which are not exact in float.
  void ExpectOffset(const Material* m, Vector2 o, const char* what = "") {
    EXPECT_NEAR(m->mainTextureOffset.x, o.x, 1e-5f) << what;
    EXPECT_NEAR(m->mainTextureOffset.y, o.y, 1e-5f) << what;
  }
};

// Speed is per second here, so x moves by 2 * .25 = .5 a frame. Wrapping shifts the offset by 2
// whole tiles, which does not show on a repeating texture. The scale grows by .5 * .25 = .125 a
// frame and is not wrapped.
TEST_F(UvAnimationTest, AnimatedUVScrollsAndWrapsIntoMinusOneToOne) {
  Material* m = Material::Create();
  auto* a = GameObject::Create("Scroller")->AddComponent<AnimatedUV>();
  a->material = m;
  a->speed = Vector2(2, -1.5f);
  a->tileSpeed = Vector2(.5f, 0);
  // 1.0 continues from -1.0, -1.125 from 0.875.
  const Vector2 offsets[] = {{.5f, -.375f}, {-1, -.75f}, {-.5f, .875f}, {0, .5f}};
  for (int f = 0; f < 4; ++f) {
    Step(1, kQuarter);
    ExpectOffset(m, offsets[f]);
    EXPECT_FLOAT_EQ(m->mainTextureScale.x, 1 + .125f * (f + 1));
    EXPECT_FLOAT_EQ(m->mainTextureScale.y, 1);
  }
}

// With timePerFrame set, the whole speed is added at each step rather than a share for the time
// gone by: .1 becomes .35, then .6, then .85.
TEST_F(UvAnimationTest, AnimatedUVStepsEveryTimePerFrameAndPutsTheMaterialBackWhenDisabled) {
  Material* m = Material::Create();
  m->mainTextureOffset = Vector2(.1f, .2f);
  m->mainTextureScale = Vector2(2, 2);
  auto* a = GameObject::Create("Stepper")->AddComponent<AnimatedUV>();
  a->material = m;
  a->speed = Vector2(.25f, 0);
  a->timePerFrame = .75f;
  // The timer starts at 0: a step in the first frame, then one every three quarter seconds.
  const float xs[] = {.35f, .35f, .35f, .6f, .6f, .6f, .85f};
  for (float x : xs) {
    Step(1, kQuarter);
    ExpectOffset(m, {x, .2f});
  }
  EXPECT_FLOAT_EQ(m->mainTextureScale.x, 2);  // no tileSpeed: the scale is not written
  // Disabling writes back the offset found at the start, so a material shared with others does not
  // keep the scrolled position.
  a->SetEnabled(false);
  ExpectOffset(m, {.1f, .2f});
  EXPECT_FLOAT_EQ(m->mainTextureScale.x, 2);
}

// The spread is added to the speed field itself, between nothing and the full amount on each axis,
// so y with a spread of 0 stays exactly 1. Twenty objects are tried because the value is random.
TEST_F(UvAnimationTest, RandomSpreadAddsUpToItsAmount) {
  for (int i = 0; i < 20; ++i) {
    auto* a = GameObject::Create("Spread")->AddComponent<AnimatedUV>();
    a->material = Material::Create();
    a->speed = Vector2(1, 1);
    a->randomSpread = Vector2(.5f, 0);
    Step();
    EXPECT_GE(a->speed.x, 1);
    EXPECT_LE(a->speed.x, 1.5f);
    EXPECT_EQ(a->speed.y, 1);
  }
}

// Three animating components on one object must work on one and the same copy of the material. The
// renderer shows a single material, so with a copy each, the changes of two of them would be lost.
TEST_F(UvAnimationTest, WithoutAMaterialTheRenderersOwnCopyChangesNotTheSharedAsset) {
  Material* asset = Material::Create();
  asset->name = "Flags";
  MeshRenderer* animated = Renderer(asset);
  MeshRenderer* other = Renderer(asset);
  auto* scroll = animated->gameObject()->AddComponent<AnimatedUV>();
  scroll->speed = Vector2(1, 0);
  auto* flip = animated->gameObject()->AddComponent<AdvancedAnimatedUV>();
  flip->targetTextureProperty = "_Detail";
  flip->frameZero = Rect(0, 0, .5f, .5f);
  auto* pulse = animated->gameObject()->AddComponent<AnimateMaterial>();
  pulse->animations.push_back({});
  pulse->animations.back().propertyName = "_Glow";
  pulse->animations.back().style = AnimateMaterial::Animation::Style::Loop;
  Step(3, kQuarter);

  Material* own = animated->sharedMaterial.get();
  ASSERT_NE(own, asset);
  EXPECT_EQ(own, scroll->material.get());
  EXPECT_EQ(own, flip->material.get());
  EXPECT_EQ(own, pulse->targetMaterial.get());
  EXPECT_NE(own->mainTextureOffset.x, 0);
  EXPECT_NE(own->GetTextureOffset("_Detail").x, 0);
  EXPECT_NE(own->GetFloat("_Glow"), 0);
  // The second renderer still uses the asset, and the asset has gained neither an offset nor the
  // two new properties.
  EXPECT_EQ(other->sharedMaterial.get(), asset);
  EXPECT_EQ(asset->mainTextureOffset, Vector2(0, 0));
  EXPECT_FALSE(asset->HasProperty("_Detail"));
  EXPECT_FALSE(asset->HasProperty("_Glow"));

  // The copy goes with its renderer; the asset stays.
  Ref<Material> ownRef(own);
  // The step after Destroy lets the destruction take effect before the references are checked.
  Object::Destroy(animated->gameObject());
  Step();
  EXPECT_FALSE(ownRef);
  EXPECT_TRUE(Ref<Material>(asset));
}

// A 4 x 4 flip-book stepping one cell per frame. The column wraps to the second cell (0.25)
// after the first row, as the row change subtracts 1 - cell width.
struct FlipCase {
  const char* name;
  bool startAtTopRow;
  AdvancedAnimatedUV::Action atEnd;
  // The offsets on the last cell, in the frame that reaches the end, and in the one after it. The
  // last is not checked when the object has been destroyed.
  Vector2 atFrame12, atFrame13, atFrame14;
  // A loop first ends at frame 13 and then every 12 frames, so 30 frames hold two ends, at 13 and
  // 25. Stop reports its end once, however long it holds.
  int endsAfter30;
  bool destroyed;
};

// The columns repeat after three frames, so a pass takes 4 * 3 = 12 frames, and looping puts frame
// 13 where frame 1 was. In the die case the row has already moved on to -.25 when the object goes.
const FlipCase kFlipCases[] = {
    {"top down, loop",
     true,
     AdvancedAnimatedUV::Action::Loop,
     {.75f, 0},
     {.25f, .75f},
     {.5f, .75f},
     2,
     false},
    {"top down, stop holds the last cell",
     true,
     AdvancedAnimatedUV::Action::Stop,
     {.75f, 0},
     {.75f, 0},
     {.75f, 0},
     1,
     false},
    {"top down, die", true, AdvancedAnimatedUV::Action::Die, {.75f, 0}, {.25f, -.25f}, {}, 1, true},
    {"bottom up, loop",
     false,
     AdvancedAnimatedUV::Action::Loop,
     {.75f, .75f},
     {.25f, 0},
     {.5f, 0},
     2,
     false},
    {"bottom up, stop",
     false,
     AdvancedAnimatedUV::Action::Stop,
     {.75f, .75f},
     {.75f, .75f},
     {.75f, .75f},
     1,
     false},
};

TEST_F(UvAnimationTest, FlipBookStepsCellsAndRowsAndActsAtTheEnd) {
  for (const FlipCase& c : kFlipCases) {
    SCOPED_TRACE(c.name);
    Material* m = Material::Create();
    GameObject* go = GameObject::Create("Flip");
    auto* a = go->AddComponent<AdvancedAnimatedUV>();
    a->material = m;
    // This is the property behind mainTextureOffset, which ExpectOffset reads.
    a->targetTextureProperty = "_MainTex";
    a->frameZero = Rect(0, 0, .25f, .25f);
    a->timePerFrame = kQuarter;
    a->startAtTopRow = c.startAtTopRow;
    a->atEnd = c.atEnd;
    int ends = 0;
    a->onReachedEnd.Subscribe([&ends] { ++ends; });
    // Watches for the Die case. The material belongs to the test and not to the object, so its
    // offset can still be read after the object is gone.
    Ref<GameObject> alive(go);
    float row = c.startAtTopRow ? .75f : 0, rowStep = c.startAtTopRow ? -.25f : .25f;
    // The reference is tested at the head of the loop, so the frame that destroys the object still
    // runs its checks.
    for (int f = 1; f <= 30 && alive; ++f) {
      Step(1, kQuarter);
      if (f <= 3) ExpectOffset(m, {.25f * f, row}, "first row");
      // For example frame 8: column 1 + 4 % 3 = 2 and 1 + 4 / 3 = 2 rows gone by, so x is .5 and y
      // is .75 - .5 = .25 from the top or .5 from the bottom.
      if (f >= 4 && f <= 12) {
        // Three frames to a row after the first: the column and the whole rows gone by.
        const int column = 1 + (f - 4) % 3, rowsDown = 1 + (f - 4) / 3;
        ExpectOffset(m, {.25f * column, row + rowStep * rowsDown}, "rows");
      }
      if (f == 12) ExpectOffset(m, c.atFrame12, "frame 12");
      if (f == 13) {
        ExpectOffset(m, c.atFrame13, "frame 13");
        EXPECT_EQ(ends, 1);
      }
      if (f == 14 && alive) ExpectOffset(m, c.atFrame14, "frame 14");
    }
    EXPECT_EQ(ends, c.endsAfter30);
    EXPECT_EQ(!alive, c.destroyed);
    // Removes the flip-book of this case before the next one starts its own.
    if (alive) Object::DestroyImmediate(go);
  }
}

// Without a timePerFrame the book slides instead of stepping: a cell .5 wide moves by .5 * .25 =
// .125 in a quarter second. A property other than the main texture is written under its own name,
// and the main offset stays put.
TEST_F(UvAnimationTest, ContinuousFlipBookScrollsOneCellWidthPerSecond) {
  Material* m = Material::Create();
  auto* a = GameObject::Create("Flip")->AddComponent<AdvancedAnimatedUV>();
  a->material = m;
  a->targetTextureProperty = "_Sheet";
  a->frameZero = Rect(.5f, .5f, .5f, .5f);  // only the size counts
  a->startAtTopRow = false;
  Step(1, kQuarter);
  EXPECT_FLOAT_EQ(m->GetTextureOffset("_Sheet").x, .125f);
  EXPECT_FLOAT_EQ(m->GetTextureOffset("_Sheet").y, 0);
  EXPECT_EQ(m->mainTextureOffset, Vector2(0, 0));
}

// Follows the quad from its mesh to the draw list, so that corner order, winding and material
// transform are checked together.
TEST_F(UvAnimationTest, UVQuadShowsItsCoordinatesUprightFacingMinusZ) {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->localPosition = Vector3(0, 0, -10);
  auto* c = cam->AddComponent<Camera>();
  // Without perspective the quad's corners fall evenly about the middle of the screen, so
  // comparing with half the width and height tells which corner a vertex is.
  c->orthographic = true;
  auto* q = GameObject::Create("Quad")->AddComponent<UVQuad>();
  q->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  q->SetUVS(q->uvs);
  auto* mr = q->gameObject()->AddComponent<MeshRenderer>();
  Material* mat = Material::Create();
  mat->mainTexture = Texture2D::Create(2, 2);
  mr->SetSharedMaterial(mat);
  const Mesh* mesh = q->GetComponent<MeshFilter>()->sharedMesh.get();
  ASSERT_EQ(mesh, q->mesh());
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 2, 1, 0, 3, 2}));
  for (const Vector3& n : mesh->normals) EXPECT_EQ(n, Vector3(0, 0, -1));

  RenderList list = RenderList::Build();
  ASSERT_EQ(list.cameras.size(), 1u);
  ASSERT_EQ(list.cameras[0].items.size(), 1u);
  const DrawBatch& b = list.cameras[0].items[0].batch;
  EXPECT_EQ(b.indices.size(), 6u);  // both triangles face the camera
  // The screen's lower-left corner shows the texture's lower-left, and so on round.
  for (const Vertex& v : b.vertices) {
    bool right = v.pos.x > Screen::width() / 2.0f, top = v.pos.y > Screen::height() / 2.0f;
    EXPECT_EQ(v.uv, Vector2(right ? 1.0f : 0.0f, top ? 1.0f : 0.0f));
  }

  // The material's offset and scale (what AnimatedUV moves) reach what is drawn.
  mat->mainTextureOffset = Vector2(.25f, -.5f);
  // Coordinates are multiplied by the scale before the offset is added: the right edge gives 1 * 2
  // + .25 = 2.25 and the top gives 1 - .5 = .5.
  mat->mainTextureScale = Vector2(2, 1);
  RenderList moved = RenderList::Build();
  for (const Vertex& v : moved.cameras[0].items[0].batch.vertices) {
    bool right = v.pos.x > Screen::width() / 2.0f, top = v.pos.y > Screen::height() / 2.0f;
    EXPECT_EQ(v.uv, Vector2(right ? 2.25f : .25f, top ? .5f : -.5f));
  }

  // Seen from behind, nothing is drawn.
  q->transform()->localRotation = Quaternion::Euler(0, 180, 0);
  EXPECT_TRUE(RenderList::Build().cameras[0].items.empty());

  // SetUVS changes the existing mesh in place, so the pointer taken at the start sees the new
  // coordinates.
  q->SetUVS({{.5f, .5f}, {1, .5f}, {1, 1}, {.5f, 1}});
  EXPECT_EQ(mesh->uv[0], Vector2(.5f, .5f));
  EXPECT_EQ(mesh->uv[2], Vector2(1, 1));
}

// The value is center + variation * sin(speed * real time), so it keeps moving when game time
// stands still.
TEST_F(UvAnimationTest, AnimateMaterialSineRunsOnRealTimeEvenWhilePaused) {
  Material* m = Material::Create();
  auto* a = GameObject::Create("Pulse")->AddComponent<AnimateMaterial>();
  // Makes the component use the material given here; this object has no renderer to take one from.
  a->getMaterialFromSelf = false;
  a->targetMaterial = m;
  AnimateMaterial::Animation sine;
  sine.propertyName = "_Glow";
  sine.center = 2;
  sine.variation = .5f;
  sine.speed = kPi;
  a->animations.push_back(sine);
  Time::timeScale = 0;
  std::vector<float> seen;
  for (int f = 0; f < 16; ++f) {
    Step(1, kQuarter);
    float v = m->GetFloat("_Glow");
    EXPECT_GE(v, 1.5f - 1e-5f);
    EXPECT_LE(v, 2.5f + 1e-5f);
    EXPECT_NEAR(v, 2 + .5f * std::sin(kPi * Time::realtimeSinceStartup), 1e-5f);
    seen.push_back(v);
  }
  // A period of two seconds: eight quarter-second frames.
  for (int f = 0; f < 8; ++f) EXPECT_NEAR(seen[f], seen[f + 8], 1e-4f);
  // The samples lie 45 degrees apart, so one comes within 22.5 degrees of the peak and reaches at
  // least 2 + .5 * .92 = 2.46. This rules out a value that hardly moves.
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 2.4f);
}

TEST_F(UvAnimationTest, AnimateMaterialLoopAndPongOnFixedSteps) {
  using Style = AnimateMaterial::Animation::Style;
  // A frame moves the value by speed * .25. In the loop case 1 + .5 passes the upper bound and
  // comes back 2 lower, at -.5. In the long-step case a move of 5 from 0 goes up 1, down 2 and up
  // 2, ending on 1. The range about 3 is entered from its lower bound: 2.5 + .25 = 2.75.
  struct Case {
    const char* name;
    Style style;
    float center, variation, speed;
    std::vector<float> values;  // after each quarter-second frame
  } cases[] = {
      // Ramps from -variation to variation and jumps back; center plays no part.
      {"loop", Style::Loop, 5, 1, 2, {.5f, 1, -.5f, 0, .5f, 1, -.5f}},
      // Runs within center +- variation, turning at each bound.
      {"pong", Style::Pong, 0, 1, 2, {.5f, 1, .5f, 0, -.5f, -1, -.5f, 0, .5f}},
      {"pong about a centre", Style::Pong, 3, .5f, 1, {2.75f, 3, 3.25f, 3.5f, 3.25f, 3}},
      // A step longer than the range folds back inside it.
      {"pong, long steps", Style::Pong, 0, 1, 20, {1, 0, -1, 0}},
      // No finite place to run to: it rests at the centre.
      {"pong, endless speed", Style::Pong, 3, 1, std::numeric_limits<float>::infinity(), {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material* m = Material::Create();
    auto* a = GameObject::Create("Ramp")->AddComponent<AnimateMaterial>();
    a->getMaterialFromSelf = false;
    a->targetMaterial = m;
    AnimateMaterial::Animation anim;
    anim.propertyName = "_Cut";
    anim.style = c.style;
    anim.center = c.center;
    anim.variation = c.variation;
    anim.speed = c.speed;
    a->animations.push_back(anim);
    for (float expected : c.values) {
      Step(1, kQuarter);
      EXPECT_NEAR(m->GetFloat("_Cut"), expected, 1e-5f);
    }
    Object::DestroyImmediate(a->gameObject());
  }
}

}  // namespace
