// Translator, Translatable and TranslatableTextMesh: placeholders, the language shared by every
// asset, Unload, and the table files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/translatable.h"
#include "framework/core/translatable_text_mesh.h"
#include "framework/core/translator.h"
#include "framework/util/seri_v3.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/errors.h"
#include "platform/reflect/reflect.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/text_asset.h"
#include "platform/services/object_serializer.h"
#include "platform/services/serialization_info.h"
#include "platform/ui/graphic.h"

namespace {

using Table = std::vector<std::optional<std::string>>;

TextAsset* TableFile(const Table& strings) {
  return TextAsset::Create(Translator::WriteTable({strings}));
}

Translator* MakeTranslator(const std::vector<std::pair<SystemLanguage, Table>>& tables) {
  auto* t = new Translator();
  t->SetTypeInfo(&TypeInfoOf<Translator>());
  t->name = "Texts";
  for (const auto& [language, strings] : tables) {
    size_t at = static_cast<size_t>(language);
    if (t->languageFiles.size() <= at) t->languageFiles.resize(at + 1);
    t->languageFiles[at] = TableFile(strings);
  }
  return t;
}

class TranslatorTest : public EngineTest {};

struct PlaceholderCase {
  const char* entry;
  Translator::Args args;
  const char* expected;
};

TEST_F(TranslatorTest, FillsPlaceholdersInNumberOrderUpToTheFirstMissingNumber) {
  const PlaceholderCase cases[] = {
      {"Score: {0}/{1}{N}Overs: {2}", {"45", "3", "7"}, "Score: 45/3\nOvers: 7"},
      {"Score: {0}/{1}{N}Overs: {2}", {"45"}, "Score: 45/?\nOvers: ?"},
      {"{1} and {0}", {"a", "b"}, "b and a"},
      // No placeholder 0: nothing is filled.
      {"{1} only", {"a", "b"}, "{1} only"},
      // 0 is filled, 1 is missing, so 2 stays.
      {"{0} {2}", {"a", "b", "c"}, "a {2}"},
      // Every occurrence of a number, and {N} anywhere, also twice.
      {"{0}-{0}{N}{N}", {"x"}, "x-x\n\n"},
      // A none argument removes its placeholder.
      {"[{0}]", {std::nullopt}, "[]"},
      // An argument holding a later placeholder is filled when that number comes.
      {"{0} {1}", {"<{1}>", "b"}, "<b> b"},
      // ... but not one of its own number, and {N} is replaced before the arguments go in.
      {"{0}", {"{0}{N}"}, "{0}{N}"},
      {"no placeholders", {"a"}, "no placeholders"},
      {"{ 0} {0", {"a"}, "{ 0} {0"},
  };
  for (const PlaceholderCase& c : cases) {
    Engine::Reset();
    Translator* t = MakeTranslator({{SystemLanguage::English, {c.entry}}});
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(t->GetString(0, c.args), c.expected);
  }
}

TEST_F(TranslatorTest, FillsPlaceholdersUpTo99AndNeverBeyond) {
  std::string entry, expected;
  Translator::Args args;
  for (int i = 0; i < 100; ++i) {
    entry += "{" + std::to_string(i) + "}";
    args.push_back(std::to_string(i % 10));
    expected += std::to_string(i % 10);
  }
  entry += "{100}";
  expected += "{100}";
  args.push_back("too far");
  Translator* t = MakeTranslator({{SystemLanguage::English, {entry}}});
  EXPECT_EQ(t->GetString(0, args), expected);
}

TEST_F(TranslatorTest, MarksNumbersOutsideTheTableAndNoneEntries) {
  Translator* t = MakeTranslator({{SystemLanguage::English, {"zero", std::nullopt}}});
  EXPECT_EQ(t->GetString(0), "zero");
  EXPECT_EQ(t->GetString(1), "// NULL //");
  EXPECT_EQ(t->GetString(2), "// OOB: 2 //");
  EXPECT_EQ(t->GetString(-5), "// OOB: -5 //");
  Translatable fresh;
  fresh.translator = t;
  EXPECT_EQ(fresh.ToString(), "// OOB: -1 //");
  EXPECT_EQ(static_cast<std::string>(fresh), "// OOB: -1 //");
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(TranslatorTest, TranslatableReadsItsEntryWithAndWithoutArguments) {
  Translator* t = MakeTranslator({{SystemLanguage::English, {"Hello", "{0} by {1}"}}});
  Translatable by{1, t};
  EXPECT_EQ(by.WithArgs({"Bowled", "Ravi"}), "Bowled by Ravi");
  EXPECT_EQ(std::string(by), "? by ?");
  EXPECT_THROW((Translatable{0, nullptr}.ToString()), NullReferenceError);
}

TEST_F(TranslatorTest, SettingTheSameLanguageRaisesNothing) {
  EXPECT_EQ(Translator::Language(), SystemLanguage::English);
  int raised = 0;
  Translator::onLanguageChanged.Subscribe([&] { ++raised; });
  Translator::SetLanguage(SystemLanguage::English);
  EXPECT_EQ(raised, 0);
  Translator::SetLanguage(SystemLanguage::Spanish);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Translator::Language(), SystemLanguage::Spanish);
  Translator::SetLanguage(SystemLanguage::Spanish);
  EXPECT_EQ(raised, 1);
}

TEST_F(TranslatorTest, ALanguageChangeReachesEveryLiveAssetButNotOneUnloaded) {
  Translator* a =
      MakeTranslator({{SystemLanguage::English, {"Pause"}}, {SystemLanguage::Spanish, {"Pausa"}}});
  Translator* b = MakeTranslator(
      {{SystemLanguage::English, {"Resume"}}, {SystemLanguage::Spanish, {"Reanudar"}}});
  Translator* idle = MakeTranslator({{SystemLanguage::English, {"never asked"}}});
  EXPECT_EQ(a->GetString(0), "Pause");
  EXPECT_EQ(b->GetString(0), "Resume");
  // A handler that reads a string as soon as the language changes, subscribed before the
  // asset it reads: it sees the new table even though the asset's own handler runs after it.
  Translator* late =
      MakeTranslator({{SystemLanguage::English, {"Late"}}, {SystemLanguage::Spanish, {"Tarde"}}});
  std::vector<std::string> seen;
  Translator::onLanguageChanged.Subscribe([&] { seen.push_back(late->GetString(0)); });
  EXPECT_EQ(late->GetString(0), "Late");

  Translator::SetLanguage(SystemLanguage::Spanish);
  EXPECT_EQ(seen, std::vector<std::string>{"Tarde"});
  EXPECT_EQ(a->currentDictionary().strings[0], "Pausa");  // reloaded, not only on demand
  EXPECT_EQ(b->currentDictionary().strings[0], "Reanudar");
  EXPECT_EQ(late->GetString(0), "Tarde");
  // An asset never used has no Spanish table, and was not asked to load one.
  EXPECT_FALSE(idle->isInitialized());

  b->Unload();
  Translator::SetLanguage(SystemLanguage::English);
  EXPECT_EQ(a->GetString(0), "Pause");
  EXPECT_EQ(b->GetString(0), "Reanudar");  // stays on its old table
  EXPECT_TRUE(b->isInitialized());
  b->Initialize();  // already initialised: does not follow again
  Translator::SetLanguage(SystemLanguage::Spanish);
  EXPECT_EQ(b->GetString(0), "Reanudar");
  Translator::SetLanguage(SystemLanguage::English);
  EXPECT_EQ(b->GetString(0), "Reanudar");
}

TEST_F(TranslatorTest, AMissingOrDamagedTableIsRaisedToTheCaller) {
  Translator* t = MakeTranslator({{SystemLanguage::English, {"Hello"}}});
  EXPECT_EQ(t->GetString(0), "Hello");
  // No French entry at all: raised by the change that asked for it, after other handlers ran.
  bool otherRan = false;
  Translator::onLanguageChanged.Subscribe([&] { otherRan = true; });
  EXPECT_THROW(Translator::SetLanguage(SystemLanguage::French), KeyNotFoundError);
  EXPECT_TRUE(otherRan);
  EXPECT_EQ(Translator::Language(), SystemLanguage::French);
  EXPECT_THROW(t->GetString(0), KeyNotFoundError);

  // An entry at the position but no file there.
  Translator* gap = MakeTranslator({{SystemLanguage::Spanish, {"Hola"}}});
  Translator::SetLanguage(SystemLanguage::English);
  EXPECT_THROW(gap->GetString(0), KeyNotFoundError);

  Translator* damaged = MakeTranslator({});
  damaged->languageFiles.resize(11);
  damaged->languageFiles[10] = TextAsset::Create({'n', 'o', 'p', 'e'});
  EXPECT_THROW(damaged->GetString(0), SerializationError);
}

TEST_F(TranslatorTest, TablesRoundTrip) {
  const Table tables[] = {
      {},
      {std::nullopt},
      {"", std::nullopt, "Quick Match", "Partido r\xc3\xa1pido", "line{N}two"},
      {std::string("nul\0inside", 10), std::string(70000, 'x')},
  };
  for (const Table& strings : tables) {
    Translator::Translation t{strings};
    EXPECT_EQ(Translator::ReadTable(Translator::WriteTable(t)), t);
  }
}

// A table as the serialiser lays it out, with the string entries given here.
std::vector<uint8_t> TableBytes(const nlohmann::json& entries) {
  nlohmann::json record = entries;
  record["$type"] = "Translator.Translation";
  return nlohmann::json::to_cbor(
      nlohmann::json::array({"VLMG", 1, "Translator.Translation", record}));
}

TEST_F(TranslatorTest, DamagedTablesAreRefused) {
  std::vector<uint8_t> good = Translator::WriteTable({{"Tournament", std::nullopt, "Final"}});
  ASSERT_EQ(TableBytes({{"0", "Tournament"}, {"1", false}, {"2", "Final"}}), good);
  // Every cut of a good table is refused.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(n));
    EXPECT_THROW(Translator::ReadTable(cut), SerializationError) << n << " bytes";
  }
  const nlohmann::json damaged[] = {
      {{"0", "a"}, {"2", "c"}},          // a gap: string 2 of two
      {{"0", "a"}, {"1", true}},         // only false stands for none
      {{"0", 7}},                        // not a text
      {{"0", "a"}, {"999999999", "b"}},  // far past the strings there are
  };
  for (const nlohmann::json& entries : damaged)
    EXPECT_THROW(Translator::ReadTable(TableBytes(entries)), SerializationError) << entries;
  // Entries that name no string are left alone, as a later version might add some.
  EXPECT_EQ(Translator::ReadTable(TableBytes({{"0", "a"}, {"note", "x"}, {"01", "y"}})).strings,
            Table{"a"});
  // A format field holding text that is not UTF-8 is damage too, not a failure to describe it.
  const std::vector<uint8_t> badFormat = {
      0x84, 0x64, 0x56, 0x4c, 0x4d, 0x47, 0x84, 0x05, 0x5b, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x02, 0x01, 0x61, 0x72, 0x74, 0x6f, 0x73, 0x62, 0x38, 0x36, 0x6b, 0x61,
      0x20, 0x78, 0x75, 0x6e, 0x61, 0xd6, 0x74, 0x65, 0x63, 0x6c, 0x61, 0x62, 0x31, 0x32};
  EXPECT_THROW(Translator::ReadTable(badFormat), SerializationError);
  // Another record is not a table.
  EXPECT_THROW(Translator::ReadTable(ObjectSerializer::Write(SeriV3())), TypeConversionError);
}

class TranslatableTextMeshTest : public TranslatorTest {};

TEST_F(TranslatableTextMeshTest, WritesItsTextOnceToTheFirstTextBelowIt) {
  Translator* t = MakeTranslator(
      {{SystemLanguage::English, {"Paused"}}, {SystemLanguage::Spanish, {"En pausa"}}});
  GameObject* root = GameObject::Create("Title", true);
  GameObject* hidden = GameObject::Create("Hidden", true);
  hidden->transform()->SetParent(root->transform(), false);
  auto* hiddenText = hidden->AddComponent<Text>();
  hidden->SetActive(false);
  GameObject* shown = GameObject::Create("Shown", true);
  shown->transform()->SetParent(root->transform(), false);
  auto* shownText = shown->AddComponent<Text>();
  auto* c = root->AddComponent<TranslatableTextMesh>();
  c->value = {0, t};
  Step();
  EXPECT_EQ(shownText->text, "Paused");
  EXPECT_EQ(hiddenText->text, "");  // inactive descendants are passed over
  // Set once: a later language change does not reach it.
  Translator::SetLanguage(SystemLanguage::Spanish);
  Step();
  EXPECT_EQ(shownText->text, "Paused");

  // A 3D text mesh serves as well.
  GameObject* mesh = GameObject::Create("Sign", true);
  auto* textMesh = mesh->AddComponent<TextMesh>();
  mesh->AddComponent<TranslatableTextMesh>()->value = {0, t};
  Step();
  EXPECT_EQ(textMesh->text, "En pausa");
}

TEST_F(TranslatableTextMeshTest, WithoutATextItLogsAndRemovesItself) {
  GameObject* go = GameObject::Create("Nothing", true);
  Ref<TranslatableTextMesh> c = go->AddComponent<TranslatableTextMesh>();
  Step(2);
  EXPECT_TRUE(log.Contains("Text mesh not found", LogLevel::Error));
  EXPECT_FALSE(c);
  EXPECT_TRUE(go->GetComponent<TranslatableTextMesh>() == nullptr);
}

}  // namespace
