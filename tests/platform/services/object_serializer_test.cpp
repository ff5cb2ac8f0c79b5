/*
 * Checks ObjectSerializer, which turns registered C++ values into CBOR bytes and back. The structs
 * at the top are registered in different ways: with plain fields, a pair of hooks, a base class, a
 * range, or no serialisable mark. Tests send them through RoundTrip, or decode the bytes to JSON,
 * edit that and encode it again to imitate older or damaged data. Three outcomes are kept apart:
 * Read returns false when another type was stored, SerializationError reports damaged data or a
 * graph that is too deep, and InvalidOperationError reports a type that may not be serialised.
 */
#include "platform/services/object_serializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/math/vector3.h"
#include "platform/reflect/reflect.h"

namespace {

using json = nlohmann::json;

// Kit has a gap before Third = 7, so a value stored or restored by position instead of by its
// number or name would not survive the round trip.
struct SerTeam {
  VLM_ENUM(Kit, Home, Away, Third = 7);
  std::string name = "Kings";
  int wins = 0;
};

struct SerPoint {
  float x = 0, y = 0;
  bool operator==(const SerPoint& o) const { return x == o.x && y == o.y; }
};

// Writes its own entries instead of its fields.
struct SerHooked {
  float a = 0, b = 0;
  int calls = 0;  // not stored: set by the restoring hook
};

// Holds one field of each kind under test. The defaults matter: tests expect ratio to fall back to
// 0 when its entry is absent, and scratch to come back as 5.
struct SerAll {
  bool flag = false;
  int count = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  SerTeam::Kit kit = SerTeam::Kit::Home;
  std::vector<int> numbers;
  std::vector<std::string> words;
  SerPoint point;
  std::vector<SerPoint> path;
  SerHooked hooked;
  int scratch = 5;  // not serialised
};

// The virtual destructor makes the type polymorphic, which the dynamic_cast to SerLeaf needs. Two
// pointers let one node be reached twice, and shared ownership lets a chain loop back on itself.
struct SerNode {
  virtual ~SerNode() = default;
  std::string label;
  std::shared_ptr<SerNode> next;
  std::shared_ptr<SerNode> other;
};
struct SerLeaf : SerNode {
  int weight = 0;
};

struct SerPlain {  // registered, not serialisable
  int v = 0;
};
// Marked serialisable itself, but its field's type is not, so the refusal has to come from looking
// inside the record.
struct SerHoldsPlain {
  SerPlain plain;
};
struct SerHoldsVector {
  Vector3 where;
};
struct SerCounted {
  int count = 0;
};

// The entry names differ from the registered field "a" on purpose: a stored "first" proves that
// the hook ran, a stored "a" that it was bypassed. Field b is not registered, so only the hooks
// can carry it.
void WriteHooked(const SerHooked& h, SerializationInfo& info) {
  info.AddValue("first", h.a);
  info.AddValue("second", h.b);
}
// Must ask for the same names that WriteHooked stores; a missing entry, or one too large for a
// float, is expected to end in SerializationError. The counter lets a test see that the hook ran
// exactly once.
void ReadHooked(SerHooked& h, const SerializationInfo& info) {
  h.a = info.GetSingle("first");
  h.b = info.GetSingle("second");
  ++h.calls;
}

VLM_REGISTER(SerTeam, void)
    .Serializable()
    .Field("name", &SerTeam::name)
    .Field("wins", &SerTeam::wins);
VLM_REGISTER(SerPoint, void).Serializable().Field("x", &SerPoint::x).Field("y", &SerPoint::y);
// There is no Serializable() here: supplying the hooks is enough for the type to be written and
// read.
VLM_REGISTER(SerHooked, void).Field("a", &SerHooked::a).SerializeWith(&WriteHooked, &ReadHooked);
VLM_REGISTER(SerAll, void)
    .Serializable()
    .Field("flag", &SerAll::flag)
    .Field("count", &SerAll::count)
    .Field("ratio", &SerAll::ratio)
    .Field("precise", &SerAll::precise)
    .Field("text", &SerAll::text)
    .Field("kit", &SerAll::kit)
    .Field("numbers", &SerAll::numbers)
    .Field("words", &SerAll::words)
    .Field("point", &SerAll::point)
    .Field("path", &SerAll::path)
    .Field("hooked", &SerAll::hooked)
    .Field("scratch", &SerAll::scratch, {ObjectSerializer::kNonSerialized});
VLM_REGISTER(SerNode, void)
    .Serializable()
    .Field("label", &SerNode::label)
    .Field("next", &SerNode::next)
    .Field("other", &SerNode::other);
// Naming SerNode as the base lets a SerLeaf be read into a SerNode pointer, and brings in label,
// which is registered only on the base.
VLM_REGISTER(SerLeaf, SerNode).Serializable().Field("weight", &SerLeaf::weight);
VLM_REGISTER(SerPlain, void).Field("v", &SerPlain::v);
VLM_REGISTER(SerHoldsPlain, void).Serializable().Field("plain", &SerHoldsPlain::plain);
VLM_REGISTER(SerHoldsVector, void).Serializable().Field("where", &SerHoldsVector::where);
// The damaged-data test stores a count of 100, which falls outside this range and must be refused
// on reading.
VLM_REGISTER(SerCounted, void).Serializable().Field("count", &SerCounted::count).Range(0, 99);

// T needs a default constructor. A failed Read is recorded but does not stop the test, so the
// caller's own comparisons still run on whatever `out` holds.
template <class T>
T RoundTrip(const T& v) {
  T out{};
  EXPECT_TRUE(ObjectSerializer::Read(ObjectSerializer::Write(v), out));
  return out;
}

// The stored bytes are plain CBOR, so the JSON library can open them for inspection or editing,
// and Encoded turns the result back into input for Read.
json Decoded(const std::vector<uint8_t>& bytes) { return json::from_cbor(bytes); }
std::vector<uint8_t> Encoded(const json& j) { return json::to_cbor(j); }

TEST(ObjectSerializerTest, EveryKindOfFieldComesBackAsWritten) {
  SerAll v;
  v.flag = true;
  // The lowest int is spelled this way because 2147483648 does not fit in an int, so negating that
  // literal would not give an int.
  v.count = -2147483647 - 1;
  v.ratio = 0.1f;
  v.precise = 1.0 / 3.0;
  v.text = "Bombay \xe2\x80\x94 caf\xc3\xa9";
  v.kit = SerTeam::Kit::Third;
  v.numbers = {3, -1, 2147483647};
  v.words = {"", "a", "long word"};
  v.point = {1.5f, -2.25f};
  v.path = {{1, 2}, {3, 4}};
  v.hooked = {7.5f, -0.125f, 0};
  v.scratch = 42;
  SerAll back = RoundTrip(v);
  EXPECT_EQ(back.flag, v.flag);
  EXPECT_EQ(back.count, v.count);
  EXPECT_EQ(back.ratio, v.ratio);  // bit for bit
  EXPECT_EQ(back.precise, v.precise);
  EXPECT_EQ(back.text, v.text);
  EXPECT_EQ(back.kit, v.kit);
  EXPECT_EQ(back.numbers, v.numbers);
  EXPECT_EQ(back.words, v.words);
  EXPECT_EQ(back.point, v.point);
  EXPECT_EQ(back.path, v.path);
  EXPECT_EQ(back.hooked.a, 7.5f);
  EXPECT_EQ(back.hooked.b, -0.125f);
  EXPECT_EQ(back.hooked.calls, 1) << "restored through its own hook";
  EXPECT_EQ(back.scratch, 5) << "a field marked not-serialised keeps its default";

  // Scalars, texts and arrays are values of their own.
  EXPECT_EQ(RoundTrip(std::string("x")), "x");
  EXPECT_EQ(RoundTrip(std::vector<int>{1, 2}), (std::vector<int>{1, 2}));
  EXPECT_EQ(RoundTrip(-7), -7);
}

TEST(ObjectSerializerTest, RecordsCarryTheirTypeAndNamedEntries) {
  SerAll v;
  v.scratch = 42;
  // The outer array is a "VLMG" marker, the format number 1, the name of the stored type, and the
  // value itself. Hence index 2 for the type and index 3 for the record, here and in the edits
  // further down.
  json root = Decoded(ObjectSerializer::Write(v));
  ASSERT_TRUE(root.is_array());
  EXPECT_EQ(root[2], "SerAll");
  const json& rec = root[3];
  EXPECT_EQ(rec["$type"], "SerAll");
  EXPECT_EQ(rec["point"]["$type"], "SerPoint");
  EXPECT_FALSE(rec.contains("scratch"));
  // The hook's entries, not the registered field.
  EXPECT_TRUE(rec["hooked"].contains("first"));
  EXPECT_TRUE(rec["hooked"].contains("second"));
  EXPECT_FALSE(rec["hooked"].contains("a"));
}

TEST(ObjectSerializerTest, SharedRecordsComeBackAsOneObjectAndKeepTheirRunTimeType) {
  auto shared = std::make_shared<SerLeaf>();
  shared->label = "shared";
  shared->weight = 9;
  SerNode root;
  root.next = shared;
  root.other = shared;
  shared->next = shared;  // a cycle through itself
  SerNode back = RoundTrip(root);
  // A shared_ptr that points to its own object keeps the count above zero for good, so the loop
  // must be cut by hand for the node to be freed. The restored copy gets the same treatment below.
  shared->next.reset();  // break the cycle of the source

  ASSERT_TRUE(back.next);
  EXPECT_EQ(back.next, back.other) << "one object, reached twice";
  EXPECT_EQ(back.next->next, back.next) << "the cycle is restored";
  auto* leaf = dynamic_cast<SerLeaf*>(back.next.get());
  ASSERT_NE(leaf, nullptr) << "the run-time type is restored";
  EXPECT_EQ(leaf->weight, 9);
  EXPECT_EQ(leaf->label, "shared");
  EXPECT_NE(back.next.get(), shared.get());
  back.next->next.reset();

  // An empty pointer stays empty; a pointer at the root reads into a pointer of a base type.
  std::shared_ptr<SerNode> empty;
  EXPECT_EQ(RoundTrip(empty), nullptr);
  std::shared_ptr<SerLeaf> leafRoot = std::make_shared<SerLeaf>();
  leafRoot->weight = 3;
  std::shared_ptr<SerNode> asBase;
  ASSERT_TRUE(ObjectSerializer::Read(ObjectSerializer::Write(leafRoot), asBase));
  ASSERT_TRUE(dynamic_cast<SerLeaf*>(asBase.get()));
  EXPECT_EQ(static_cast<SerLeaf*>(asBase.get())->weight, 3);
}

TEST(ObjectSerializerTest, OnlyTypesRegisteredAsSerialisableAreWritten) {
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* message;
  };
  // The last case reads from an empty buffer and still expects the complaint about the type, so
  // the type has to be checked before the bytes are looked at.
  const Case cases[] = {
      {"a registered record without the mark", [] { ObjectSerializer::Write(SerPlain{}); },
       "SerPlain is not serializable"},
      {"such a record inside a serialisable one", [] { ObjectSerializer::Write(SerHoldsPlain{}); },
       "SerPlain is not serializable"},
      {"a math type inside", [] { ObjectSerializer::Write(SerHoldsVector{}); },
       "Vector3 is not serializable"},
      {"a math type at the root", [] { ObjectSerializer::Write(Vector3{}); },
       "Vector3 is not serializable"},
      {"reading one",
       [] {
         SerPlain p;
         ObjectSerializer::Read(std::vector<uint8_t>{}, p);
       },
       "SerPlain is not serializable"},
  };
  for (const Case& c : cases) {
    // Caught by hand instead of with EXPECT_THROW, because the exact message is compared as well.
    // An exception of another type leaves the loop and fails the test.
    try {
      c.write();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const InvalidOperationError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
}

TEST(ObjectSerializerTest, RecordsThatGrewOrShrankStillRead) {
  SerAll v;
  v.count = 12;
  v.text = "kept";
  json root = Decoded(ObjectSerializer::Write(v));
  // Index 3 is the record, so this removes the stored entry for one field, while the line below
  // adds one that SerAll does not know.
  root[3].erase("ratio");                 // written before the field existed
  root[3]["retired"] = json::array({1});  // a field since removed
  SerAll back;
  back.ratio = 99;  // the target's own value does not leak in: a fresh record is read
  ASSERT_TRUE(ObjectSerializer::Read(Encoded(root), back));
  EXPECT_EQ(back.count, 12);
  EXPECT_EQ(back.text, "kept");
  EXPECT_EQ(back.ratio, 0.0f) << "the type's default";
}

TEST(ObjectSerializerTest, AValueOfAnotherTypeIsReportedAndLeavesTheTargetAlone) {
  SerPoint p{1, 2};
  std::string stored;
  EXPECT_FALSE(ObjectSerializer::Read(ObjectSerializer::Write(SerTeam{}), p, &stored));
  EXPECT_EQ(stored, "SerTeam");
  EXPECT_EQ(p, (SerPoint{1, 2}));
  std::vector<int> numbers{4};
  // Even an empty vector carries its element type, so the mismatch is found by name although there
  // are no elements to compare.
  EXPECT_FALSE(
      ObjectSerializer::Read(ObjectSerializer::Write(std::vector<SerPoint>{}), numbers, &stored));
  EXPECT_EQ(stored, "SerPoint[]");
  EXPECT_EQ(numbers, std::vector<int>{4});
}

// Takes the document by value, so an edit touches only its own copy and the next case starts again
// from the undamaged one.
std::vector<uint8_t> Damage(json root, const std::function<void(json&)>& edit) {
  edit(root);
  return Encoded(root);
}

TEST(ObjectSerializerTest, DamagedBytesRaiseASerialisationErrorAndNeverMore) {
  SerAll v;
  v.words = {"one", "two"};
  v.path = {{1, 2}};
  const std::vector<uint8_t> good = ObjectSerializer::Write(v);
  const json root = Decoded(good);

  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  // Covers each proper prefix, from no bytes at all to all but the last, so a cut at any position
  // must be noticed.
  for (size_t n = 0; n < good.size(); ++n)
    cases.emplace_back("truncated to " + std::to_string(n),
                       std::vector<uint8_t>(good.begin(), good.begin() + n));
  cases.emplace_back("trailing byte", [&] {
    auto b = good;
    b.push_back(0);
    return b;
  }());
  // SerTeam is a registered, serialisable type, so what must be refused is that it does not match
  // the field's own type, SerPoint.
  cases.emplace_back("wrong nested type tag",
                     Damage(root, [](json& r) { r[3]["point"]["$type"] = "SerTeam"; }));
  cases.emplace_back(
      "unknown shared type",
      Encoded(json::array({"VLMG",
                           1,
                           "SerNode",
                           {{"$type", "SerNode"}, {"next", {{"$type", "Nobody"}, {"$id", 0}}}}})));
  // No record in this document carries "$id" 5, so the reference has nothing to resolve to.
  cases.emplace_back("reference to no record",
                     Encoded(json::array(
                         {"VLMG", 1, "SerNode", {{"$type", "SerNode"}, {"next", {{"$ref", 5}}}}})));
  cases.emplace_back("field of the wrong kind",
                     Damage(root, [](json& r) { r[3]["count"] = "twelve"; }));
  // 1 << 40 is 1099511627776: a valid CBOR integer, but too big for the int field. It must be
  // refused, not cut down to its low 32 bits.
  cases.emplace_back("int past 32 bits",
                     Damage(root, [](json& r) { r[3]["count"] = int64_t{1} << 40; }));
  cases.emplace_back("float past its range", Damage(root, [](json& r) { r[3]["ratio"] = 1e300; }));
  // The largest float is about 3.4e38, so -1e39 fits the stored double but not GetSingle's result.
  cases.emplace_back("hook entry past the range of a float",
                     Damage(root, [](json& r) { r[3]["hooked"]["first"] = -1e39; }));
  cases.emplace_back("hook entry missing",
                     Damage(root, [](json& r) { r[3]["hooked"].erase("second"); }));
  cases.emplace_back("unknown format", Damage(root, [](json& r) { r[1] = 2; }));
  cases.emplace_back("format as text that is not UTF-8",
                     Damage(root, [](json& r) { r[1] = std::string("\xff\xfe"); }));
  cases.emplace_back("format as text with a stray continuation byte",
                     Damage(root, [](json& r) { r[1] = std::string("i\x89]t["); }));
  cases.emplace_back("not ours", Encoded(json::array({"XXXX", 1, "SerAll", {}})));
  // An array and a text that claim far more than the bytes hold: refused before anything is
  // made for them.
  cases.emplace_back(
      "huge array",
      std::vector<uint8_t>{0x84, 0x64, 'V',  'L',  'M',  'G',  0x01, 0x65, 'i',  'n',  't',
                           '[',  ']',  0x9b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
  cases.emplace_back(
      "huge text",
      std::vector<uint8_t>{0x84, 0x64, 'V',  'L',  'M',  'G',  0x01, 0x66, 's',  't',  'r', 'i',
                           'n',  'g',  0x7b, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
  cases.emplace_back(
      "out-of-range negative",
      std::vector<uint8_t>{0x84, 0x64, 'V',  'L',  'M',  'G',  0x01, 0x63, 'i',  'n',
                           't',  0x3b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
  {
    // A nesting level costs a single byte, so a small input can ask for very deep recursion. It
    // must end in SerializationError like the other cases, not in an exhausted stack.
    std::vector<uint8_t> deep{0x84, 0x64, 'V', 'L', 'M', 'G', 0x01, 0x65, 'i', 'n', 't', '[', ']'};
    deep.insert(deep.end(), 100000, 0x81);  // arrays in arrays, a hundred thousand deep
    deep.push_back(0x01);
    cases.emplace_back("deep nesting", deep);
  }
  cases.emplace_back(
      "range of the field",
      Encoded(json::array({"VLMG", 1, "SerCounted", {{"$type", "SerCounted"}, {"count", 100}}})));

  // Each case is tried against five target types because the cases store different ones. A read
  // for a type that was not stored may simply return false, so one SerializationError among the
  // five is enough, and the failure line is reached only if none came. Other exceptions are not
  // caught here and fail the test.
  for (auto& [what, bytes] : cases) {
    SerAll all;
    SerNode node;
    SerCounted counted;
    std::vector<int> ints;
    std::string text;
    try {
      // This overload takes an untyped target, so the type description and the pointer must name
      // the same type; the compiler cannot check it.
      ObjectSerializer::Read(bytes.data(), bytes.size(), TypeDescOf<SerAll>(), &all);
      ObjectSerializer::Read(bytes.data(), bytes.size(), TypeDescOf<SerNode>(), &node);
      ObjectSerializer::Read(bytes.data(), bytes.size(), TypeDescOf<SerCounted>(), &counted);
      ObjectSerializer::Read(bytes.data(), bytes.size(), TypeDescOf<std::vector<int>>(), &ints);
      ObjectSerializer::Read(bytes.data(), bytes.size(), TypeDescOf<std::string>(), &text);
      ADD_FAILURE() << what << ": read without an error";
    } catch (const SerializationError&) {
    }
  }
}

// A cycle begun by damaged data is cut when the read fails, so its records are freed.
TEST(ObjectSerializerTest, AFailedReadLeavesNoCycleBehind) {
  // The record has "$id" 0 and its next refers to 0, so it points to itself. It is read first; the
  // text "damage" after it is not a record and makes the whole read fail once the loop already
  // exists.
  json selfLoop = {{"$type", "SerNode"}, {"$id", 0}, {"next", {{"$ref", 0}}}};
  std::vector<uint8_t> bytes =
      Encoded(json::array({"VLMG", 1, "SerNode[]", json::array({selfLoop, "damage"})}));
  std::vector<std::shared_ptr<SerNode>> nodes;
  EXPECT_THROW(ObjectSerializer::Read(bytes.data(), bytes.size(),
                                      TypeDescOf<std::vector<std::shared_ptr<SerNode>>>(), &nodes),
               SerializationError);
  // The failed read leaves the first node in the vector, which is what allows the test to look at
  // its cut link.
  ASSERT_FALSE(nodes.empty());
  ASSERT_TRUE(nodes[0]);
  EXPECT_EQ(nodes[0]->next, nullptr);
  // The weak pointer does not keep the node alive. It expires after clear() only if no strong
  // reference is left, including one from the node to itself.
  std::weak_ptr<SerNode> watch = nodes[0];
  nodes.clear();
  EXPECT_TRUE(watch.expired());
}

TEST(ObjectSerializerTest, GraphsDeeperThanTheLimitAreRefusedWhenWritten) {
  auto head = std::make_shared<SerNode>();
  // A raw pointer is enough to walk along, since each node is owned by the one before it and the
  // first by head.
  SerNode* tail = head.get();
  // Adds kMaxDepth nodes after the head, so the chain is kMaxDepth + 1 nodes long.
  for (int i = 0; i < ObjectSerializer::kMaxDepth; ++i) {
    tail->next = std::make_shared<SerNode>();
    tail = tail->next.get();
  }
  EXPECT_THROW(ObjectSerializer::Write(head), SerializationError);
  // A chain a little shorter than the limit is fine.
  auto shortHead = std::make_shared<SerNode>();
  tail = shortHead.get();
  for (int i = 0; i < ObjectSerializer::kMaxDepth / 2 - 2; ++i) {
    tail->next = std::make_shared<SerNode>();
    tail = tail->next.get();
  }
  tail->label = "end";
  std::shared_ptr<SerNode> back = RoundTrip(shortHead);
  int n = 0;
  // Counts links, not nodes, so the total equals the number of times the building loop ran.
  for (SerNode* p = back.get(); p->next; p = p->next.get()) ++n;
  EXPECT_EQ(n, ObjectSerializer::kMaxDepth / 2 - 2);
}

}  // namespace
