/*
 * Builds scenes, templates and build lists from JSON and checks the live objects, the error texts
 * and what is left behind after a failure. The registrations tie JSON keys to members of the probe
 * types, and SceneProbe's journal records each Awake and OnEnable so that tests can check order or
 * silence. The first fixture mostly calls SceneFile directly and wakes the result with BringToLife
 * as a separate step. The later ones go through SceneManager, where LoadScene only files a request
 * that the next Step carries out.
 */
#include "platform/scene/scene_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/lifecycle.h"
#include "platform/scene/resources.h"
#include "platform/ui/rect_transform.h"
#include "scene_test_util.h"

// The strings are the keys scene JSON uses, so renaming one here breaks the texts below. Item is a
// plain record with no base, filled as an element of SceneProbe's "items" array.
VLM_REGISTER(SceneProbe::Item, void)
    .Field("label", &SceneProbe::Item::label)
    .Field("count", &SceneProbe::Item::count)
    .Field("who", &SceneProbe::Item::who);
// Range belongs to the field named just before it, so it bounds slots and not speed. The damaged
// cases below depend on that: slots of -1 or 200000 are refused with "from 0 to 100", and moving
// the Range line would change which field they test.
VLM_REGISTER(SceneProbe, Behaviour)
    .Field("count", &SceneProbe::count)
    .Field("slots", &SceneProbe::slots)
    .Range(0, 100)
    .Field("speed", &SceneProbe::speed)
    .Field("weight", &SceneProbe::weight)
    .Field("flag", &SceneProbe::flag)
    .Field("label", &SceneProbe::label)
    .Field("mode", &SceneProbe::mode)
    .Field("tint", &SceneProbe::tint)
    .Field("offset", &SceneProbe::offset)
    .Field("turn", &SceneProbe::turn)
    .Field("area", &SceneProbe::area)
    .Field("numbers", &SceneProbe::numbers)
    .Field("items", &SceneProbe::items)
    .Field("other", &SceneProbe::other)
    .Field("otherTransform", &SceneProbe::otherTransform)
    .Field("peer", &SceneProbe::peer)
    .Field("partner", &SceneProbe::partner)
    .Field("picture", &SceneProbe::picture);
// A second component type, needed to show that a reference picks by the type of its field and
// refuses a component of the wrong type.
VLM_REGISTER(ScenePeer, Behaviour)
    .Field("value", &ScenePeer::value)
    .Field("back", &ScenePeer::back);
// Registered without a component base, so naming it in a "components" list has to be refused even
// though the type is known.
VLM_REGISTER(SceneRecord, void).Field("n", &SceneRecord::n);

namespace {

class SceneFileTest : public SceneTest {
 protected:
  /// Builds `text` and brings it to life in the active scene; fails the test on an error.
  std::vector<GameObject*> Load(const std::string& text) {
    std::vector<GameObject*> roots;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal macros work only in functions that return
    // void. After a failure the caller still gets the vector back.
    EXPECT_TRUE(SceneFile::BuildFromText(text, "test.json", roots, &error)) << error;
    // Building only creates and fills the objects. Awake and OnEnable come from this second step,
    // once every reference is in place.
    engine_detail::BringToLife(roots, SceneManager::GetActiveScene());
    return roots;
  }
};

TEST_F(SceneFileTest, BuildsHierarchyPlacementAndObjectSettings) {
  auto roots = Load(R"({"objects": [
    {"id": "root", "name": "Root", "tag": "Player", "layer": 8,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "children": [
       {"name": "Child", "transform": {"position": [0, 0, 1]}, "active": false,
        "children": [{"name": "Grandchild"}]}]},
    {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                               "sizeDelta": [-20, 40], "anchoredPosition": [0, 10]}}
  ]})");
  ASSERT_EQ(roots.size(), 2u);
  GameObject* root = roots[0];
  EXPECT_EQ(root->name, "Root");
  EXPECT_EQ(root->tag, "Player");
  EXPECT_EQ(root->layer, 8);
  EXPECT_EQ(root->transform()->localPosition, Vector3(1, 2, 3));
  EXPECT_EQ(root->transform()->localScale, Vector3(2, 2, 2));
  ASSERT_EQ(root->transform()->childCount(), 1);
  GameObject* child = root->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(child->name, "Child");
  EXPECT_FALSE(child->activeSelf());
  // The grandchild sets no "active" of its own; it is inactive in the hierarchy only because its
  // parent is.
  EXPECT_FALSE(child->transform()->GetChild(0)->gameObject()->activeInHierarchy());
  // Rotated 90 degrees about y and scaled 2: local +z one unit becomes world +x two units.
  Vector3 wp = child->transform()->position();
  // The root stands at (1, 2, 3), so two units along +x give (3, 2, 3). The tolerance allows for
  // rounding in the rotation.
  EXPECT_NEAR(wp.x, 3, 1e-4);
  EXPECT_NEAR(wp.y, 2, 1e-4);
  EXPECT_NEAR(wp.z, 3, 1e-4);
  // Only the two top-level objects count as roots; the child and grandchild hang below the first.
  EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 2);

  // An object with a "rect" member gets a RectTransform in place of the plain Transform.
  auto* rt = dynamic_cast<RectTransform*>(roots[1]->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->anchorMax, Vector2(1, 0));
  EXPECT_EQ(rt->sizeDelta(), Vector2(-20, 40));
  EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 10));
  // The offsets follow from pivot, size and position. With pivot (0.5, 0), sizeDelta (-20, 40) and
  // anchoredPosition (0, 10), the minimum is 0 - 0.5 * -20 = 10 and 10 - 0 * 40 = 10. The maximum
  // is 0 + 0.5 * -20 = -10 and 10 + 1 * 40 = 50.
  EXPECT_EQ(rt->offsetMin, Vector2(10, 10));
  EXPECT_EQ(rt->offsetMax, Vector2(-10, 50));
}

// Two probes sit on one object: the first sets most of its fields, the second only a few, so that
// defaults can be seen surviving next to filled values.
TEST_F(SceneFileTest, FillsFieldsOfEveryKindAndKeepsDefaultsOfOmittedOnes) {
  auto roots = Load(R"({"objects": [{"name": "P", "components": [
    {"type": "SceneProbe", "count": 4, "speed": 2, "weight": 0.25, "flag": true, "label": "hi",
     "mode": "Fly", "tint": "#FF000080", "offset": [1, 2, 3], "turn": [0, 0, 90],
     "area": [1, 2, 30, 40], "numbers": [3, 1, 2],
     "items": [{"label": "a", "count": 1}, {"label": "b"}]},
    {"type": "SceneProbe", "mode": 1, "tint": [0, 0.5, 1], "enabled": false}]}]})");
  auto probes = roots[0]->GetComponents<SceneProbe>();
  ASSERT_EQ(probes.size(), 2u);
  SceneProbe* p = probes[0];
  EXPECT_EQ(p->count, 4);
  EXPECT_FLOAT_EQ(p->speed, 2);
  EXPECT_DOUBLE_EQ(p->weight, 0.25);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hi");
  // An enum may be written by name, as here, or by number: the second probe's 1 comes out as Run.
  EXPECT_EQ(p->mode, ProbeMode::Fly);
  // The hex form is red, green, blue, alpha, so the last pair 80 is an alpha of 128.
  EXPECT_EQ(Color32(p->tint), Color32(255, 0, 0, 128));
  EXPECT_EQ(p->offset, Vector3(1, 2, 3));
  Vector3 up = p->turn * Vector3::right();
  EXPECT_NEAR(up.y, 1, 1e-5);  // 90 degrees about z turns +x into +y
  EXPECT_EQ(p->area, Rect(1, 2, 30, 40));
  EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(p->items.size(), 2u);
  EXPECT_EQ(p->items[0].label, "a");
  // The second item gives no count, so it keeps the record's own default of 0.
  EXPECT_EQ(p->items[1].count, 0);

  SceneProbe* q = probes[1];
  EXPECT_EQ(q->mode, ProbeMode::Run);
  // A colour of three numbers gets an alpha of 1.
  EXPECT_EQ(q->tint, Color(0, 0.5f, 1, 1));
  EXPECT_EQ(q->count, 7);  // default kept
  EXPECT_EQ(q->label, "none");
  EXPECT_FALSE(q->enabled());
  // A disabled behaviour wakes but is not enabled.
  EXPECT_EQ(SceneProbe::journal,
            (std::vector<std::string>{"Awake P peer=null", "OnEnable P", "Awake P peer=null"}));
}

// One form, {"ref": id}, serves every kind of reference, and the type of the field decides what it
// yields: the object, its transform, or its first component of that type. "index" or "component"
// narrows the choice.
TEST_F(SceneFileTest, ReferencesResolveForwardAndByComponentType) {
  auto roots = Load(R"({"objects": [
    {"id": "a", "name": "A", "components": [
      {"type": "SceneProbe", "other": {"ref": "b"}, "otherTransform": {"ref": "b"},
       "peer": {"ref": "b"}, "partner": {"ref": "b"},
       "items": [{"who": {"ref": "b", "index": 3}}, {"who": {"ref": "a"}}]}]},
    {"id": "b", "name": "B", "components": [
      {"type": "ScenePeer", "back": {"ref": "a", "component": "SceneProbe"}},
      {"type": "SceneProbe", "label": "first", "peer": null},
      {"type": "SceneProbe", "label": "second"}]}]})");
  GameObject* a = roots[0];
  GameObject* b = roots[1];
  auto* pa = a->GetComponent<SceneProbe>();
  auto bProbes = b->GetComponents<SceneProbe>();
  // Object a comes first in the file and points at b, so a reference can't be resolved while its
  // own object is being read; the target may not exist yet.
  EXPECT_EQ(pa->other.get(), b);
  EXPECT_EQ(pa->otherTransform.get(), b->transform());
  EXPECT_EQ(pa->peer.get(), bProbes[0]);  // the first component of the field's type
  EXPECT_EQ(pa->partner.get(), b->GetComponent<ScenePeer>());
  // On b the transform is 0, ScenePeer 1, the probe "first" 2 and the probe "second" 3.
  EXPECT_EQ(pa->items[0].who.get(), bProbes[1]);  // index counts the transform too
  EXPECT_EQ(pa->items[1].who.get(), pa);
  EXPECT_EQ(b->GetComponent<ScenePeer>()->back.get(), pa);
  // An explicit null is accepted and leaves the reference empty.
  EXPECT_FALSE(bProbes[0]->peer);
}

// The three peers form a ring, One to Three, Two to One and Three to Two, so no order of waking
// could hide a late reference. One wakes first and already sees Three, the last object in the
// file.
TEST_F(SceneFileTest, AwakeAndOnEnableRunInFileOrderAfterEveryFieldIsFilled) {
  // Off is inactive, so its probe adds nothing to the journal. The others wake depth first, each
  // with its OnEnable straight after its Awake.
  Write("scenes/order.json", R"({"objects": [
    {"id": "one", "name": "One", "components": [{"type": "SceneProbe", "peer": {"ref": "three"}}],
     "children": [{"id": "two", "name": "Two", "components": [{"type": "SceneProbe", "peer": {"ref": "one"}}]},
                  {"name": "Off", "active": false, "components": [{"type": "SceneProbe"}]}]},
    {"id": "three", "name": "Three", "components": [{"type": "SceneProbe", "peer": {"ref": "two"}}]}]})");
  SceneManager::SetBuildList({"scenes/order.json"});
  ASSERT_TRUE(SceneManager::LoadSceneNow(0));
  EXPECT_EQ(SceneProbe::journal,
            (std::vector<std::string>{"Awake One peer=Three", "OnEnable One", "Awake Two peer=One",
                                      "OnEnable Two", "Awake Three peer=Two", "OnEnable Three"}));
  // The scene takes its name from the file name without folder or extension.
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "order");
}

// One broken scene text and what its message has to say. The parts are searched for separately, so
// a case can pin the path and the expectation without fixing the words between them.
struct DamagedCase {
  const char* label;
  const char* text;
  std::vector<std::string> parts;  // each must appear in the error
};

// Each case has to fail with a message that leads to the exact spot, and leave the engine as it
// was: no roots returned, no extra object alive, nothing new in limbo and no callback run.
TEST_F(SceneFileTest, DamagedFilesFailWithFilePathAndExpectationAndLeakNothing) {
  // This file is sound on its own. It is wrong only as a template, which must have exactly one
  // root.
  Write("prefabs/two_roots.json", R"({"objects": [{"name": "X"}, {"name": "Y"}]})");
  // Messages differ by the stage that fails. Text the parser refuses carries a line and column: in
  // the syntax case column 16 is the brace after the stray comma, and 1e400 is refused at column
  // 63. Values that parse but don't fit carry only the path: -1e39 is a fine double but beyond a
  // float's range of about 3.4e38. The "colour" case matters because the library keeps keys
  // sorted, so that key is met before "template" shows what kind of object it is.
  const DamagedCase cases[] = {
      {"syntax",
       "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
       {"bad.json: line 2, column 16", "invalid JSON"}},
      {"no objects", R"({"things": []})", {"bad.json: things: unknown member"}},
      {"objects not array",
       R"({"objects": {}})",
       {"bad.json: objects: expected array of objects, got object"}},
      {"object not object",
       R"({"objects": [3]})",
       {"bad.json: objects[0]: expected object, got number 3"}},
      {"unknown type",
       R"({"objects": [{"name": "A"}, {"components": [{"type": "Nope"}]}]})",
       {"bad.json: objects[1].components[0].type: unknown type \"Nope\""}},
      {"unknown field",
       R"({"objects": [{"components": [{"type": "SceneProbe"}, {"type": "SceneProbe", "cuont": 1}]}]})",
       {"bad.json: objects[0].components[1].cuont: unknown field of SceneProbe"}},
      {"wrong kind",
       R"({"objects": [{"children": [{"components": [{"type": "SceneProbe", "count": "four"}]}]}]})",
       {"bad.json: objects[0].children[0].components[0].count: expected integer, got string "
        "\"four\""}},
      {"fraction for int",
       R"({"objects": [{"components": [{"type": "SceneProbe", "count": 2.5}]}]})",
       {"components[0].count: expected integer, got number 2.5"}},
      {"bad enum",
       R"({"objects": [{"components": [{"type": "SceneProbe", "mode": "Swim"}]}]})",
       {"components[0].mode: expected ProbeMode (Idle, Run or Fly), got string \"Swim\""}},
      {"bad colour",
       R"({"objects": [{"components": [{"type": "SceneProbe", "tint": [1, 0]}]}]})",
       {"components[0].tint: expected colour", "got array of 2"}},
      {"vector size",
       R"({"objects": [{"transform": {"position": [1, 2]}}]})",
       {"bad.json: objects[0].transform.position: expected [x, y, z], got array of 2"}},
      {"record element",
       R"({"objects": [{"components": [{"type": "SceneProbe", "items": [{"label": 5}]}]}]})",
       {"components[0].items[0].label: expected string, got number 5"}},
      {"missing ref",
       R"({"objects": [{"id": "a", "components": [{"type": "SceneProbe", "peer": {"ref": "ghost"}}]}]})",
       {"bad.json: objects[0].components[0].peer.ref: expected the id of an object in this file, "
        "got \"ghost\""}},
      {"ref without that component",
       R"({"objects": [{"id": "a", "components": [{"type": "SceneProbe", "partner": {"ref": "a"}}]}]})",
       {"components[0].partner.ref: object \"a\" has no ScenePeer component"}},
      {"ref to wrong component type",
       R"({"objects": [{"id": "a", "components": [{"type": "SceneProbe", "peer": {"ref": "a", "component": "ScenePeer"}}]}]})",
       {"components[0].peer.component: expected SceneProbe or a type derived from it, got "
        "ScenePeer"}},
      {"not a component",
       R"({"objects": [{"components": [{"type": "SceneRecord"}]}]})",
       {"objects[0].components[0].type: expected a component type, got SceneRecord (not a "
        "component)"}},
      {"duplicate id",
       R"({"objects": [{"id": "a"}, {"id": "a"}]})",
       {"objects[1].id: duplicate id \"a\""}},
      {"unknown object member",
       R"({"objects": [{"nmae": "A"}]})",
       {"objects[0].nmae: unknown member"}},
      {"unknown member as long as a known one",
       R"({"objects": [{"nome": "A"}]})",
       {"objects[0].nome: unknown member"}},
      {"comment spelt otherwise",
       R"({"objects": [{"comment": "kept", "Comment": "not"}]})",
       {"objects[0].Comment: unknown member"}},
      {"children of a placed template",
       R"({"objects": [{"template": "prefabs/two_roots", "children": [{"name": "C"}]}]})",
       {"objects[0].children: unknown member of an object"}},
      {"unknown member sorted before the template",
       R"({"objects": [{"template": "prefabs/two_roots", "colour": 1}]})",
       {"objects[0].colour: unknown member of an object"}},
      {"missing template",
       R"({"objects": [{"template": "prefabs/none"}]})",
       {"objects[0].template: cannot load template \"prefabs/none\"", "no such file"}},
      {"template with two roots",
       R"({"objects": [{"template": "prefabs/two_roots"}]})",
       {"objects[0].template:", "exactly one root object, found 2"}},
      {"asset missing",
       R"({"objects": [{"components": [{"type": "SceneProbe", "picture": {"asset": "art/none.png"}}]}]})",
       {"components[0].picture.asset: expected Texture2D asset, got no such file"}},
      {"number too large for a double",
       R"({"objects": [{"components": [{"type": "SceneProbe", "weight": 1e400}]}]})",
       {"bad.json: line 1, column 63: objects[0].components[0].weight: number too large"}},
      {"number too large for a float",
       R"({"objects": [{"transform": {"position": [0, -1e39, 0]}}]})",
       {"bad.json: objects[0].transform.position[1]: expected number in float range, got number "
        "-1e+39"}},
      {"count above its bound",
       R"({"objects": [{"components": [{"type": "SceneProbe", "slots": 200000}]}]})",
       {"components[0].slots: expected integer from 0 to 100, got number 200000"}},
      {"count past 64 bits read as unsigned",
       R"({"objects": [{"components": [{"type": "SceneProbe", "slots": 18446744073709551615}]}]})",
       {"components[0].slots: expected integer from 0 to 100"}},
      {"count below its bound",
       R"({"objects": [{"components": [{"type": "SceneProbe", "slots": -1}]}]})",
       {"components[0].slots: expected integer from 0 to 100, got number -1"}},
      {"asset above the assets folder",
       R"({"objects": [{"components": [{"type": "SceneProbe", "picture": {"asset": "../../x"}}]}]})",
       {"components[0].picture.asset: expected Texture2D asset, got \"../../x\" reaches outside "
        "the assets folder"}},
      {"asset by absolute path",
       R"({"objects": [{"components": [{"type": "SceneProbe", "picture": {"asset": "/etc/passwd"}}]}]})",
       {"components[0].picture.asset:", "absolute path \"/etc/passwd\""}},
      {"template above the assets folder",
       R"({"objects": [{"template": "prefabs/../../outside"}]})",
       {"objects[0].template: cannot load template", "reaches outside the assets folder"}},
      {"enabled on a plain component",
       R"({"objects": [{"components": [{"type": "Transform", "enabled": false}]}]})",
       {"components[0].enabled: Transform is not a behaviour"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Both counts are taken afresh for each case, so a leak is charged to the case that caused it.
    size_t before = LiveObjects();
    size_t limbo = SceneManager::LimboScene()->rootCount();
    std::vector<GameObject*> roots;
    std::string error;
    EXPECT_FALSE(SceneFile::BuildFromText(c.text, "bad.json", roots, &error));
    for (const auto& part : c.parts)
      EXPECT_NE(error.find(part), std::string::npos) << error << "\n  lacks: " << part;
    EXPECT_TRUE(roots.empty());
    // A half-built tree left behind in limbo would show up as an extra root here.
    EXPECT_EQ(SceneManager::LimboScene()->rootCount(), static_cast<int>(limbo));
    EXPECT_EQ(LiveObjects(), before);
    EXPECT_TRUE(SceneProbe::journal.empty());  // nothing came to life
  }
}

// `levels` objects, each the only child of the one before.
std::string NestedObjects(int levels) {
  std::string text = "{\"objects\": [";
  // Both loops run levels - 1 times because the innermost object is written on its own. For 2
  // levels the text is {"objects": [{"children": [{"name": "Deepest"}]}]}.
  for (int i = 1; i < levels; ++i) text += "{\"children\": [";
  text += "{\"name\": \"Deepest\"}";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text + "]}";
}

// Two limits are at work: one on nested objects, one on JSON levels of any kind. 257 nested
// objects take 515 JSON levels, below the parser's 1000, so that case reaches the object limit.
// The bracket case has only one object and meets the parser's limit instead.
TEST_F(SceneFileTest, NestingIsBoundedWithAClearErrorAndDeepFilesBuildNothing) {
  std::string deepest = "objects[0]";
  // One ".children[0]" for each allowed level leads to the object just past the limit, which is
  // the one the error has to name.
  for (int i = 1; i <= SceneFile::kMaxNesting; ++i) deepest += ".children[0]";
  // Unlike DamagedCase this owns its strings, since the texts and paths are put together at run
  // time. The full path of the first object too deep is 10 + 256 * 12 = 3082 characters, so the
  // message keeps its first and last 70 and joins them with " ... ".
  struct Case {
    const char* label;
    std::string text;
    std::vector<std::string> parts;
  } cases[] = {
      {"children nested 50,000 deep", NestedObjects(50000), {"bad.json: ", "nested deeper than"}},
      {"one object level too many",
       NestedObjects(SceneFile::kMaxNesting + 1),
       {"bad.json: " + deepest.substr(0, 70) + " ... " + deepest.substr(deepest.size() - 70) +
        ": objects nested deeper than 256 levels"}},
      {"arrays nested 50,000 deep in a field",
       R"({"objects": [{"components": [{"type": "SceneProbe", "numbers": )" +
           std::string(50000, '[') + std::string(50000, ']') + "}]}]}",
       {"bad.json: objects[0].components[0].numbers[0][0]", "nested deeper than 1000 levels"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    size_t before = LiveObjects();
    std::vector<GameObject*> roots;
    std::string error;
    EXPECT_FALSE(SceneFile::BuildFromText(c.text, "bad.json", roots, &error));
    // Only the start of the message is printed on failure, to keep the test output readable.
    for (const auto& part : c.parts)
      EXPECT_NE(error.find(part), std::string::npos)
          << error.substr(0, 300) << "\n  lacks: " << part;
    EXPECT_TRUE(roots.empty());
    EXPECT_EQ(LiveObjects(), before);
  }

  // The deepest nesting allowed builds.
  std::vector<GameObject*> roots;
  std::string error;
  ASSERT_TRUE(
      SceneFile::BuildFromText(NestedObjects(SceneFile::kMaxNesting), "deep.json", roots, &error))
      << error;
  ASSERT_EQ(roots.size(), 1u);
  // The count starts at 1 for the root and adds one for each step down to the only child.
  int depth = 1;
  for (Transform* t = roots[0]->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
  EXPECT_EQ(depth, SceneFile::kMaxNesting);
  // These objects were built but never brought to life in a scene, so the test destroys them
  // itself.
  Object::DestroyImmediate(roots[0]);
}

// A placed template is a fresh copy in which the members given by the placing file win and the
// rest stay as the template has them. References inside the template have to point into the same
// copy, while the placing file reaches the copies by the ids it gave them.
TEST_F(SceneFileTest, TemplatePlacementCopiesWithOverridesAndRemappedRefs) {
  Write("prefabs/runner.json", R"({"objects": [
    {"id": "r", "name": "Runner", "tag": "Fielder", "transform": {"position": [0, 1, 0], "scale": [3, 3, 3]},
     "components": [{"type": "SceneProbe", "label": "tmpl", "peer": {"ref": "shoe"}}],
     "children": [{"id": "shoe", "name": "Shoe", "components": [{"type": "SceneProbe", "peer": {"ref": "r"}}]}]}]})");
  // The template path works with or without ".json". Left overrides name and position, right only
  // its active flag, and Coach refers to both by their new ids.
  auto roots = Load(R"({"objects": [
    {"template": "prefabs/runner", "id": "left", "name": "Left", "transform": {"position": [-5, 0, 0]}},
    {"template": "prefabs/runner.json", "id": "right", "active": false},
    {"name": "Coach", "components": [{"type": "SceneProbe", "other": {"ref": "left"}, "peer": {"ref": "right"}}]}]})");
  ASSERT_EQ(roots.size(), 3u);
  GameObject* left = roots[0];
  GameObject* right = roots[1];
  EXPECT_EQ(left->name, "Left");
  // No name was given for this copy, so it keeps the template's, without the "(Clone)" that
  // Instantiate adds.
  EXPECT_EQ(right->name, "Runner");
  EXPECT_EQ(left->tag, "Fielder");
  EXPECT_EQ(left->transform()->localPosition, Vector3(-5, 0, 0));  // overridden
  EXPECT_EQ(left->transform()->localScale, Vector3(3, 3, 3));      // kept from the template
  EXPECT_FALSE(right->activeSelf());
  auto* lp = left->GetComponent<SceneProbe>();
  GameObject* leftShoe = left->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(lp->label, "tmpl");
  EXPECT_EQ(lp->peer.get(), leftShoe->GetComponent<SceneProbe>());  // inside this copy
  // The reference from child back to root is checked as well; if it still pointed at the template,
  // the copy would be tied to an object that never wakes.
  EXPECT_EQ(leftShoe->GetComponent<SceneProbe>()->peer.get(), lp);
  auto* coach = roots[2]->GetComponent<SceneProbe>();
  EXPECT_EQ(coach->other.get(), left);
  // "right" names the object, and the field's type picks the probe on it.
  EXPECT_EQ(coach->peer.get(), right->GetComponent<SceneProbe>());
  // The template itself stays in limbo and never woke.
  auto* tmpl = Resources::Load<GameObject>("prefabs/runner");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->inLimbo_);
  EXPECT_FALSE(engine_detail::ComponentLifecycle::Of(tmpl->GetComponent<SceneProbe>()).awoken);
  // The journal shows the name Left, not Runner, so the overrides were applied before Awake ran.
  // It has to appear exactly once, as a second entry would mean a double wake.
  EXPECT_EQ(
      std::count(SceneProbe::journal.begin(), SceneProbe::journal.end(), "Awake Left peer=Shoe"),
      1);
}

TEST_F(SceneFileTest, LoadedTemplateInstantiatesWithRefsInsideTheCopy) {
  Write("prefabs/ball.json", R"({"objects": [{"id": "b", "name": "Ball",
     "components": [{"type": "SceneProbe", "other": {"ref": "b"}, "peer": {"ref": "trail"}}],
     "children": [{"id": "trail", "name": "Trail", "components": [{"type": "SceneProbe"}]}]}]})");
  auto* tmpl = Resources::Load<GameObject>("prefabs/ball");
  ASSERT_NE(tmpl, nullptr);
  // Loading a template runs no callbacks; only a copy made from it wakes.
  EXPECT_TRUE(SceneProbe::journal.empty());
  GameObject* copy = Instantiate(tmpl, Vector3(1, 2, 3), Quaternion());
  EXPECT_EQ(copy->name, "Ball(Clone)");
  EXPECT_FALSE(copy->inLimbo_);
  auto* p = copy->GetComponent<SceneProbe>();
  EXPECT_EQ(p->other.get(), copy);
  EXPECT_EQ(p->peer.get(),
            copy->transform()->GetChild(0)->gameObject()->GetComponent<SceneProbe>());
  // The root wakes before its child, and its peer already points at the copied Trail by then.
  EXPECT_EQ(SceneProbe::journal.front(), "Awake Ball(Clone) peer=Trail");
  EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(Resources::Load<GameObject>("prefabs/ball"), tmpl);  // cached
}

// An asset may be named with or without its extension.
TEST_F(SceneFileTest, AssetReferencesLoadThroughResources) {
  WritePng("art/pic.png", 3, 2);
  auto roots = Load(R"({"objects": [{"components": [
    {"type": "SceneProbe", "picture": {"asset": "art/pic"}},
    {"type": "SceneProbe", "picture": {"asset": "art/pic.png"}}]}]})");
  auto probes = roots[0]->GetComponents<SceneProbe>();
  ASSERT_TRUE(probes[0]->picture);
  EXPECT_EQ(probes[0]->picture->width(), 3);
  // The field and a direct Resources::Load give the same object, so the file is not loaded a
  // second time for each user.
  EXPECT_EQ(probes[0]->picture.get(), Resources::Load<Texture2D>("art/pic"));
}

TEST_F(SceneFileTest, ALoadOfTheSameFileAgainSeesEveryChangeToIt) {
  // A second build may reuse the first one's parse, but only of the very same bytes.
  const std::string path = "scenes/again.json";
  // The probe refers to its own object, so a build that reused references from an earlier one
  // would be caught by build below.
  auto scene = [](const std::string& label) {
    return R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "SceneProbe",)"
           R"( "label": ")" +
           label + R"(", "peer": {"ref": "a"}}]}]})";
  };
  // Builds the file once, checks it, destroys the result and returns the label, or an empty string
  // if the build failed. Destroying the objects each time means a later build can't lean on
  // objects that are still alive.
  auto build = [&](std::string* error) {
    std::vector<GameObject*> roots;
    bool ok = SceneFile::BuildFromFile(path, roots, error);
    std::string label = ok ? roots.at(0)->GetComponent<SceneProbe>()->label : "";
    if (ok) {
      SceneProbe* p = roots[0]->GetComponent<SceneProbe>();
      EXPECT_EQ(p->peer.get(), p) << "references resolve to the objects of this build";
    }
    for (GameObject* go : roots) Object::DestroyImmediate(go);
    return label;
  };
  std::string error;
  Write(path, scene("first"));
  EXPECT_EQ(build(&error), "first") << error;
  // Nothing has changed between these two calls, so this is the build that may reuse the earlier
  // parse.
  EXPECT_EQ(build(&error), "first") << error;

  // Same length and the same modification time: only the bytes tell.
  auto full = std::filesystem::path(assets) / path;
  auto stamp = std::filesystem::last_write_time(full);
  Write(path, scene("secnd"));
  // "first" and "secnd" have five letters each, and putting the old time back leaves size and time
  // stamp identical. A check of those two alone would return the stale label.
  std::filesystem::last_write_time(full, stamp);
  EXPECT_EQ(build(&error), "secnd") << error;

  Write(path, "{\"objects\": [\n{\"name\": }]}");
  EXPECT_EQ(build(&error), "");
  EXPECT_NE(error.find("scenes/again.json: line 2, column"), std::string::npos) << error;
  // Cleared so that the next search can't succeed on text left over from the previous failure.
  error.clear();
  EXPECT_EQ(build(&error), "") << "a damaged file fails every time";
  EXPECT_NE(error.find("scenes/again.json: line 2, column"), std::string::npos) << error;

  // A repaired file has to load again; an earlier failure must not stick to the path.
  Write(path, scene("third"));
  EXPECT_EQ(build(&error), "third") << error;
  // With the file gone the build has to fail, even though its last contents were read successfully
  // a moment ago.
  std::filesystem::remove(full);
  error.clear();
  EXPECT_EQ(build(&error), "");
  EXPECT_NE(error.find("cannot read the file"), std::string::npos) << error;
}

class SceneFileLoadTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Write("scenes/menu.json",
          R"({"objects": [{"name": "MenuRoot", "components": [{"type": "SceneProbe"}]}]})");
    Write("scenes/match.json", R"({"objects": [{"name": "Pitch"}, {"name": "Stumps"}]})");
    Write("scenes/broken.json", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
    // The order sets the build indices used below: menu is 0, match 1 and broken 2. The broken
    // scene is valid JSON naming an unregistered type, so it fails while objects are built, not
    // while text is parsed.
    SceneManager::SetBuildList({"scenes/menu.json", "scenes/match.json", "scenes/broken.json"});
  }
  // Names of the top-level objects of the active scene, in scene order; children are left out.
  std::vector<std::string> RootNames() {
    std::vector<std::string> n;
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
      n.push_back(go->name);
    return n;
  }
};

TEST_F(SceneFileLoadTest, LoadsByIndexAndByNameAtTheEndOfTheFrame) {
  SceneManager::LoadScene(0);
  EXPECT_TRUE(RootNames().empty());  // not before the frame ends
  Step();
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"MenuRoot"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 0);
  // A Ref tests false once its object is destroyed, so it can be asked safely after the scene is
  // replaced, where a plain pointer would dangle.
  Ref<GameObject> menu(GameObject::Find("MenuRoot"));

  // The name is the file name without folder or extension, looked up in the build list.
  SceneManager::LoadScene("match");
  Step();
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Pitch", "Stumps"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "match");
  EXPECT_FALSE(menu);  // the old scene's objects are gone
}

TEST_F(SceneFileLoadTest, AFailedLoadKeepsTheOldScene) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("menu"));
  // Taken with the menu loaded. The same count after the failed load shows that nothing of the old
  // scene was lost and nothing of the broken one remained.
  size_t live = LiveObjects();
  // Index 2 is the broken scene. LoadScene returns nothing to test, so the failure shows only in
  // the log and in the unchanged scene.
  SceneManager::LoadScene(2);
  Step();
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"MenuRoot"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "menu");
  EXPECT_TRUE(log.Contains(
      "scenes/broken.json: objects[0].components[0].type: unknown type \"NoSuchThing\"",
      LogLevel::Error));
  EXPECT_EQ(LiveObjects(), live);
}

TEST_F(SceneFileLoadTest, ABackgroundLoadOfAMissingSceneStillFinishes) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("menu"));
  for (bool byName : {true, false}) {
    SCOPED_TRACE(byName ? "by name" : "by index");
    // Neither request can be met: no listed scene is called "nosuch", and the list has three
    // entries, so 7 is past its end.
    auto op = byName ? SceneManager::LoadSceneAsync("nosuch") : SceneManager::LoadSceneAsync(7);
    // The operation has to report done even on failure, or code waiting for isDone would never go
    // on.
    ASSERT_TRUE(StepUntil([&] { return op->isDone; }, 10));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"MenuRoot"}));
  }
  EXPECT_TRUE(log.Contains("Scene 'nosuch' couldn't be loaded because it is not in the build list",
                           LogLevel::Error));
}

// A cancelled request, plain or in the background, loads nothing; its operation still ends,
// and a later request goes ahead.
TEST_F(SceneFileLoadTest, ACancelledLoadLeavesTheSceneAndEndsItsOperation) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("menu"));
  Ref<GameObject> menu(GameObject::Find("MenuRoot"));
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "in the background" : "at the frame's end");
    // Stays null for the plain request, which hands back no operation to watch.
    std::shared_ptr<AsyncOperation> op;
    if (background) {
      op = SceneManager::LoadSceneAsync("match");
      Step();  // under way
    } else {
      SceneManager::LoadScene("match");
    }
    SceneManager::CancelPendingLoad();
    // The request is dropped at once, without waiting for the end of a frame.
    EXPECT_FALSE(SceneManager::loadPending());
    // Several frames pass so that a load which was only postponed would have time to replace the
    // menu.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_TRUE(menu);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "menu");
    if (op) {
      EXPECT_TRUE(op->isDone);
    }
  }
  // Cancelling must not block what follows: the same scene, asked for again, loads normally.
  SceneManager::LoadScene("match");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "match");
}

TEST_F(SceneFileLoadTest, BuildListFileIsRead) {
  Write("scenes/build.json", R"({"scenes": ["scenes/match.json", "scenes/menu.json"]})");
  ASSERT_TRUE(SceneManager::LoadBuildList());
  EXPECT_EQ(SceneManager::buildList(),
            (std::vector<std::string>{"scenes/match.json", "scenes/menu.json"}));
  // The position in the file is the build index, so menu, listed second, gets 1.
  EXPECT_EQ(SceneManager::BuildIndexOf("menu"), 1);

  // The first entry is a proper string, yet the list is refused as a whole. Taking the good
  // entries alone would shift the indices of those behind a bad one.
  Write("scenes/build.json", R"({"scenes": ["scenes/a.json", 4]})");
  EXPECT_FALSE(SceneManager::LoadBuildList());
  EXPECT_TRUE(log.Contains(
      "scenes/build.json: scenes[1]: expected scene path (string), got number 4", LogLevel::Error));
  EXPECT_EQ(SceneManager::buildList().size(), 2u);  // unchanged

  // The earlier error is removed so that the next check can be met only by the new one.
  log.Clear();
  // Here the parser itself refuses the text, so the message has a line and column besides the
  // path, unlike the wrong entry above.
  Write("scenes/build.json", R"({"scenes":[1e400]})");
  EXPECT_FALSE(SceneManager::LoadBuildList());
  EXPECT_TRUE(log.Contains("scenes/build.json: line 1, column 12: scenes[0]: number too large",
                           LogLevel::Error))
      << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(SceneManager::buildList().size(), 2u);
}

TEST_F(SceneFileLoadTest, AnEscapeSequenceInATypeNameIsLoggedEscaped) {
  Write("scenes/broken.json",
        R"({"objects": [{"components": [{"type": "\u001b]0;owned\u0007\u001b[2J"}]}]})");
  SceneManager::LoadScene(2);
  Step();
  EXPECT_TRUE(log.Contains("unknown type \"\\x1b]0;owned\\x07\\x1b[2J\"", LogLevel::Error))
      << ::testing::PrintToString(log.Lines());
  // Every line is searched, not just the error, since the name could also reach the log by another
  // message.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find('\x1b'), std::string::npos);
}

TEST_F(SceneFileLoadTest, AListedSceneOutsideTheAssetsFolderIsRefused) {
  // The content is a valid scene, so only its place can be the reason for refusal. If it did load,
  // Outsider would appear among the roots.
  ASSERT_TRUE(FileIO::WriteAllText((dataDir / "outside.json").string(),
                                   R"({"objects": [{"name": "Outsider"}]})"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("menu"));
  // Two spellings of one place: the second enters scenes first, and its two steps up cancel that
  // and then leave the folder. A check for a leading ".." alone would miss it.
  SceneManager::SetBuildList({"../outside.json", "scenes/../../outside.json"});
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(SceneManager::buildList()[i]);
    // Cleared for each spelling, so the message from the first can't satisfy the check for the
    // second.
    log.Clear();
    EXPECT_FALSE(SceneManager::LoadSceneNow(i));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"MenuRoot"}));
    EXPECT_TRUE(log.Contains("reaches outside the assets folder", LogLevel::Error))
        << ::testing::PrintToString(log.Lines());
  }
}

// Writes no scene files of its own; the build list and scenes it loads are the project's.
class SceneFileProjectTest : public EngineTest {};

TEST_F(SceneFileProjectTest, ShippedBuildListAndEveryListedSceneLoad) {
  ASSERT_TRUE(SceneManager::LoadBuildList());
  // Without at least one entry the loop below would pass without testing anything.
  ASSERT_GE(SceneManager::sceneCountInBuildSettings(), 1);
  // EXPECT lets the loop go on after a failure, so one run reports every listed scene that doesn't
  // load, together with the log.
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
    EXPECT_TRUE(SceneManager::LoadSceneNow(i)) << SceneManager::buildList()[i] << "\n"
                                               << ::testing::PrintToString(log.Lines());
}

}  // namespace
