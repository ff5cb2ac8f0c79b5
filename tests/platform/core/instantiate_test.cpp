/*
 * Checks what Instantiate copies and when the copy's hooks run. Link and Linker hold references
 * directly, inside a nested struct and inside vectors, so one copied tree covers each of these
 * shapes. Recorder components write their hook calls to the shared Recording list, which the tests
 * clear just before copying so that the template's own lines don't count.
 */
#include <gtest/gtest.h>

#include "platform/core/engine_fixture.h"
#include "platform/core/recorder.h"
#include "platform/reflect/reflect.h"

namespace {

struct Link {
  Ref<GameObject> target;
  std::vector<Ref<Transform>> path;
  int weight = 1;
};

class Linker : public Behaviour {
 public:
  Ref<GameObject> self;
  Ref<GameObject> outside;
  Ref<Recorder> sibling;
  Link link;
  std::vector<Link> links;
  std::vector<int> numbers;
  std::string label;
};

}  // namespace

// Link is a plain struct, so its base is given as void, while Linker names Behaviour. The copy
// test below reads fields from both, including a Link nested in a Linker and a vector of them.
VLM_REGISTER(Link, void)
    .Field("target", &Link::target)
    .Field("path", &Link::path)
    .Field("weight", &Link::weight);
VLM_REGISTER(Linker, Behaviour)
    .Field("self", &Linker::self)
    .Field("outside", &Linker::outside)
    .Field("sibling", &Linker::sibling)
    .Field("link", &Linker::link)
    .Field("links", &Linker::links)
    .Field("numbers", &Linker::numbers)
    .Field("label", &Linker::label);

namespace {

class InstantiateTest : public EngineTest {};

// A reference to something inside the copied tree must end up at its counterpart in the copy,
// while one to an object outside the tree must still name the same object.
TEST_F(InstantiateTest, DeepCopyRemapsInnerReferencesAndKeepsOuterOnes) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  child->transform()->localPosition = {1, 2, 3};
  child->tag = "Fielder";
  auto* rec = child->AddComponent<Recorder>();
  rec->tagName = "copied";
  auto* l = root->AddComponent<Linker>();
  l->self = root;
  l->outside = outside;
  l->sibling = rec;
  // One vector mixes both kinds: path[0] has to move to the copied child's transform, and path[1]
  // has to stay on Outside's.
  l->link = {child, {child->transform(), outside->transform()}, 5};
  l->links = {{root, {}, 2}};
  l->numbers = {1, 2, 3};
  l->label = "x";

  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Root(Clone)");
  auto* cl = copy->GetComponent<Linker>();
  ASSERT_NE(cl, nullptr);
  GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(copyChild->name, "Child");
  EXPECT_EQ(copyChild->tag, "Fielder");
  EXPECT_EQ(copyChild->transform()->localPosition, Vector3(1, 2, 3));
  EXPECT_EQ(cl->self.get(), copy);
  EXPECT_EQ(cl->outside.get(), outside);
  EXPECT_EQ(cl->sibling.get(), copyChild->GetComponent<Recorder>());
  EXPECT_EQ(copyChild->GetComponent<Recorder>()->tagName, "copied");
  EXPECT_EQ(cl->link.target.get(), copyChild);
  ASSERT_EQ(cl->link.path.size(), 2u);
  EXPECT_EQ(cl->link.path[0].get(), copyChild->transform());
  EXPECT_EQ(cl->link.path[1].get(), outside->transform());
  EXPECT_EQ(cl->link.weight, 5);
  ASSERT_EQ(cl->links.size(), 1u);
  EXPECT_EQ(cl->links[0].target.get(), copy);
  EXPECT_EQ(cl->numbers, (std::vector<int>{1, 2, 3}));
  // The original is untouched.
  EXPECT_EQ(l->self.get(), root);
  EXPECT_EQ(l->sibling.get(), rec);
}

// Awake and OnEnable of the copy are both expected by the time Instantiate returns, with no frame
// stepped. Start is absent because it waits for a frame.
TEST_F(InstantiateTest, CopyComesToLifeAfterEverythingIsCopied) {
  GameObject* tmpl = GameObject::Create("T");
  auto* r = tmpl->AddComponent<Recorder>();
  r->tagName = "T";
  std::string seenTag;
  Recording::Clear();
  GameObject* copy = Instantiate(tmpl);
  EXPECT_EQ(Recording::lines(), (std::vector<std::string>{"T.Awake", "T.OnEnable"}));
  EXPECT_EQ(copy->GetComponent<Recorder>()->tagName, "T");
}

TEST_F(InstantiateTest, UnderAParentKeepsLocalValuesOrWorldPlacement) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->localPosition = {10, 0, 0};
  GameObject* tmpl = GameObject::Create("T");
  tmpl->transform()->localPosition = {1, 0, 0};
  // With the parent at x = 10 and the template at local x = 1, keeping local values puts the copy
  // at 10 + 1 = 11. Passing true below keeps the world x of 1 instead.
  GameObject* local = Instantiate(tmpl, parent->transform());
  EXPECT_EQ(local->transform()->position(), Vector3(11, 0, 0));
  GameObject* world = Instantiate(tmpl, parent->transform(), true);
  EXPECT_EQ(world->transform()->position(), Vector3(1, 0, 0));
  // An explicit position replaces the template's own (1, 0, 0).
  GameObject* placed = Instantiate(tmpl, Vector3(0, 5, 0), Quaternion::identity());
  EXPECT_EQ(placed->transform()->position(), Vector3(0, 5, 0));
  EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr)), NullReferenceError);
}

TEST_F(InstantiateTest, InactiveTemplateMakesAnInactiveCopy) {
  GameObject* tmpl = GameObject::Create("T");
  tmpl->AddComponent<Recorder>();
  tmpl->SetActive(false);
  // The template was active when its Recorder was added, so it has already written lines of its
  // own, which would hide whether the copy wrote one.
  Recording::Clear();
  GameObject* copy = Instantiate(tmpl);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(Recording::lines().empty());
  // Awake was only held back, so activating the copy must bring it first.
  copy->SetActive(true);
  EXPECT_EQ(Recording::lines().front(), "T.Awake");
}

}  // namespace
