/*
 * Checks searches, placement copies and staged destruction on small object trees built fresh in
 * each test. Downward searches are compared with breadth-first lists, except the search by name,
 * which goes depth first; upward searches run from the start object to the root. The copy tests
 * compare world placement, so parents with their own scale and position matter. The last test runs
 * a task frame by frame through a helper component and watches which objects are left after each
 * step.
 */
#include "framework/util/hierarchy_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/transform.h"
#include "platform/task/task.h"
#include "util_test_support.h"

// Components for the hierarchy searches.
class UtilProbeA : public Behaviour {};
class UtilProbeB : public Behaviour {};
VLM_REGISTER(UtilProbeA, Behaviour);
VLM_REGISTER(UtilProbeB, Behaviour);

namespace {

using U = HierarchyExtensions;

class HierarchyExtensionsTest : public UtilTest {};

TEST_F(HierarchyExtensionsTest, BreadthFirstSearchesIncludeInactiveObjects) {
  GameObject* root = Make("Root");
  GameObject* c1 = Make("C1", root);
  GameObject* c2 = Make("C2", root);
  GameObject* c1a = Make("C1a", c1);
  GameObject* c2a = Make("C2a", c2);
  // Turning C1 off also makes C1a inactive in the hierarchy. The searches below must still find
  // the component on C1a.
  c1->SetActive(false);
  auto* bc1a = c1a->AddComponent<UtilProbeB>();
  auto* bc2 = c2->AddComponent<UtilProbeB>();
  auto* bc2a = c2a->AddComponent<UtilProbeB>();
  // The tiered lists take one component from each object, so this second one on C2a must not show
  // up in them.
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
  // The start object comes first, followed by each level from left to right. DestroyOverTime's
  // order below depends on the same kind of list.
  EXPECT_EQ(U::BreadthFirst(root), (std::vector<GameObject*>{root, c1, c2, c1a, c2a}));

  U::SetLayerOfHierarchy(root, 7);
  for (GameObject* g : {root, c1, c2, c1a, c2a}) EXPECT_EQ(g->layer, 7) << g->name;
  // Only the subtree under C2 changes: C2a goes to 3 while Root keeps the 7 set before.
  U::SetLayerOfHierarchy(c2->transform(), 3);
  EXPECT_EQ(root->layer, 7);
  EXPECT_EQ(c2a->layer, 3);
}

TEST_F(HierarchyExtensionsTest, ParentSearchesWalkUpNearestFirst) {
  GameObject* top = Make("Top");
  GameObject* mid = Make("Mid", top);
  GameObject* low = Make("Low", mid);
  auto* aTop = top->AddComponent<UtilProbeA>();
  auto* aLow = low->AddComponent<UtilProbeA>();
  // The search begins at the object itself, so Low finds its own component. Mid has none and gets
  // the one on Top.
  EXPECT_EQ(U::GetComponentInParents<UtilProbeA>(low), aLow);
  EXPECT_EQ(U::GetComponentInParents<UtilProbeA>(mid), aTop);
  EXPECT_EQ(U::GetComponentInParents<UtilProbeB>(low->transform()), nullptr);
  EXPECT_EQ(U::GetComponentsInParents<UtilProbeA>(low->transform()),
            (std::vector<UtilProbeA*>{aLow, aTop}));

  EXPECT_TRUE(U::IsChildOf(low->transform(), top));
  // A component can stand in for the object it sits on, here Top.
  EXPECT_TRUE(U::IsChildOf(low->transform(), aTop));
  EXPECT_TRUE(U::IsChildOf(mid->transform(), mid));  // its own child
  EXPECT_FALSE(U::IsChildOf(top->transform(), low));
  // The cast picks the GameObject overload, since a bare nullptr could match more than one pointer
  // type. A null parent gives false and does not throw.
  EXPECT_FALSE(U::IsChildOf(top->transform(), static_cast<const GameObject*>(nullptr)));
}

TEST_F(HierarchyExtensionsTest, GetOrAddComponentAddsOnce) {
  GameObject* go = Make("Go");
  auto* first = U::GetOrAddComponent<UtilProbeA>(go->transform());
  // The second call must return the component the first one added, which keeps the count below at
  // one.
  EXPECT_EQ(U::GetOrAddComponent<UtilProbeA>(go->transform()), first);
  EXPECT_EQ(go->GetComponents<UtilProbeA>().size(), 1u);
  EXPECT_THROW(U::GetOrAddComponent<UtilProbeA>(nullptr), NullReferenceError);
}

TEST_F(HierarchyExtensionsTest, DescendantByNameSearchesDepthFirstAndSkipsTheStart) {
  GameObject* root = Make("Target");
  GameObject* x = Make("X", root);
  // This one sits two levels down but under the first child, so a depth-first walk reaches it
  // before the direct child made next. A breadth-first walk would return the other.
  GameObject* deep = Make("Target", x);
  Make("Target", root);
  EXPECT_EQ(U::DescendantByName(root->transform(), "Target"), deep->transform());
  // The start has the right name but no children. It is not tested itself, so nothing is found.
  EXPECT_EQ(U::DescendantByName(deep->transform(), "Target"), nullptr);
  EXPECT_EQ(U::DescendantByName(root->transform(), "Nope"), nullptr);
}

TEST_F(HierarchyExtensionsTest, LookRightAndUpAtTurnThatAxisOntoTheDirection) {
  // The second start is already turned about three axes, which fails a helper that assumes it
  // begins from no rotation.
  for (Vector3 start : {Vector3(0, 0, 0), Vector3(30, 45, 10)}) {
    Transform* t = Make("T")->transform();
    t->SetEulerAngles(start);
    Vector3 dir = Vector3(1, 2, -2).normalized();
    U::LookRightAt(t, dir);
    EXPECT_LT(Vector3::Distance(t->right(), dir), 1e-4f) << start.ToString();
    // This starts from the rotation LookRightAt left behind, not from the start angles.
    U::LookUpAt(t, -dir);
    EXPECT_LT(Vector3::Distance(t->up(), -dir), 1e-4f) << start.ToString();
  }
}

TEST_F(HierarchyExtensionsTest, CopyStateTakesWorldPlacementAndSize) {
  GameObject* bigParent = Make("Big");
  // The parent's scale and offset make local and world values differ: Source ends up at world (7,
  // 2, 2) with world scale (3, 2, 1). Copying its local values to Dest would give the wrong
  // placement.
  bigParent->transform()->localScale = Vector3(2, 2, 2);
  bigParent->transform()->SetPosition(Vector3(5, 0, 0));
  GameObject* source = Make("Source", bigParent);
  source->transform()->localPosition = Vector3(1, 1, 1);
  source->transform()->localScale = Vector3(1.5f, 1, 0.5f);
  source->transform()->SetEulerAngles(Vector3(0, 90, 0));
  GameObject* home = Make("Home");
  GameObject* sibling0 = Make("Sibling0", home);
  GameObject* dest = Make("Dest", home);
  // A later sibling puts Dest in the middle. A copy that moved Dest away and back without
  // restoring its index would leave it last, at 2 and not 1.
  Make("Sibling2", home);

  U::CopyState(dest->transform(), source->transform());
  Transform* d = dest->transform();
  EXPECT_EQ(d->position(), source->transform()->position());
  EXPECT_LT(Quaternion::Angle(d->rotation(), source->transform()->rotation()), 0.01f);
  EXPECT_LT(Vector3::Distance(d->lossyScale(), source->transform()->lossyScale()), 1e-4f);
  EXPECT_EQ(d->parent(), home->transform());
  EXPECT_EQ(d->GetSiblingIndex(), 1);  // kept its place among its siblings
  (void)sibling0;

  // The last flag takes over the source's parent as well, so Dest leaves Home for Big.
  U::CopyState(dest->transform(), source->transform(), false, false, false, true);
  EXPECT_EQ(d->parent(), bigParent->transform());

  // A null on either side is logged as an error and the call returns without throwing.
  U::CopyState(nullptr, source->transform());
  U::CopyState(dest->transform(), nullptr);
  EXPECT_TRUE(log.Contains("Null destination", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Null source", LogLevel::Error));
}

TEST_F(HierarchyExtensionsTest, CopyAndParentToMovesUnderTheParent) {
  GameObject* parent = Make("Parent");
  parent->transform()->SetPosition(Vector3(3, 4, 5));
  GameObject* child = Make("Child");
  child->transform()->localScale = Vector3(2, 2, 2);
  U::CopyAndParentTo(child->transform(), parent->transform());
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  // Child began at the origin, so the position must have come from Parent.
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
  // Picks the overload when the component starts, so the fields must be set before the first
  // frame. A set targetComponent wins over target.
  void Start() override {
    if (targetComponent)
      StartTask(U::DestroyOverTime(targetComponent));
    else
      StartTask(U::DestroyOverTime(target));
  }
};

TEST_F(HierarchyExtensionsTest, DestroyOverTimeRemovesDeepestAndLatestFirstOnePerFrame) {
  for (bool byComponent : {false, true}) {
    SCOPED_TRACE(byComponent ? "component form" : "object form");
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", root);
    GameObject* a1 = Make("A1", a);
    // The refs read as empty once their object is destroyed, which lets alive() test them. The raw
    // pointers above would dangle after the first steps.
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
    // Root still exists after this frame, as the next check shows, so it must have been switched
    // off before its children are taken apart.
    EXPECT_FALSE(refs[0] && refs[0]->activeSelf());
    // The list is Root, A, B, A1 and is used from the back: A1 goes now, then B, A and finally
    // Root, one per frame. Children thus go before their parents.
    EXPECT_EQ(alive(), "Root A B ");  // the breadth-first list ends with A1
    Step(1);
    EXPECT_EQ(alive(), "Root A ");
    Step(1);
    EXPECT_EQ(alive(), "Root ");
    Step(1);
    EXPECT_EQ(alive(), "");
    // The starter is not part of the destroyed tree. It is removed here, with one more frame, so
    // that the second pass begins without it.
    Object::Destroy(starter->gameObject());
    Step(1);
  }
}

}  // namespace
