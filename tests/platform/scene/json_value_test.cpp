/*
 * Checks the two places where JsonValue meets text it cannot trust to be well formed: strings
 * written into JSON and JSON text being parsed. Write turns strings that are not UTF-8 into text
 * that can be dumped, and Parse reports bad input through its return value and a message, without
 * throwing.
 */
#include "platform/scene/json_value.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/reflect/reflect.h"

namespace {

// Valid UTF-8 passes through unchanged. Otherwise each high byte is read as one Latin-1 character
// and becomes two bytes, so e9 turns into c3 a9.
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
    // The JSON library throws on invalid UTF-8 when dumping, not when the string is stored, so
    // dumping is checked separately.
    EXPECT_NO_THROW(j.dump());
  }
}

TEST(JsonValueTest, ParseNeverThrowsAndNamesWhereItStopped) {
  // Columns count from 1. In the first case the number starts at the 12th character; in the last
  // the text ends after 5, so the error is at column 6.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"scenes":[1e400]})", "line 1, column 12: scenes[0]: number too large ('1e400')"},
      {"{\"a\": {\"b\": [1,\n -1e999]}}", "line 2, column 2: a.b[1]: number too large"},
      {std::string(2000, '[') + std::string(2000, ']'), "nested deeper than 1000 levels"},
      {"[1, 2", "line 1, column 6: invalid JSON (syntax error"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    // The 7 is a marker: a failed parse must leave the output as it was.
    nlohmann::json j = 7;
    std::string error;
    bool ok = true;
    EXPECT_NO_THROW(ok = JsonValue::Parse(text, j, &error));
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(j, 7) << "output untouched";
    // The error pointer is optional.
    EXPECT_NO_THROW(JsonValue::Parse(text, j, nullptr));
  }
  nlohmann::json j;
  std::string error;
  // Exactly kMaxDepth levels are still accepted, comments are allowed, and 1e308 still fits in a
  // double.
  ASSERT_TRUE(JsonValue::Parse(std::string(JsonValue::kMaxDepth, '[') + "/* deepest */ 1e308" +
                                   std::string(JsonValue::kMaxDepth, ']'),
                               j, &error))
      << error;
}

}  // namespace
