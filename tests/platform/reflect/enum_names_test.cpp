/*
 * Checks that enums declared with VLM_ENUM carry their names and values into the type registry and
 * from there into scene files. One test walks the registered enums and converts each value to a
 * name and back. Another compares a few enums with fixed listings, and the last loads scene text
 * with good and bad names. EnumNamesProbe supplies a nested enum and one at namespace scope, both
 * used as registered fields.
 */
#include "platform/reflect/enum_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/reflect/reflect.h"
#include "platform/scene/scene_file.h"

namespace {

// Values only the compiler can work out, and a comma inside an item.
VLM_ENUM(EnumNamesSpread, One = 1 << 0, Nine = std::max(3, 9), Ten, Zero = 0);

// Mood is nested so that its registered name gets a scope, "EnumNamesProbe.Mood". Sleepy has no
// value of its own and follows Cross, so it is 5.
class EnumNamesProbe : public Behaviour {
 public:
  VLM_ENUM(Mood, Calm, Cross = 4, Sleepy);
  Mood mood = Mood::Calm;
  EnumNamesSpread spread = EnumNamesSpread::Zero;
};

// The cast to unsigned char matters: passing a negative char to std::isdigit is undefined.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Lists the items in stored order as "Name=value", separated by spaces.
std::string Listing(const EnumInfo& e) {
  std::string out;
  for (const auto& [name, value] : e.values)
    out += (out.empty() ? "" : " ") + name + "=" + std::to_string(value);
  return out;
}

// Takes the qualified name with a dot, such as "Image.Type", and returns null if no registered
// enum has it.
const EnumInfo* FindEnum(const std::string& name) {
  for (const TypeDesc* d : TypeRegistry::Enums())
    if (d->enumInfo()->name == name) return d->enumInfo();
  return nullptr;
}

}  // namespace

// Makes the component and its two fields known under the names that the scene text below uses.
VLM_REGISTER(EnumNamesProbe, Behaviour)
    .Field("mood", &EnumNamesProbe::mood)
    .Field("spread", &EnumNamesProbe::spread);

namespace {

TEST(EnumNamesTest, EveryRegisteredEnumRoundTripsEveryValueByName) {
  std::vector<const TypeDesc*> enums = TypeRegistry::Enums();
  // With an empty registry the loop would check nothing and the test would pass.
  ASSERT_FALSE(enums.empty());
  for (const TypeDesc* d : enums) {
    ASSERT_EQ(d->kind, FieldKind::Enum);
    const EnumInfo& e = *d->enumInfo();
    SCOPED_TRACE(e.name);
    EXPECT_EQ(d->cppName, e.name);
    EXPECT_FALSE(e.values.empty());
    for (const auto& [name, value] : e.values) {
      EXPECT_TRUE(IsIdentifier(name)) << '"' << name << '"';
      // What a scene file does: the name into the field, then the field back to a name.
      int read = -1;
      ASSERT_TRUE(e.ValueOf(name, read)) << name;
      // Stands in for a field of any enum type: large and aligned enough for a long long, and
      // zeroed so that bytes a narrower enum does not write are defined.
      alignas(long long) unsigned char field[sizeof(long long)] = {};
      d->enumSet(field, read);
      EXPECT_EQ(d->enumGet(field), value) << name;
      const char* written = e.NameOf(d->enumGet(field));
      ASSERT_NE(written, nullptr) << name;
      // Two names with one value would fail here, since NameOf can give back only one of them.
      EXPECT_EQ(written, name) << "two names for " << value;
    }
  }
}

TEST(EnumNamesTest, NamesAreQualifiedByTheirScopeAndValuesAreTheCompilers) {
  // Listings follow declaration order, not value order: Acceleration=5 comes before Impulse=1.
  const struct {
    const char* name;
    const char* listing;
  } cases[] = {
      {"Image.Type", "Simple=0 Sliced=1 Tiled=2 Filled=3"},
      {"ForceMode", "Force=0 Acceleration=5 Impulse=1 VelocityChange=2"},
      {"CameraClearFlags", "Skybox=1 SolidColor=2 Depth=3 Nothing=4"},
      {"EnumNamesProbe.Mood", "Calm=0 Cross=4 Sleepy=5"},
      {"EnumNamesSpread", "One=1 Nine=9 Ten=10 Zero=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EnumInfo* e = FindEnum(c.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Listing(*e), c.listing);
  }
  // Compares addresses: the template and the registry must hand out the same EnumInfo object.
  EXPECT_EQ(&EnumInfoOf<EnumNamesProbe::Mood>(), FindEnum("EnumNamesProbe.Mood"));
}

using EnumNamesSceneTest = EngineTest;

TEST_F(EnumNamesSceneTest, SceneDataReadsNamesAndRejectsOthersClearly) {
  std::vector<GameObject*> roots;
  std::string error;
  ASSERT_TRUE(SceneFile::BuildFromText(
      R"({"objects": [{"components": [{"type": "EnumNamesProbe", "mood": "Sleepy",
                                       "spread": "Nine"}]}]})",
      "probe.json", roots, &error))
      << error;
  ASSERT_EQ(roots.size(), 1u);
  auto* probe = roots[0]->GetComponent<EnumNamesProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->mood, EnumNamesProbe::Mood::Sleepy);
  EXPECT_EQ(probe->spread, EnumNamesSpread::Nine);

  roots.clear();
  EXPECT_FALSE(SceneFile::BuildFromText(
      R"({"objects": [{"components": [{"type": "EnumNamesProbe", "mood": "Grumpy"}]}]})",
      "bad.json", roots, &error));
  // The message must give the path to the field, the enum with its choices and the rejected text.
  // It is searched for as a part, so other text may surround it.
  EXPECT_NE(error.find("components[0].mood: expected EnumNamesProbe.Mood (Calm, Cross or "
                       "Sleepy), got string \"Grumpy\""),
            std::string::npos)
      << error;
}

}  // namespace
