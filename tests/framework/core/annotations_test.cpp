/*
 * Checks that the inspector annotations find members by name through the reflection registry and
 * act on them. The probe class registers its fields and methods at static initialisation, with its
 * static data added separately, and the fixture attaches a fresh probe to a new object for each
 * test. Some tests build annotations directly, others parse them from marker text such as that
 * stored on the probe's own fields, and both then run against the live probe. The last test covers
 * the field order of a registered fold-out record.
 */
#include "framework/core/annotations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/reflect/reflect.h"

/// An inspected component with the member kinds the annotations read.
class AnnotationsProbe : public Behaviour {
 public:
  VLM_ENUM(Mode, Keys, Mouse, Touch);
  bool flag = false;
  Mode mode = Mode::Keys;
  int number = 0;
  std::vector<std::string> choices{"left", "right"};
  std::vector<int> numbers{1, 2};
  int calls = 0;
  // Static, so the count outlives the probe of a single test; SetUp has to put it back to zero.
  static inline int sharedCalls = 0;
  static inline std::vector<std::string> sharedChoices{"north", "south"};
  static inline bool sharedFlag = true;

  void Press() { ++calls; }
  void Take(int v) { calls += v; }
  static void SharedPress() { ++sharedCalls; }
};
// The marker strings on number and choices are read back by the marker test, so changing their
// text here changes what that test parses.
VLM_REGISTER(AnnotationsProbe, Behaviour)
    .Field("flag", &AnnotationsProbe::flag)
    .Field("mode", &AnnotationsProbe::mode)
    .Field("number", &AnnotationsProbe::number, {"DisplayIf:mode:Keys:false"})
    .Field("choices", &AnnotationsProbe::choices, {"ChooseStringFromList:choices:true"})
    .Field("numbers", &AnnotationsProbe::numbers)
    .Method("Press", &AnnotationsProbe::Press)
    .Method("Take", &AnnotationsProbe::Take)
    .Method("SharedPress", &AnnotationsProbe::SharedPress);

// Static data is registered by name through SharedMembers rather than in the chain above. The
// lambda runs while the program initialises its statics, before a test body looks the names up,
// and its result only gives the constant a value.
[[maybe_unused]] static const bool kProbeShared = [] {
  SharedMembers::Add<AnnotationsProbe>("sharedChoices", &AnnotationsProbe::sharedChoices);
  SharedMembers::Add<AnnotationsProbe>("sharedFlag", &AnnotationsProbe::sharedFlag);
  return true;
}();

/// A record shown as a fold-out.
struct AnnotationsFold : InspectorHelper {
  int value = 3;
};
VLM_REGISTER(AnnotationsFold, InspectorHelper).Field("value", &AnnotationsFold::value);

namespace {

using Mode = AnnotationsProbe::Mode;

class AnnotationsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    probe = GameObject::Create("Probe")->AddComponent<AnnotationsProbe>();
    AnnotationsProbe::sharedCalls = 0;
  }
  AnnotationsProbe* probe = nullptr;
};

TEST_F(AnnotationsTest, CallFunctionCallsInstanceAndSharedMethods) {
  CallFunction("Press", "Press me").Do(probe);
  EXPECT_EQ(probe->calls, 1);
  CallFunction("SharedPress").Do(probe);
  EXPECT_EQ(AnnotationsProbe::sharedCalls, 1);
  CallFunction("Press").Do(nullptr);  // nothing to call on
  EXPECT_EQ(probe->calls, 1);
}

TEST_F(AnnotationsTest, CallFunctionReportsMissingOrUnfitMethodsAndCallsNothing) {
  EXPECT_THROW(CallFunction("Missing").Do(probe), KeyNotFoundError);
  // Take exists but needs an argument that a button press cannot supply, so it fails with a
  // different error from an unknown name.
  EXPECT_THROW(CallFunction("Take").Do(probe), InvalidOperationError);
  EXPECT_EQ(probe->calls, 0);
}

TEST_F(AnnotationsTest, ChooseStringFromListReadsStringArraysOnly) {
  struct Case {
    std::string property;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"choices", {"left", "right"}},
      {"sharedChoices", {"north", "south"}},
      {"numbers", {}},  // an array, but not of strings
      {"flag", {}},
      {"missing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(ChooseStringFromList(c.property).GetList(probe), c.expected);
  }
  // A null target gives an empty list, not an exception.
  EXPECT_TRUE(ChooseStringFromList("choices").GetList(nullptr).empty());
}

TEST_F(AnnotationsTest, DisplayIfComparesBoolsAndEnumValueNames) {
  struct Case {
    DisplayIf rule;
    bool flag;
    Mode mode;
    bool expected;
  };
  // A missing member hides the field in both forms. The last row shows it is not treated as a
  // mismatch: a present mode other than Keys would display under the same rule. The sharedFlag row
  // passes with flag false, so the static value is the one read.
  const Case cases[] = {
      {DisplayIf("flag", true), true, Mode::Keys, true},
      {DisplayIf("flag", true), false, Mode::Keys, false},
      {DisplayIf("flag", false), false, Mode::Keys, true},
      {DisplayIf("sharedFlag", true), false, Mode::Keys, true},
      // Shown while the mode is Keys ...
      {DisplayIf("mode", "Keys", true), false, Mode::Keys, true},
      {DisplayIf("mode", "Keys", true), false, Mode::Touch, false},
      // ... or for every value but Keys.
      {DisplayIf("mode", "Keys", false), false, Mode::Keys, false},
      {DisplayIf("mode", "Keys", false), false, Mode::Mouse, true},
      {DisplayIf("mode", "Keys", false), false, Mode::Touch, true},
      {DisplayIf("missing", true), true, Mode::Keys, false},
      {DisplayIf("missing", "Keys", false), true, Mode::Keys, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule.variable + " " + c.rule.myString + " " + std::to_string(c.rule.myBool) +
                 " mode " + std::to_string(static_cast<int>(c.mode)));
    // Both fields are written for every row, so no row depends on what the one before it left
    // behind.
    probe->flag = c.flag;
    probe->mode = c.mode;
    EXPECT_EQ(c.rule.ShouldDisplay(probe), c.expected);
  }
  // The rule asks for false, yet a null target still hides the field: having no object does not
  // count as a false flag.
  EXPECT_FALSE(DisplayIf("flag", false).ShouldDisplay(nullptr));
}

TEST_F(AnnotationsTest, DisplayIfConstructorsSetTheForm) {
  DisplayIf b("flag", true);
  EXPECT_EQ(b.type, DisplayIf::DDIAType::Bool);
  EXPECT_TRUE(b.myBool);
  DisplayIf e("mode", "Keys", false);
  EXPECT_EQ(e.type, DisplayIf::DDIAType::Enum);
  EXPECT_EQ(e.myString, "Keys");
  EXPECT_FALSE(e.myBool);
}

TEST_F(AnnotationsTest, DisplayIfOnAMemberOfTheWrongKindThrows) {
  // An existing member of the wrong kind is an error, unlike a missing one, which only hides the
  // field. Here an int meets the bool form, and below a bool meets the enum form.
  EXPECT_THROW(DisplayIf("number", true).ShouldDisplay(probe), TypeConversionError);
  EXPECT_THROW(DisplayIf("flag", "Keys", true).ShouldDisplay(probe), TypeConversionError);
}

TEST_F(AnnotationsTest, MarkersOnFieldsParseBackIntoAnnotations) {
  const TypeInfo& t = TypeInfoOf<AnnotationsProbe>();
  const FieldInfo* number = t.FindField("number");
  // The null check comes first, so the marker count is read only when the field was found; the
  // assertion then guards the index below.
  ASSERT_TRUE(number && number->markers.size() == 1);
  auto rule = DisplayIf::Parse(number->markers[0]);
  ASSERT_TRUE(rule);
  // The marker ends in Keys:false, so Mouse displays the field and Keys hides it.
  probe->mode = Mode::Mouse;
  EXPECT_TRUE(rule->ShouldDisplay(probe));
  probe->mode = Mode::Keys;
  EXPECT_FALSE(rule->ShouldDisplay(probe));

  auto list = ChooseStringFromList::Parse(t.FindField("choices")->markers[0]);
  ASSERT_TRUE(list);
  // The last part of the choices marker, true, becomes allowAdditions. The marker names the very
  // field it sits on, so the list offered is the probe's own.
  EXPECT_TRUE(list->allowAdditions);
  EXPECT_EQ(list->GetList(probe), (std::vector<std::string>{"left", "right"}));
}

TEST_F(AnnotationsTest, MarkerParsingRejectsMalformedText) {
  // With one value after the member name, the text must be true or false and gives the bool form;
  // a value name followed by true or false gives the enum form.
  auto bool_form = DisplayIf::Parse("DisplayIf:flag:false");
  ASSERT_TRUE(bool_form);
  EXPECT_EQ(bool_form->type, DisplayIf::DDIAType::Bool);
  EXPECT_FALSE(bool_form->myBool);
  auto call = CallFunction::Parse("CallFunction:Press:Press me");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->function, "Press");
  EXPECT_EQ(call->buttonLabel, "Press me");
  auto res = ResourceField::Parse("ResourceField:Texture2D:png");
  ASSERT_TRUE(res);
  // The type part is resolved through the registry during parsing, which is why an unknown type
  // name makes the whole parse fail further down.
  EXPECT_EQ(res->type, TypeRegistry::Find("Texture2D"));
  EXPECT_EQ(res->extension, "png");

  // In order: no value, a value that is neither true nor false, an empty member name, another
  // annotation's prefix, and one part too many.
  for (const char* bad : {"DisplayIf:flag", "DisplayIf:flag:maybe", "DisplayIf::true",
                          "Display:flag:true", "DisplayIf:mode:Keys:x:true"})
    EXPECT_FALSE(DisplayIf::Parse(bad)) << bad;
  EXPECT_FALSE(ResourceField::Parse("ResourceField:NoSuchType"));
  EXPECT_FALSE(CallFunction::Parse("CallFunction:"));
}

TEST_F(AnnotationsTest, ResourceFieldDefaultsToTheTemplateExtension) {
  ResourceField f(TypeRegistry::Find("Texture2D"));
  EXPECT_EQ(f.extension, "prefab");
}

TEST_F(AnnotationsTest, InspectorHelperRecordsStartOpenWithBaseFieldsFirst) {
  AnnotationsFold fold;
  EXPECT_TRUE(fold.inspectorOpen);
  std::vector<std::string> names;
  // AllFields lists inherited fields ahead of the record's own, so value comes last although it is
  // the only field registered for this type.
  for (const FieldInfo* f : TypeInfoOf<AnnotationsFold>().AllFields()) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"inspectorOpen", "name", "value"}));
}

}  // namespace
