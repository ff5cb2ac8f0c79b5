// NinesliceMeshRenderer's mesh (counts, layout, texture coordinates, when it is rebuilt) and
// NinesliceRenderer's placement of nine pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/render/nineslice_mesh_renderer.h"
#include "framework/render/nineslice_renderer.h"
#include "platform/core/engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

// Checks two ways to build a nine-slice panel: NinesliceMeshRenderer, which writes one mesh, and
// NinesliceRenderer, which places nine existing quads. Both work during a frame, so the tests set
// fields, call Step and then read the mesh or the transforms. The mesh starts with a 4 x 4 grid of
// vertices, row by row from the lower left, so a grid vertex is 4 * row + col; tiled pieces follow
// with four vertices of their own. Away from the UI, positions are in the object's local unit
// square, so world lengths are divided by the object's size.
void ExpectNear(Vector2 a, Vector2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
}

class NinesliceMeshTest : public EngineTest {
 protected:
  // The localScale is the panel size. Other fields keep their defaults, which later tests lean on:
  // scale 1, stretched, double sided and not flipped.
  NinesliceMeshRenderer* Make(Vector3 size) {
    GameObject* go = GameObject::Create("Panel");
    go->transform()->localScale = size;
    return go->AddComponent<NinesliceMeshRenderer>();
  }
  // Call it after a Step, since the pointers are followed without a check. Rebuilds refill the
  // same mesh, so a reference stays good while its contents change.
  static const Mesh& MeshOf(const NinesliceMeshRenderer* n) {
    return *n->GetComponent<MeshFilter>()->sharedMesh.get();
  }
};

// A cell takes six indices: nine cells make 54 and four corners 24, doubled to 108 and 48 when
// both sides are drawn. A tiled piece adds 4 vertices and 6 indices.
struct MeshCase {
  const char* name;
  Vector3 size;
  // World length of the whole texture region. With scale 2 and border .25 the corners are .5 wide,
  // so a 3 x 3 object has 2 x 2 left inside, filled by tiles of 1.
  float scale;
  // Fractions of the region, held as x left, y bottom, width right and height top.
  Rect border;
  bool stretch, partials, doubleSided, flip;
  // For the 1.75 wide tiled rows, an inner span of 1.25 over a tile of .5 is 2.5, so 3 columns of
  // 3 pieces plus left and right make 11 pieces: 16 + 44 = 60 vertices and 2 * (24 + 66) = 180
  // indices.
  int vertices, indices;
};

// Indices count both sides where doubleSided applies.
const MeshCase kMeshCases[] = {
    {"default zero border: nine cells",
     {1, 1, 1},
     1,
     {0, 0, 0, 0},
     true,
     false,
     true,
     false,
     16,
     108},
    {"one side only", {1, 1, 1}, 1, {0, 0, 0, 0}, true, false, false, false, 16, 54},
    {"flipped ignores doubleSided", {1, 1, 1}, 1, {0, 0, 0, 0}, true, false, true, true, 16, 54},
    {"stretched borders on 4 x 2",
     {4, 2, 1},
     1,
     {.25f, .25f, .25f, .25f},
     true,
     false,
     true,
     false,
     16,
     108},
    // Inner span 2.5 tiles wide and 1 high: three columns of bottom, top and one middle piece,
    // and one row of left and right pieces.
    {"tiled, last column cut",
     {1.75f, 1, 1},
     1,
     {.25f, .25f, .25f, .25f},
     false,
     false,
     true,
     false,
     16 + 4 * (3 * 3 + 2),
     2 * (24 + 6 * 11)},
    {"tiled, partial tiles shrunk to fit",
     {1.75f, 1, 1},
     1,
     {.25f, .25f, .25f, .25f},
     false,
     true,
     true,
     false,
     16 + 4 * (3 * 3 + 2),
     2 * (24 + 6 * 11)},
    // Three steps of W / 3 add up to a hair less than W in float: no fourth sliver.
    {"tiled, shrunk tiles end on the span",
     {1.52f, 1, 1},
     1,
     {.25f, .25f, .25f, .25f},
     false,
     true,
     true,
     false,
     16 + 4 * (3 * 3 + 2),
     2 * (24 + 6 * 11)},
    {"tiled, 2 x 2 tiles inside",
     {3, 3, 1},
     2,
     {.25f, .25f, .25f, .25f},
     false,
     false,
     false,
     false,
     16 + 4 * (2 * (2 + 2) + 2 * 2),
     24 + 6 * (2 * (2 + 2) + 2 * 2)},
    {"borders larger than the object, tiled: corners only",
     {.4f, .4f, 1},
     1,
     {.25f, .25f, .25f, .25f},
     false,
     false,
     true,
     false,
     16,
     48},
    {"borders larger than the object, stretched: all cells",
     {.4f, .4f, 1},
     1,
     {.25f, .25f, .25f, .25f},
     true,
     false,
     true,
     false,
     16,
     108},
    {"negative width, tiled: corners only",
     {-2, 2, 1},
     1,
     {.25f, .25f, .25f, .25f},
     false,
     false,
     true,
     false,
     16,
     48},
    {"zero scale on an axis builds nothing",
     {2, 0, 1},
     1,
     {.25f, .25f, .25f, .25f},
     true,
     false,
     true,
     false,
     0,
     0},
    {"zero middle slice draws no tiles",
     {3, 3, 1},
     1,
     {.5f, .5f, .5f, .5f},
     false,
     false,
     false,
     false,
     16,
     24},
};

// Tiling needs a positive inner span and a positive tile size, or just the four corners are drawn.
// Stretching draws all nine cells even when the borders overlap.
TEST_F(NinesliceMeshTest, VertexAndIndexCountsFollowTheSettings) {
  for (const MeshCase& c : kMeshCases) {
    SCOPED_TRACE(c.name);
    NinesliceMeshRenderer* n = Make(c.size);
    n->scale = c.scale;
    n->border = c.border;
    n->stretch = c.stretch;
    n->stretchPartials = c.partials;
    n->doubleSided = c.doubleSided;
    n->flipDirection = c.flip;
    Step();
    const Mesh& m = MeshOf(n);
    EXPECT_EQ(m.vertexCount(), c.vertices);
    EXPECT_EQ(static_cast<int>(m.triangles.size()), c.indices);
    EXPECT_EQ(m.uv.size(), m.vertices.size());
    EXPECT_EQ(m.colors.size(), m.vertices.size());
    for (int i : m.triangles) ASSERT_TRUE(i >= 0 && i < m.vertexCount());
    // The zero-scale row yields an empty mesh, where reading vertices[0] would be out of range.
    if (c.vertices > 0) {
      // The bounds hold every vertex and touch the outermost.
      Vector3 lo = m.vertices[0], hi = lo;
      for (const Vector3& v : m.vertices) lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
      EXPECT_EQ(m.bounds.min(), lo);
      EXPECT_EQ(m.bounds.max(), hi);
      EXPECT_EQ(m.normals[0], Vector3(0, 1, 0));
      EXPECT_EQ(m.colors[0], Color(1, 1, 1, 1));
    }
    Object::DestroyImmediate(n->gameObject());
  }
}

TEST_F(NinesliceMeshTest, WindingFlipsOrDoublesTheTriangles) {
  NinesliceMeshRenderer* both = Make({1, 1, 1});
  NinesliceMeshRenderer* flipped = Make({1, 1, 1});
  flipped->flipDirection = true;
  Step();
  const std::vector<int>& b = MeshOf(both).triangles;
  const std::vector<int>& f = MeshOf(flipped).triangles;
  // The lower-left cell has vertices 0 and 1 below, 4 and 5 above, and is split along 0-5.
  // Swapping the last two indices of each triangle gives the opposite winding.
  const std::vector<int> firstCells = {4, 0, 5, 5, 0, 1};
  EXPECT_EQ(std::vector<int>(b.begin(), b.begin() + 6), firstCells);
  // The reversed copy follows all 54, in the same order.
  EXPECT_EQ(std::vector<int>(b.begin() + 54, b.begin() + 60), (std::vector<int>{4, 5, 0, 5, 1, 0}));
  EXPECT_EQ(std::vector<int>(f.begin(), f.begin() + 6), (std::vector<int>{4, 5, 0, 5, 1, 0}));
  // The stretched middle comes first after the corners.
  EXPECT_EQ(std::vector<int>(b.begin() + 24, b.begin() + 30),
            (std::vector<int>{5, 10, 9, 5, 6, 10}));
}

TEST_F(NinesliceMeshTest, StretchedGridKeepsCornersAtBorderTimesScale) {
  // 0.25 of the region with scale 1 is 0.25 world units whatever the object's size.
  NinesliceMeshRenderer* n = Make({4, 2, 1});
  n->border = Rect(.25f, .25f, .25f, .25f);
  // The region runs from .5 to 1 across and .25 to .75 up, so a quarter border is .125 of the
  // texture: .5 + .25 * .5 = .625.
  n->uvRegion = Rect(.5f, .25f, .5f, .5f);
  Step();
  const Mesh& m = MeshOf(n);
  // The corner is .25 wide in the world; divided by the width 4 it is .0625 in local units, which
  // the transform scales back up.
  const float xs[4] = {-.5f, -.5f + .25f / 4, .5f - .25f / 4, .5f};
  const float ys[4] = {-.5f, -.5f + .25f / 2, .5f - .25f / 2, .5f};
  const float us[4] = {.5f, .625f, .875f, 1};
  const float vs[4] = {.25f, .375f, .625f, .75f};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << col);
      const Vector3& v = m.vertices[4 * row + col];
      EXPECT_NEAR(v.x, xs[col], 1e-6f);
      EXPECT_NEAR(v.y, ys[row], 1e-6f);
      EXPECT_EQ(v.z, 0);
      ExpectNear(m.uv[4 * row + col], Vector2(us[col], vs[row]), "uv");
    }
}

TEST_F(NinesliceMeshTest, TiledPiecesEachShowTheirWholeSlice) {
  for (bool partials : {false, true}) {
    SCOPED_TRACE(partials ? "shrunk to fit" : "last cut short");
    NinesliceMeshRenderer* n = Make({1.75f, 1, 1});
    n->border = Rect(.25f, .25f, .25f, .25f);
    n->stretch = false;
    n->stretchPartials = partials;
    n->doubleSided = false;
    Step();
    const Mesh& m = MeshOf(n);
    // After the 16 grid vertices: per column a bottom and a top piece then the middle piece.
    const float x0 = -.5f + .25f / 1.75f, span = 1 - .5f / 1.75f, tile = .5f / 1.75f;
    // In local units the span is 1.25 / 1.75, about .714, and a tile .5 / 1.75, about .286. Cut,
    // the columns are .286, .286 and .143; shrunk, they are .238 each.
    const float widths[3] = {partials ? span / 3 : tile, partials ? span / 3 : tile,
                             partials ? span / 3 : tile / 2};
    float x = x0;
    for (int col = 0; col < 3; ++col) {
      SCOPED_TRACE(testing::Message() << "column " << col);
      int bottom = 16 + 12 * col, top = bottom + 4, middle = bottom + 8;
      EXPECT_NEAR(m.vertices[bottom].x, x, 1e-5f);
      EXPECT_NEAR(m.vertices[bottom + 1].x - m.vertices[bottom].x, widths[col], 1e-5f);
      EXPECT_NEAR(m.vertices[bottom].y, -.5f, 1e-6f);
      EXPECT_NEAR(m.vertices[top].y, .25f, 1e-6f);
      EXPECT_NEAR(m.vertices[middle].y, -.25f, 1e-6f);
      EXPECT_NEAR(m.vertices[middle + 2].y, .25f, 1e-6f);
      // Corner order lower-left, lower-right, upper-right, upper-left; the cut column shows
      // the whole slice squeezed.
      ExpectNear(m.uv[bottom], {.25f, 0}, "bottom ll");
      ExpectNear(m.uv[bottom + 2], {.75f, .25f}, "bottom ur");
      ExpectNear(m.uv[top], {.25f, .75f}, "top ll");
      ExpectNear(m.uv[top + 2], {.75f, 1}, "top ur");
      ExpectNear(m.uv[middle], {.25f, .25f}, "middle ll");
      ExpectNear(m.uv[middle + 2], {.75f, .75f}, "middle ur");
      x += widths[col];
    }
    // Three columns of 12 vertices fill 16 to 51, so the left piece starts at 52 and the right one
    // at 56. There is one row of them, as the inner height .5 holds one tile.
    int left = 16 + 36, right = left + 4;
    EXPECT_NEAR(m.vertices[left].x, -.5f, 1e-6f);
    EXPECT_NEAR(m.vertices[right].x, .5f - .25f / 1.75f, 1e-6f);
    ExpectNear(m.uv[left], {0, .25f}, "left ll");
    ExpectNear(m.uv[left + 2], {.25f, .75f}, "left ur");
    ExpectNear(m.uv[right], {.75f, .25f}, "right ll");
    ExpectNear(m.uv[right + 2], {1, .75f}, "right ur");
    // Pieces are two triangles n, n+2, n+3 and n, n+1, n+2.
    const std::vector<int>& t = m.triangles;
    // The four corner cells use the first 24 indices; next come the first column's bottom piece,
    // from vertex 16, and its top piece, from 20.
    EXPECT_EQ(std::vector<int>(t.begin() + 24, t.begin() + 36),
              (std::vector<int>{16, 18, 19, 16, 17, 18, 20, 22, 23, 20, 21, 22}));
    Object::DestroyImmediate(n->gameObject());
  }
}

TEST_F(NinesliceMeshTest, BordersAreClampedAndWrittenBack) {
  struct Case {
    Rect in, out;
  } cases[] = {
      {{.3f, .2f, .9f, .1f}, {.3f, .2f, .7f, .1f}},
      // Right and top are bounded by 1 - left and 1 - bottom before clamping, so a left or
      // bottom past 1 gives a negative right or top.
      {{-.5f, 1.5f, .2f, .4f}, {0, 1, .2f, -.5f}},
      {{1.25f, 0, .5f, 0}, {1, 0, -.25f, 0}},
  };
  // In the first row left .3 leaves at most 1 - .3 = .7 for the right, so .9 becomes .7. In the
  // second, bottom 1.5 sets a top limit of 1 - 1.5 = -.5 before it is itself cut to 1.
  for (const Case& c : cases) {
    NinesliceMeshRenderer* n = Make({2, 2, 1});
    n->border = c.in;
    Step();
    EXPECT_FLOAT_EQ(n->border.x, c.out.x);
    EXPECT_FLOAT_EQ(n->border.y, c.out.y);
    EXPECT_FLOAT_EQ(n->border.width, c.out.width);
    EXPECT_FLOAT_EQ(n->border.height, c.out.height);
    // With the unclamped value here, border would differ from lastBorder on the next frame and
    // look like a change.
    EXPECT_FLOAT_EQ(n->lastBorder.width, c.out.width);
    EXPECT_FALSE(n->refresh);
    Object::DestroyImmediate(n->gameObject());
  }
}

// Vertex 0's z serves as a marker: a rebuild writes 0 there, so a 7 that survives shows the mesh
// was left alone.
TEST_F(NinesliceMeshTest, RebuildsOnlyWhenSizeBorderOrRefreshChange) {
  NinesliceMeshRenderer* n = Make({2, 1, 1});
  n->border = Rect(.25f, .25f, .25f, .25f);
  Step();
  // Held for the whole test, which relies on rebuilds filling the same Mesh object. The cast
  // allows the marker to be written.
  Mesh& m = const_cast<Mesh&>(MeshOf(n));
  // At width 2 this is -.5 + .25 / 2 = -.375; at width 4 it becomes -.4375, which keeps the border
  // .25 wide in the world.
  float corner = m.vertices[1].x;
  // A mark in the mesh survives frames without a change.
  m.vertices[0].z = 7;
  Step(3);
  EXPECT_EQ(m.vertices[0].z, 7);

  n->transform()->localScale = Vector3(4, 1, 1);
  Step();
  EXPECT_EQ(m.vertices[0].z, 0);
  EXPECT_NEAR(m.vertices[1].x, -.5f + .25f / 4, 1e-6f);
  EXPECT_NE(m.vertices[1].x, corner);

  m.vertices[0].z = 7;
  // Size and border are unchanged here, so refresh alone brings the rebuild about.
  n->refresh = true;
  Step();
  EXPECT_EQ(m.vertices[0].z, 0);

  m.vertices[0].z = 7;
  n->border.x = .5f;
  Step();
  EXPECT_EQ(m.vertices[0].z, 0);

  // Disabling forgets the size, so enabling again rebuilds.
  m.vertices[0].z = 7;
  // The size is the same before and after, so without the reset the marker would survive.
  n->SetEnabled(false);
  Step();
  n->SetEnabled(true);
  Step();
  EXPECT_EQ(m.vertices[0].z, 0);

  // With scale <= 0 the mesh no longer follows the object.
  n->scale = 0;
  m.vertices[0].z = 7;
  // The same kind of change caused a rebuild above; with scale 0 it does not.
  n->transform()->localScale = Vector3(8, 1, 1);
  Step();
  EXPECT_EQ(m.vertices[0].z, 7);
}

TEST_F(NinesliceMeshTest, MaterialIsSharedNotCopied) {
  Material* asset = Material::Create();
  NinesliceMeshRenderer* n = Make({1, 1, 1});
  n->material = asset;
  Step();
  auto* mr = n->GetComponent<MeshRenderer>();
  EXPECT_EQ(mr->sharedMaterial.get(), asset);
  // The renderer going away leaves the asset alive.
  Object::DestroyImmediate(n->gameObject());
  // The raw pointer would look the same if the asset had been destroyed, so the check goes through
  // a Ref.
  EXPECT_TRUE(Ref<Material>(asset));
}

TEST_F(NinesliceMeshTest, BorderedSpriteGivesRegionAndBorder) {
  Texture2D* tex = Texture2D::Create(256, 128);
  // Covers the lower right quarter of the texture: 128 / 256 = .5 for x and width, 64 / 128 = .5
  // for height.
  Sprite* s = Sprite::Create(tex, Rect(128, 0, 128, 64), Vector2(.5f, .5f));
  // Pixels, in the order left, bottom, right, top. They become fractions of the sprite, not of the
  // texture: 32 / 128 = .25, 16 / 64 = .25, 16 / 128 = .125 and 8 / 64 = .125.
  s->border = Vector4(32, 16, 16, 8);
  NinesliceMeshRenderer* n = Make({1, 1, 1});
  n->sprite = s;
  Step();
  EXPECT_FLOAT_EQ(n->uvRegion.x, .5f);
  EXPECT_FLOAT_EQ(n->uvRegion.width, .5f);
  EXPECT_FLOAT_EQ(n->uvRegion.height, .5f);
  EXPECT_FLOAT_EQ(n->border.x, .25f);
  EXPECT_FLOAT_EQ(n->border.y, .25f);
  EXPECT_FLOAT_EQ(n->border.width, .125f);
  EXPECT_FLOAT_EQ(n->border.height, .125f);
  // Vertex 5 is row 1, column 1 of the grid. Its border fractions are scaled into the region,
  // giving .625 across and .125 up.
  ExpectNear(MeshOf(n).uv[5], {.5f + .5f * .25f, .25f * .5f}, "inner corner");
}

TEST_F(NinesliceMeshTest, OnAUiElementTheSizeIsItsRectangleInPixels) {
  Screen::SetSize(400, 200);
  GameObject* canvas = GameObject::Create("Canvas", true);
  canvas->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("Panel", true);
  panel->transform()->SetParent(canvas->transform(), false);
  auto* rt = static_cast<RectTransform*>(panel->transform());
  // With both anchors on the parent's lower left corner the offsets are plain pixel positions,
  // making the panel 200 by 100.
  rt->anchorMin = Vector2(0, 0);
  rt->anchorMax = Vector2(0, 0);
  rt->offsetMin = Vector2(100, 50);
  rt->offsetMax = Vector2(300, 150);
  Material* mat = Material::Create();
  auto* n = panel->AddComponent<NinesliceMeshRenderer>();
  n->material = mat;
  n->scale = 40;  // the whole region is 40 pixels: a quarter border is 10 pixels
  n->border = Rect(.25f, .25f, .25f, .25f);
  Step();
  EXPECT_FLOAT_EQ(n->scaleFactor.x, 200.0f / 40);
  EXPECT_FLOAT_EQ(n->scaleFactor.y, 100.0f / 40);

  // Drawn with the UI over its rectangle, front faces only, and not by the camera.
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->localPosition = Vector3(0, 0, -10);
  // Without a camera there would be no passes to search, and the check that none of them draws the
  // panel would prove nothing.
  cam->AddComponent<Camera>()->orthographic = true;
  RenderList list = RenderList::Build();
  ASSERT_EQ(list.cameras.size(), 1u);
  const DrawItem* item = nullptr;
  for (const DrawItem& d : list.ui)
    if (d.source == panel->GetComponent<MeshRenderer>()) item = &d;
  ASSERT_NE(item, nullptr);
  for (const CameraPass& p : list.cameras)
    for (const DrawItem& d : p.items) EXPECT_NE(d.source, item->source);
  // The mesh is double sided by default, which would make 108 indices; the UI item takes one side.
  EXPECT_EQ(item->batch.indices.size(), 54u);
  // The batch keeps the grid's vertex order, with positions in screen pixels, so 0 and 15 are
  // opposite outer corners and 5 is an inner one.
  const std::vector<Vertex>& v = item->batch.vertices;
  ExpectNear(v[0].pos, {100, 50}, "lower left");
  ExpectNear(v[5].pos, {110, 60}, "inner corner");
  ExpectNear(v[15].pos, {300, 150}, "upper right");
}

// Gives each test a panel with its nine pieces assigned but not yet laid out, as SetUp runs no
// Step after creating them.
class NinesliceRendererTest : public EngineTest {
 protected:
  // Quads whose corners lie lower-right, upper-left, lower-left, upper-right, with the pivot
  // on the outer corner or edge of their slice so that the layout table lines them up.
  GameObject* Piece(const char* name, Vector2 pivot) {
    GameObject* go = GameObject::Create(name);
    Mesh* q = Mesh::Create();
    // Puts the pivot point of the unit quad at the piece's origin, so scaling leaves that point in
    // place. With pivot (1, 1) the quad spans -1 to 0 on both axes.
    float x0 = -pivot.x, y0 = -pivot.y;
    q->vertices = {{x0 + 1, y0, 0}, {x0, y0 + 1, 0}, {x0, y0, 0}, {x0 + 1, y0 + 1, 0}};
    q->triangles = {2, 1, 3, 2, 3, 0};
    q->uv = {{1, 0}, {0, 1}, {0, 0}, {1, 1}};
    go->AddComponent<MeshFilter>()->SetMesh(q);
    go->AddComponent<MeshRenderer>();
    // Needs panel to exist, so SetUp creates it before the first piece.
    go->transform()->SetParent(panel->transform(), false);
    return go;
  }
  void SetUp() override {
    EngineTest::SetUp();
    panel = GameObject::Create("Panel");
    n = panel->AddComponent<NinesliceRenderer>();
    // Corner pieces pivot on their outer corner, edge pieces on the middle of their outer edge,
    // and the centre on its own middle.
    n->lowerLeft = Piece("LL", {0, 0})->transform();
    n->left = Piece("L", {0, .5f})->transform();
    n->upperLeft = Piece("UL", {0, 1})->transform();
    n->upper = Piece("U", {.5f, 1})->transform();
    n->upperRight = Piece("UR", {1, 1})->transform();
    n->right = Piece("R", {1, .5f})->transform();
    n->lowerRight = Piece("LR", {1, 0})->transform();
    n->lower = Piece("Lo", {.5f, 0})->transform();
    n->center = Piece("C", {.5f, .5f})->transform();
  }
  GameObject* panel = nullptr;
  NinesliceRenderer* n = nullptr;
};

TEST_F(NinesliceRendererTest, PiecesTileTheObjectAndShowTheirSlices) {
  // With the scale below, the panel covers x 8 to 12 and y 19 to 21 in the world.
  panel->transform()->localPosition = Vector3(10, 20, 0);
  panel->transform()->localScale = Vector3(4, 2, 1);
  // This sets the left column's width and the bottom row's height; upperRightScale sets the right
  // column and the top row. The middle gets the rest: 4 - .25 - .5 = 3.25 wide and 2 - .5 - .25 =
  // 1.25 high.
  n->lowerLeftScale = Vector3(.25f, .5f, 1);
  n->upperRightScale = Vector3(.5f, .25f, 1);
  // Has the texture cut at the same fractions, so the middle slice is 1 - .25 - .5 = .25 wide.
  n->rebuildUV = true;
  Step();
  // Each piece's world box, and its texture rectangle.
  struct Expect {
    Ref<Transform> piece;
    Rect world, uv;
  } expects[] = {
      {n->lowerLeft, Rect(8, 19, .25f, .5f), Rect(0, 0, .25f, .5f)},
      {n->left, Rect(8, 19.5f, .25f, 1.25f), Rect(0, .5f, .25f, .25f)},
      {n->upperLeft, Rect(8, 20.75f, .25f, .25f), Rect(0, .75f, .25f, .25f)},
      {n->upper, Rect(8.25f, 20.75f, 3.25f, .25f), Rect(.25f, .75f, .25f, .25f)},
      {n->upperRight, Rect(11.5f, 20.75f, .5f, .25f), Rect(.5f, .75f, .5f, .25f)},
      {n->right, Rect(11.5f, 19.5f, .5f, 1.25f), Rect(.5f, .5f, .5f, .25f)},
      {n->lowerRight, Rect(11.5f, 19, .5f, .5f), Rect(.5f, 0, .5f, .5f)},
      {n->lower, Rect(8.25f, 19, 3.25f, .5f), Rect(.25f, 0, .25f, .5f)},
      // The middle sits on the object's position, centred there even with unequal corners.
      {n->center, Rect(8.375f, 19.375f, 3.25f, 1.25f), Rect(.25f, .5f, .25f, .25f)},
  };
  for (const Expect& e : expects) {
    Transform* t = e.piece.get();
    SCOPED_TRACE(t->gameObject()->name);
    EXPECT_EQ(t->parent(), panel->transform());
    Bounds b = t->GetComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(b.min().x, e.world.x, 1e-4f);
    EXPECT_NEAR(b.min().y, e.world.y, 1e-4f);
    EXPECT_NEAR(b.size().x, e.world.width, 1e-4f);
    EXPECT_NEAR(b.size().y, e.world.height, 1e-4f);
    const Mesh* m = t->GetComponent<MeshFilter>()->sharedMesh.get();
    // The name shows that the piece no longer uses the mesh that Piece gave it.
    EXPECT_EQ(m->name, "Generated By Nineslicer");
    // lower-right, upper-left, lower-left, upper-right
    ExpectNear(m->uv[2], e.uv.min(), "lower-left");
    ExpectNear(m->uv[3], e.uv.max(), "upper-right");
    ExpectNear(m->uv[0], {e.uv.xMax(), e.uv.y}, "lower-right");
    ExpectNear(m->uv[1], {e.uv.x, e.uv.yMax()}, "upper-left");
  }
  // A second layout reuses each generated mesh.
  const Mesh* first = n->center->GetComponent<MeshFilter>()->sharedMesh.get();
  // Width 5 less corners of .25 and .5 leaves 4.25 for the middle, which proves that the layout
  // ran again while the mesh pointer stayed.
  panel->transform()->localScale = Vector3(5, 2, 1);
  Step();
  EXPECT_EQ(n->center->GetComponent<MeshFilter>()->sharedMesh.get(), first);
  EXPECT_NEAR(n->center->GetComponent<MeshRenderer>()->bounds().size().x, 4.25f, 1e-4f);
}

TEST_F(NinesliceRendererTest, ActsOnlyOnChangeAndWithAllNinePieces) {
  panel->transform()->localScale = Vector3(3, 3, 1);
  Transform* lower = n->lower.get();
  n->lower = nullptr;
  Step();
  EXPECT_EQ(n->center->localScale, Vector3(1, 1, 1));  // nothing moved
  // Since lastScale is left at zero, the size still counts as new when the ninth piece comes back,
  // and the layout then runs without any other change.
  EXPECT_EQ(n->lastScale, Vector3(0, 0, 0));
  n->lower = lower;
  Step();
  // The default corner scales take a third and two thirds of a unit, together 1, leaving 2 of the
  // width 3.
  EXPECT_NEAR(n->center->lossyScale().x, 3 - 1.0f / 3 - 2.0f / 3, 1e-5f);
  // Moved by hand, a piece stays put until something changes.
  n->center->localPosition = Vector3(5, 5, 5);
  Step();
  EXPECT_EQ(n->center->localPosition, Vector3(5, 5, 5));
  // A changed corner scale runs the layout again, which moves the middle from x 5 back to the
  // panel's position at 0.
  n->upperRightScale = Vector3(.5f, .5f, .5f);
  Step();
  EXPECT_NEAR(n->center->position().x, 0, 1e-5f);
}

}  // namespace
