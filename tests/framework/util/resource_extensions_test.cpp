/*
 * Checks copying scene objects and loading templates by path, with the result and the error log
 * tested together. The first tests copy objects made in the scene; the later ones use the shipped
 * templates under "templates/". The helpers report failure by returning null, and the log tells
 * the cases apart, since some nulls come with an error and some without. Because the log collects
 * messages, tests that count errors depend on what was logged before.
 */
#include "framework/util/resource_extensions.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/util/editor_markers.h"
#include "platform/render/texture.h"
#include "platform/scene/text_asset.h"
#include "util_test_support.h"

// A component the shipped test templates do not have.
class UtilResourceProbe : public Behaviour {};
VLM_REGISTER(UtilResourceProbe, Behaviour);

namespace {

using U = ResourceExtensions;

class ResourceExtensionsTest : public UtilTest {};

TEST_F(ResourceExtensionsTest, InstantiateCopiesObjectsAndComponents) {
  GameObject* tpl = Make("Tpl");
  auto* probe = tpl->AddComponent<UtilResourceProbe>();
  GameObject* copy = U::Instantiate(tpl, Vector3(1, 2, 3));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, tpl);
  EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
  Quaternion turn = Quaternion::Euler(0, 90, 0);
  // Given a component, the helper copies the object it sits on and returns the matching component
  // of the copy. Position and rotation land on the copy's transform.
  UtilResourceProbe* c = U::Instantiate(probe, Vector3(4, 0, 0), turn);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, probe);
  EXPECT_EQ(c->transform()->position(), Vector3(4, 0, 0));
  EXPECT_LT(Quaternion::Angle(c->transform()->rotation(), turn), 0.01f);
  // With a rotation but no position the copy stands at the origin.
  UtilResourceProbe* rotated = U::Instantiate(probe, turn);
  EXPECT_EQ(rotated->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(ResourceExtensionsTest, InstantiateLogsForNullAndNonSceneTemplates) {
  // The cast selects the overload, as a bare nullptr has no template type. The message is matched
  // as spelt here, so rewording it in the helper breaks this test.
  EXPECT_EQ(U::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  EXPECT_TRUE(log.Contains("Cannot instaniate 'null'!", LogLevel::Error));
  // A texture is an engine object but has no place in a scene, so it gives null and an error
  // naming its type.
  Texture2D* tex = Texture2D::Create(1, 1);
  EXPECT_EQ(U::Instantiate(tex), nullptr);
  EXPECT_TRUE(log.Contains("Cannot instantiate an object of type Texture2D", LogLevel::Error));
}

TEST_F(ResourceExtensionsTest, InstantiateAsResourceCopiesTemplatesAndReportsFailures) {
  // Asking for a component type instantiates the whole template and returns the component on the
  // copy. That is why the copy's name, position and child can be checked through it.
  SceneComment* note = U::InstantiateAsResource<SceneComment>("templates/thing", Vector3(0, 1, 0));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->comment, "a template");
  EXPECT_EQ(note->gameObject()->name, "Thing(Clone)");
  EXPECT_EQ(note->transform()->position(), Vector3(0, 1, 0));
  EXPECT_EQ(note->transform()->childCount(), 1);
  GameObject* whole = U::InstantiateAsResource<GameObject>("templates/thing");
  ASSERT_NE(whole, nullptr);
  // The form with a run-time type returns a plain Component, so the cast checks what it really is.
  Component* byType = U::InstantiateAsResource("templates/thing", &TypeInfoOf<SceneComment>());
  EXPECT_TRUE(dynamic_cast<SceneComment*>(byType));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // A copy without the component: null, no message, the copy stays.
  int before = CountRoots("Thing(Clone)");
  EXPECT_EQ(U::InstantiateAsResource<UtilResourceProbe>("templates/thing"), nullptr);
  // Copies from the calls above are still in the scene, so the count is compared with the one
  // taken before and not with a fixed number.
  EXPECT_EQ(CountRoots("Thing(Clone)"), before + 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  EXPECT_EQ(U::InstantiateAsResource<SceneComment>(""), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // A path with nothing behind it and a path to a text file fail alike: null, plus an error that
  // starts with the path.
  EXPECT_EQ(U::InstantiateAsResource<SceneComment>("templates/missing"), nullptr);
  EXPECT_TRUE(log.Contains("Error instantiating templates/missing: ", LogLevel::Error));
  EXPECT_EQ(U::InstantiateAsResource<SceneComment>("templates/note.txt"), nullptr);
  EXPECT_TRUE(log.Contains("Error instantiating templates/note.txt: ", LogLevel::Error));
}

TEST_F(ResourceExtensionsTest, LoadResourceChecksWhatItLoaded) {
  struct Case {
    std::string path;
    const TypeInfo* type;
    bool found;
    std::string logText;  // empty: no error
  };
  // The failing rows differ in kind: nothing at the path, an object without the wanted component,
  // and a resource of another type. Each has its own message.
  const Case cases[] = {
      {"templates/thing", &TypeInfoOf<GameObject>(), true, ""},
      {"templates/thing", &TypeInfoOf<SceneComment>(), true, ""},
      {"templates/note.txt", &TypeInfoOf<TextAsset>(), true, ""},
      {"templates/missing", &TypeInfoOf<GameObject>(), false,
       "Could not load GameObject resource at templates/missing"},
      {"templates/thing", &TypeInfoOf<UtilResourceProbe>(), false,
       "Loaded resource at templates/thing but it does not have a UtilResourceProbe component"},
      {"templates/note.txt", &TypeInfoOf<GameObject>(), false,
       "templates/note.txt is not a GameObject; it is a TextAsset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " as " + c.type->name);
    // The silent flag may change the log but not the result, so both runs expect the same found
    // value.
    for (bool silent : {false, true}) {
      // Without this, an error from the loud run would be counted against the silent one.
      log.Clear();
      Object* o = U::LoadResource(c.path, c.type, silent);
      EXPECT_EQ(o != nullptr, c.found);
      if (o) {
        // When a component type was asked for, the result may be the GameObject holding it, so
        // either form is accepted.
        EXPECT_TRUE(dynamic_cast<GameObject*>(o) || o->GetTypeInfo()->IsA(c.type));
      }
      if (c.logText.empty() || silent) {
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0]);
      } else
        EXPECT_TRUE(log.Contains(c.logText, LogLevel::Error));
    }
  }
  // The typed form returns the component itself, ready to use.
  SceneComment* typed = U::LoadResource<SceneComment>("templates/thing");
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->comment, "a template");
}

}  // namespace
