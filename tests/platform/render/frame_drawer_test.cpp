/*
 * Tests FrameDrawer against a fake RenderDevice that records texture ids, uploaded bytes and draw
 * calls instead of drawing. The layout tests ask LayoutText for lines directly; most others hand a
 * RenderList to a FrameDrawer and then read what reached the device and the drawer's stats. Lists
 * place things with y up from the bottom, while the device has y down from the top, so expected
 * positions and pixel rows come out flipped. The device's records pile up from frame to frame but
 * the stats start anew with each Draw, so a test that counts a later frame's draws clears them
 * first. The kit colour tests check the recolouring alone, and a later test uses that same
 * recolouring to work out the bytes it expects.
 */
#include "platform/render/frame_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace {

// Records what the drawer asks for. Text metrics: every byte is half the pixel size wide and
// a line is the pixel size high.
class FakeDevice : public RenderDevice {
 public:
  // One DrawTriangles call. Vertices and indices are copies, so a test can read them after Draw
  // has returned, whatever becomes of the arrays the drawer passed in.
  struct Draw {
    int texture, blend;
    std::vector<DeviceVertex> vertices;
    std::vector<int> indices;
  };
  int w = 200, h = 100;
  // Ids count up from 1 and are not used twice, so texture 0 in a Draw cannot be one that
  // CreateTexture made, and a higher id means a later texture.
  int nextId = 1;
  std::map<int, std::pair<int, int>> live;      // id -> size
  std::map<int, std::vector<uint8_t>> content;  // id -> last upload
  std::vector<Draw> draws;
  std::vector<std::string> rasterised;
  int clears = 0;

  int width() const override { return w; }
  int height() const override { return h; }
  // Records the size under the new id, which is how UpdateTexture knows how many bytes to read
  // from a bare pointer.
  int CreateTexture(int tw, int th, bool) override {
    live[nextId] = {tw, th};
    return nextId++;
  }
  // live.at throws for an id that was not created or is already destroyed, so an upload to such a
  // texture fails the test rather than passing unseen.
  void UpdateTexture(int id, const uint8_t* rgba) override {
    auto [tw, th] = live.at(id);
    content[id].assign(rgba, rgba + tw * th * 4);
  }
  // Takes the id out of live but leaves its bytes in content. live.size() therefore counts the
  // textures that exist now, while content still shows uploads whose texture has since been
  // dropped.
  void DestroyTexture(int id) override { live.erase(id); }
  void SetClip(const Rect*) override {}
  void Clear(Color32) override { ++clears; }
  void DrawTriangles(int texture, int blend, const DeviceVertex* v, int n, const int* idx,
                     int ni) override {
    draws.push_back({texture, blend, {v, v + n}, {idx, idx + ni}});
  }
  Bitmap ReadPixels() override { return Bitmap(); }
  void Present() override {}
  // Multiplies before halving, so at most half a pixel is lost for the whole string, not for each
  // byte: "abc" at size 5 is 15 / 2 = 7. Layout cases at size 10 can count on exactly 5 pixels a
  // character.
  int TextWidth(const std::string& s, int size, FontStyle) override {
    return static_cast<int>(s.size()) * size / 2;
  }
  int LineHeight(int size, FontStyle) override { return size; }
  // Fills the bitmap with opaque white at the measured size, "hi" at size 10 giving 10 x 10
  // pixels. Empty text has no width and returns false. Each call is noted first, so the length of
  // rasterised tells whether the drawer used its cache.
  bool RasterizeText(const std::string& s, int size, FontStyle style, Bitmap& out) override {
    rasterised.push_back(s);
    out.width = TextWidth(s, size, style);
    out.height = size;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    return out.width > 0;
  }
};

// One row of the layout table: the item to lay out, then the font size and lines it should come
// to. The size is listed apart from the item's own because best fit replaces it.
struct LayoutCase {
  const char* name;
  TextItem item;
  int fontSize;
  std::vector<std::string> lines;
  std::vector<Vector2> topLefts;  // device space; empty: not checked
};

// Builds a text item with wrapping and vertical clipping on unless the caller says otherwise, so a
// case names just the setting it is about.
TextItem Item(const char* text, Rect r, int size, TextAnchor a = TextAnchor::UpperLeft,
              bool wrap = true, bool clip = true) {
  TextItem t;
  t.text = text;
  t.rect = r;
  t.fontSize = size;
  t.alignment = a;
  t.wrap = wrap;
  t.clipVertical = clip;
  return t;
}

TEST(FrameDrawerLayout, WrapsAlignsTruncatesAndFits) {
  // Screen 100 high: a rectangle at y = 0 with height 40 has its top at device y 60.
  TextItem spaced = Item("a\nb", Rect(0, 0, 100, 100), 10);
  spaced.lineSpacing = 1.5f;
  // Best fit by width: four characters at size s take 4 * s / 2 = 2s pixels, so 40 pixels allow s
  // = 20. Starting from 14 and with a maximum of 40, a result of 20 can come from neither the
  // item's own size nor its limits.
  TextItem fit = Item("abcd", Rect(0, 0, 40, 100), 14);
  fit.bestFit = true;
  fit.minSize = 4;
  fit.maxSize = 40;
  // Best fit by height: three lines of size s need 3s pixels, so a height of 30 gives 10, although
  // the width would allow far more.
  TextItem fitTall = Item("a\nb\nc", Rect(0, 0, 100, 30), 14);
  fitTall.bestFit = true;
  fitTall.minSize = 4;
  fitTall.maxSize = 40;
  // Expected values follow from the fake metrics. "aa bb" is 25 pixels and fits in 30, but "aa bb
  // cc" is 40 and wraps. Centred, a 10 x 10 "ab" in 100 x 40 starts at x = 45 and at y = 60 + 15 =
  // 75. In the lower right case the rectangle ends at x = 60 and device y = 80, which puts the
  // text at 50, 70. With a height of 25 the third line would end at 30, so clipping drops it.
  // Spacing of 1.5 puts the second line at 15.
  const LayoutCase cases[] = {
      {"wraps at words",
       Item("aa bb cc", Rect(0, 0, 30, 40), 10),
       10,
       {"aa bb", "cc"},
       {{0, 60}, {0, 70}}},
      {"breaks a long word", Item("abcdefgh", Rect(0, 0, 20, 40), 10), 10, {"abcd", "efgh"}, {}},
      {"keeps newlines without wrapping",
       Item("one two\nthree", Rect(0, 0, 10, 40), 10, TextAnchor::UpperLeft, false),
       10,
       {"one two", "three"},
       {}},
      {"centres both ways",
       Item("ab", Rect(0, 0, 100, 40), 10, TextAnchor::MiddleCenter),
       10,
       {"ab"},
       {{45, 75}}},
      {"lower right",
       Item("ab", Rect(10, 20, 50, 40), 10, TextAnchor::LowerRight),
       10,
       {"ab"},
       {{50, 70}}},
      {"drops lines below the rectangle",
       Item("a\nb\nc", Rect(0, 0, 100, 25), 10),
       10,
       {"a", "b"},
       {}},
      {"overflow keeps them",
       Item("a\nb\nc", Rect(0, 0, 100, 25), 10, TextAnchor::UpperLeft, true, false),
       10,
       {"a", "b", "c"},
       {}},
      {"line spacing", spaced, 10, {"a", "b"}, {{0, 0}, {0, 15}}},
      {"best fit limited by width", fit, 20, {"abcd"}, {}},
      {"best fit limited by height", fitTall, 10, {"a", "b", "c"}, {}},
  };
  FakeDevice d;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument is the screen height used to turn the rectangle's y up into device y down.
    TextLayout l = FrameDrawer::LayoutText(d, c.item, 100);
    EXPECT_EQ(l.fontSize, c.fontSize);
    std::vector<std::string> texts;
    for (const TextLine& line : l.lines) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines);
    // Bounded by both lists because the comparison above does not stop the test: with too few
    // lines, indexing by the expected count would run past the end.
    for (size_t i = 0; i < c.topLefts.size() && i < l.lines.size(); ++i) {
      EXPECT_FLOAT_EQ(l.lines[i].x, c.topLefts[i].x) << "line " << i;
      EXPECT_FLOAT_EQ(l.lines[i].y, c.topLefts[i].y) << "line " << i;
    }
  }
}

// Checks the bounds rather than exact lines. At size 8 a character is 4 pixels, so 57 pixels hold
// 14 of them, and the 59 characters cannot fit on three lines even with the spaces at the breaks
// dropped. The half pixel of slack leaves room for rounding when a line is centred.
TEST(FrameDrawerLayout, WrappedLinesStayInsideTheRectangle) {
  FakeDevice d;
  TextItem t = Item("the quick brown fox jumps over the lazy dog again and again",
                    Rect(13, 5, 57, 90), 8, TextAnchor::UpperCenter);
  TextLayout l = FrameDrawer::LayoutText(d, t, 100);
  ASSERT_GT(l.lines.size(), 3u);
  for (const TextLine& line : l.lines) {
    EXPECT_GE(line.x, t.rect.x - 0.5f) << line.text;
    EXPECT_LE(line.x + line.width, t.rect.xMax() + 0.5f) << line.text;
    EXPECT_GE(line.y, 100 - t.rect.yMax() - 0.5f) << line.text;
    EXPECT_LE(line.y + l.lineHeight, 100 - t.rect.y + 0.5f) << line.text;
  }
}

// Each test gets a fresh fixture and with it a fresh device, so ids start at 1 again. A test's
// FrameDrawer keeps using the device between calls and must not outlive it; being a local of the
// test body, it goes first.
class FrameDrawerTest : public EngineTest {
 protected:
  // Corners run bottom left, top left, top right, bottom right, with v = 0 at the bottom. Tests
  // rely on this order when they read vertices[0] as the bottom left and vertices[1] as the top
  // left.
  static DrawItem Quad(const Texture2D* tex, const Material* m, Rect r, int blend = kBlendAlpha) {
    DrawItem item;
    item.batch.texture = tex;
    item.batch.material = m;
    item.batch.blend = blend;
    Color32 white(255, 255, 255, 255);
    item.batch.vertices = {{{r.x, r.y}, {0, 0}, white},
                           {{r.x, r.yMax()}, {0, 1}, white},
                           {{r.xMax(), r.yMax()}, {1, 1}, white},
                           {{r.xMax(), r.y}, {1, 0}, white}};
    item.batch.indices = {0, 1, 2, 0, 2, 3};
    return item;
  }
  static DrawItem TextAt(const char* s, Rect r) {
    DrawItem item;
    item.isText = true;
    item.text = Item(s, r, 10);
    return item;
  }
  FakeDevice device;
};

// Follows one frame through in order: the camera's background, its items, its debug lines when
// switched on, then the UI. The lists are laid out for 200 x 100, the fake device's own size, so
// positions are flipped but not scaled.
TEST_F(FrameDrawerTest, DrawsPassesThenUiInDeviceSpace) {
  Texture2D* a = Texture2D::Create(2, 2);
  Texture2D* b = Texture2D::Create(2, 2);
  RenderList list;
  list.screenWidth = 200;
  list.screenHeight = 100;
  CameraPass pass;
  pass.pixelRect = Rect(0, 0, 200, 100);
  pass.clearFlags = CameraClearFlags::SolidColor;
  pass.backgroundColor = Color(0, 0, 1, 0);
  pass.items.push_back(Quad(a, nullptr, Rect(10, 20, 30, 40)));
  pass.items.push_back(Quad(b, nullptr, Rect(0, 0, 5, 5), kBlendAdditive));
  pass.lines.push_back({{0, 0}, {50, 50}, Color32(255, 0, 0, 255)});
  list.cameras.push_back(pass);
  list.ui.push_back(TextAt("hi", Rect(0, 0, 100, 100)));

  // The list stays untouched between the two draws below; the drawer's debug line switch is what
  // makes the second frame differ.
  FrameDrawer drawer(device);
  drawer.Draw(list);
  ASSERT_EQ(device.draws.size(), 4u);  // background, a, b, text; debug lines are off
  const auto& bg = device.draws[0];
  EXPECT_EQ(bg.texture, 0);
  EXPECT_EQ(bg.blend, kBlendOpaque);
  EXPECT_EQ(bg.vertices[0].color.b, 255);
  EXPECT_EQ(bg.vertices[0].color.a, 255);  // a camera clears opaque whatever its alpha
  const auto& qa = device.draws[1];
  EXPECT_NE(qa.texture, 0);
  // Bottom-left (10, 20) with v = 0 becomes device (10, 80) with v = 1.
  EXPECT_FLOAT_EQ(qa.vertices[0].x, 10);
  EXPECT_FLOAT_EQ(qa.vertices[0].y, 80);
  EXPECT_FLOAT_EQ(qa.vertices[0].v, 1);
  // The top edge is at y = 20 + 40 = 60 from the bottom, which is device y 100 - 60 = 40, and
  // takes the texture's first row, v = 0.
  EXPECT_FLOAT_EQ(qa.vertices[1].y, 40);
  EXPECT_FLOAT_EQ(qa.vertices[1].v, 0);
  EXPECT_EQ(device.draws[2].blend, kBlendAdditive);
  EXPECT_NE(device.draws[2].texture, qa.texture);
  EXPECT_EQ(device.draws[3].blend, kBlendAlpha);
  EXPECT_EQ(device.rasterised, (std::vector<std::string>{"hi"}));
  EXPECT_EQ(drawer.stats().drawCalls, 4);

  // The device adds to draws on each frame, so without this the indices below would still point at
  // the first frame.
  device.draws.clear();
  drawer.drawDebugLines = true;
  drawer.Draw(list);
  ASSERT_EQ(device.draws.size(), 5u);
  EXPECT_EQ(device.draws[3].texture, 0);  // lines after the pass's items, before the UI
  EXPECT_EQ(device.draws[3].vertices[0].color.r, 255);
}

// A kit's colours are baked into the uploaded bytes, so one image drawn plain and with a kit needs
// two device textures. Each is uploaded again only when its pixels or its colours change.
TEST_F(FrameDrawerTest, UploadsTexturesOncePerVersionAndKitWithRowsFromTheTop) {
  Texture2D* tex = Texture2D::Create(1, 2);
  tex->SetPixel(0, 0, Color(1, 0, 1, 1));  // bottom: primary key
  tex->SetPixel(0, 1, Color(1, 1, 1, 1));  // top: white
  tex->Apply();
  Material* kit = Material::Create();
  kit->SetColor("_Primary", Color(0, 1, 0, 1));
  RenderList list;
  CameraPass pass;
  pass.pixelRect = Rect(0, 0, 200, 100);
  // With nothing to clear there is no background draw, so draws[0] and draws[1] are the two quads.
  pass.clearFlags = CameraClearFlags::Nothing;
  pass.items.push_back(Quad(tex, nullptr, Rect(0, 0, 10, 10)));
  pass.items.push_back(Quad(tex, kit, Rect(20, 0, 10, 10)));
  list.cameras.push_back(pass);

  FrameDrawer drawer(device);
  drawer.Draw(list);
  EXPECT_EQ(drawer.stats().textureUploads, 2);
  ASSERT_EQ(device.draws.size(), 2u);
  // Rows go up top first: the white pixel at y = 1 comes before the magenta one at y = 0. The kit
  // turns that magenta key into its green and leaves the white alone.
  const auto& plain = device.content.at(device.draws[0].texture);
  const auto& kitted = device.content.at(device.draws[1].texture);
  EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.end()),
            (std::vector<uint8_t>{255, 255, 255, 255, 255, 0, 255, 255}));
  EXPECT_EQ(std::vector<uint8_t>(kitted.begin(), kitted.end()),
            (std::vector<uint8_t>{255, 255, 255, 255, 0, 255, 0, 255}));

  drawer.Draw(list);
  // Neither the texture nor the kit has changed, so the second frame reuses both device textures.
  EXPECT_EQ(drawer.stats().textureUploads, 0);

  tex->SetPixel(0, 1, Color(0, 0, 0, 1));
  tex->Apply();
  kit->SetColor("_Primary", Color(0, 0, 1, 1));  // a new colour set is a texture of its own
  drawer.Draw(list);
  // Both go up again: the plain one for its new pixels, the kitted one for new pixels and new
  // colours.
  EXPECT_EQ(drawer.stats().textureUploads, 2);
  // Byte 6 is the blue channel of the second pixel, the bottom one, now in the kit's blue; byte 0
  // is the red of the top pixel, now black. draws was not cleared, so back() is the kitted quad of
  // the latest frame.
  EXPECT_EQ(device.content.at(device.draws.back().texture)[4 + 2], 255);
  EXPECT_EQ(device.content.at(device.draws.back().texture)[0], 0);
}

// Colour sets of one image that are drawn in the same frame must live side by side, or two teams
// would upload again on each frame. A set that a new one pushes out goes at once, without waiting
// out a number of unused frames, so trying many colours does not pile up textures.
TEST_F(FrameDrawerTest, NewKitColoursReplaceTheOldAtOnceWhileKitsDrawnTogetherStay) {
  Texture2D* tex = Texture2D::Create(2, 2);
  tex->Apply();
  Material* home = Material::Create();
  Material* away = Material::Create();
  home->SetColor("_Primary", Color(0, 1, 0, 1));
  away->SetColor("_Primary", Color(1, 0, 0, 1));
  RenderList list;
  CameraPass pass;
  pass.pixelRect = Rect(0, 0, 200, 100);
  pass.clearFlags = CameraClearFlags::Nothing;
  pass.items.push_back(Quad(tex, home, Rect(0, 0, 10, 10)));
  pass.items.push_back(Quad(tex, away, Rect(20, 0, 10, 10)));
  list.cameras.push_back(pass);

  FrameDrawer drawer(device);
  drawer.Draw(list);
  EXPECT_EQ(device.live.size(), 2u);  // both sides on the field
  drawer.Draw(list);
  EXPECT_EQ(device.live.size(), 2u);

  // One side chosen anew: only its figure is drawn, in the new colours.
  list.cameras[0].items.pop_back();
  home->SetColor("_Primary", Color(0, 0, 1, 1));
  drawer.Draw(list);
  // One upload for the blue set, and one texture left: home's green and away's red were both
  // missing from this frame and are destroyed.
  EXPECT_EQ(drawer.stats().textureUploads, 1);
  EXPECT_EQ(device.live.size(), 1u);
  // The colours it no longer shows come back when drawn again.
  list.cameras[0].items.push_back(Quad(tex, away, Rect(20, 0, 10, 10)));
  drawer.Draw(list);
  // Away's red has to be uploaded anew since its texture went, while home's blue is still there
  // and drawn in the same frame, so it stays.
  EXPECT_EQ(drawer.stats().textureUploads, 1);
  EXPECT_EQ(device.live.size(), 2u);
}

// Rasterised text is kept by its content: the same string costs one RasterizeText call however
// many frames show it, and its texture is destroyed after going undrawn for longer than
// keepUnusedFrames.
TEST_F(FrameDrawerTest, CachesTextAndDropsWhatGoesUnused) {
  RenderList list;
  list.ui.push_back(TextAt("score", Rect(0, 0, 100, 100)));
  FrameDrawer drawer(device);
  drawer.keepUnusedFrames = 5;
  drawer.Draw(list);
  drawer.Draw(list);
  EXPECT_EQ(device.rasterised.size(), 1u);
  EXPECT_EQ(device.live.size(), 1u);

  list.ui[0].text.text = "score 2";
  // Forty frames are far beyond the five that an unused texture is kept, so the check does not
  // depend on the exact frame in which "score" goes. "score 2" is drawn in each of them and is
  // rasterised once.
  for (int i = 0; i < 40; ++i) drawer.Draw(list);
  EXPECT_EQ(device.rasterised.size(), 2u);
  EXPECT_EQ(device.live.size(), 1u);  // the old line's texture went

  drawer.ClearCaches();
  EXPECT_TRUE(device.live.empty());
}

class KitColorsTest : public EngineTest {};

struct KitCase {
  Color32 in, out;
};

// A key pixel of strength k is (k, 0, k) for primary, (0, k, k) for secondary and (k, k/2, 0) for
// skin; its replacement is the kit colour times k / 255, with the alpha kept. The skin case at k =
// 200 gives 204 * 200 / 255 = 160 and 153 * 200 / 255 = 120. The last five rows must come back
// unchanged, such as (255, 100, 0), whose green is not half its red.
TEST_F(KitColorsTest, ReplacesKeyFamiliesKeepingShadeAndAlpha) {
  KitColors k;
  k.hasPrimary = k.hasSecondary = k.hasSkin = true;
  k.primary = Color32(255, 0, 0, 255);
  k.secondary = Color32(0, 0, 255, 255);
  k.skin = Color32(255, 204, 153, 255);
  const KitCase cases[] = {
      {{255, 0, 255, 255}, {255, 0, 0, 255}},      // full primary key
      {{200, 0, 200, 255}, {200, 0, 0, 255}},      // darker shade
      {{0, 100, 100, 128}, {0, 0, 100, 128}},      // secondary, alpha kept
      {{255, 127, 0, 255}, {255, 204, 153, 255}},  // skin, k/2 rounded down
      {{255, 128, 0, 255}, {255, 204, 153, 255}},  // or up
      {{200, 100, 0, 255}, {200, 160, 120, 255}},
      {{200, 10, 200, 255}, {200, 10, 200, 255}},  // near the key is not the key
      {{200, 0, 0, 255}, {200, 0, 0, 255}},
      {{255, 255, 255, 255}, {255, 255, 255, 255}},
      {{0, 0, 0, 255}, {0, 0, 0, 255}},
      {{255, 100, 0, 255}, {255, 100, 0, 255}},
  };
  for (const KitCase& c : cases) {
    Color32 got = k.Apply(c.in);
    // The input colour is printed to tell which row failed. The casts are there because a byte
    // channel would be streamed as a character.
    EXPECT_EQ(got.r, c.out.r) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
    EXPECT_EQ(got.g, c.out.g) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
    EXPECT_EQ(got.b, c.out.b) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
    EXPECT_EQ(got.a, c.out.a) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
  }
}

// A null material and one with no kit colours both give an empty set. Once _Secondary is red, cyan
// (0, 255, 255) becomes (255, 0, 0), while magenta keeps its blue of 255 since no primary was set.
TEST_F(KitColorsTest, OnlyTheColoursAMaterialSetsApply) {
  EXPECT_FALSE(KitColors::Of(nullptr).any());
  Material* m = Material::Create();
  EXPECT_FALSE(KitColors::Of(m).any());
  m->SetColor("_Secondary", Color(1, 0, 0, 1));
  KitColors k = KitColors::Of(m);
  EXPECT_TRUE(k.hasSecondary);
  EXPECT_FALSE(k.hasPrimary);
  Color32 magenta = k.Apply(Color32(255, 0, 255, 255));
  EXPECT_EQ(magenta.b, 255);  // primary key untouched
  Color32 cyan = k.Apply(Color32(0, 255, 255, 255));
  EXPECT_EQ(cyan.r, 255);
  EXPECT_EQ(cyan.g, 0);
  Object::DestroyImmediate(m);
}

}  // namespace

// After an upload a texture may let go of its pixels only if it can get them back. One loaded from
// an image can decode it again; one painted by code has no other source and must hold on to them.
TEST_F(FrameDrawerTest, UploadedImagesLeaveTheirPixelsToTheDeviceAndReadBackTheSame) {
  Bitmap img;
  img.width = 3, img.height = 2;
  img.rgba = {10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0,
              1,  2,  3,  255, 4,  5,  6,  7,   8,  9,  10, 11};
  std::vector<uint8_t> png;
  ASSERT_TRUE(ImageCodec::EncodePng(img, png));
  Texture2D* loaded = Texture2D::Create(0, 0);
  ASSERT_TRUE(loaded->LoadImage(png));
  // Read before the first draw, so it is a copy to compare with what the texture gives after its
  // pixels have been released and decoded again.
  const std::vector<Color32> before = loaded->GetPixels32();
  Texture2D* painted = Texture2D::Create(2, 2);
  painted->SetPixel(1, 1, Color(1, 0, 0, 1));
  painted->Apply();
  RenderList list;
  list.ui.push_back(Quad(loaded, nullptr, Rect(0, 0, 10, 10)));
  list.ui.push_back(Quad(painted, nullptr, Rect(20, 0, 10, 10)));
  FrameDrawer drawer(device);
  drawer.Draw(list);
  EXPECT_EQ(drawer.stats().textureUploads, 2);
  EXPECT_FALSE(loaded->holdsPixels());  // decoded again from its image when read
  EXPECT_TRUE(painted->holdsPixels());  // drawn by code: nothing to rebuild it from
  EXPECT_EQ(loaded->GetPixels32(), before);
  // The alpha of 128 belongs to the second pixel of the image's top row, which is y = 1 in a
  // texture whose row 0 is at the bottom.
  EXPECT_EQ(loaded->GetPixel32(1, 1).a, 128);
  // Written after a release, the pixels stay: they no longer match the image.
  loaded->ReleasePixels();
  // Setting one pixel while none are held must first bring back the others: the alpha of 128 at
  // (1, 1) is checked again below. From here on the image no longer describes the texture, so the
  // next release has to leave the pixels in place.
  loaded->SetPixel(0, 0, Color(0, 1, 0, 1));
  loaded->ReleasePixels();
  EXPECT_TRUE(loaded->holdsPixels());
  EXPECT_EQ(loaded->GetPixel32(0, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(loaded->GetPixel32(1, 1).a, 128);
}

// Kit colours are made from the image: two sets in one frame from the pixels decoded once, and
// a set chosen after the pixels went from the image decoded straight into the upload.
TEST_F(FrameDrawerTest, KitColoursComeFromTheImageBeforeAndAfterItsPixelsGo) {
  Bitmap img;
  img.width = 2, img.height = 2;
  img.rgba = {255, 0, 255, 255, 0, 255, 255, 200,  // top row: primary key, secondary key
              128, 0, 128, 255, 9, 8,   7,   255};
  std::vector<uint8_t> png;
  ASSERT_TRUE(ImageCodec::EncodePng(img, png));
  Texture2D* sheet = Texture2D::Create(0, 0);
  ASSERT_TRUE(sheet->LoadImage(png));
  auto kit = [](Color primary) {
    Material* m = Material::Create();
    m->SetColor("_Primary", primary);
    return m;
  };
  Material* red = kit(Color(1, 0, 0, 1));
  Material* blue = kit(Color(0, 0, 1, 1));
  Material* green = kit(Color(0, 1, 0, 1));
  // What the device should get, top row first: the image's rows recoloured.
  auto expected = [&](const Material* m) {
    // Uses the same Apply as the drawer, in the image's own row order, so no flip is needed. For
    // red the top row becomes (255, 0, 0, 255) and an unchanged (0, 255, 255, 200), since no
    // secondary is set; the half strength key (128, 0, 128) becomes (128, 0, 0), and (9, 8, 7) is
    // no key and stays.
    KitColors k = KitColors::Of(m);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
      Color32 c = k.Apply(Color32(img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]));
      out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
    return out;
  };
  FrameDrawer drawer(device);
  RenderList both;
  both.ui.push_back(Quad(sheet, red, Rect(0, 0, 10, 10)));
  both.ui.push_back(Quad(sheet, blue, Rect(20, 0, 10, 10)));
  both.ui.push_back(Quad(sheet, red, Rect(40, 0, 10, 10)));
  drawer.Draw(both);
  // Three quads but two colour sets: the second red quad shares the first one's texture.
  EXPECT_EQ(drawer.stats().textureUploads, 2);
  EXPECT_FALSE(sheet->holdsPixels());
  std::vector<std::vector<uint8_t>> uploads;
  // The map runs in id order, which is the order of creation, so red's bytes come first and blue's
  // second.
  for (auto& [id, bytes] : device.content) uploads.push_back(bytes);
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(uploads[0], expected(red));
  EXPECT_EQ(uploads[1], expected(blue));
  RenderList later;
  later.ui.push_back(Quad(sheet, green, Rect(0, 0, 10, 10)));
  drawer.Draw(later);
  ASSERT_EQ(drawer.stats().textureUploads, 1);
  // The highest id is the newest texture, the green one. Earlier uploads are still in content even
  // if their textures were destroyed.
  EXPECT_EQ(device.content.rbegin()->second, expected(green));
  EXPECT_FALSE(sheet->holdsPixels()) << "read once for the upload, not held after";
  for (Object* o : std::initializer_list<Object*>{red, blue, green}) Object::DestroyImmediate(o);
}

// A quad hides what was drawn before it only if it covers the whole device and both its texture
// and its tint are fully opaque. Each case misses at most one of these conditions, by as little as
// one pixel or one step of alpha.
TEST_F(FrameDrawerTest, WhatAnOpaquePanelOverTheScreenHidesIsNotDrawn) {
  Texture2D* solid = Texture2D::Create(2, 2);
  Texture2D* seeThrough = Texture2D::Create(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      solid->SetPixel(x, y, Color(0, 0, 1, 1));
      // Half of the texels are opaque, so a check that looked at just some of them could take this
      // texture for a solid one.
      seeThrough->SetPixel(x, y, Color(0, 0, 1, x == 0 ? 0.5f : 1));
    }
  solid->Apply();
  seeThrough->Apply();
  struct Case {
    const char* name;
    const Texture2D* panel;
    Rect rect;
    Color32 tint;
    bool hides;
  };
  const Case cases[] = {
      {"opaque over the whole screen", solid, Rect(0, 0, 200, 100), Color32(255, 255, 255, 255),
       true},
      {"opaque and larger than the screen", solid, Rect(-5, -5, 210, 110),
       Color32(255, 255, 255, 255), true},
      {"a pixel short of the edge", solid, Rect(0, 0, 199, 100), Color32(255, 255, 255, 255),
       false},
      {"a see-through texture", seeThrough, Rect(0, 0, 200, 100), Color32(255, 255, 255, 255),
       false},
      {"a see-through tint", solid, Rect(0, 0, 200, 100), Color32(255, 255, 255, 254), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderList list;
    CameraPass pass;
    pass.pixelRect = Rect(0, 0, 200, 100);
    pass.clearFlags = CameraClearFlags::SolidColor;
    pass.items.push_back(Quad(solid, nullptr, Rect(10, 10, 20, 20)));
    list.cameras.push_back(pass);
    list.ui.push_back(TextAt("under", Rect(0, 0, 100, 20)));
    DrawItem panel = Quad(c.panel, nullptr, c.rect);
    for (Vertex& v : panel.batch.vertices) v.color = c.tint;
    list.ui.push_back(panel);
    list.ui.push_back(TextAt("over", Rect(0, 0, 100, 20)));
    FrameDrawer drawer(device);
    device.draws.clear();
    drawer.Draw(list);
    // The camera's clear and quad and the text under the panel, then the panel and its text.
    EXPECT_EQ(device.draws.size(), c.hides ? 2u : 5u);
    // With skipping off, the same list must give the full five draws, which shows that the smaller
    // count came from hiding and not from the list.
    drawer.skipHidden = false;
    device.draws.clear();
    drawer.Draw(list);
    EXPECT_EQ(device.draws.size(), 5u);
  }
}

// Devices take coordinates from 0 to 1, so the drawer has to cut a quad where u or v crosses a
// whole number and bring each piece into range. Here u is cut at 1 and 2 and v at 0, which makes 3
// x 2 = 6 pieces.
TEST_F(FrameDrawerTest, TexturesRepeatOrClampPastTheirEdgesWithinWhatDevicesTake) {
  // A quad over device x 0..100 whose coordinates run u 0.5..2.5 and v -0.25..0.75 (scrolled
  // and tiled by its material): the device gets pieces in 0..1 that map as the quad did.
  for (TextureWrapMode mode : {TextureWrapMode::Repeat, TextureWrapMode::Clamp}) {
    SCOPED_TRACE(mode == TextureWrapMode::Repeat ? "repeat" : "clamp");
    Texture2D* tex = Texture2D::Create(4, 4);
    tex->wrapMode = mode;
    RenderList list;
    list.screenWidth = 200;
    list.screenHeight = 100;
    DrawItem q = Quad(tex, nullptr, Rect(0, 0, 100, 100));
    for (Vertex& v : q.batch.vertices) v.uv = Vector2(0.5f + 2 * v.uv.x, v.uv.y - 0.25f);
    list.ui.push_back(q);
    device.draws.clear();
    FrameDrawer drawer(device);
    drawer.Draw(list);
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& d = device.draws[0];
    // Cut whole, the quad comes apart into quads (which devices copy), not triangles: three
    // steps of u by two of v.
    ASSERT_EQ(d.indices.size(), 6u * 6);
    for (size_t i = 0; i < d.indices.size(); i += 6) {
      int corners[4];
      // Each run of six indices has to form a quad by itself, so the two triangles of a piece must
      // stay next to each other in the list.
      EXPECT_TRUE(render_detail::QuadCorners(d.indices.data() + i,
                                             static_cast<int>(d.vertices.size()), corners));
    }
    float area = 0;
    for (size_t i = 0; i < d.indices.size(); i += 3) {
      const DeviceVertex* t[3] = {&d.vertices[d.indices[i]], &d.vertices[d.indices[i + 1]],
                                  &d.vertices[d.indices[i + 2]]};
      // Compares centres, not corners: u = 1 at a cut may rightly be 1 for the piece on one side
      // and 0 for the other, while a centre lies inside its piece and has one answer. Coordinates
      // change evenly across a triangle, so the mean of its corners' values is the value at its
      // centre.
      float cx = 0, cy = 0, cu = 0, cv = 0;
      for (const DeviceVertex* v : t) {
        EXPECT_TRUE(v->u >= 0 && v->u <= 1 && v->v >= 0 && v->v <= 1);
        cx += v->x / 3, cy += v->y / 3, cu += v->u / 3, cv += v->v / 3;
      }
      // Half the cross product of two edges, made positive so that the direction of the corners
      // does not matter.
      area += std::fabs((t[1]->x - t[0]->x) * (t[2]->y - t[0]->y) -
                        (t[1]->y - t[0]->y) * (t[2]->x - t[0]->x)) /
              2;
      // Where the quad had (u, v) at the centre of this piece.
      float u = 0.5f + 2 * cx / 100, v = -0.25f + (100 - cy) / 100;
      // At u = 2.25, repeating gives 0.25 and clamping gives 1; at v = -0.1 they give 0.9 and 0.
      float wantU = mode == TextureWrapMode::Repeat ? u - std::floor(u) : std::clamp(u, 0.f, 1.f);
      float wantV = mode == TextureWrapMode::Repeat ? v - std::floor(v) : std::clamp(v, 0.f, 1.f);
      EXPECT_NEAR(cu, wantU, 1e-3f);
      EXPECT_NEAR(1 - cv, wantV, 1e-3f);  // device rows run from the top
    }
    EXPECT_NEAR(area, 100 * 100, 0.5f);  // no gap, no overlap
  }
}
