#include "framework/util/utility_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/util/int_v3.h"
#include "framework/util/ranges.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene/text_asset.h"
#include "platform/services/file_io.h"
#include "platform/task/task.h"

// Components for the hierarchy searches and the reflection helpers.
class UtilProbeA : public Behaviour {};
class UtilProbeB : public Behaviour {};
class UtilReflectBase : public Behaviour {
 public:
  int baseCalls = 0;
  void Inherited() { ++baseCalls; }
};
class UtilReflectProbe : public UtilReflectBase {
 public:
  std::vector<float> weights{1.5f, 2.5f};
  std::vector<int> counts{1, 2, 3};
  std::string made;
  void Own() {}
  void TakeInt(int) {}
  void TakeFloat(float) {}
  Task Routine() { co_return; }
  void MakeIntV3() { made = "IntV3"; }
  void Make() { made = "plain"; }
  void Named(std::string s) { made = s; }
};
VLM_REGISTER(UtilProbeA, Behaviour);
VLM_REGISTER(UtilProbeB, Behaviour);
VLM_REGISTER(UtilReflectBase, Behaviour).Method("Inherited", &UtilReflectBase::Inherited);
VLM_REGISTER(UtilReflectProbe, UtilReflectBase)
    .Field("weights", &UtilReflectProbe::weights)
    .Field("counts", &UtilReflectProbe::counts)
    .Field("made", &UtilReflectProbe::made)
    .Method("Own", &UtilReflectProbe::Own)
    .Method("TakeInt", &UtilReflectProbe::TakeInt)
    .Method("TakeFloat", &UtilReflectProbe::TakeFloat)
    .Method("Routine", &UtilReflectProbe::Routine)
    .Method("Make<IntV3>", &UtilReflectProbe::MakeIntV3)
    .Method("Make", &UtilReflectProbe::Make)
    .Method("Named", &UtilReflectProbe::Named);

namespace {

using U = UtilityExtensions;

const std::string kData = std::string(CRICKET_SOURCE_DIR) + "/tests/framework/util/data";

void ExpectColor(Color actual, Color expected, const std::string& what = "") {
  EXPECT_TRUE(U::Approximately(actual, expected))
      << what << ": got " << actual.ToString() << ", expected " << expected.ToString();
}

class UtilityExtensionsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetAssetsPath(kData);
  }
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  int CountRoots(const std::string& name) {
    int n = 0;
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
      if (go->name == name) ++n;
    return n;
  }
};

// --- Copies, vectors and scalars -----------------------------------------------------------

TEST_F(UtilityExtensionsTest, CopiesReplaceOneComponent) {
  EXPECT_EQ(U::WithX(Vector3(1, 2, 3), 9), Vector3(9, 2, 3));
  EXPECT_EQ(U::WithY(Vector3(1, 2, 3), 9), Vector3(1, 9, 3));
  EXPECT_EQ(U::WithZ(Vector3(1, 2, 3), 9), Vector3(1, 2, 9));
  EXPECT_EQ(U::WithX(Vector2(1, 2), 9), Vector2(9, 2));
  EXPECT_EQ(U::WithY(Vector2(1, 2), 9), Vector2(1, 9));
  Rect r(1, 2, 10, 20);
  Rect moved = U::WithX(r, 5);
  EXPECT_EQ(moved, Rect(5, 2, 10, 20));
  EXPECT_FLOAT_EQ(moved.xMax(), 15);  // the size stays, the far edge moves
  EXPECT_EQ(U::WithY(r, 5), Rect(1, 5, 10, 20));
  EXPECT_EQ(U::WithWidth(r, 5), Rect(1, 2, 5, 20));
  EXPECT_EQ(U::WithHeight(r, 5), Rect(1, 2, 10, 5));
  Color c(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(U::WithR(c, 1), Color(1, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(U::WithG(c, 1), Color(0.1f, 1, 0.3f, 0.4f));
  EXPECT_EQ(U::WithB(c, 1), Color(0.1f, 0.2f, 1, 0.4f));
  EXPECT_EQ(U::WithA(c, 1), Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(UtilityExtensionsTest, VectorHelpers) {
  EXPECT_EQ(U::Scaled(Vector3(1, 2, 3), Vector3(2, 0.5f, -1)), Vector3(2, 1, -3));
  EXPECT_EQ(U::SwapXY(Vector3(1, 2, 3)), Vector3(2, 1, 3));
  EXPECT_EQ(U::SwapYZ(Vector3(1, 2, 3)), Vector3(1, 3, 2));
  EXPECT_EQ(U::SwapXZ(Vector3(1, 2, 3)), Vector3(3, 2, 1));
  Vector3 turned = U::Rotate(Vector3(1, 0, 0), Vector3(0, 90, 0));  // left-handed: x turns to -z
  EXPECT_NEAR(turned.x, 0, 1e-5f);
  EXPECT_NEAR(turned.z, -1, 1e-5f);
  Vector3 extremes =
      U::Multiop([](const std::vector<float>& v) { return *std::max_element(v.begin(), v.end()); },
                 {Vector3(1, 5, -2), Vector3(3, 0, -7), Vector3(2, 4, -1)});
  EXPECT_EQ(extremes, Vector3(3, 5, -1));
}

TEST_F(UtilityExtensionsTest, MostSignificantAxisBreaksTiesTowardsTheLaterAxis) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{3, 1, 2}, {3, 0, 0}},   {{-3, 1, 2}, {-3, 0, 0}}, {{1, -4, 2}, {0, -4, 0}},
      {{1, 2, -5}, {0, 0, -5}}, {{2, 2, 1}, {0, 2, 0}},   {{2, 1, 2}, {0, 0, 2}},
      {{1, 2, 2}, {0, 0, 2}},   {{2, 2, 2}, {0, 0, 2}},   {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(U::MostSignificantAxis(c.in), c.out) << c.in.ToString();
}

TEST_F(UtilityExtensionsTest, RandomPointsStayInsideTheirBounds) {
  Bounds box(Vector3(10, 0, -5), Vector3(2, 4, 0));
  for (int i = 0; i < 500; ++i) {
    Vector3 v = U::RandomEach(Vector3(1, -2, 0));  // a negative bound spans the same range
    EXPECT_TRUE(std::abs(v.x) <= 1 && std::abs(v.y) <= 2 && v.z == 0) << v.ToString();
    Vector3 p = U::RandomInteriorPoint(box);
    EXPECT_TRUE(p.x >= 9 && p.x <= 11 && p.y >= -2 && p.y <= 2 && p.z == -5) << p.ToString();
  }
}

TEST_F(UtilityExtensionsTest, DistanceToLineMeasuresToTheInfiniteLine) {
  struct Case {
    Vector3 p;
    float t, distance;
    Vector3 closest;
  };
  const Vector3 a(0, 0, 0), b(2, 0, 0);
  const Case cases[] = {
      {{1, 3, 0}, 0.5f, 3, {1, 0, 0}},
      {{6, 0, 4}, 3, 4, {6, 0, 0}},  // beyond b: t > 1, measured to the extended line
      {{-2, -1, 0}, -1, 1, {-2, 0, 0}},
      {{2, 0, 0}, 1, 0, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    float t = 0;
    Vector3 closest;
    EXPECT_FLOAT_EQ(U::DistanceToLine(c.p, a, b, t, closest), c.distance) << c.p.ToString();
    EXPECT_FLOAT_EQ(t, c.t);
    EXPECT_EQ(closest, c.closest);
    float t2 = 0;
    Vector3 closest2;
    EXPECT_FLOAT_EQ(U::DistanceToLinePrecalc(c.p, a, b - a, t2, closest2), c.distance);
    EXPECT_FLOAT_EQ(t2, c.t);
  }
}

TEST_F(UtilityExtensionsTest, VectorTexts) {
  EXPECT_EQ(U::ToDetailString(Vector3(1, 0.5f, -2.25f)), "1, 0.5, -2.25");
  EXPECT_EQ(U::ToPrettyString(Vector3(1, 2, 3), "pos"), "pos=(1.00, 2.00, 3.00)");
  EXPECT_EQ(U::ToPrettyString(Vector3(1.25f, -0.5f, 3)), "(1.25, -0.50, 3.00)");
  EXPECT_EQ(U::ToPrettyString(Vector3(1.25f, -0.5f, 3), "", 1), "(1.3, -0.5, 3.0)");
  EXPECT_EQ(U::ToPrettyString(Vector3(1.6f, 2, 3), "v", 0), "v=(2, 2, 3)");
}

TEST_F(UtilityExtensionsTest, ScalarTests) {
  EXPECT_EQ(U::Squared(-3), 9);
  EXPECT_FLOAT_EQ(U::Squared(1.5f), 2.25f);
  EXPECT_TRUE(U::Near(1.0f, 1.5f, 0.5f));
  EXPECT_FALSE(U::Near(1.0f, 1.6f, 0.5f));
  struct Case {
    int t, a, b;
    bool exclusive, inclusive;
  };
  const Case cases[] = {{5, 1, 9, true, true},  {5, 9, 1, true, true},   {1, 1, 9, false, true},
                        {9, 9, 1, false, true}, {0, 1, 9, false, false}, {10, 9, 1, false, false},
                        {3, 3, 3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + " in " + std::to_string(c.a) + ".." + std::to_string(c.b));
    EXPECT_EQ(U::BetweenExclusive(c.t, c.a, c.b), c.exclusive);
    EXPECT_EQ(U::BetweenInclusive(c.t, c.a, c.b), c.inclusive);
    float ft = static_cast<float>(c.t), fa = static_cast<float>(c.a), fb = static_cast<float>(c.b);
    EXPECT_EQ(U::BetweenExclusive(ft, fa, fb), c.exclusive);
    EXPECT_EQ(U::BetweenInclusive(ft, fa, fb), c.inclusive);
  }
  // A bound reached up to float near-equality counts.
  float almostOne = 1.0f - 1e-7f;
  EXPECT_TRUE(U::BetweenInclusive(almostOne, 1.0f, 2.0f));
  EXPECT_FALSE(U::BetweenInclusive(0.99f, 1.0f, 2.0f));
}

TEST_F(UtilityExtensionsTest, UnitSizesOfOrthographicCamerasOnly) {
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  Screen::SetSize(1280, 720);
  EXPECT_FLOAT_EQ(U::UnitHeight(cam), 10);
  EXPECT_FLOAT_EQ(U::UnitWidth(cam), 10 * 1280.0f / 720.0f);
  cam->orthographic = false;
  EXPECT_EQ(U::UnitHeight(cam), 0);
  EXPECT_EQ(U::UnitWidth(cam), 0);
}

// --- Bit masks -----------------------------------------------------------------------------

enum class Flags { None = 0, A = 1, B = 2, C = 4 };

TEST_F(UtilityExtensionsTest, BitMasks) {
  struct Case {
    int mask, highest;
  };
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{8, 3}, Case{9, 3}, Case{-5, 0},
                 Case{0x40000000, 30}})
    EXPECT_EQ(U::BitMaskHighest(c.mask), c.highest) << c.mask;
  EXPECT_TRUE(U::BitMaskContains(6, 2));
  EXPECT_FALSE(U::BitMaskContains(6, 3));
  EXPECT_TRUE(U::BitMaskContains(6, 6));
  EXPECT_EQ(U::BitMaskAdd(4, 3), 7);
  EXPECT_EQ(U::BitMaskRemove(7, 2), 5);

  Flags ab = U::EnumMaskAdd(Flags::A, Flags::B);
  EXPECT_EQ(static_cast<int>(ab), 3);
  EXPECT_TRUE(U::EnumMaskContains(ab, Flags::B));
  EXPECT_TRUE(U::EnumMaskContains(ab, 3));
  EXPECT_FALSE(U::EnumMaskContains(ab, Flags::C));
  EXPECT_EQ(U::EnumMaskRemove(ab, 1), Flags::B);
}

TEST_F(UtilityExtensionsTest, LayersCollisiveWithFollowsTheCollisionMatrix) {
  EXPECT_EQ(U::LayersCollisiveWith(3), -1);  // every pair collides at start
  Physics::IgnoreLayerCollision(3, 5);
  EXPECT_EQ(U::LayersCollisiveWith(3), ~(1 << 5));
  Physics::IgnoreLayerCollision(3, 5, false);
}

// --- Colours -------------------------------------------------------------------------------

TEST_F(UtilityExtensionsTest, DesaturateInverseAndArrays) {
  ExpectColor(U::Desaturated(Color::black(), 2), Color(0.75f, 0.75f, 0.75f, 1));
  ExpectColor(U::Desaturated(Color(0, 0.5f, 1, 0.2f)), Color(0.5f, 0.75f, 1, 0.2f));
  EXPECT_EQ(U::Desaturated(Color(0.1f, 0.2f, 0.3f), 0), Color(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(U::Desaturated(Color(0.1f, 0.2f, 0.3f), -3), Color(0.1f, 0.2f, 0.3f));
  EXPECT_TRUE(U::Approximately(Color(0.5f, 0.5f, 0.5f, 1), Color(0.505f, 0.495f, 0.5f, 0.991f)));
  EXPECT_FALSE(U::Approximately(Color(0.5f, 0.5f, 0.5f, 1), Color(0.5f, 0.5f, 0.5f, 0.98f)));
  EXPECT_EQ(U::Inverse(Color(0.25f, 0.5f, 1, 0.3f)), Color(0.75f, 0.5f, 0, 0.3f));

  EXPECT_EQ(U::AsFloatArray(Color(0.1f, 0.2f, 0.3f, 0.4f)),
            (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(U::AsColor({0.1f, 0.2f, 0.3f, 0.4f}), Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(U::AsColor({0.1f, 0.2f, 0.3f}), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(U::AsColor({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_THROW(U::AsColor({0.1f, 0.2f}), IndexError);
}

TEST_F(UtilityExtensionsTest, InverseOfATextureIsANewTexture) {
  Texture2D* t = Texture2D::Create(2, 1);
  t->SetPixel(0, 0, Color(1, 0, 0.2f, 0.5f));
  t->SetPixel(1, 0, Color(0, 0, 0, 1));
  Texture2D* inv = U::Inverse(t);
  ASSERT_NE(inv, t);
  EXPECT_EQ(inv->width(), 2);
  EXPECT_EQ(inv->height(), 1);
  ExpectColor(inv->GetPixel(0, 0), Color(0, 1, 0.8f, 0.5f), "pixel 0");
  ExpectColor(inv->GetPixel(1, 0), Color(1, 1, 1, 1), "pixel 1");
  ExpectColor(t->GetPixel(0, 0), Color(1, 0, 0.2f, 0.5f), "original");
}

TEST_F(UtilityExtensionsTest, HslConversionBothWays) {
  struct Case {
    Color rgb;
    float h, s, l;
    bool roundTrips;
  };
  const Case cases[] = {
      {{0.2f, 0.4f, 0.6f}, 3.5f / 6, 0.5f, 0.4f, true},
      {{0, 1, 0}, 1.0f / 3, 1, 0.5f, true},
      {{0, 0, 1}, 2.0f / 3, 1, 0.5f, true},
      {{1, 1, 0}, 1.0f / 6, 1, 0.5f, true},
      {{1, 0, 1}, 5.0f / 6, 1, 0.5f, true},
      {{1, 1, 1}, 0, 0, 1, true},
      {{0, 0, 0}, 0, 0, 0, true},
      {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f, true},
      // Red comes out with hue 1, which reads back as grey.
      {{1, 0, 0}, 1, 1, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb.ToString());
    float h, s, l;
    U::GetHSL(c.rgb, h, s, l);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(l, c.l, 1e-5f);
    if (c.roundTrips) ExpectColor(U::ColorFromHSL(h, s, l), c.rgb);
  }
  ExpectColor(U::ColorFromHSL(1, 1, 0.5f), Color(0.5f, 0.5f, 0.5f, 1), "hue 1");
  ExpectColor(U::ColorFromHSL(0, 1, 0.5f), Color(1, 0, 0, 1), "hue 0");
  ExpectColor(U::ColorFromHSL(0.5f, 1, 0.25f), Color(0, 0.5f, 0.5f, 1), "dark cyan");
  ExpectColor(U::ColorFromHSL(1.5f, 1, 0.5f), Color(0.5f, 0.5f, 0.5f, 1), "hue past 1");
}

TEST_F(UtilityExtensionsTest, HighContrastTurnsHueAndLightness) {
  ExpectColor(U::HighContrast(Color(0, 0, 0, 0.3f)), Color(0.5f, 0.5f, 0.5f, 1), "black");
  // Blue (h 2/3, l 0.5) becomes h 1/6 and l 0 (wrapped): black.
  ExpectColor(U::HighContrast(Color(0, 0, 1)), Color(0, 0, 0, 1), "blue");
  // (0.2, 0.4, 0.6): h 7/12 -> 1/12, l 0.4 -> 0.9, s 0.5.
  ExpectColor(U::HighContrast(Color(0.2f, 0.4f, 0.6f)), U::ColorFromHSL(1.0f / 12, 0.5f, 0.9f),
              "mid");
  Color32 grey = U::HighContrast(Color32(0, 0, 0, 10));
  EXPECT_EQ(grey, Color32(128, 128, 128, 255));
}

// --- Arrays --------------------------------------------------------------------------------

TEST_F(UtilityExtensionsTest, IndexHelpers) {
  std::vector<int> three{10, 20, 30};
  EXPECT_TRUE(U::IsValidIndexFor(2, three));
  EXPECT_FALSE(U::IsValidIndexFor(3, three));
  EXPECT_FALSE(U::IsValidIndexFor(-1, three));
  EXPECT_FALSE(U::IsValidIndexFor(0, static_cast<const std::vector<int>*>(nullptr)));
  EXPECT_TRUE(U::IsValidIndexFor(0, &three));

  struct Case {
    int index, value;
  };
  for (Case c : {Case{-1, 30}, Case{7, 20}, Case{0, 10}, Case{3, 10}, Case{-4, 30}, Case{-6, 10}})
    EXPECT_EQ(U::IndexModLength(three, c.index), c.value) << c.index;
  EXPECT_EQ(U::IndexModLength(std::vector<int>{}, 5), 0);

  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(U::RandomElement(three));
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
  EXPECT_EQ(U::RandomElement(std::vector<std::string>{}), "");
}

TEST_F(UtilityExtensionsTest, InPlaceOperations) {
  std::vector<int> v{1, 2, 3};
  EXPECT_EQ(&U::Fill(v, 7), &v);
  EXPECT_EQ(v, (std::vector<int>{7, 7, 7}));
  v = {1, 2, 3};
  U::Swap(v, 0, 2);
  EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
  EXPECT_THROW(U::Swap(v, 0, 3), IndexError);
  int newA = 0, newB = 0;
  U::Swap(1, 2, newA, newB);
  EXPECT_EQ(newA, 2);
  EXPECT_EQ(newB, 1);
  std::vector<int> list{1};
  U::AddIfNotIn(list, 1);
  U::AddIfNotIn(list, 2);
  EXPECT_EQ(list, (std::vector<int>{1, 2}));
  std::map<std::string, int> dict{{"a", 1}};
  U::AddOrSet(dict, std::string("a"), 5);
  U::AddOrSet(dict, std::string("b"), 6);
  EXPECT_EQ(dict, (std::map<std::string, int>{{"a", 5}, {"b", 6}}));
}

TEST_F(UtilityExtensionsTest, MemberwiseOperations) {
  std::vector<std::pair<int, int>> pairs;
  U::Memberwise<int>({1, 2, 3}, {4, 5}, [&](const int& a, const int& b) {
    pairs.push_back({a, b});
  });
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 4}, {2, 5}}));

  std::vector<int> a{1, 2}, same{1, 2}, other{1, 3}, longer{1, 2, 3};
  const std::vector<int>* none = nullptr;
  EXPECT_TRUE(U::MemberwiseEquals(none, none));
  EXPECT_FALSE(U::MemberwiseEquals(&a, none));
  EXPECT_FALSE(U::MemberwiseEquals(none, &a));
  EXPECT_TRUE(U::MemberwiseEquals(&a, &same));
  EXPECT_FALSE(U::MemberwiseEquals(&a, &other));
  EXPECT_FALSE(U::MemberwiseEquals(&a, &longer));

  std::vector<float> f{1, 2};
  EXPECT_EQ(U::MemberwiseAdd(f, {0.5f, 0.5f, 9}), (std::vector<float>{1.5f, 2.5f}));
  EXPECT_EQ(U::MemberwiseSubtract(f, {1, 1}), (std::vector<float>{0.5f, 1.5f}));
  EXPECT_THROW(U::MemberwiseAdd(f, {1.0f}), IndexError);

  std::vector<int> i{1, 2};
  EXPECT_EQ(U::MemberwiseAdd(i, std::vector<int>{10, 20}), (std::vector<int>{11, 22}));
  EXPECT_EQ(U::MemberwiseSubtract(i, std::vector<int>{1, 2}), (std::vector<int>{10, 20}));
  auto message = [](auto fn) {
    try {
      fn();
    } catch (const EngineError& e) {
      return std::string(e.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(message([&] { U::MemberwiseAdd(i, none); }), "Array to add cannot be null");
  EXPECT_EQ(message([&] { U::MemberwiseSubtract(i, none); }), "Array to subtract cannot be null");
  EXPECT_EQ(message([&] { U::MemberwiseAdd(i, longer); }), "Array lengths do not match (2,3)");
  EXPECT_EQ(message([&] { U::MemberwiseSubtract(i, longer); }), "Array lengths do not match (2,3)");
  EXPECT_EQ(i, (std::vector<int>{10, 20}));
}

TEST_F(UtilityExtensionsTest, ArrayCopiesLeaveTheirInputUntouched) {
  const std::vector<int> arr{1, 2, 1, 3, 1};
  EXPECT_EQ(U::With(arr, {4, 5}), (std::vector<int>{1, 2, 1, 3, 1, 4, 5}));
  EXPECT_EQ(U::Without(arr, {1, 3}), (std::vector<int>{2, 1, 1}));  // one per entry
  EXPECT_EQ(U::Without(arr, {1, 1}), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(U::Without(arr, {9}), arr);
  EXPECT_EQ(U::WithoutAll(arr, {1, 3}), (std::vector<int>{2}));  // every occurrence
  EXPECT_EQ(U::WithoutIndices(arr, {0, 3, 9}), (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(U::WithInsertion(arr, 0, 9), (std::vector<int>{9, 1, 2, 1, 3, 1}));
  EXPECT_EQ(U::WithInsertion(arr, 2, 9), (std::vector<int>{1, 2, 9, 1, 3, 1}));
  EXPECT_EQ(U::WithInsertion(arr, 5, 9), (std::vector<int>{1, 2, 1, 3, 1, 9}));
  EXPECT_THROW(U::WithInsertion(arr, 6, 9), IndexError);
  EXPECT_THROW(U::WithInsertion(arr, -1, 9), IndexError);
  EXPECT_EQ(U::Copy(arr), arr);
  EXPECT_EQ(arr, (std::vector<int>{1, 2, 1, 3, 1}));
  EXPECT_TRUE(U::ContainsElement(arr, 3));
  EXPECT_FALSE(U::ContainsElement(arr, 4));
}

TEST_F(UtilityExtensionsTest, CombineJoinsWithSpacersBetweenElements) {
  U::Convert<std::string, std::string> same = [](const std::string& s) { return s; };
  U::OneFromTwo<std::string> join = [](const std::string& a, const std::string& b) {
    return a + b;
  };
  EXPECT_EQ((U::Combine<std::string, std::string>({"a", "b", "c"}, ", ", same, join)), "a, b, c");
  EXPECT_EQ((U::Combine<std::string, std::string>({"a"}, ", ", same, join)), "a");
  EXPECT_EQ((U::Combine<std::string, std::string>({}, ", ", same, join)), "");
  // The start is the converter's value of the empty element.
  U::Convert<int, int> twice = [](const int& v) { return v * 2 + 1; };
  U::OneFromTwo<int> add = [](const int& a, const int& b) { return a + b; };
  EXPECT_EQ((U::Combine<int, int>({1, 2}, 100, twice, add)), 1 + (3 + 100) + 5);
}

// --- Text and files ------------------------------------------------------------------------

TEST_F(UtilityExtensionsTest, TextHelpers) {
  EXPECT_EQ(U::SubstringFromTo("abcdef", 1, 3), "bcd");
  EXPECT_EQ(U::SubstringFromTo("abcdef", 0, 5), "abcdef");
  EXPECT_EQ(U::SubstringFromTo("abcdef", 2, 1), "");
  EXPECT_THROW(U::SubstringFromTo("abc", 1, 3), IndexError);
  EXPECT_THROW(U::SubstringFromTo("abc", -1, 1), IndexError);
  EXPECT_EQ(U::IndexOfEnd("hello world", "lo"), 5);
  EXPECT_EQ(U::IndexOfEnd("hello", "x"), -1);
  EXPECT_EQ(U::AsAcronym("Hello World"), "HW");
  EXPECT_EQ(U::AsAcronym("no caps"), "");
  EXPECT_EQ(U::Without(std::string("a-b-c"), "-"), "ab-c");
  EXPECT_EQ(U::Without(std::string("abc"), "x"), "abc");
}

TEST_F(UtilityExtensionsTest, AsSpacedCamelCase) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (Case c :
       {Case{"myVarName", "My Var Name"}, Case{"ABC", "A B C"}, Case{"My Var Name", "My Var Name"},
        Case{"", ""}, Case{"x", "X"}, Case{"already Spaced", "Already Spaced"}})
    EXPECT_EQ(U::AsSpacedCamelCase(c.in), c.out) << c.in;
}

TEST_F(UtilityExtensionsTest, FileNameParts) {
  struct Case {
    const char* path;
    const char* withExtension;
    const char* bare;
  };
  for (Case c : {Case{"a/b/file.tar.gz", "file.tar.gz", "file.tar"},
                 Case{"file.png", "file.png", "file"}, Case{"dir.d/noext", "noext", "noext"},
                 Case{"C:\\x\\y.txt", "y.txt", "y"}, Case{"dir/", "", ""}}) {
    EXPECT_EQ(U::GetFileNameAndExtensionOnly(c.path), c.withExtension) << c.path;
    EXPECT_EQ(U::GetFileNameOnly(c.path), c.bare) << c.path;
  }
}

TEST_F(UtilityExtensionsTest, FilesByExtensionsIgnoreCaseAndSubfolders) {
  std::string dir = (dataDir / "pics").string();
  ASSERT_TRUE(FileIO::CreateDirectories(dir + "/sub"));
  for (const char* name : {"a.PNG", "b.png", "c.txt", "d.jpg", "e.png.bak", "sub/f.png"})
    ASSERT_TRUE(FileIO::WriteAllText(dir + "/" + name, "x"));
  auto files = U::GetFilesByExtensions(dir, {".png", ".JPG"});
  std::vector<std::string> names;
  for (const std::string& f : files) {
    EXPECT_EQ(f.find(std::filesystem::absolute(dir).string()), 0u) << f;
    names.push_back(U::GetFileNameAndExtensionOnly(f));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a.PNG", "b.png", "d.jpg"}));
}

// --- Scene hierarchy -----------------------------------------------------------------------

TEST_F(UtilityExtensionsTest, BreadthFirstSearchesIncludeInactiveObjects) {
  GameObject* root = Make("Root");
  GameObject* c1 = Make("C1", root);
  GameObject* c2 = Make("C2", root);
  GameObject* c1a = Make("C1a", c1);
  GameObject* c2a = Make("C2a", c2);
  c1->SetActive(false);
  auto* bc1a = c1a->AddComponent<UtilProbeB>();
  auto* bc2 = c2->AddComponent<UtilProbeB>();
  auto* bc2a = c2a->AddComponent<UtilProbeB>();
  c2a->AddComponent<UtilProbeB>();  // one per object

  // C2 (level 1) comes before C1a (level 2), although C1a is first depth first.
  EXPECT_EQ(U::GetComponentInTemplateChildren<UtilProbeB>(root), bc2);
  EXPECT_EQ(U::GetComponentInTemplateChildren(root, &TypeInfoOf<UtilProbeB>()), bc2);
  EXPECT_EQ(U::GetComponentInTemplateChildren<UtilProbeB>(c1->transform()), bc1a);
  EXPECT_EQ(U::GetComponentInTemplateChildren<UtilProbeA>(root), nullptr);
  std::vector<UtilProbeB*> tiered{bc2, bc1a, bc2a};
  EXPECT_EQ(U::GetComponentsInChildrenTiered<UtilProbeB>(root), tiered);
  EXPECT_EQ(U::ChildrenOfType<UtilProbeB>(root->transform()), tiered);
  auto untyped = U::GetComponentsInChildrenTiered(root, &TypeInfoOf<UtilProbeB>());
  EXPECT_EQ(untyped, (std::vector<Component*>{bc2, bc1a, bc2a}));
  EXPECT_EQ(U::BreadthFirst(root), (std::vector<GameObject*>{root, c1, c2, c1a, c2a}));

  U::SetLayerOfHierarchy(root, 7);
  for (GameObject* g : {root, c1, c2, c1a, c2a}) EXPECT_EQ(g->layer, 7) << g->name;
  U::SetLayerOfHierarchy(c2->transform(), 3);
  EXPECT_EQ(root->layer, 7);
  EXPECT_EQ(c2a->layer, 3);
}

TEST_F(UtilityExtensionsTest, ParentSearchesWalkUpNearestFirst) {
  GameObject* top = Make("Top");
  GameObject* mid = Make("Mid", top);
  GameObject* low = Make("Low", mid);
  auto* aTop = top->AddComponent<UtilProbeA>();
  auto* aLow = low->AddComponent<UtilProbeA>();
  EXPECT_EQ(U::GetComponentInParents<UtilProbeA>(low), aLow);
  EXPECT_EQ(U::GetComponentInParents<UtilProbeA>(mid), aTop);
  EXPECT_EQ(U::GetComponentInParents<UtilProbeB>(low->transform()), nullptr);
  EXPECT_EQ(U::GetComponentsInParents<UtilProbeA>(low->transform()),
            (std::vector<UtilProbeA*>{aLow, aTop}));

  EXPECT_TRUE(U::IsChildOf(low->transform(), top));
  EXPECT_TRUE(U::IsChildOf(low->transform(), aTop));
  EXPECT_TRUE(U::IsChildOf(mid->transform(), mid));  // its own child
  EXPECT_FALSE(U::IsChildOf(top->transform(), low));
  EXPECT_FALSE(U::IsChildOf(top->transform(), static_cast<const GameObject*>(nullptr)));
}

TEST_F(UtilityExtensionsTest, GetOrAddComponentAddsOnce) {
  GameObject* go = Make("Go");
  auto* first = U::GetOrAddComponent<UtilProbeA>(go->transform());
  EXPECT_EQ(U::GetOrAddComponent<UtilProbeA>(go->transform()), first);
  EXPECT_EQ(go->GetComponents<UtilProbeA>().size(), 1u);
  EXPECT_THROW(U::GetOrAddComponent<UtilProbeA>(nullptr), NullReferenceError);
}

TEST_F(UtilityExtensionsTest, DescendantByNameSearchesDepthFirstAndSkipsTheStart) {
  GameObject* root = Make("Target");
  GameObject* x = Make("X", root);
  GameObject* deep = Make("Target", x);
  Make("Target", root);
  EXPECT_EQ(U::DescendantByName(root->transform(), "Target"), deep->transform());
  EXPECT_EQ(U::DescendantByName(deep->transform(), "Target"), nullptr);
  EXPECT_EQ(U::DescendantByName(root->transform(), "Nope"), nullptr);
}

TEST_F(UtilityExtensionsTest, LookRightAndUpAtTurnThatAxisOntoTheDirection) {
  for (Vector3 start : {Vector3(0, 0, 0), Vector3(30, 45, 10)}) {
    Transform* t = Make("T")->transform();
    t->SetEulerAngles(start);
    Vector3 dir = Vector3(1, 2, -2).normalized();
    U::LookRightAt(t, dir);
    EXPECT_LT(Vector3::Distance(t->right(), dir), 1e-4f) << start.ToString();
    U::LookUpAt(t, -dir);
    EXPECT_LT(Vector3::Distance(t->up(), -dir), 1e-4f) << start.ToString();
  }
}

TEST_F(UtilityExtensionsTest, CopyStateTakesWorldPlacementAndSize) {
  GameObject* bigParent = Make("Big");
  bigParent->transform()->localScale = Vector3(2, 2, 2);
  bigParent->transform()->SetPosition(Vector3(5, 0, 0));
  GameObject* source = Make("Source", bigParent);
  source->transform()->localPosition = Vector3(1, 1, 1);
  source->transform()->localScale = Vector3(1.5f, 1, 0.5f);
  source->transform()->SetEulerAngles(Vector3(0, 90, 0));
  GameObject* home = Make("Home");
  GameObject* sibling0 = Make("Sibling0", home);
  GameObject* dest = Make("Dest", home);
  Make("Sibling2", home);

  U::CopyState(dest->transform(), source->transform());
  Transform* d = dest->transform();
  EXPECT_EQ(d->position(), source->transform()->position());
  EXPECT_LT(Quaternion::Angle(d->rotation(), source->transform()->rotation()), 0.01f);
  EXPECT_LT(Vector3::Distance(d->lossyScale(), source->transform()->lossyScale()), 1e-4f);
  EXPECT_EQ(d->parent(), home->transform());
  EXPECT_EQ(d->GetSiblingIndex(), 1);  // kept its place among its siblings
  (void)sibling0;

  U::CopyState(dest->transform(), source->transform(), false, false, false, true);
  EXPECT_EQ(d->parent(), bigParent->transform());

  U::CopyState(nullptr, source->transform());
  U::CopyState(dest->transform(), nullptr);
  EXPECT_TRUE(log.Contains("Null destination", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Null source", LogLevel::Error));
}

TEST_F(UtilityExtensionsTest, CopyAndParentToMovesUnderTheParent) {
  GameObject* parent = Make("Parent");
  parent->transform()->SetPosition(Vector3(3, 4, 5));
  GameObject* child = Make("Child");
  child->transform()->localScale = Vector3(2, 2, 2);
  U::CopyAndParentTo(child->transform(), parent->transform());
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(child->transform()->position(), Vector3(3, 4, 5));
  EXPECT_EQ(child->transform()->lossyScale(), Vector3(2, 2, 2));  // scale not copied by default

  U::CopyAndParentTo(nullptr, parent->transform());
  U::CopyAndParentTo(child->transform(), nullptr);
  EXPECT_TRUE(log.Contains("Null child", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Null parent", LogLevel::Error));
}

/// Starts DestroyOverTime as its own task before its first frame.
class DestroyOverTimeStarter : public Behaviour {
 public:
  GameObject* target = nullptr;
  Component* targetComponent = nullptr;
  void Start() override {
    if (targetComponent)
      StartTask(UtilityExtensions::DestroyOverTime(targetComponent));
    else
      StartTask(UtilityExtensions::DestroyOverTime(target));
  }
};

TEST_F(UtilityExtensionsTest, DestroyOverTimeRemovesDeepestAndLatestFirstOnePerFrame) {
  for (bool byComponent : {false, true}) {
    SCOPED_TRACE(byComponent ? "component form" : "object form");
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", root);
    GameObject* a1 = Make("A1", a);
    std::vector<Ref<GameObject>> refs{root, a, b, a1};
    auto* starter = Make("Starter")->AddComponent<DestroyOverTimeStarter>();
    starter->target = root;
    if (byComponent) starter->targetComponent = root->AddComponent<UtilProbeA>();

    auto alive = [&] {
      std::string s;
      for (auto& r : refs) s += r ? r->name + " " : std::string();
      return s;
    };
    Step(1);
    EXPECT_FALSE(refs[0] && refs[0]->activeSelf());
    EXPECT_EQ(alive(), "Root A B ");  // the breadth-first list ends with A1
    Step(1);
    EXPECT_EQ(alive(), "Root A ");
    Step(1);
    EXPECT_EQ(alive(), "Root ");
    Step(1);
    EXPECT_EQ(alive(), "");
    Object::Destroy(starter->gameObject());
    Step(1);
  }
}

// --- Instantiation and resources -----------------------------------------------------------

TEST_F(UtilityExtensionsTest, InstantiateCopiesObjectsAndComponents) {
  GameObject* tpl = Make("Tpl");
  auto* probe = tpl->AddComponent<UtilProbeA>();
  GameObject* copy = U::Instantiate(tpl, Vector3(1, 2, 3));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, tpl);
  EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
  Quaternion turn = Quaternion::Euler(0, 90, 0);
  UtilProbeA* c = U::Instantiate(probe, Vector3(4, 0, 0), turn);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, probe);
  EXPECT_EQ(c->transform()->position(), Vector3(4, 0, 0));
  EXPECT_LT(Quaternion::Angle(c->transform()->rotation(), turn), 0.01f);
  UtilProbeA* rotated = U::Instantiate(probe, turn);
  EXPECT_EQ(rotated->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(UtilityExtensionsTest, InstantiateLogsForNullAndNonSceneTemplates) {
  EXPECT_EQ(U::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  EXPECT_TRUE(log.Contains("Cannot instaniate 'null'!", LogLevel::Error));
  Texture2D* tex = Texture2D::Create(1, 1);
  EXPECT_EQ(U::Instantiate(tex), nullptr);
  EXPECT_TRUE(log.Contains("Cannot instantiate an object of type Texture2D", LogLevel::Error));
}

TEST_F(UtilityExtensionsTest, InstantiateAsResourceCopiesTemplatesAndReportsFailures) {
  SceneComment* note = U::InstantiateAsResource<SceneComment>("templates/thing", Vector3(0, 1, 0));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->comment, "a template");
  EXPECT_EQ(note->gameObject()->name, "Thing(Clone)");
  EXPECT_EQ(note->transform()->position(), Vector3(0, 1, 0));
  EXPECT_EQ(note->transform()->childCount(), 1);
  GameObject* whole = U::InstantiateAsResource<GameObject>("templates/thing");
  ASSERT_NE(whole, nullptr);
  Component* byType = U::InstantiateAsResource("templates/thing", &TypeInfoOf<SceneComment>());
  EXPECT_TRUE(dynamic_cast<SceneComment*>(byType));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // A copy without the component: null, no message, the copy stays.
  int before = CountRoots("Thing(Clone)");
  EXPECT_EQ(U::InstantiateAsResource<UtilProbeA>("templates/thing"), nullptr);
  EXPECT_EQ(CountRoots("Thing(Clone)"), before + 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  EXPECT_EQ(U::InstantiateAsResource<SceneComment>(""), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  EXPECT_EQ(U::InstantiateAsResource<SceneComment>("templates/missing"), nullptr);
  EXPECT_TRUE(log.Contains("Error instantiating templates/missing: ", LogLevel::Error));
  EXPECT_EQ(U::InstantiateAsResource<SceneComment>("templates/note.txt"), nullptr);
  EXPECT_TRUE(log.Contains("Error instantiating templates/note.txt: ", LogLevel::Error));
}

TEST_F(UtilityExtensionsTest, LoadResourceChecksWhatItLoaded) {
  struct Case {
    std::string path;
    const TypeInfo* type;
    bool found;
    std::string logText;  // empty: no error
  };
  const Case cases[] = {
      {"templates/thing", &TypeInfoOf<GameObject>(), true, ""},
      {"templates/thing", &TypeInfoOf<SceneComment>(), true, ""},
      {"templates/note.txt", &TypeInfoOf<TextAsset>(), true, ""},
      {"templates/missing", &TypeInfoOf<GameObject>(), false,
       "Could not load GameObject resource at templates/missing"},
      {"templates/thing", &TypeInfoOf<UtilProbeA>(), false,
       "Loaded resource at templates/thing but it does not have a UtilProbeA component"},
      {"templates/note.txt", &TypeInfoOf<GameObject>(), false,
       "templates/note.txt is not a GameObject; it is a TextAsset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " as " + c.type->name);
    for (bool silent : {false, true}) {
      log.Clear();
      Object* o = U::LoadResource(c.path, c.type, silent);
      EXPECT_EQ(o != nullptr, c.found);
      if (o) {
        EXPECT_TRUE(dynamic_cast<GameObject*>(o) || o->GetTypeInfo()->IsA(c.type));
      }
      if (c.logText.empty() || silent) {
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0]);
      } else
        EXPECT_TRUE(log.Contains(c.logText, LogLevel::Error));
    }
  }
  SceneComment* typed = U::LoadResource<SceneComment>("templates/thing");
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->comment, "a template");
}

// --- Reflection ----------------------------------------------------------------------------

TEST_F(UtilityExtensionsTest, TypeQueries) {
  const TypeInfo* probe = &TypeInfoOf<UtilReflectProbe>();
  const TypeInfo* base = &TypeInfoOf<UtilReflectBase>();
  EXPECT_TRUE(U::Implements(probe, "Own"));
  EXPECT_FALSE(U::Implements(probe, "Inherited"));  // declared by the base
  EXPECT_TRUE(U::Implements(base, "Inherited"));
  auto* instance = Make("P")->AddComponent<UtilReflectProbe>();
  EXPECT_TRUE(U::Implements(instance, "Own"));
  EXPECT_TRUE(U::IsAssignableTo(probe, base));
  EXPECT_TRUE(U::IsAssignableTo(probe, &TypeInfoOf<Behaviour>()));
  EXPECT_FALSE(U::IsAssignableTo(base, probe));

  static_assert(U::IsNumericType<int>() && U::IsNumericType<unsigned char>() &&
                U::IsNumericType<long long>() && U::IsNumericType<double>() &&
                U::IsNumericType<std::optional<float>>() && U::IsNumericType<uint16_t>());
  static_assert(!U::IsNumericType<bool>() && !U::IsNumericType<char>() &&
                !U::IsNumericType<std::optional<bool>>() && !U::IsNumericType<std::string>());
  EXPECT_TRUE(U::IsNumericType(TypeDescOf<float>()));
  EXPECT_TRUE(U::IsNumericType(TypeDescOf<int>()));
  EXPECT_FALSE(U::IsNumericType(TypeDescOf<bool>()));
  EXPECT_FALSE(U::IsNumericType(TypeDescOf<std::vector<int>>()));
}

TEST_F(UtilityExtensionsTest, MethodsBySignature) {
  const TypeInfo* probe = &TypeInfoOf<UtilReflectProbe>();
  auto names = [](const std::vector<const MethodInfo*>& ms) {
    std::set<std::string> s;
    for (auto* m : ms) s.insert(m->name);
    return s;
  };
  EXPECT_EQ(names(U::GetMethodsBySig(probe, MethodReturn::Void, {})),
            (std::set<std::string>{"Own", "Make<IntV3>", "Make", "Inherited"}));
  EXPECT_EQ(names(U::GetMethodsBySig(probe, MethodReturn::Void, {ArgKind::Int})),
            (std::set<std::string>{"TakeInt"}));
  EXPECT_EQ(names(U::GetMethodsBySig(probe, MethodReturn::Task, {})),
            (std::set<std::string>{"Routine"}));
  EXPECT_EQ(names(U::GetDelegates<void(float)>(probe)), (std::set<std::string>{"TakeFloat"}));
  EXPECT_EQ(names(U::GetDelegates<void(std::string)>(probe)), (std::set<std::string>{"Named"}));
  EXPECT_EQ(names(U::GetDelegates<Task()>(probe)), (std::set<std::string>{"Routine"}));
}

TEST_F(UtilityExtensionsTest, CallGenericMethodPrefersTheInstantiation) {
  auto* p = Make("P")->AddComponent<UtilReflectProbe>();
  U::CallGenericMethod(p, "Make", {}, {&TypeInfoOf<IntV3>()});
  EXPECT_EQ(p->made, "IntV3");
  U::CallGenericMethod(p, "Make", {}, {&TypeInfoOf<FloatRange>()});
  EXPECT_EQ(p->made, "plain");
  U::CallGenericMethod(p, "Named", MessageArg("hi"), {});
  EXPECT_EQ(p->made, "hi");
  EXPECT_TRUE(U::CallGenericMethod(p, "Routine", {}, {}).valid());

  EXPECT_FALSE(U::CallGenericMethod(p, "Nope", {}, {}).valid());
  EXPECT_TRUE(log.Contains("Couldn't match method Nope on UtilReflectProbe", LogLevel::Error));
  log.Clear();
  EXPECT_FALSE(
      U::CallGenericExtensionMethod(p, &TypeInfoOf<UtilReflectBase>(), "Nope", {}, {}).valid());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  U::CallGenericExtensionMethod(p, &TypeInfoOf<UtilReflectBase>(), "Inherited", {}, {});
  EXPECT_EQ(p->baseCalls, 1);
}

TEST_F(UtilityExtensionsTest, ArrayValuesByField) {
  auto* p = Make("P")->AddComponent<UtilReflectProbe>();
  const TypeInfo& t = TypeInfoOf<UtilReflectProbe>();
  const FieldInfo* weights = t.FindField("weights");
  const FieldInfo* counts = t.FindField("counts");
  EXPECT_FLOAT_EQ(U::GetArrayValue<float>(weights, p, 1), 2.5f);
  U::SetArrayValue(weights, p, 7, 0);  // an int converted to the element type
  EXPECT_EQ(p->weights, (std::vector<float>{7, 2.5f}));
  U::SetArrayValue(counts, p, 2.9f, 2);
  EXPECT_EQ(p->counts, (std::vector<int>{1, 2, 2}));
  EXPECT_THROW(U::SetArrayValue(counts, p, std::string("x"), 0), TypeConversionError);
  EXPECT_THROW(U::GetArrayValue<int>(weights, p, 0), TypeConversionError);
  try {
    U::GetArrayValue<float>(weights, p, 5);
    FAIL() << "no failure";
  } catch (const IndexError& e) {
    EXPECT_STREQ(e.what(), "5 is out of range of array of size 2");
  }
  EXPECT_THROW(U::SetArrayValue(counts, p, 1, -1), IndexError);
}

}  // namespace
