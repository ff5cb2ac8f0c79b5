/*
 * Pins how JsonValue writes strings and parses text, with nlohmann::json as the yardstick. Writing
 * has to turn strings of arbitrary bytes into JSON that can be dumped. Parsing has to report
 * trouble through its return value and error text, leaving the output value alone. The last test
 * reads the same texts with both parsers and walks the two trees together through ExpectSameTree.
 */
#include "platform/scene/json_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/reflect/reflect.h"

namespace {

// A string that is valid UTF-8 passes unchanged. One bad byte switches the whole string to
// Latin-1: in "cut \xe2\x82" the ASCII part stays, \xe2 becomes \xc3\xa2 and \x82 becomes
// \xc2\x82.
TEST(JsonValueTest, StringsThatAreNotUtf8WriteAsLatin1AndAlwaysDump) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x8f", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x8f"},
      {"caf\xe9", "caf\xc3\xa9"},                    // a Latin-1 byte
      {"\xff\xfe", "\xc3\xbf\xc3\xbe"},              // bytes no UTF-8 text holds
      {"cut \xe2\x82", "cut \xc3\xa2\xc2\x82"},      // a sequence cut short
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},              // an overlong form
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},  // a surrogate
  };
  for (const auto& [raw, written] : cases) {
    SCOPED_TRACE(raw);
    nlohmann::json j;
    ASSERT_NO_THROW(j = JsonValue::Write(TypeDescOf<std::string>(), &raw));
    EXPECT_EQ(j.get<std::string>(), written);
    // With its default settings dump() throws on invalid UTF-8, so a raw byte that slipped through
    // Write would show up here.
    EXPECT_NO_THROW(j.dump());
  }
}

// The column points at the first character of the refused number: in {"scenes":[1e400]} the digit
// 1 is the twelfth. For "[1, 2" it is 6, one past the last character.
TEST(JsonValueTest, ParseNeverThrowsAndNamesWhereItStopped) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"scenes":[1e400]})", "line 1, column 12: scenes[0]: number too large ('1e400')"},
      {"{\"a\": {\"b\": [1,\n -1e999]}}", "line 2, column 2: a.b[1]: number too large"},
      {std::string(2000, '[') + std::string(2000, ']'), "nested deeper than 1000 levels"},
      {"[1, 2", "line 1, column 6: invalid JSON (syntax error"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    // The 7 is a marker that no input here could produce, so finding it afterwards shows a failed
    // parse wrote nothing.
    nlohmann::json j = 7;
    std::string error;
    bool ok = true;
    EXPECT_NO_THROW(ok = JsonValue::Parse(text, j, &error));
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(j, 7) << "output untouched";
    // The error pointer is optional; a caller may pass null.
    EXPECT_NO_THROW(JsonValue::Parse(text, j, nullptr));
  }
  nlohmann::json j;
  std::string error;
  // Exactly kMaxDepth levels still parse, as do a comment and a number close to the largest
  // double.
  ASSERT_TRUE(JsonValue::Parse(std::string(JsonValue::kMaxDepth, '[') + "/* deepest */ 1e308" +
                                   std::string(JsonValue::kMaxDepth, ']'),
                               j, &error))
      << error;
}

// The same value, and the same kind of number at every node (signed, unsigned or double).
void ExpectSameTree(const nlohmann::json& got, const nlohmann::json& want, const std::string& at) {
  // The library's == calls 1 and 1.0 equal, so the type is compared first. A fatal failure leaves
  // only this call, and sibling nodes are still checked.
  ASSERT_EQ(got.type(), want.type()) << at;
  if (got.is_object()) {
    ASSERT_EQ(got.size(), want.size()) << at;
    for (auto it = want.begin(); it != want.end(); ++it) {
      // Reading an absent key from a const object is undefined, hence the check before got[...].
      // Equal sizes plus this check make the key sets identical.
      ASSERT_TRUE(got.contains(it.key())) << at << "." << it.key();
      ExpectSameTree(got[it.key()], it.value(), at + "." + it.key());
    }
  } else if (got.is_array()) {
    ASSERT_EQ(got.size(), want.size()) << at;
    for (size_t i = 0; i < got.size(); ++i)
      ExpectSameTree(got[i], want[i], at + "[" + std::to_string(i) + "]");
  } else if (got.is_number_float()) {
    // Bit for bit: the nearest double, and the sign of a zero.
    double a = got.get<double>(), b = want.get<double>();
    std::uint64_t bitsA = 0, bitsB = 0;
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    EXPECT_EQ(bitsA, bitsB) << at << ": " << a << " vs " << b;
  } else {
    EXPECT_EQ(got, want) << at;
  }
}

TEST(JsonValueTest, ParseReadsWhatTheLibraryParserReads) {
  const char* const cases[] = {
      R"({"b": 1, "a": [true, false, null], "c": {}, "d": [], "e": ""})",
      // Numbers near every limit of the quick paths.
      "[0, -0, 7, -7, 4294967296, 9223372036854775807, -9223372036854775808,"
      " 18446744073709551615, 18446744073709551616, -9223372036854775809,"
      " 123456789012345678901234567890]",
      "[0.1, 0.2, 0.30000000000000004, -0.0, 1e22, 1e23, 9007199254740993.0, 1.5e-7,"
      " 2.2250738585072014e-308, 4.9e-324, 1e-400, 1.7976931348623157e308, 123.456e-2,"
      " 0.000001234, 1E5, 1e+2, 3.14159265358979323846264338327950288]",
      R"(["tab\there", "quote \" back \\ slash \/", "\b\f\n\r", "\u00e9\u20ac",)"
      R"( "\ud83c\udfcf", "\u0000x", "caf)"
      "\xc3\xa9 \xf0\x9f\x8f\x8f\x7f\"]",
      "// a comment first\n{\"a\": /* inside */ 1, // to the end\n \"b\": 2 /* last */}",
      "{\"a\": 1 // comment ends at a carriage return\r, \"b\": 2}",
      R"({"k": 1, "k": 2, "k": [3]})",  // the last of a repeated key
      " \t\r\n[ 1 , 2 ]\n ",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    nlohmann::json got, want;
    std::string error;
    ASSERT_TRUE(JsonValue::Parse(text, got, &error)) << error;
    // The last two arguments ask the library to throw on errors and to skip comments, which Parse
    // accepts too.
    ASSERT_NO_THROW(want = nlohmann::json::parse(text, nullptr, true, true));
    ExpectSameTree(got, want, "");
  }
  // Text the library refuses is refused with a place, whatever the quick reader thinks of it.
  const char* const bad[] = {
      "[01]",
      "[1.]",
      "[.5]",
      "[1e]",
      "[-]",
      "[+1]",
      "[1,]",
      R"({"a":1,})",
      R"({"a" 1})",
      "[tru]",
      "[truex]",
      "[\"\\x\"]",
      "[\"\\ud800\"]",
      "[\"\\udc00\"]",
      "[\"a\nb\"]",
      "[\"\xc3\"]",
      "[\"\xed\xa0\x80\"]",
      "[1] [2]",
      "/* open",
      "[1] /",
      "",
      "   ",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // The library is asked first, so an entry that is in fact valid JSON stops the test instead of
    // blaming Parse.
    bool libraryOk = true;
    try {
      nlohmann::json parsed = nlohmann::json::parse(text, nullptr, true, true);
      (void)parsed;
    } catch (const nlohmann::json::exception&) {
      libraryOk = false;
    }
    ASSERT_FALSE(libraryOk);
    nlohmann::json j = 7;
    std::string error;
    EXPECT_FALSE(JsonValue::Parse(text, j, &error));
    EXPECT_NE(error.find("line "), std::string::npos) << error;
    EXPECT_EQ(j, 7);
  }
}

}  // namespace
