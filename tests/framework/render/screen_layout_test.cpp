// Screen layout and rendering helpers on the headless fixture, with the edit pass.
#include "framework/render/screen_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/edit_pass.h"
#include "framework/render/render_helpers.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/math_expect.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"

namespace {

// Fixture for components that have to be configured before they first become active; the helpers
// below take care of that order.
class LayoutHelpersTest : public EngineTest {
 protected:
  // Adds the component while the object is inactive, so `set` fills the fields before the final
  // SetActive(true). Whatever the component does on activation then sees the configured values
  // instead of the defaults.
  template <class T, class F>
  T* Make(GameObject* go, F set) {
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    set(c);
    go->SetActive(true);
    return c;
  }
  // A 1 x 1 unit sprite at `at`.
  SpriteRenderer* Square(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    // The centred pivot puts the middle of the sprite on the transform's position, so tests can
    // expect the midpoint of a box there. Being one unit wide, the sprite also lets localScale be
    // read directly as a size.
    sr->sprite =
        Sprite::Create(Texture2D::Create(100, 100), Rect(0, 0, 100, 100), Vector2(0.5f, 0.5f));
    return sr;
  }
  // The cast is unchecked: pass only objects created with `true` as second argument to Create, as
  // the tests here do.
  static RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
};

TEST_F(LayoutHelpersTest, AnchorToScreenPointPinsToTheViewInPlayAndWhileEditing) {
  Screen::SetSize(1600, 900);
  GameObject* camGo = GameObject::Create("Camera");
  Camera* cam = camGo->AddComponent<Camera>();
  // In pixels here, while the component takes fractions of the screen: (1, 1) of 1600 x 900 is the
  // pixel (1600, 900). The 10 is the distance from the camera, which stands at the origin, so it
  // comes out as world z 10.
  Vector3 corner = cam->ScreenToWorldPoint({1600, 900, 10});
  ASSERT_NEAR(corner.z, 10, 1e-4f);
  GameObject* a = GameObject::Create("Free");
  a->transform()->SetPosition({0, 0, 3});
  auto* free = Make<AnchorToScreenPoint>(a, [&](AnchorToScreenPoint* c) {
    c->ofCamera = cam;
    c->position = {1, 1, 10};
    c->disregardZ = false;
  });
  GameObject* b = GameObject::Create("KeepZ");
  b->transform()->SetPosition({0, 0, 3});
  // disregardZ keeps its default here, so x and y go to the corner while z stays 3. The first
  // object turned it off and takes z 10 from the point.
  Make<AnchorToScreenPoint>(b, [&](AnchorToScreenPoint* c) {
    c->ofCamera = cam;
    c->position = {1, 1, 10};
  });
  EditPass::Run();
  ExpectNear(a->transform()->position(), corner, 1e-3f, "edit pass, top right");
  ExpectNear(b->transform()->position(), {corner.x, corner.y, 3}, 1e-3f, "z kept");
  // In play it follows the camera.
  camGo->transform()->SetPosition({5, 0, 0});
  // The same screen point lies 5 units further along x once the camera has moved, so one frame has
  // to shift the object by exactly that.
  Step(1);
  ExpectNear(free->transform()->position(), corner + Vector3(5, 0, 0), 1e-3f, "camera moved");
  // Losing the camera must neither raise nor reset the object: it stays where the previous frame
  // put it.
  free->ofCamera = nullptr;
  Step(1);
  ExpectNear(free->transform()->position(), corner + Vector3(5, 0, 0), 1e-3f, "no camera: stays");
}

TEST_F(LayoutHelpersTest, RelativeOffsetInsetsByFractionsOfTheParentOrTheScreen) {
  GameObject* parent = GameObject::Create("Panel", true);
  Rt(parent)->offsetMin = {-500, -250};
  Rt(parent)->offsetMax = {500, 250};  // 1000 x 500
  GameObject* child = GameObject::Create("Inset", true);
  child->transform()->SetParent(parent->transform(), false);
  auto set = [](RelativeOffset* r) {
    // Fractions of the reference size, per axis: 0.1 of 1000 x 500 gives (100, 50). The upper
    // offset is negative because it has to pull the top right corner inwards.
    r->minOffset = {0.1f, 0.1f};
    r->maxOffset = {-0.1f, -0.1f};
  };
  Make<RelativeOffset>(child, set);
  EditPass::Run();
  EXPECT_EQ(Rt(child)->offsetMin, Vector2(100, 50));
  EXPECT_EQ(Rt(child)->offsetMax, Vector2(-100, -50));

  // At the root the screen is the reference, whatever its shape.
  GameObject* root = GameObject::Create("Root", true);
  Make<RelativeOffset>(root, set);
  struct Case {
    int w, h;
  };
  // Landscape and portrait together show that width and height are used separately: 1920 x 1080
  // gives offsets of 192 and 108, 1080 x 1920 gives 108 and 192. The size changes after
  // activation, so the component has to pick it up during play.
  for (Case c : {Case{1920, 1080}, Case{1024, 768}, Case{1080, 1920}}) {
    Screen::SetSize(c.w, c.h);
    Step(1);
    EXPECT_EQ(Rt(root)->offsetMin, Vector2(c.w * 0.1f, c.h * 0.1f)) << c.w << "x" << c.h;
    EXPECT_EQ(Rt(root)->offsetMax, Vector2(c.w * -0.1f, c.h * -0.1f));
  }
}

TEST_F(LayoutHelpersTest, NoOffsetsOnRectFillsTheAnchorsAndCanMoveThem) {
  // Both rects sit at the root, so this is the size their pixel offsets are measured against.
  Screen::SetSize(1000, 500);
  GameObject* still = GameObject::Create("Still", true);
  Rt(still)->anchorMin = {0.2f, 0.2f};
  Rt(still)->anchorMax = {0.4f, 0.6f};
  Rt(still)->offsetMin = {100, 50};
  // Differs from offsetMin on purpose, to show which offset drives the move. Both anchors shift by
  // offsetMin's 0.1, so anchorMax.x goes from 0.4 to 0.5; shifting it by its own offset would give
  // 0.407.
  Rt(still)->offsetMax = {7, 7};
  GameObject* moved = GameObject::Create("Moved", true);
  // Copied before either component is added, so both rects start from the same placement and
  // enableMove is the one difference.
  Rt(moved)->CopyPlacementFrom(*Rt(still));
  Make<NoOffsetsOnRect>(still, [](NoOffsetsOnRect*) {});
  Make<NoOffsetsOnRect>(moved, [](NoOffsetsOnRect* n) { n->enableMove = true; });
  EditPass::Run();
  EXPECT_EQ(Rt(still)->offsetMin, Vector2(0, 0));
  EXPECT_EQ(Rt(still)->offsetMax, Vector2(0, 0));
  EXPECT_EQ(Rt(still)->anchorMin, Vector2(0.2f, 0.2f));
  // Shifted by (100 / 1000, 50 / 500).
  EXPECT_NEAR(Rt(moved)->anchorMin.x, 0.3f, 1e-6f);
  EXPECT_NEAR(Rt(moved)->anchorMin.y, 0.3f, 1e-6f);
  EXPECT_NEAR(Rt(moved)->anchorMax.x, 0.5f, 1e-6f);
  EXPECT_NEAR(Rt(moved)->anchorMax.y, 0.7f, 1e-6f);
}

TEST_F(LayoutHelpersTest, ResizeBasedOnAspectRatioScalesByTheRatioChange) {
  GameObject* go = GameObject::Create("Board");
  go->transform()->localScale = {2, 2, 2};
  // `current` is the screen's aspect divided by the target's. For 1024 x 768 that is 1.3333 /
  // 1.7778 = 0.75, and for 900 x 1600 it is 0.5625 / 1.7778 = 0.3164.
  auto* r = Make<ResizeBasedOnAspectRatio>(go, [](ResizeBasedOnAspectRatio* c) {
    c->targetAspect = {16, 9};
    c->effect = {1, 0, 0.5f};
  });
  struct Case {
    int w, h;
    float current;
  };
  for (Case c : {Case{1600, 900, 1}, Case{1024, 768, 0.75f}, Case{900, 1600, 0.31640625f}}) {
    Screen::SetSize(c.w, c.h);
    Step(1);
    EXPECT_NEAR(r->current, c.current, 1e-5f) << c.w << "x" << c.h;
    // `effect` weighs the change per axis. At 0.75 the starting scale of 2 becomes 1.5 on x (full
    // effect), stays 2 on y (none) and becomes 1.75 on z (half). The starting scale remains the
    // base in each case, so successive screen sizes don't compound.
    ExpectNear(go->transform()->localScale, {2 * c.current, 2, 2 * (1 + c.current) / 2}, 1e-5f);
  }
  GameObject* bad = GameObject::Create("NoAspect");
  // Without a target aspect there is no ratio to work with: the component logs an error naming the
  // object, disables itself and leaves the scale alone.
  auto* b = Make<ResizeBasedOnAspectRatio>(bad, [](ResizeBasedOnAspectRatio*) {});
  Step(1);
  EXPECT_TRUE(log.Contains("'NoAspect'", LogLevel::Error));
  EXPECT_FALSE(b->enabled());
  EXPECT_EQ(bad->transform()->localScale, Vector3(1, 1, 1));
}

TEST_F(LayoutHelpersTest, ConformToBoundsStretchesBetweenTheMarkersOnlyWhenOneMoves) {
  SpriteRenderer* sr = Square("Fill", {0, 0, 0});
  GameObject* lo = GameObject::Create("Min");
  GameObject* hi = GameObject::Create("Max");
  // The markers span x from -2 to 4 and y from 1 to 2: a box of 6 x 1 centred on (1, 1.5). For a
  // one-unit sprite that means a scale of (6, 1).
  lo->transform()->SetPosition({-2, 1, 0});
  hi->transform()->SetPosition({4, 2, 0});
  auto* c = Make<ConformToBounds>(sr->gameObject(), [&](ConformToBounds* x) {
    x->minBounds = lo->transform();
    x->maxBounds = hi->transform();
  });
  EditPass::Run();
  ExpectNear(sr->transform()->position(), {1, 1.5f, 0}, 1e-5f, "edit pass");
  ExpectNear(sr->transform()->localScale, {6, 1, 1}, 1e-4f);
  // Unmoving markers: a scale changed by hand stays.
  sr->transform()->localScale = {3, 3, 1};
  Step(5);
  ExpectNear(sr->transform()->localScale, {3, 3, 1}, 0, "unmoved");
  // Raising one marker makes the box 6 x 3 and triggers a new fit, which replaces the (3, 3) set
  // by hand. The check reads the rendered bounds, so it holds whatever scale produced them.
  hi->transform()->SetPosition({4, 4, 0});
  Step(1);
  ExpectNear(sr->bounds().size(), {6, 3, 0}, 1e-4f, "fills the new box");
  EXPECT_TRUE(c->enabled());

  GameObject* bare = GameObject::Create("Bare");
  // Added directly, without Make, as there is nothing to configure: the object has no renderer,
  // and the component reports that and goes away within the two frames.
  bare->AddComponent<ConformToBounds>();
  Step(2);
  EXPECT_TRUE(log.Contains("Conform To Bounds can only run on a renderer!", LogLevel::Error));
  EXPECT_EQ(bare->GetComponent<ConformToBounds>(), nullptr) << "removes itself";
}

TEST_F(LayoutHelpersTest, FramingRendererFollowsTheTargetAndRescalesOnlyWhenItsSizeChanges) {
  SpriteRenderer* target = Square("Target", {3, 0, 0});
  target->transform()->localScale = {2, 1, 1};
  GameObject* frame = GameObject::Create("Frame");
  Make<FramingRenderer>(frame, [&](FramingRenderer* f) {
    f->target = target;
    // Added to the target's size, not multiplied with it: a 2 x 1 target gives a frame of 2.5 x
    // 1.5. The flat sprite has no depth, so z becomes 0.
    f->frameSize = {0.5f, 0.5f, 0};
    f->positionOffset = {0, 1, 0};
  });
  EditPass::Run();
  ExpectNear(frame->transform()->position(), {3, 1, 0}, 1e-5f);
  ExpectNear(frame->transform()->localScale, {2.5f, 1.5f, 0}, 1e-5f);
  // An arbitrary scale that would be overwritten if moving the target were enough to trigger a
  // rescale.
  frame->transform()->localScale = {9, 9, 9};
  target->transform()->SetPosition({-1, 0, 0});
  Step(1);
  ExpectNear(frame->transform()->position(), {-1, 1, 0}, 1e-5f, "follows");
  ExpectNear(frame->transform()->localScale, {9, 9, 9}, 0, "same size: the scale stays");
  // Under a parent scaled by 2 the local scale halves.
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->localScale = {2, 2, 2};
  frame->transform()->SetParent(parent->transform());
  // The size has to change here, or the frame would keep its scale. World size is 4.5 x 1.5, and
  // dividing by the parent's 2 gives 2.25 x 0.75.
  target->transform()->localScale = {4, 1, 1};
  Step(1);
  ExpectNear(frame->transform()->localScale, {2.25f, 0.75f, 0}, 1e-5f, "halved by the parent");
}

TEST_F(LayoutHelpersTest, ColorCyclerShowsEachColourOnTheWholeSecondsAndMixesOnTheHalves) {
  SpriteRenderer* sr = Square("Title", {0, 0, 0});
  Material* original = Material::Create();
  sr->SetSharedMaterial(original);
  Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  // No material is given, so the cycler works on a copy taken from the renderer; the checks at the
  // end compare that copy with `original`.
  auto* cc = Make<ColorCycler>(sr->gameObject(), [&](ColorCycler* c) { c->colors = {red, blue}; });
  Material* named = Material::Create();
  GameObject* other = GameObject::Create("Fields");
  // This object has no renderer: the material is handed over, and the colour goes to the listed
  // fields instead of the main colour.
  Make<ColorCycler>(other, [&](ColorCycler* c) {
    c->colors = {red, blue};
    c->material = named;
    c->setFields = {"_Primary", "_Secondary"};
  });
  struct Case {
    int frames;  // since the start, at 60 a second
    Color want;
  };
  const Case cases[] = {{30, Color(0.5f, 0, 0.5f, 1)},
                        {60, red},
                        {90, Color(0.5f, 0, 0.5f, 1)},
                        {120, blue},
                        {180, red},
                        {240, blue}};
  for (const Case& c : cases) {
    // The frame numbers in the table are absolute, so this steps by the difference. The entries
    // must stay in ascending order, or the step would turn negative.
    Step(c.frames - Time::frameCount);
    Color got = cc->material->color;
    SCOPED_TRACE("t=" + std::to_string(Time::time));
    EXPECT_NEAR(got.r, c.want.r, 1e-3f);
    EXPECT_NEAR(got.b, c.want.b, 1e-3f);
    EXPECT_NEAR(named->GetColor("_Secondary").b, c.want.b, 1e-3f);
  }
  EXPECT_NE(cc->material.get(), original) << "the renderer's own copy";
  EXPECT_EQ(cc->material.get(), sr->sharedMaterial.get());
  EXPECT_EQ(original->color, Color(1, 1, 1, 1)) << "the shared material is untouched";
  EXPECT_EQ(named->color, Color(1, 1, 1, 1)) << "named fields only";
}

TEST_F(LayoutHelpersTest, SetRenderQueueOfChildrenLiftsOnlyTheLowOnesAfterItsWait) {
  GameObject* root = GameObject::Create("Stand");
  SpriteRenderer* high = Square("High", {0, 0, 0});
  SpriteRenderer* low = Square("Low", {0, 0, 0});
  high->transform()->SetParent(root->transform());
  low->transform()->SetParent(root->transform());
  Material* m3100 = Material::Create();
  m3100->renderQueue = 3100;
  Material* m2000 = Material::Create();
  m2000->renderQueue = 2000;
  high->SetSharedMaterial(m3100);
  low->SetSharedMaterial(m2000);
  // The threshold lies between the two queues: 3100 is already above 3000 and must be left alone,
  // 2000 is not.
  Make<SetRenderQueueOfChildren>(root, [](SetRenderQueueOfChildren* s) {
    s->ensureAbove = 3000;
    s->waitFrames = 2;
  });
  // Checking after two frames and again after four brackets the wait without pinning the exact
  // frame of the change.
  Step(2);
  EXPECT_EQ(low->sharedMaterial.get(), m2000) << "still waiting";
  Step(2);
  EXPECT_EQ(high->sharedMaterial.get(), m3100);
  EXPECT_EQ(m3100->renderQueue, 3100);
  ASSERT_NE(low->sharedMaterial.get(), m2000) << "a copy of its own";
  // The result equals the old queue plus ensureAbove, 2000 + 3000, rather than the threshold
  // itself.
  EXPECT_EQ(low->sharedMaterial->renderQueue, 5000);
  EXPECT_EQ(m2000->renderQueue, 2000) << "the shared material is untouched";
}

}  // namespace
