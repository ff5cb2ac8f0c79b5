/*
 * Checks how local position, rotation and scale combine through a parent chain into world values,
 * and how writes in world space turn back into local ones. Each test builds a small hierarchy on
 * the engine fixture, edits it and reads the results straight from the transforms. One test walks
 * a list of edits in order and compares the placement version before and after each, so later rows
 * depend on the state earlier rows left. The last two tests follow child and scene root order,
 * where destruction is followed by a Step before the list is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/engine_fixture.h"
#include "platform/reflect/type_info.h"

namespace {

class TransformTest : public EngineTest {};

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  // Measures the length of the difference, so small rounding errors from the quaternion maths pass
  // as long as they stay within tol together.
  if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(TransformTest, WorldAndLocalThroughARotatedScaledParent) {
  GameObject* p = GameObject::Create("P");
  p->transform()->localPosition = {1, 0, 0};
  p->transform()->localRotation = Quaternion::Euler(0, 90, 0);
  p->transform()->localScale = {2, 2, 2};
  GameObject* c = GameObject::Create("C");
  c->transform()->SetParent(p->transform(), false);
  // Traced through the parent: scale makes it (0, 0, 2), the turn makes it (2, 0, 0), and the
  // parent's position adds (1, 0, 0), giving (3, 0, 0).
  c->transform()->localPosition = {0, 0, 1};
  // Forward of the parent is +x after a 90 degree turn about y; scale doubles the offset.
  EXPECT_TRUE(Near(c->transform()->position(), {3, 0, 0}));
  EXPECT_TRUE(Near(c->transform()->forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(c->transform()->lossyScale(), {2, 2, 2}));
  // The inverse path: (1, 4, 0) less the parent's (1, 0, 0) is (0, 4, 0), which the turn about y
  // leaves alone, and dividing by the scale of 2 gives (0, 2, 0).
  c->transform()->SetPosition({1, 4, 0});
  EXPECT_TRUE(Near(c->transform()->localPosition, {0, 2, 0}));
  EXPECT_TRUE(
      Near(p->transform()->InverseTransformPoint(p->transform()->TransformPoint({3, -1, 2})),
           {3, -1, 2}));
}

TEST_F(TransformTest, PlacementVersionChangesWithEveryEditUpTheChainAndOnlyThen) {
  GameObject* top = GameObject::Create("Top");
  GameObject* mid = GameObject::Create("Mid");
  GameObject* leaf = GameObject::Create("Leaf");
  GameObject* other = GameObject::Create("Other");
  mid->transform()->SetParent(top->transform());
  leaf->transform()->SetParent(mid->transform());
  Transform* t = leaf->transform();
  const FieldInfo* scaleField = TypeInfoOf<Transform>().FindField("localScale");
  // Stops the test here if the lookup fails, since the reflection row below dereferences this
  // pointer.
  ASSERT_NE(scaleField, nullptr);
  float nan = std::numeric_limits<float>::quiet_NaN();
  // One row of the sequence: apply runs on whatever the rows above left behind, and changes says
  // whether the leaf's version must differ afterwards. Reordering rows can alter what an edit
  // does.
  struct Edit {
    const char* name;
    std::function<void()> apply;
    bool changes;
  } edits[] = {
      {"nothing", [] {}, false},
      {"world values read",
       [t] { (void)t->position(), (void)t->rotation(), (void)t->lossyScale(); }, false},
      {"local position written",
       [t] {
         t->localPosition = {1, 2, 3};
       },
       true},
      {"the same position written again",
       [t] {
         // The version follows values and not writes, so storing equal numbers must leave it
         // alone.
         t->localPosition = {1, 2, 3};
       },
       false},
      {"one coordinate", [t] { t->localPosition.y += 1; }, true},
      {"local rotation", [t] { t->localRotation = Quaternion::Euler(0, 30, 0); }, true},
      {"one scale component", [t] { t->localScale.z = 2; }, true},
      {"through reflection",
       [t, scaleField] {
         // Writes through the field's reference without calling a Transform method, so the change
         // must be found from the stored values when the version is asked for.
         scaleField->Get<Vector3>(t) = {3, 3, 3};
       },
       true},
      {"set in the world",
       [t] {
         t->SetPosition({-4, 0, 0});
       },
       true},
      {"translated",
       [t] {
         t->Translate({0, 0, 1});
       },
       true},
      {"rotated",
       [t] {
         t->Rotate({0, 0, 10});
       },
       true},
      {"looking at a point", [t] { t->LookAt(Vector3(5, 5, 5)); }, true},
      {"copied from another",
       [t, other] {
         other->transform()->localPosition = {7, 7, 7};
         // Moves t to (7, 7, 7). It takes a copy of the values and no link, which is why moving
         // the source in a later row must not touch t.
         t->CopyPlacementFrom(*other->transform());
       },
       true},
      {"parent moved", [mid] { mid->transform()->localPosition.x += 1; }, true},
      {"grandparent scaled",
       [top] {
         top->transform()->localScale = {2, 1, 1};
       },
       true},
      {"grandparent turned",
       [top] {
         top->transform()->Rotate({90, 0, 0});
       },
       true},
      {"sibling of the parent moved", [other] { other->transform()->localPosition.x = 9; }, false},
      {"moved under another parent", [t, other] { t->SetParent(other->transform(), false); }, true},
      {"the same parent set again", [t, other] { t->SetParent(other->transform(), false); }, false},
      {"the old chain moved",
       [top] {
         // t left this chain two rows earlier, so its former grandparent no longer counts.
         top->transform()->localPosition = {0, 50, 0};
       },
       false},
      {"made a root keeping its place", [t] { t->SetParent(nullptr); }, true},
      {"a NaN written", [t, nan] { t->localPosition.x = nan; }, true},
      {"the NaN written again", [t, nan] { t->localPosition.x = nan; }, false},
      {"zero after the NaN", [t] { t->localPosition.x = 0; }, true},
      {"minus zero for zero", [t] { t->localPosition.x = -0.0f; }, true},
  };
  // Baseline for the first row. Each row then compares against the version read after the row
  // before it.
  uint64_t seen = t->placementVersion();
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    e.apply();
    uint64_t now = t->placementVersion();
    // The rows from the NaN on pin down a comparison by bits. With ==, a NaN would differ from
    // itself and report a change on every query, while -0.0f would equal 0 and its change would be
    // missed.
    EXPECT_EQ(now != seen, e.changes);
    EXPECT_EQ(t->placementVersion(), now) << "asked twice with nothing between";
    seen = now;
  }
  // A parent asked first does not hide its change from the child.
  t->SetParent(other->transform(), false);
  // Takes the baseline after the reparenting, so the parent's move is the one change left to
  // detect.
  seen = t->placementVersion();
  other->transform()->localPosition.z = 1;
  (void)other->transform()->placementVersion();
  EXPECT_NE(t->placementVersion(), seen);
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
  GameObject* p = GameObject::Create("P");
  p->transform()->localPosition = {5, 0, 0};
  GameObject* c = GameObject::Create("C");
  c->transform()->localPosition = {1, 1, 1};
  c->transform()->SetParent(p->transform(), true);
  EXPECT_TRUE(Near(c->transform()->position(), {1, 1, 1}));
  // Keeping the world place at (1, 1, 1) under a parent at x = 5 needs a local x of 1 - 5 = -4.
  EXPECT_TRUE(Near(c->transform()->localPosition, {-4, 1, 1}));
  c->transform()->SetParent(nullptr, false);
  // Passing false keeps the local values instead, so with no parent they become the world position
  // and the object jumps from x = 1 to x = -4.
  EXPECT_TRUE(Near(c->transform()->position(), {-4, 1, 1}));
  EXPECT_EQ(p->transform()->childCount(), 0);
  EXPECT_THROW(p->transform()->GetChild(0), IndexError);
  c->transform()->SetParent(p->transform());
  // c is a child of p again, so this would close a loop in the hierarchy and must be refused.
  EXPECT_THROW(p->transform()->SetParent(c->transform()), InvalidOperationError);
}

TEST_F(TransformTest, RotateLookAtAndDirections) {
  GameObject* g = GameObject::Create("G");
  Transform* t = g->transform();
  t->Rotate(Vector3(0, 90, 0));
  EXPECT_TRUE(Near(t->forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(t->right(), {0, 0, -1}));
  // Each direction check starts from identity again, so the turn before it does not add up with
  // the next one.
  t->SetRotation(Quaternion::identity());
  t->LookAt(Vector3(0, 0, -5));
  EXPECT_TRUE(Near(t->forward(), {0, 0, -1}));
  t->SetRotation(Quaternion::identity());
  t->Rotate(Vector3::up(), 90, Space::World);
  EXPECT_TRUE(Near(t->TransformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(Near(t->eulerAngles(), {0, 90, 0}));
  // The object sits on the pivot, so its place stays the same and the turn shows in its heading
  // alone: 90 + 90 = 180.
  t->RotateAround(Vector3::zero(), Vector3::up(), 90);
  EXPECT_TRUE(Near(t->eulerAngles(), {0, 180, 0}));
}

TEST_F(TransformTest, SiblingOrder) {
  GameObject* p = GameObject::Create("P");
  std::vector<GameObject*> kids;
  for (const char* n : {"a", "b", "c"}) {
    kids.push_back(GameObject::Create(n));
    kids.back()->transform()->SetParent(p->transform());
  }
  // The order goes from a, b, c to c, a, b, which puts a at index 1.
  kids[2]->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0)->gameObject()->name, "c");
  EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 1);
  kids[2]->transform()->SetAsLastSibling();
  EXPECT_EQ(p->transform()->GetChild(2)->gameObject()->name, "c");
}

TEST_F(TransformTest, RemovingSceneRootsKeepsTheOthersInOrder) {
  auto names = [] {
    std::string out;
    for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects()) out += g->name;
    return out;
  };
  std::vector<GameObject*> roots;
  for (const char* n : {"a", "b", "c", "d", "e", "f"}) roots.push_back(GameObject::Create(n));
  Step();
  // Removing every second root leaves survivors on both sides of a gap, so a removal that swapped
  // in the last entry would show up as a wrong order.
  Object::Destroy(roots[1]);
  Object::Destroy(roots[3]);
  Object::Destroy(roots[5]);  // the last one too
  Step();
  EXPECT_EQ(names(), "ace");
  EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 3);
  // The stored index has to follow the closed gaps: e was at 4 and is now third in "ace".
  EXPECT_EQ(roots[4]->transform()->GetSiblingIndex(), 2);
  // Moves among roots after removals: out of the list and back at the new place.
  roots[4]->transform()->SetAsFirstSibling();
  EXPECT_EQ(names(), "eac");
  GameObject* p = GameObject::Create("P");
  roots[0]->transform()->SetParent(p->transform());  // leaves the roots without a read between
  // With a gone the roots are e, c, P. Moving c to the front gives c, e, P, and the new g joins at
  // the end.
  roots[2]->transform()->SetSiblingIndex(0);
  GameObject::Create("g");
  Step();
  EXPECT_EQ(names(), "cePg");
  // A child that becomes a root again goes to the end and does not get its former place back.
  roots[0]->transform()->SetParent(nullptr);
  EXPECT_EQ(names(), "cePga");
}

}  // namespace
