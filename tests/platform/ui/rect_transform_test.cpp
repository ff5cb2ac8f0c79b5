/*
 * Checks how a RectTransform turns anchors, offsets, pivot, scale and local position into a screen
 * rectangle whose origin is the lower-left corner. The tests build objects through MakeUi and
 * compare ResolvedRect with numbers worked out by hand, or check the derived values and the
 * setters that write back into the offsets. Screen size is shared state that feeds every root
 * rectangle, so a test sets it before resolving.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/core/engine_fixture.h"
#include "platform/ui/canvas.h"

namespace {

class RectTransformTest : public EngineTest {
 protected:
  // The cast is unchecked, so it holds only for objects created with true as the second argument
  // of Create, as MakeUi does.
  static RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

  // Writes the layout fields after parenting, so a test starts from exactly the values it passed.
  // With a null parent the object stays a root and its anchors refer to the screen.
  GameObject* MakeUi(const std::string& name, Transform* parent, Vector2 aMin, Vector2 aMax,
                     Vector2 oMin, Vector2 oMax, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name, true);
    if (parent) go->transform()->SetParent(parent, false);
    RectTransform* rt = Rt(go);
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->offsetMin = oMin;
    rt->offsetMax = oMax;
    rt->pivot = pivot;
    return go;
  }
};

// The tolerance absorbs float rounding from multiplying anchors and scales by sizes.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTransformTest, CreateGivesRegisteredRectTransformWithLayoutFields) {
  GameObject* go = GameObject::Create("ui", true);
  ASSERT_NE(dynamic_cast<RectTransform*>(go->transform()), nullptr);
  const TypeInfo* t = TypeRegistry::Find("RectTransform");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& f : t->fields) names.push_back(f.name);
  // Compares an ordered list, so adding, dropping or reordering a registered field fails here.
  // Inherited fields are not in this list, though FindField still reaches them.
  EXPECT_EQ(names, (std::vector<std::string>{"anchorMin", "anchorMax", "offsetMin", "offsetMax",
                                             "pivot"}));
  ASSERT_NE(t->FindField("localScale"), nullptr);  // inherited from Transform
}

TEST_F(RectTransformTest, AnchorsResolveAgainstTheScreenAtTwoSizes) {
  struct Case {
    const char* what;
    Vector2 aMin, aMax, oMin, oMax;
    Rect at1280x720, at800x600;
  };
  // Each corner is anchor * screen size + offset. For the fixed centre at 1280x720 the left edge
  // is 640 - 50 = 590 and the right 640 + 50 = 690, giving width 100; for the insets the width is
  // (1280 - 30) - 10 = 1240.
  const Case cases[] = {
      {"fixed centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {-50, -25},
       {50, 25},
       {590, 335, 100, 50},
       {350, 275, 100, 50}},
      {"stretch with insets",
       {0, 0},
       {1, 1},
       {10, 20},
       {-30, -40},
       {10, 20, 1240, 660},
       {10, 20, 760, 540}},
      {"bottom-right corner",
       {1, 0},
       {1, 0},
       {-110, 10},
       {-10, 60},
       {1170, 10, 100, 50},
       {690, 10, 100, 50}},
      {"top band", {0, 1}, {1, 1}, {0, -80}, {0, 0}, {0, 640, 1280, 80}, {0, 520, 800, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = MakeUi(c.what, nullptr, c.aMin, c.aMax, c.oMin, c.oMax);
    Screen::SetSize(1280, 720);
    Rect a = Rt(go)->ResolvedRect();
    ExpectRect(a, c.at1280x720.x, c.at1280x720.y, c.at1280x720.width, c.at1280x720.height);
    // The same object is resolved again with nothing but the screen changed, so a rectangle cached
    // from the first call would fail.
    Screen::SetSize(800, 600);
    Rect b = Rt(go)->ResolvedRect();
    ExpectRect(b, c.at800x600.x, c.at800x600.y, c.at800x600.width, c.at800x600.height);
  }
}

TEST_F(RectTransformTest, NestedRectsUnderACanvasUseTheParentRectAndScale) {
  Screen::SetSize(1280, 720);
  // The canvas covers the screen whatever its own fields say.
  GameObject* canvas = MakeUi("Canvas", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {-5, -5}, {5, 5});
  canvas->AddComponent<Canvas>();
  // Its own fields would give a 10x10 box around (640, 360).
  ExpectRect(Rt(canvas)->ResolvedRect(), 0, 0, 1280, 720);

  GameObject* panel =
      MakeUi("Panel", canvas->transform(), {0, 0}, {1, 1}, {100, 100}, {-100, -100});
  ExpectRect(Rt(panel)->ResolvedRect(), 100, 100, 1080, 520);

  GameObject* child =
      MakeUi("Child", panel->transform(), {0, 0}, {0, 0}, {10, 10}, {60, 40}, {0, 0});
  // The child's anchors sit on the panel's lower-left corner at 100, and the offset of 10 gives
  // 110.
  ExpectRect(Rt(child)->ResolvedRect(), 110, 110, 50, 30);
  // rect() is measured from the pivot, so a pivot of (0, 0) puts its corner at the origin.
  ExpectRect(Rt(child)->rect(), 0, 0, 50, 30);

  // localScale scales about the pivot (the lower-left corner here); localPosition moves it.
  child->transform()->localScale = Vector3(2, 2, 1);
  ExpectRect(Rt(child)->ResolvedRect(), 110, 110, 100, 60);
  child->transform()->localPosition = Vector3(5, -5, 0);
  ExpectRect(Rt(child)->ResolvedRect(), 115, 105, 100, 60);

  // A parent's scale (about its centre pivot) carries to the child.
  child->transform()->localScale = Vector3(1, 1, 1);
  child->transform()->localPosition = Vector3(0, 0, 0);
  panel->transform()->localScale = Vector3(0.5f, 0.5f, 1);
  // The pivot lies at (640, 360) and the size halves to 540x260, so the corner is at 640 - 270 =
  // 370 and 360 - 130 = 230.
  ExpectRect(Rt(panel)->ResolvedRect(), 370, 230, 540, 260);
  // The child's offset of 10 halves as well: 370 + 5 = 375 and 230 + 5 = 235.
  ExpectRect(Rt(child)->ResolvedRect(), 375, 235, 25, 15);

  // Anchors of a child refer to the parent's size, so they follow a screen change.
  panel->transform()->localScale = Vector3(1, 1, 1);
  GameObject* stretch = MakeUi("Stretch", panel->transform(), {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
  ExpectRect(Rt(stretch)->ResolvedRect(), 640, 100, 540, 520);
  Screen::SetSize(800, 600);
  // The panel is now 600 wide from x = 100, so its middle is at 400 and 300 remain to the right.
  ExpectRect(Rt(stretch)->ResolvedRect(), 400, 100, 300, 400);
}

TEST_F(RectTransformTest, SizeDeltaAnchoredPositionAndPivot) {
  GameObject* go =
      MakeUi("e", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -20}, {50, 20}, {0.25f, 0.5f});
  RectTransform* rt = Rt(go);
  EXPECT_EQ(rt->sizeDelta(), Vector2(100, 40));
  // anchoredPosition is where the pivot lies: offsetMin + pivot * size, here -50 + 0.25 * 100 =
  // -25.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-25, 0));
  ExpectRect(rt->rect(), -25, -20, 100, 40);

  rt->SetAnchoredPosition({10, 10});
  EXPECT_EQ(rt->offsetMin, Vector2(-15, -10));
  EXPECT_EQ(rt->offsetMax, Vector2(85, 30));
  // The extra width of 100 is split by the pivot: 25 goes left (-15 to -40) and 75 right (85 to
  // 160).
  rt->SetSizeDelta({200, 40});  // grows away from the pivot
  EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 10));
  EXPECT_EQ(rt->offsetMin, Vector2(-40, -10));
  EXPECT_EQ(rt->offsetMax, Vector2(160, 30));

  // SetPivot keeps anchoredPosition, so the rectangle moves; the field keeps the corners.
  rt->SetPivot({0, 0});
  EXPECT_EQ(rt->offsetMin, Vector2(10, 10));
  rt->pivot = {1, 1};
  EXPECT_EQ(rt->offsetMin, Vector2(10, 10));
  // Derived afresh from unchanged corners: 10 + 1 * 200 = 210 and 10 + 1 * 40 = 50.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(210, 50));
}

TEST_F(RectTransformTest, EdgeInsetAndSizeWithCurrentAnchors) {
  Screen::SetSize(1280, 720);
  GameObject* go = MakeUi("e", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50});
  RectTransform* rt = Rt(go);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 100);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 30);
  // The right edge is at 1280 - 10 = 1270 and the top at 720 - 20 = 700; subtracting the sizes
  // gives 1170 and 670. Each call touches one axis, which is why the later Left call keeps y and
  // height.
  ExpectRect(rt->ResolvedRect(), 1170, 670, 100, 30);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 50);
  ExpectRect(rt->ResolvedRect(), 5, 670, 50, 30);

  GameObject* band = MakeUi("band", nullptr, {0, 0}, {1, 0}, {0, 0}, {0, 10});
  Rt(band)->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
  // The width shrinks about the centre pivot, leaving (1280 - 1000) / 2 = 140 on each side.
  ExpectRect(Rt(band)->ResolvedRect(), 140, 0, 1000, 10);
}

TEST_F(RectTransformTest, CopiesKeepTheLayout) {
  Screen::SetSize(1280, 720);
  GameObject* go = MakeUi("e", nullptr, {1, 0}, {1, 1}, {-200, 10}, {-20, -10}, {0, 1});
  GameObject* copy = Instantiate(go);
  // dynamic_cast proves that the copy has the derived type and not a plain Transform.
  auto* rt = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->anchorMin, Vector2(1, 0));
  EXPECT_EQ(rt->pivot, Vector2(0, 1));
  ExpectRect(rt->ResolvedRect(), 1080, 10, 180, 700);
}

}  // namespace
