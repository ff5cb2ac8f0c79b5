/*
 * Checks how registered records are written to preferences, base64 text, files and raw bytes, read
 * back, cloned and printed as summaries. The small record types come first; their field types and
 * registration markers together decide whether a value gets a dotted preference key of its own, is
 * packed into one blob or is left out. Filled() supplies a record with recognisable values that
 * many tests send through one route and compare on return. Bad input is covered along with the
 * round trips: depending on the call, a missing, damaged or mismatched source leaves the target
 * alone, yields an empty value, is logged or raises.
 */
#include "framework/util/serialization_extensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/util/seri_v3.h"
#include "framework/util/utility_extensions.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/math/vector3.h"
#include "platform/services/base64.h"
#include "platform/services/file_io.h"
#include "platform/services/preferences.h"

namespace {

using UE = UtilityExtensions;
using json = nlohmann::json;

// Has no marker of its own: the marker on the holding field is what spreads it over several keys.
// Serialised directly, it becomes a blob like any other record.
struct PrefBest {
  float time = 0;
  int tries = 0;
};
// Carries no marker, so as a field it is stored as one blob. It also serves as the wrong type in
// the mismatch tests.
struct PrefPoint {
  int x = 0, y = 0;
};
// The fields cover the different storage routes. Their defaults are zero, false or empty, so a
// value from Filled() that fails to come back is noticed.
struct PrefSave {
  int wins = 0;
  bool sound = false;
  float volume = 0;
  std::string name;
  PrefBest best;   // field by field
  PrefPoint spot;  // one blob
  std::shared_ptr<PrefPoint> maybe;
  Vector3 where;                         // not serialisable
  int secret = 0;                        // one blob though an int
  Vector3 scrambledWhere;                // blob marker on a type that cannot be one
  std::shared_ptr<PrefBest> absentBest;  // field by field, but empty
  int hidden = 0;                        // not public
};
struct PrefWhole {  // stored as one blob under the bare key
  // Makes the type polymorphic, which the dynamic_cast to PrefChild in the pointer test needs.
  virtual ~PrefWhole() = default;
  int level = 0;
  std::string tag;
};
// Has no blob marker itself, so it shows that the one on its base class is found.
struct PrefChild : PrefWhole {
  int extra = 0;
};

using Scramble = ScrambleWhenSerializingToPrefsAttribute;
using Individual = SerializeIndividualFieldsToPrefsAttribute;

VLM_REGISTER(PrefBest, void)
    .Serializable()
    .Field("time", &PrefBest::time)
    .Field("tries", &PrefBest::tries);
VLM_REGISTER(PrefPoint, void).Serializable().Field("x", &PrefPoint::x).Field("y", &PrefPoint::y);
// Registration order matters: fields are restored in this order, and the damage test relies on
// `name` coming before `spot`.
VLM_REGISTER(PrefSave, void)
    .Serializable()
    .Field("wins", &PrefSave::wins)
    .Field("sound", &PrefSave::sound)
    .Field("volume", &PrefSave::volume)
    .Field("name", &PrefSave::name)
    .Field("best", &PrefSave::best, {Individual::kName})
    .Field("spot", &PrefSave::spot)
    .Field("maybe", &PrefSave::maybe)
    .Field("where", &PrefSave::where, {ObjectSerializer::kNonSerialized})
    .Field("secret", &PrefSave::secret, {Scramble::kName})
    .Field("scrambledWhere", &PrefSave::scrambledWhere,
           {Scramble::kName, ObjectSerializer::kNonSerialized})
    .Field("absentBest", &PrefSave::absentBest, {Individual::kName})
    .Field("hidden", &PrefSave::hidden, {NonPublicField::kName});
// The marker sits on the class here, not on a field, so the whole record goes under the key
// exactly as given, without a dotted suffix.
VLM_REGISTER(PrefWhole, void)
    .Serializable()
    .Marker(Scramble::kName)
    .Field("level", &PrefWhole::level)
    .Field("tag", &PrefWhole::tag);
VLM_REGISTER(PrefChild, PrefWhole).Serializable().Field("extra", &PrefChild::extra);

// Registered with a field but without Serializable(), so that missing call is the one reason for
// the refusals tested below.
struct NotMarked {
  int v = 0;
};
VLM_REGISTER(NotMarked, void).Field("v", &NotMarked::v);

// Refers to its own type, so a listing of its fields would never end without a depth limit.
struct Deep {
  int depth = 0;
  std::shared_ptr<Deep> child;
};
VLM_REGISTER(Deep, void).Serializable().Field("depth", &Deep::depth).Field("child", &Deep::child);

// Holds one field of each kind the summary prints. The initialisers are the values in the expected
// text, so changing one means changing that text too.
struct Shown {
  VLM_ENUM(Mood, Calm, Cross);
  int runs = 3;
  bool out = true;
  float rate = 1.5f;
  std::string who = "Ann";
  Mood mood = Mood::Cross;
  std::vector<int> balls{4, 6};
  PrefPoint at{1, 2};
  std::shared_ptr<PrefPoint> none;
  int cache = 9;
  PrefPoint scratch;
};
// The summary prints fields in this order. The last two are kept out of serialisation, yet still
// show up in the summary of a value, though not in the plan of the type.
VLM_REGISTER(Shown, void)
    .Serializable()
    .Field("runs", &Shown::runs)
    .Field("out", &Shown::out)
    .Field("rate", &Shown::rate)
    .Field("who", &Shown::who)
    .Field("mood", &Shown::mood)
    .Field("balls", &Shown::balls)
    .Field("at", &Shown::at)
    .Field("none", &Shown::none)
    .Field("cache", &Shown::cache, {ObjectSerializer::kNonSerialized})
    .Field("scratch", &Shown::scratch, {ObjectSerializer::kNonSerialized});

// With no fields to list, its plan is empty at any depth.
struct Empty {};
VLM_REGISTER(Empty, void).Serializable();

// Leaves scrambledWhere and absentBest at their defaults; the empty absentBest is what tests a
// missing per-field record.
PrefSave Filled() {
  PrefSave s;
  s.wins = 12;
  s.sound = true;
  s.volume = 0.75f;
  s.name = "Harbour Kings";
  s.best = {41.5f, 3};
  s.spot = {5, -6};
  s.maybe = std::make_shared<PrefPoint>(PrefPoint{7, 8});
  s.where = Vector3(1, 2, 3);
  s.secret = 99;
  s.hidden = 4;
  return s;
}

class SerializationExtensionsTest : public EngineTest {};

TEST_F(SerializationExtensionsTest, PrefsUseDottedKeysByKindAndComeBack) {
  LogCapture log;
  PrefSave s = Filled();
  UE::SerializeToPrefs(s, "save");

  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt("save.wins", -1), 12);
  // Booleans are stored as the integer 1 or 0.
  EXPECT_EQ(PlayerPrefs::GetInt("save.sound", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("save.volume", -1), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("save.name"), "Harbour Kings");
  EXPECT_EQ(PlayerPrefs::GetFloat("save.best.time", -1), 41.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("save.best.tries", -1), 3);
  // A record spread over its fields leaves no entry under its own name.
  EXPECT_FALSE(PlayerPrefs::HasKey("save.best"));
  // Decoding the entry by hand proves it is an ordinary blob text, independently of the reading
  // code tested further down.
  EXPECT_EQ(UE::DeserializeToObject<PrefPoint>(PlayerPrefs::GetString("save.spot")).y, -6);
  // The marker overrules the kind: this int is found as text, not through GetInt.
  EXPECT_EQ(UE::DeserializeToObject<int>(PlayerPrefs::GetString("save.secret")), 99);
  // The "?" fallback separates an entry holding empty text from no entry at all.
  EXPECT_EQ(PlayerPrefs::GetString("save.absentBest", "?"), "") << "empty value: empty text";
  EXPECT_FALSE(PlayerPrefs::HasKey("save.where"));
  EXPECT_FALSE(PlayerPrefs::HasKey("save.scrambledWhere"));
  EXPECT_FALSE(PlayerPrefs::HasKey("save.hidden"));
  EXPECT_TRUE(log.Contains("where not serialized", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("scrambledWhere not serialized", LogLevel::Warning));

  PrefSave back;
  PrefSave& same = UE::DeserializeFromPrefs(back, "save");
  // The call fills the given record in place and returns a reference to it, not a copy.
  EXPECT_EQ(&same, &back);
  EXPECT_EQ(back.wins, 12);
  EXPECT_TRUE(back.sound);
  EXPECT_EQ(back.volume, 0.75f);
  EXPECT_EQ(back.name, "Harbour Kings");
  EXPECT_EQ(back.best.time, 41.5f);
  EXPECT_EQ(back.best.tries, 3);
  EXPECT_EQ(back.spot.x, 5);
  ASSERT_TRUE(back.maybe);
  EXPECT_EQ(back.maybe->y, 8);
  EXPECT_EQ(back.secret, 99);
  EXPECT_EQ(back.absentBest, nullptr) << "a per-field record that is empty stays empty";
  // Nothing was written for the non-public field, so the 4 from Filled() is lost and the default
  // remains.
  EXPECT_EQ(back.hidden, 0);
}

TEST_F(SerializationExtensionsTest, ReadingWhatWasNeverWrittenChangesNothing) {
  PrefSave s = Filled();
  // Kept to compare identity: an equal but newly made record would fail the check.
  auto maybe = s.maybe;
  UE::DeserializeFromPrefs(s, "never");
  EXPECT_EQ(s.wins, 12);
  EXPECT_TRUE(s.sound);
  EXPECT_EQ(s.name, "Harbour Kings");
  EXPECT_EQ(s.best.time, 41.5f);
  EXPECT_EQ(s.spot.y, -6);
  EXPECT_EQ(s.maybe, maybe);
  EXPECT_EQ(s.secret, 99);

  // An empty serialisable field is written as "" and reading "" leaves the field alone.
  PrefSave empty;
  UE::SerializeToPrefs(empty, "e");
  EXPECT_EQ(PlayerPrefs::GetString("e.maybe", "?"), "");
  UE::DeserializeFromPrefs(s, "e");
  EXPECT_EQ(s.maybe, maybe);
}

TEST_F(SerializationExtensionsTest, OnlyAStoredOneReadsAsTrue) {
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (auto [stored, expected] : cases) {
    PlayerPrefs::SetInt("b.sound", stored);
    PrefSave s;
    // Starts from the opposite value, so a read that left the field alone would fail too.
    s.sound = !expected;
    UE::DeserializeFromPrefs(s, "b");
    EXPECT_EQ(s.sound, expected) << stored;
  }
}

TEST_F(SerializationExtensionsTest, AClassWithTheBlobMarkerIsOneEntryUnderTheBareKey) {
  PrefWhole w;
  w.level = 3;
  w.tag = "gold";
  UE::SerializeToPrefs(w, "cfg");
  EXPECT_TRUE(PlayerPrefs::HasKey("cfg"));
  EXPECT_FALSE(PlayerPrefs::HasKey("cfg.level"));
  EXPECT_FALSE(PlayerPrefs::HasKey("cfg.tag"));

  PrefWhole back;
  UE::DeserializeFromPrefs(back, "cfg");
  EXPECT_EQ(back.level, 3);
  EXPECT_EQ(back.tag, "gold");

  // Through a pointer: a new record, and the marker of a base class counts.
  auto child = std::make_shared<PrefChild>();
  child->level = 5;
  child->extra = 6;
  std::shared_ptr<PrefWhole> ptr = child;
  UE::SerializeToPrefs(ptr, "kid");
  EXPECT_FALSE(PlayerPrefs::HasKey("kid.extra"));
  std::shared_ptr<PrefWhole> target = std::make_shared<PrefWhole>();
  PrefWhole* before = target.get();
  UE::DeserializeFromPrefs(target, "kid");
  // A pointer target is replaced by a new object, whereas a record passed by value is filled in
  // place.
  EXPECT_NE(target.get(), before);
  auto* restored = dynamic_cast<PrefChild*>(target.get());
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->extra, 6);

  // Missing or empty: the given record.
  UE::DeserializeFromPrefs(target, "absent");
  EXPECT_EQ(target.get(), restored);
  PlayerPrefs::SetString("blank", "");
  UE::DeserializeFromPrefs(target, "blank");
  EXPECT_EQ(target.get(), restored);
}

TEST_F(SerializationExtensionsTest, ABlobOfAnotherTypeEmptiesTheFieldAndDamageIsRaised) {
  PrefSave s = Filled();
  // A valid blob of the wrong type. The pointer field ends up null, unlike with empty text, which
  // leaves the field as it was.
  PlayerPrefs::SetString("w.maybe", UE::SerializeToString(PrefBest{}));
  UE::DeserializeFromPrefs(s, "w");
  EXPECT_EQ(s.maybe, nullptr);

  // Damage in the middle keeps what was restored before it.
  PrefSave t;
  PlayerPrefs::SetInt("d.wins", 8);
  // The space and the exclamation mark lie outside the base64 alphabet, so decoding the text
  // already fails, with a FormatError.
  PlayerPrefs::SetString("d.spot", "not base64!");
  PlayerPrefs::SetString("d.name", "later");
  EXPECT_THROW(UE::DeserializeFromPrefs(t, "d"), FormatError);
  EXPECT_EQ(t.wins, 8);
  EXPECT_EQ(t.name, "later") << "texts come before the blob field";
  // This text is valid base64, but its bytes are no complete record. The failure therefore comes
  // one stage later, from the serializer, with another error type.
  PlayerPrefs::SetString("d.spot", Base64::Encode({0x84, 0x01}));
  EXPECT_THROW(UE::DeserializeFromPrefs(t, "d"), SerializationError);
}

TEST_F(SerializationExtensionsTest, BlobTextRoundTripsAndRefusesOtherTypes) {
  PrefSave s = Filled();
  std::string blob = UE::SerializeToString(s);
  EXPECT_EQ(
      blob.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
      std::string::npos);
  PrefSave back = UE::DeserializeToObject<PrefSave>(blob);
  EXPECT_EQ(back.name, "Harbour Kings");
  EXPECT_EQ(back.maybe->x, 7);
  // Asking for the wrong type doesn't raise here: a pointer comes back null and a plain record
  // comes back with its defaults, hence the x of 0 on the next check.
  EXPECT_EQ(UE::DeserializeToObject<std::shared_ptr<PrefPoint>>(blob), nullptr);
  EXPECT_EQ(UE::DeserializeToObject<PrefPoint>(blob).x, 0);
  EXPECT_THROW(UE::DeserializeToObject<PrefSave>("@@@@"), FormatError);
}

TEST_F(SerializationExtensionsTest, EveryOperationRefusesATypeThatIsNotSerialisable) {
  NotMarked n;
  // The text is empty and n.bin doesn't exist, yet the complaint must be about the type: that
  // check comes before any input is looked at.
  std::vector<std::function<void()>> calls = {
      [&] { UE::SerializeToString(n); },
      [&] { UE::DeserializeToObject<NotMarked>(""); },
      [&] { UE::SerializeToFile(n, "n.bin"); },
      [&] { UE::DeserializeFromFile(n, "n.bin"); },
      [&] { UE::DeserializeFromFile<NotMarked>("n.bin"); },
      [&] { UE::Clone(n); },
      [&] { UE::SerializeToString(Vector3()); },
  };
  LogCapture log;
  for (size_t i = 0; i < calls.size(); ++i) {
    // Caught by hand because the message matters as well as the error type. A call that raises
    // nothing is recorded as a failure, and the loop goes on to the others.
    try {
      calls[i]();
      ADD_FAILURE() << "call " << i << " raised nothing";
    } catch (const InvalidOperationError& e) {
      EXPECT_TRUE(std::string(e.what()) == "NotMarked is not serializable" ||
                  std::string(e.what()) == "Vector3 is not serializable")
          << e.what();
    }
  }
  EXPECT_TRUE(log.entries().empty()) << "refused before anything is read or written";
}

TEST_F(SerializationExtensionsTest, FilesGoBelowTheDataFolderAndReportWhatFails) {
  LogCapture log;
  PrefSave s = Filled();
  // The test creates neither folder: writing has to make the missing ones below the data folder.
  UE::SerializeToFile(s, "saves/deep/one.bin");
  const std::string full = UE::dataPath() + "/saves/deep/one.bin";
  EXPECT_TRUE(FileIO::Exists(full));

  PrefSave back;
  EXPECT_TRUE(UE::DeserializeFromFile(back, "saves/deep/one.bin"));
  EXPECT_EQ(back.name, "Harbour Kings");
  // `false` takes the path as it stands instead of placing it below the data folder, so the full
  // path must be given.
  EXPECT_EQ(UE::DeserializeFromFile<PrefSave>(full, false).wins, 12);

  // Missing files: logged as info, nothing raised.
  EXPECT_FALSE(UE::DeserializeFromFile(back, "none.bin"));
  EXPECT_TRUE(log.Contains("File " + UE::dataPath() + "/none.bin doesn't exist", LogLevel::Info));
  // The form that returns a value has no target to leave alone, so a missing file gives the
  // default, a null pointer here, and a message of its own.
  EXPECT_EQ(UE::DeserializeFromFile<std::shared_ptr<PrefSave>>("none.bin"), nullptr);
  EXPECT_TRUE(
      log.Contains(UE::dataPath() + "/none.bin doesn't exist, returning default", LogLevel::Info));

  // Damaged or of another type: raised by reference, logged by value.
  FileIO::WriteAllText(UE::dataPath() + "/bad.bin", "garbage");
  // The two forms differ on damage: filling an existing record raises, so the caller learns that
  // it wasn't loaded, while returning a value logs the reason and gives the default.
  EXPECT_THROW(UE::DeserializeFromFile(back, "bad.bin"), SerializationError);
  auto value = UE::DeserializeFromFile<std::shared_ptr<PrefSave>>("bad.bin");
  EXPECT_EQ(value, nullptr);
  bool named = false;
  // The message ends with a reason in brackets that isn't fixed here, so only its beginning is
  // compared; rfind with position 0 is a prefix test.
  for (const LogEntry& e : log.entries())
    named |=
        e.level == LogLevel::Info && e.text.rfind("Could not load PrefSave from bad.bin (", 0) == 0;
  EXPECT_TRUE(named) << "names the file as given";
  UE::SerializeToFile(PrefPoint{1, 2}, "point.bin");
  EXPECT_THROW(UE::DeserializeFromFile(back, "point.bin"), TypeConversionError);

  // Writing: an empty value is refused; a failure to write is logged.
  EXPECT_THROW(UE::SerializeToFile(std::shared_ptr<PrefSave>(), "x.bin"), InvalidOperationError);
  // Repeats the call to read the message, which EXPECT_THROW doesn't expose.
  try {
    UE::SerializeToFile(std::shared_ptr<PrefSave>(), "x.bin");
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Cannot serialize null PrefSave");
  }
  // Cleared so that the count below covers just the failing write.
  log.Clear();
  UE::SerializeToFile(s, "saves/deep/one.bin/inside.bin");  // a file where a folder must be
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(UE::DeserializeFromFile(back, "saves/deep/one.bin")) << "the old file is intact";
}

TEST_F(SerializationExtensionsTest, TheDataFolderIsAskedForOnce) {
  // Must be asked before SetDataDir below: the first answer is kept in _dataPath, and later
  // changes of the folder don't reach it.
  const std::string first = UE::dataPath();
  EXPECT_EQ(first, Application::persistentDataPath());
  Application::SetDataDir((dataDir / "elsewhere").string());
  EXPECT_EQ(UE::dataPath(), first);
  EXPECT_EQ(UE::_dataPath, first);
}

TEST_F(SerializationExtensionsTest, BytesAndResources) {
  LogCapture log;
  std::vector<uint8_t> bytes = ObjectSerializer::Write(Filled());
  PrefSave s;
  UE::DeserializeFromBytes(s, bytes);
  EXPECT_EQ(s.wins, 12);
  PrefPoint p{3, 4};
  // Unlike the text form, reading bytes of another type raises, and the target keeps its 3.
  EXPECT_THROW(UE::DeserializeFromBytes(p, bytes), TypeConversionError);
  EXPECT_EQ(p.x, 3);
  // One byte short, the record is damaged rather than of another type, so the error differs from
  // the one above.
  bytes.pop_back();
  EXPECT_THROW(UE::DeserializeFromBytes(s, bytes), SerializationError);

  const std::filesystem::path assets = dataDir / "assets";
  std::filesystem::create_directories(assets / "tables");
  Application::SetAssetsPath(assets.string());
  std::vector<uint8_t> point = ObjectSerializer::Write(PrefPoint{9, 10});
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before the resource is read.
  std::ofstream(assets / "tables/p.bytes", std::ios::binary)
      .write(reinterpret_cast<const char*>(point.data()),
             static_cast<std::streamsize>(point.size()));
  UE::DeserializeFromResource(p, "tables/p.bytes");
  EXPECT_EQ(p.y, 10);
  log.Clear();
  // A missing resource is logged once as an error but doesn't raise, and the record keeps the 10
  // loaded just before.
  UE::DeserializeFromResource(p, "tables/missing.bytes");
  EXPECT_EQ(p.y, 10);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].text, "Couldn't load from tables/missing.bytes");
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
}

TEST_F(SerializationExtensionsTest, ClonesAreIndependentGraphs) {
  PrefSave s = Filled();
  PrefSave c = UE::Clone(s);
  ASSERT_TRUE(c.maybe);
  EXPECT_NE(c.maybe, s.maybe);
  c.maybe->x = 100;
  EXPECT_EQ(s.maybe->x, 7);
  EXPECT_EQ(UE::Clone(std::shared_ptr<PrefSave>()), nullptr);

  auto shared = std::make_shared<PrefPoint>(PrefPoint{1, 1});
  // The same record twice and a null: cloning turns this into two separate records and keeps the
  // null, so sharing between elements is lost.
  std::vector<std::shared_ptr<PrefPoint>> arr{shared, shared, nullptr};
  auto deep = UE::CloneCopy(arr);
  ASSERT_EQ(deep.size(), 3u);
  EXPECT_NE(deep[0], shared);
  EXPECT_NE(deep[0], deep[1]) << "each element is cloned on its own";
  EXPECT_EQ(deep[2], nullptr);
  // The function given replaces cloning. This one returns its argument, so the new vector holds
  // the original pointers.
  auto mapped = UE::CloneCopy<std::shared_ptr<PrefPoint>>(
      arr, [](const std::shared_ptr<PrefPoint>& p) { return p; });
  EXPECT_EQ(mapped[0], shared);
  // Copies the vector but not the records it points to.
  auto copied = UE::Copy(arr);
  EXPECT_EQ(copied[1], shared);
}

TEST_F(SerializationExtensionsTest, SummaryListsEveryFieldByKind) {
  Shown s;
  s.none = nullptr;
  // Nested lines start with one dot per level. A field that isn't serialised still prints its
  // value if it is simple, as with `cache`, while a record gets a placeholder.
  EXPECT_EQ(UE::SerializeToSummaryString(s),
            "int runs : 3\n"
            "bool out : True\n"
            "float rate : 1.5\n"
            "string who : Ann\n"
            "Mood mood : Cross\n"
            "int[] balls : \n.4\n\n.6\n\n"
            "PrefPoint at : \n.int x : 1\n.int y : 2\n\n"
            "PrefPoint none : NULL\n"
            "int cache : 9\n"
            "PrefPoint scratch : PrefPoint (not serialized)\n");
  // The plan works from types alone: it goes into `none` although the pointer is null in a value,
  // and it omits the two fields that aren't serialised.
  EXPECT_EQ(UE::SummarizeSerializationPlan<Shown>(),
            "int runs\nbool out\nfloat rate\nstring who\nMood mood\nint[] balls\n"
            "PrefPoint at\n.int x\n.int y\nPrefPoint none\n.int x\n.int y\n");
}

TEST_F(SerializationExtensionsTest, SummariesStopEightLevelsDown) {
  auto root = std::make_shared<Deep>();
  Deep* at = root.get();
  // Makes ten levels below the root, more than the summary prints, so the cut-off is certain to be
  // reached.
  for (int i = 1; i <= 10; ++i) {
    at->child = std::make_shared<Deep>();
    at = at->child.get();
    at->depth = i;
  }
  std::string text = UE::SerializeToSummaryString(root);
  EXPECT_NE(text.find(".......int depth : 7\n"), std::string::npos);
  EXPECT_NE(text.find("........Too deep!\n"), std::string::npos);
  EXPECT_EQ(text.find("depth : 8"), std::string::npos);
  // The limit given applies to the first level only; nested levels use 7.
  EXPECT_EQ(UE::SerializeToSummaryString(root, 0, 0), text);
  // Depth 3 exceeds limit 2, so nothing but the notice appears, indented by three dots for its
  // depth.
  EXPECT_EQ(UE::SerializeToSummaryString(root, 3, 2), "...Too deep!\n");

  std::string plan = UE::SummarizeSerializationPlan<Deep>();
  EXPECT_NE(plan.find(".......Deep child\n........Too deep!\n"), std::string::npos);
  // Having no fields wins over the depth: 40 is far beyond 7, yet no notice is printed. Deep at
  // depth 9 does get one.
  EXPECT_EQ(UE::SummarizeSerializationPlan<Empty>(40, 7), "");
  EXPECT_EQ(UE::SummarizeSerializationPlan<Deep>(9, 7), ".........Too deep!\n");
}

TEST_F(SerializationExtensionsTest, SeriV3WritesXYZAndKeepsThemExactly) {
  // Values of very different magnitude, compared exactly below, so any loss of float precision on
  // the way would show.
  SeriV3 v(0.1f, -2.5e-8f, 3e30f);
  std::vector<uint8_t> bytes = ObjectSerializer::Write(v);
  // The record's fields sit in the fourth element of the encoded array, next to a "$type" entry
  // naming the type.
  json rec = json::from_cbor(bytes)[3];
  EXPECT_EQ(rec["$type"], "SeriV3");
  EXPECT_TRUE(rec.contains("x") && rec.contains("y") && rec.contains("z"));
  EXPECT_FALSE(rec.contains("v3"));
  SeriV3 back = UE::Clone(v);
  EXPECT_EQ(back.x(), 0.1f);
  EXPECT_EQ(back.y(), -2.5e-8f);
  EXPECT_EQ(back.z(), 3e30f);

  EXPECT_EQ(SeriV3(1, 2, 3).ToString(), "[x=1, y=2, z=3]");
  SeriV3 w(1, 2, 3);
  // With an argument y() sets the component, without one it reads it; the change lands in the
  // wrapped v3.
  w.y(7);
  EXPECT_EQ(w.v3, Vector3(1, 7, 3));
  // Converts implicitly, so the type can be used where a Vector3 is expected; multiplying below
  // gives a Vector3 as well.
  Vector3 asVector = w;
  EXPECT_EQ(asVector, Vector3(1, 7, 3));
  EXPECT_EQ(w * 2, Vector3(2, 14, 6));
  EXPECT_EQ(SeriV3(Vector3(4, 5, 6)).z(), 6);
}

}  // namespace
