// A root canvas with a reference resolution scales its whole layout with the screen: offsets,
// the text sizes the renderer is given, a sliced panel's corners and the places pointers hit, all
// by the same factor.
#include <gtest/gtest.h>

#include "framework/render/nineslice_mesh_renderer.h"
#include "platform/core/engine_fixture.h"
#include "platform/render/material.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace {

TEST(CanvasScaleTest, ScaleForScreenMatchesLongAndShortSidesAndNeverShrinks) {
  struct Case {
    int w, h;
    float expect;
  };
  const Case cases[] = {
      {1280, 720, 1},       {2560, 1440, 2}, {1920, 1080, 1.5f},
      {720, 1280, 1},       {1440, 2560, 2},  // upright: long side to long side
      {800, 450, 1},        {640, 360, 1},    // smaller: one pixel per unit
      {1280, 1440, 1.125f},                   // nearly square: the long sides decide
      {3840, 1080, 1.5f},                     // very wide: the short sides decide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    EXPECT_FLOAT_EQ(Canvas::ScaleForScreen(Vector2(1280, 720), c.w, c.h), c.expect);
    EXPECT_FLOAT_EQ(Canvas::ScaleForScreen(Vector2(720, 1280), c.w, c.h), c.expect);
  }
  EXPECT_FLOAT_EQ(Canvas::ScaleForScreen(Vector2(0, 0), 2560, 1440), 1);
}

class CanvasScaleLayoutTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = GameObject::Create("Canvas", true);
    canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = Vector2(1280, 720);
    // A nested canvas takes the root's scale whatever its own reference says.
    GameObject* inner =
        Child(root, "Inner", Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(0, 0));
    inner->AddComponent<Canvas>()->referenceResolution = Vector2(100, 100);
    // 68 units square, 8 in from the top right corner, as the pause button is.
    GameObject* b =
        Child(inner, "Button", Vector2(1, 1), Vector2(1, 1), Vector2(-76, -76), Vector2(-8, -8));
    b->AddComponent<Image>();
    button = b->AddComponent<Button>();
    text = Child(b, "Label", Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(0, 0))
               ->AddComponent<Text>();
    text->text = "II";
    text->fontSize = 34;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 34;
    text->raycastTarget = false;
  }
  static GameObject* Child(GameObject* parent, const char* name, Vector2 aMin, Vector2 aMax,
                           Vector2 oMin, Vector2 oMax) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->anchorMin = aMin, rt->anchorMax = aMax, rt->offsetMin = oMin, rt->offsetMax = oMax;
    return go;
  }
  const TextItem* DrawnText() {
    list = RenderList::Build();
    for (const DrawItem& item : list.ui)
      if (item.isText && item.source == text) return &item.text;
    return nullptr;
  }

  GameObject* root = nullptr;
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  Text* text = nullptr;
  RenderList list;
};

TEST_F(CanvasScaleLayoutTest, EverythingUnderTheCanvasScalesByOneFactor) {
  struct Case {
    int w, h;
    float k;
  };
  for (const Case& c :
       {Case{1280, 720, 1}, Case{2560, 1440, 2}, Case{1920, 1080, 1.5f}, Case{800, 450, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    Screen::SetSize(c.w, c.h);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.k);
    EXPECT_FLOAT_EQ(button->GetComponent<Graphic>()->canvas()->scaleFactor(), c.k);
    // In its own units the canvas is the screen divided by the factor...
    Rect own = static_cast<RectTransform*>(root->transform())->rect();
    EXPECT_FLOAT_EQ(own.width, c.w / c.k);
    EXPECT_FLOAT_EQ(own.height, c.h / c.k);
    // ...and on the screen the button's offsets are the factor's pixels each.
    Rect r = button->GetComponent<Graphic>()->ScreenRect();
    EXPECT_FLOAT_EQ(r.width, 68 * c.k);
    EXPECT_FLOAT_EQ(r.height, 68 * c.k);
    EXPECT_FLOAT_EQ(r.xMax(), c.w - 8 * c.k);
    EXPECT_FLOAT_EQ(r.yMax(), c.h - 8 * c.k);
    const TextItem* t = DrawnText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fontSize, static_cast<int>(34 * c.k));
    EXPECT_EQ(t->maxSize, static_cast<int>(34 * c.k));
    EXPECT_EQ(t->minSize, static_cast<int>(8 * c.k));
    EXPECT_FLOAT_EQ(t->rect.width, r.width);
    // A pointer finds the button where it is drawn, and only there.
    EXPECT_EQ(UI::ButtonAt(r.center()), button);
    EXPECT_EQ(UI::ButtonAt(Vector2(r.x - 2, r.center().y)), nullptr);
  }
}

TEST_F(CanvasScaleLayoutTest, WithoutAReferenceOneUnitIsOnePixel) {
  canvas->referenceResolution = Vector2(0, 0);
  Screen::SetSize(2560, 1440);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  EXPECT_FLOAT_EQ(button->GetComponent<Graphic>()->ScreenRect().width, 68);
  const TextItem* t = DrawnText();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fontSize, 34);
}

TEST_F(CanvasScaleLayoutTest, ASlicedPanelsCornersGrowWithTheCanvas) {
  // The button's panel, its region 40 units across: a quarter border is 10 units.
  auto* n = button->gameObject()->AddComponent<NinesliceMeshRenderer>();
  n->material = Material::Create();
  n->scale = 40;
  n->border = Rect(.25f, .25f, .25f, .25f);
  for (int k : {1, 2, 1}) {
    SCOPED_TRACE(k);
    Screen::SetSize(1280 * k, 720 * k);
    Step();
    // The same mesh in canvas units at either size, so nothing to rebuild...
    EXPECT_FLOAT_EQ(n->scaleFactor.x, 68.0f / 40);
    list = RenderList::Build();
    const DrawItem* item = nullptr;
    for (const DrawItem& d : list.ui)
      if (d.source == button->GetComponent<MeshRenderer>()) item = &d;
    ASSERT_NE(item, nullptr);
    // ...drawn k pixels per unit: the inner corner 10 units in from the outer one.
    Rect r = button->GetComponent<Graphic>()->ScreenRect();
    const std::vector<Vertex>& v = item->batch.vertices;
    ASSERT_GE(v.size(), 16u);
    EXPECT_NEAR(v[0].pos.x, r.x, 1e-3f);
    EXPECT_NEAR(v[5].pos.x - v[0].pos.x, 10.0f * k, 1e-3f);
    EXPECT_NEAR(v[5].pos.y - v[0].pos.y, 10.0f * k, 1e-3f);
    EXPECT_NEAR(v[15].pos.x - v[10].pos.x, 10.0f * k, 1e-3f);
  }
}

}  // namespace
