// Texture2D, Material and Mesh: the asset classes behind scene and template files.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/services/image_codec.h"

namespace {

class AssetsTest : public EngineTest {};

// Texture rows count from the bottom while PNG rows count from the top, so both encoding and
// loading must flip. Decoding with ImageCodec checks the first flip by itself, since two missing
// flips would cancel out in a round trip.
TEST_F(AssetsTest, TexturePixelsRowZeroAtTheBottomSurvivePngRoundTrip) {
  Texture2D* t = Texture2D::Create(3, 2);
  t->SetPixel(0, 0, Color::red());    // lower-left
  t->SetPixel(2, 1, Color::blue());   // upper-right
  t->SetPixel(5, 5, Color::green());  // outside: ignored
  std::vector<uint8_t> png = t->EncodeToPNG();
  Bitmap img;
  ASSERT_TRUE(ImageCodec::Decode(png.data(), png.size(), img));
  // Images run top to bottom: the lower-left pixel is in the last row.
  EXPECT_EQ(img.rgba[(1 * 3 + 0) * 4 + 0], 255);
  // A pixel's bytes start at (row * width + column) * 4. The upper-right pixel is in row 0, column
  // 2, so it starts at byte 8 and its blue is byte 10.
  EXPECT_EQ(img.rgba[(0 * 3 + 2) * 4 + 2], 255);

  // The size differs from the image on purpose: LoadImage has to take over the file's 3 x 2 size,
  // not fill the old one.
  Texture2D* back = Texture2D::Create(1, 1);
  uint64_t v = back->version();
  ASSERT_TRUE(back->LoadImage(png));
  EXPECT_GT(back->version(), v);
  EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
}

TEST_F(AssetsTest, TextureDamagedDataLeavesItUnchanged) {
  Texture2D* t = Texture2D::Create(2, 2);
  t->SetPixel(1, 1, Color::white());
  auto before = t->GetPixels32();
  // Read after the last SetPixel, so any later change in the version could only come from the
  // failed loads.
  uint64_t v = t->version();
  std::vector<uint8_t> png = t->EncodeToPNG();
  // Half a PNG still begins with a valid header, so the failure shows up while decoding. Size,
  // pixels and version must not be touched before that has succeeded.
  png.resize(png.size() / 2);
  EXPECT_FALSE(t->LoadImage(png));
  EXPECT_FALSE(t->LoadImage(std::vector<uint8_t>{}));
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->GetPixels32(), before);
  EXPECT_EQ(t->version(), v);
  // The 2 x 2 texture needs 4 colours. A list of 3 is refused with an exception, unlike damaged
  // image data, which returns false.
  EXPECT_THROW(t->SetPixels32(std::vector<Color32>(3)), InvalidOperationError);
}

TEST_F(AssetsTest, TextureReadsOutsideWrapOrClampAndApplyBumpsVersion) {
  Texture2D* t = Texture2D::Create(2, 1);
  t->SetPixel(0, 0, Color::red());
  t->SetPixel(1, 0, Color::blue());
  struct Case {
    TextureWrapMode mode;
    int x;
    Color expect;
  };
  // For a width of 2, Repeat takes x = 2 to 0 and x = -1 to 1. The plain C++ remainder of -1 would
  // stay negative. Clamp takes 2 to the last column and -7 to the first.
  const Case cases[] = {{TextureWrapMode::Repeat, 2, Color::red()},
                        {TextureWrapMode::Repeat, -1, Color::blue()},
                        {TextureWrapMode::Clamp, 2, Color::blue()},
                        {TextureWrapMode::Clamp, -7, Color::red()}};
  for (const auto& c : cases) {
    t->wrapMode = c.mode;
    EXPECT_EQ(t->GetPixel(c.x, 0), c.expect) << c.x;
  }
  uint64_t v = t->version();
  // Apply raises the version even though no pixel changed since it was read.
  t->Apply();
  EXPECT_GT(t->version(), v);
  // An empty texture has no edge pixel to clamp to and no width to wrap by, so a read gives clear.
  EXPECT_EQ(Texture2D::Create(0, 0)->GetPixel(0, 0), Color::clear());
}

TEST_F(AssetsTest, SpriteCreateTakesANormalisedPivot) {
  Texture2D* t = Texture2D::Create(64, 32);
  Sprite* s = Sprite::Create(t, Rect(32, 0, 32, 32), Vector2(0.5f, 0), 32);
  // The pivot is given as a fraction but stored in pixels from the sprite's own corner: 0.5 * 32 =
  // 16, without the rectangle's x of 32.
  EXPECT_EQ(s->pivot, Vector2(16, 0));
  EXPECT_EQ(s->bounds().center, Vector3(0, 0.5f, 0));
  EXPECT_EQ(s->bounds().size(), Vector3(1, 1, 0));
  // Texture coordinates are fractions of the whole texture: x = 32 / 64 and width = 32 / 64.
  EXPECT_EQ(s->uvRect(), Rect(0.5f, 0, 0.5f, 1));
}

TEST_F(AssetsTest, MaterialNamedPropertiesAndVersionOnAnyChange) {
  Material* m = Material::Create("Sprites/Kit");
  Texture2D* tex = Texture2D::Create(1, 1);
  // The names "_Color" and "_MainTex" reach the material's plain fields, as the checks below show.
  // A name such as "_Primary" is kept as a property of its own.
  m->SetColor("_Color", Color::red());
  m->SetColor("_Primary", Color::green());
  m->SetTexture("_MainTex", tex);
  m->SetTextureOffset("_MainTex", Vector2(0.25f, 0));
  m->SetFloat("_Speed", 3);
  EXPECT_EQ(m->color, Color::red());
  EXPECT_EQ(m->mainTexture.get(), tex);
  EXPECT_EQ(m->mainTextureOffset, Vector2(0.25f, 0));
  EXPECT_EQ(m->GetColor("_Primary"), Color::green());
  EXPECT_TRUE(m->HasProperty("_Primary"));
  EXPECT_FALSE(m->HasProperty("_Secondary"));
  // Setting an offset leaves the scale at its default of 1.
  EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(1, 1));

  uint64_t v = m->version();
  EXPECT_EQ(m->version(), v);  // no change, no bump
  m->SetColor("_Primary", Color::blue());
  uint64_t v2 = m->version();
  EXPECT_GT(v2, v);
  // No setter runs here, so version() cannot rely on the setters alone to notice a change.
  m->mainTextureOffset.x = 0.5f;  // a direct write counts too
  EXPECT_GT(m->version(), v2);

  // The clone has its own named properties, so a change to it does not reach the original, but
  // both point at the same texture.
  Material* c = Material::Clone(*m);
  c->SetColor("_Primary", Color::white());
  EXPECT_EQ(m->GetColor("_Primary"), Color::blue());
  EXPECT_EQ(c->shaderName, "Sprites/Kit");
  EXPECT_EQ(c->mainTexture.get(), tex);
}

TEST_F(AssetsTest, MeshBoundsAndVersion) {
  Mesh* m = Mesh::Create();
  m->vertices = {{-1, 0, 2}, {3, 1, 2}, {0, -4, 2}};
  m->triangles = {0, 1, 2};
  m->RecalculateBounds();
  // Each axis is taken separately: x = -1 comes from the first vertex and y = -4 from the third,
  // so the corner need not be a vertex.
  EXPECT_EQ(m->bounds.min(), Vector3(-1, -4, 2));
  EXPECT_EQ(m->bounds.max(), Vector3(3, 1, 2));
  uint64_t v = m->version();
  m->uv = {{0, 0}, {1, 0}, {0, 1}};
  EXPECT_GT(m->version(), v);
  m->RecalculateNormals();
  ASSERT_EQ(m->normals.size(), 3u);
  // The triangle lies flat in the plane z = 2, so its normal runs along z. The absolute value
  // leaves open which way it faces.
  EXPECT_NEAR(std::fabs(m->normals[0].z), 1, 1e-5);
  // Clear must reset the bounds as well, or an emptied mesh would keep its old extent.
  m->Clear();
  EXPECT_TRUE(m->vertices.empty());
  EXPECT_EQ(m->bounds.size(), Vector3(0, 0, 0));
}

}  // namespace
