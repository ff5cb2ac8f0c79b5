/*
 * Puts cameras, sprites, meshes, text, canvas graphics and debug lines into a scene, then checks
 * what RenderList::Build turns them into. World objects become items under the cameras that see
 * them, projected to pixels with y growing upward, while canvas graphics go to a separate ui list.
 * Bounds and image rectangles are also read straight from the components. Most numbers rest on the
 * fixture's 1280 x 720 screen, where 72 pixels to the unit put the world origin at (640, 360). A
 * list is a snapshot, so tests that change a component build again before looking.
 */
#include "platform/render/render_list.h"

#include <gtest/gtest.h>

#include "platform/core/engine_fixture.h"
#include "platform/render/debug_draw.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

class RenderListTest : public EngineTest {
 protected:
  // The base set-up runs first, as the screen size and the texture belong to the engine it
  // prepares. 720 pixels at 72 per unit make the view 10 units high.
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1280, 720);
    texture = Texture2D::Create(100, 50);
  }

  // Orthographic camera at z = -10 looking along +z; 72 pixels per world unit.
  Camera* MakeCamera(const std::string& name, float depth) {
    GameObject* go = GameObject::Create(name);
    // At z = -10 an object at z = 0 is 10 units in front of the camera, and anything below -10 is
    // behind it.
    go->transform()->localPosition = Vector3(0, 0, -10);
    Camera* c = go->AddComponent<Camera>();
    c->orthographic = true;
    c->depth = depth;
    return c;
  }

  // A 1 x 0.5 unit sprite with a centred pivot.
  SpriteRenderer* MakeSprite(const std::string& name, Vector3 pos, int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = pos;
    auto* sr = go->AddComponent<SpriteRenderer>();
    // No pixels-per-unit value is passed, so the default of 100 applies: 100 x 50 pixels become 1
    // x 0.5 units.
    sr->sprite = Sprite::Create(texture, Rect(0, 0, 100, 50), Vector2(0.5f, 0.5f));
    sr->sortingOrder = order;
    return sr;
  }

  // Reduces items to the names of their source objects, in draw order, so that a whole order can
  // be compared at once. An item with no source shows as "?" instead of being dereferenced.
  static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const DrawItem& i : items) out.push_back(i.source ? i.source->name : "?");
    return out;
  }

  Texture2D* texture = nullptr;
};

// The size is the full extent on each axis, not the half extent. The tolerance absorbs rounding
// from scaling and rotation.
void ExpectBounds(const Bounds& b, Vector3 centre, Vector3 size) {
  EXPECT_NEAR(b.center.x, centre.x, 1e-4f);
  EXPECT_NEAR(b.center.y, centre.y, 1e-4f);
  EXPECT_NEAR(b.center.z, centre.z, 1e-4f);
  EXPECT_NEAR(b.size().x, size.x, 1e-4f);
  EXPECT_NEAR(b.size().y, size.y, 1e-4f);
  EXPECT_NEAR(b.size().z, size.z, 1e-4f);
}

TEST_F(RenderListTest, SpriteBoundsFollowPivotScaleAndFlip) {
  Texture2D* tex = Texture2D::Create(64, 32);
  GameObject* go = GameObject::Create("s");
  auto* sr = go->AddComponent<SpriteRenderer>();
  // 64 x 32 pixels at 32 per unit, pivot a quarter in from the left at the bottom.
  sr->sprite = Sprite::Create(tex, Rect(0, 0, 64, 32), Vector2(0.25f, 0), 32);
  // The sprite is 2 x 1 units. Its pivot lies 0.25 * 2 = 0.5 in from the left, so x runs from -0.5
  // to 1.5 and y from 0 to 1, which puts the centre at (0.5, 0.5).
  ExpectBounds(sr->bounds(), {0.5f, 0.5f, 0}, {2, 1, 0});

  go->transform()->localPosition = Vector3(10, 0, 1);
  go->transform()->localScale = Vector3(2, 3, 1);
  // Scale acts about the pivot before the position is added: x is 10 + 0.5 * 2 = 11 and y is 0.5 *
  // 3 = 1.5.
  ExpectBounds(sr->bounds(), {11, 1.5f, 1}, {4, 3, 0});

  sr->flipX = true;  // mirrors about the pivot
  // The centre was 1 to the right of the pivot at x = 10 and is now 1 to the left, so 11 becomes
  // 9. The size is unchanged.
  ExpectBounds(sr->bounds(), {9, 1.5f, 1}, {4, 3, 0});

  go->transform()->localScale = Vector3(1, 1, 1);
  go->transform()->SetEulerAngles({0, 0, 90});
  sr->flipX = false;
  // A quarter turn takes the local centre (0.5, 0.5) to (-0.5, 0.5), and adding x = 10 gives 9.5.
  // Width and height trade places because the box stays aligned to the axes.
  ExpectBounds(sr->bounds(), {9.5f, 0.5f, 1}, {1, 2, 0});
}

TEST_F(RenderListTest, SpriteQuadIsProjectedWithTextureCoordinatesAndColour) {
  MakeCamera("cam", 0);
  SpriteRenderer* sr = MakeSprite("s", {1, 0, 0});
  sr->color = Color(1, 0, 0, 0.5f);
  Material* m = Material::Create();
  // The material's colour multiplies the sprite's own, so the alpha is 0.25 and 0.25 * 255 = 63.75
  // rounds to the 64 expected below.
  m->color = Color(1, 1, 1, 0.5f);
  sr->sharedMaterial = m;

  RenderList list = RenderList::Build();
  ASSERT_EQ(list.cameras.size(), 1u);
  ASSERT_EQ(list.cameras[0].items.size(), 1u);
  const DrawBatch& b = list.cameras[0].items[0].batch;
  EXPECT_EQ(b.texture, texture);
  EXPECT_EQ(b.material, m);
  // An assertion rather than an expectation, because the loop below indexes four vertices and must
  // not run on a shorter list.
  ASSERT_EQ(b.vertices.size(), 4u);
  EXPECT_EQ(b.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // Centre (640 + 72, 360), 72 x 36 pixels; bottom-left, top-left, top-right, bottom-right.
  const Vector2 pos[4] = {{676, 342}, {676, 378}, {748, 378}, {748, 342}};
  const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(b.vertices[i].pos.x, pos[i].x, 1e-3f) << i;
    EXPECT_NEAR(b.vertices[i].pos.y, pos[i].y, 1e-3f) << i;
    EXPECT_EQ(b.vertices[i].uv, uv[i]) << i;
  }
  EXPECT_EQ(b.vertices[0].color.r, 255);
  EXPECT_EQ(b.vertices[0].color.g, 0);
  EXPECT_EQ(b.vertices[0].color.a, 64);  // 0.5 * 0.5
  // Build has a side effect on the scene: it marks the renderers that it drew.
  EXPECT_TRUE(sr->isVisible);

  sr->flipX = true;  // the texture mirrors with the quad
  RenderList flipped = RenderList::Build();
  // The pivot is centred, so the quad stays where it was and vertex 0 is still the bottom-left
  // corner. Only u changes there, from 0 to 1.
  EXPECT_EQ(flipped.cameras[0].items[0].batch.vertices[0].uv, Vector2(1, 0));
  EXPECT_NEAR(flipped.cameras[0].items[0].batch.vertices[0].pos.x, 676, 1e-3f);
}

// Items go by sortingOrder first, then from far to near, and cameras by ascending depth. Each of
// these rules is set against the order in which the objects are created.
TEST_F(RenderListTest, WorldItemsSortByOrderThenDistanceAndCamerasByDepth) {
  // The camera with the higher depth is created first, so creation order alone would give the
  // wrong result.
  Camera* late = MakeCamera("late", 5);
  Camera* early = MakeCamera("early", -1);
  MakeSprite("front order 1", {0, 0, 5}, 1);
  MakeSprite("near", {0.2f, 0, 1});
  MakeSprite("far", {-0.2f, 0, 8});
  // The ties share both order and z, so they must keep the order in which they were made. Their
  // different x must not count as distance.
  MakeSprite("tie a", {2, 0, 3});
  MakeSprite("tie b", {2.5f, 0, 3});
  // This sprite is among the nearest, yet it draws first: a lower order beats any distance.
  MakeSprite("behind order -2", {0, 0, 0}, -2);

  SpriteRenderer* culled = MakeSprite("layer 8", {0, 1, 0});
  culled->gameObject()->layer = 8;
  // Clearing bit 8 hides that layer from this camera alone. The other camera keeps its default
  // mask and still draws the sprite.
  late->cullingMask = ~(1 << 8);
  MakeSprite("inactive", {0, 0, 0})->gameObject()->SetActive(false);
  MakeSprite("disabled", {0, 0, 0})->SetEnabled(false);
  // Half the view is 640 / 72, or about 8.9 units wide, so x = 50 is far outside it.
  MakeSprite("off screen", {50, 0, 0});
  MakeSprite("behind the camera", {0, 0, -20});

  RenderList list = RenderList::Build();
  ASSERT_EQ(list.cameras.size(), 2u);
  EXPECT_EQ(list.cameras[0].camera, early);
  EXPECT_EQ(list.cameras[1].camera, late);
  const std::vector<std::string> expected = {"behind order -2", "far",  "tie a",
                                             "tie b",           "near", "front order 1"};
  EXPECT_EQ(Names(list.cameras[1].items), expected);
  // The early camera sees layer 8 too, between the nearer sprites.
  EXPECT_EQ(Names(list.cameras[0].items),
            (std::vector<std::string>{"behind order -2", "far", "tie a", "tie b", "near", "layer 8",
                                      "front order 1"}));
  EXPECT_TRUE(culled->isVisible);  // drawn by one camera
}

TEST_F(RenderListTest, MeshesUseTheirMaterialTextureAndOffset) {
  MakeCamera("cam", 0);
  GameObject* go = GameObject::Create("quad");
  Mesh* mesh = new Mesh();
  // The first four vertices form a unit quad at z = 0. The fifth lies at z = -50, behind the
  // camera at -10.
  mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, -50}};
  mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 1, 4, 0, 2, 99};  // one behind the camera, one bad index
  go->AddComponent<MeshFilter>()->sharedMesh = mesh;
  auto* mr = go->AddComponent<MeshRenderer>();
  Material* m = Material::Create();
  m->mainTexture = texture;
  // Texture coordinates become uv * scale + offset. With these values u = 0 maps to 0.5 and u = 1
  // to 1 * 0.5 + 0.5 = 1, the right half of the texture.
  m->SetTextureOffset("_MainTex", {0.5f, 0});
  m->SetTextureScale("_MainTex", {0.5f, 1});
  mr->sharedMaterial = m;

  RenderList list = RenderList::Build();
  ASSERT_EQ(list.cameras[0].items.size(), 1u);
  const DrawBatch& b = list.cameras[0].items[0].batch;
  EXPECT_EQ(b.texture, texture);
  // Triangles are dropped one at a time. The one that uses the vertex behind the camera goes, as
  // does the one whose index 99 is past the five vertices, and the good two remain.
  EXPECT_EQ(b.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(b.vertices[2].uv, Vector2(1, 1));
  EXPECT_EQ(b.vertices[0].uv, Vector2(0.5f, 0));
  EXPECT_NEAR(b.vertices[2].pos.x, 640 + 72, 1e-3f);
  // Bounds cover every vertex, drawn or not, so the fifth one stretches z from -50 to 0: centre
  // -25, size 50.
  ExpectBounds(mr->bounds(), {0.5f, 0.5f, -25}, {1, 1, 50});

  // material() gives the renderer its own copy; the shared one stays as it was.
  Material* own = mr->material();
  EXPECT_NE(own, m);
  // Asking again must return the same copy. A fresh clone each time would lose the changes made to
  // the earlier one.
  EXPECT_EQ(mr->material(), own);
  own->color = Color(0, 0, 0, 1);
  EXPECT_EQ(m->color, Color(1, 1, 1, 1));
  // The next Build has to use the renderer's own material, whose red is 0, and not the shared
  // white one.
  EXPECT_EQ(RenderList::Build().cameras[0].items[0].batch.vertices[0].color.r, 0);
}

TEST_F(RenderListTest, TextMeshBecomesATextItem) {
  MakeCamera("cam", 0);
  GameObject* go = GameObject::Create("label");
  auto* tm = go->AddComponent<TextMesh>();
  tm->text = "ABCD\nEF";
  tm->fontSize = 10;
  tm->characterSize = 0.5f;  // lines 0.5 units high, characters 0.25 wide
  tm->anchor = TextAnchor::MiddleCenter;
  tm->alignment = TextAlignment::Right;
  // The longest line has 4 characters of 0.25, so the block is 1 unit wide, and two lines of 0.5
  // make it 1 high. The middle-centre anchor puts it around the origin.
  ExpectBounds(tm->bounds(), {0, 0, 0}, {1, 1, 0});

  RenderList list = RenderList::Build();
  ASSERT_EQ(list.cameras[0].items.size(), 1u);
  const DrawItem& item = list.cameras[0].items[0];
  ASSERT_TRUE(item.isText);
  EXPECT_EQ(item.text.text, "ABCD\nEF");
  // The block's left edge is half a unit, or 36 pixels, left of the screen centre.
  EXPECT_NEAR(item.text.rect.x, 640 - 36, 1e-3f);
  EXPECT_NEAR(item.text.rect.height, 72, 1e-3f);
  // The item's font size is in screen pixels, 0.5 units * 72 = 36, and not the component's own 10.
  EXPECT_EQ(item.text.fontSize, 36);
  // The anchor has already placed the rectangle, so inside it the text takes its horizontal side
  // from alignment.
  EXPECT_EQ(item.text.alignment, TextAnchor::MiddleRight);
}

TEST_F(RenderListTest, UiFollowsCanvasOrderAndHierarchy) {
  Screen::SetSize(800, 600);
  auto makeCanvas = [](const std::string& name, int order) {
    GameObject* go = GameObject::Create(name, true);
    go->AddComponent<Canvas>()->sortingOrder = order;
    return go;
  };
  auto makeUi = [](const std::string& name, GameObject* parent, Rect r) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(parent->transform(), false);
    // The cast is unchecked. It holds because the object was created with true as the second
    // argument, which gives it a RectTransform.
    auto* rt = static_cast<RectTransform*>(go->transform());
    // With both anchors on the parent's lower-left corner, the offsets are simply the rectangle's
    // corners measured from there.
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->offsetMin = Vector2(r.x, r.y);
    rt->offsetMax = Vector2(r.x + r.width, r.y + r.height);
    return go;
  };
  // The canvas with the higher order is created first, so its graphics come last only if
  // sortingOrder is obeyed.
  GameObject* top = makeCanvas("top", 2);
  GameObject* base = makeCanvas("base", 0);
  GameObject* panel = makeUi("panel", base, Rect(0, 0, 400, 300));
  panel->AddComponent<Image>()->color = Color(0, 0, 1, 1);
  GameObject* label = makeUi("label", panel, Rect(10, 10, 100, 20));
  Text* t = label->AddComponent<Text>();
  t->text = "Runs";
  makeUi("sibling", base, Rect(0, 0, 10, 10))->AddComponent<Image>();
  makeUi("overlay", top, Rect(0, 0, 800, 600))->AddComponent<Image>();
  makeUi("hidden", base, Rect(0, 0, 10, 10))->AddComponent<Image>()->gameObject()->SetActive(false);
  makeUi("empty text", base, Rect(0, 0, 10, 10))->AddComponent<Text>();

  RenderList list = RenderList::Build();
  // Within a canvas a parent comes before its children, and a child before its parent's next
  // sibling. The inactive image and the text with no characters leave no item at all.
  EXPECT_EQ(Names(list.ui), (std::vector<std::string>{"panel", "label", "sibling", "overlay"}));
  ASSERT_EQ(list.ui.size(), 4u);
  // An image with no sprite still draws, as a quad in its plain colour with no texture.
  EXPECT_EQ(list.ui[0].batch.texture, nullptr);
  EXPECT_EQ(list.ui[0].batch.vertices[2].pos, Vector2(400, 300));
  EXPECT_EQ(list.ui[0].batch.vertices[0].color.b, 255);
  ASSERT_TRUE(list.ui[1].isText);
  EXPECT_EQ(list.ui[1].text.rect, Rect(10, 10, 100, 20));
  // Neither value was set above, so these are the defaults of a Text component.
  EXPECT_EQ(list.ui[1].text.fontSize, 14);
  EXPECT_TRUE(list.ui[1].text.wrap);
}

TEST_F(RenderListTest, ImagePreserveAspectAndHorizontalFill) {
  GameObject* canvas = GameObject::Create("c", true);
  canvas->AddComponent<Canvas>();
  GameObject* go = GameObject::Create("img", true);
  go->transform()->SetParent(canvas->transform(), false);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->anchorMin = rt->anchorMax = Vector2(0, 0);
  rt->offsetMin = Vector2(0, 0);
  rt->offsetMax = Vector2(200, 200);
  Image* img = go->AddComponent<Image>();
  img->sprite = Sprite::Create(texture, Rect(0, 0, 100, 50), Vector2(0.5f, 0.5f));  // 2:1

  EXPECT_EQ(img->DrawRect(), Rect(0, 0, 200, 200));
  img->preserveAspect = true;
  // The sprite is twice as wide as high, so it fills the 200 width at a height of 100, and the
  // spare 100 is split evenly, 50 below and 50 above.
  EXPECT_EQ(img->DrawRect(), Rect(0, 50, 200, 100));

  img->type = Image::Type::Filled;
  img->fillAmount = 0.25f;
  img->fillOrigin = 1;  // from the right
  Rect uv;
  // A quarter of the 200 width is 50, kept at the right edge from x = 150. The fill cuts the
  // fitted rectangle, not the full one, and the texture coordinates are cut by the same share so
  // that the picture is not squeezed.
  EXPECT_EQ(img->DrawRect(&uv), Rect(150, 50, 50, 100));
  EXPECT_EQ(uv, Rect(0.75f, 0, 0.25f, 1));
}

TEST_F(RenderListTest, DebugLinesLastTheirDurationAndAreProjected) {
  MakeCamera("cam", 0);
  Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Color(1, 0, 0, 1));
  // The second argument of DrawRay is a direction from the start point. One unit up from the
  // origin ends at y = 360 + 72 = 432.
  Debug::DrawRay({0, 0, 0}, {0, 1, 0}, Color(0, 1, 0, 1), 0.5f);
  ASSERT_EQ(Debug::lines().size(), 2u);
  RenderList list = RenderList::Build();
  ASSERT_EQ(list.cameras[0].lines.size(), 2u);
  // Points into the list's own storage, so it is good only while list is alive and unchanged.
  const ScreenLine* l = list.cameras[0].lines.data();
  EXPECT_LT(Vector2::Distance(l[0].from, {640, 360}), 1e-3f);
  EXPECT_LT(Vector2::Distance(l[0].to, {712, 360}), 1e-3f);
  EXPECT_LT(Vector2::Distance(l[1].to, {640, 432}), 1e-3f);
  EXPECT_EQ(l[0].color.r, 255);

  Step();  // a line of no duration goes at the end of the frame
  ASSERT_EQ(Debug::lines().size(), 1u);
  EXPECT_EQ(Debug::lines()[0].color, Color(0, 1, 0, 1));
  // 0.6 seconds is past the ray's 0.5, so nothing is left.
  StepSeconds(0.6);
  EXPECT_TRUE(Debug::lines().empty());
}

TEST_F(RenderListTest, MergeJoinsNeighboursWithTheSameTexture) {
  MakeCamera("cam", 0);
  // This sprite is farther away, so its quad comes first and supplies vertices 0 to 3 of the
  // merged batch.
  MakeSprite("a", {0, 0, 1});
  MakeSprite("b", {1, 0, 0});
  RenderList list = RenderList::Build();
  list.MergeBatches();
  ASSERT_EQ(list.cameras[0].items.size(), 1u);
  const DrawBatch& b = list.cameras[0].items[0].batch;
  EXPECT_EQ(b.vertices.size(), 8u);
  // The second quad's indices are shifted by the 4 vertices already in the batch. Without that,
  // both quads would draw the first one's corners.
  EXPECT_EQ(b.indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

}  // namespace
