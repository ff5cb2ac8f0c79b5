/*
 * Feeds raw strings to the error log and checks that the captured entries show control characters
 * as visible escapes, while printable UTF-8 passes through unchanged.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTest, ControlCharactersReachSinksEscaped) {
  Log::SetStderr(false);
  LogCapture log;
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, \xc3\xa9 and \xe2\x82\xac stay", "plain text, \xc3\xa9 and \xe2\x82\xac stay"},
      {"type \x1b[2J\x1b]0;owned\x07 name", "type \\x1b[2J\\x1b]0;owned\\x07 name"},
      {"two\nlines\r\tand\x7f", "two\\nlines\\r\\tand\\x7f"},
      {std::string("cut\0short", 9), "cut\\x00short"},
      {"c1 \xc2\x9b"
       "31m csi",
       "c1 \\u009b31m csi"},
  };
  for (const auto& [raw, shown] : cases) {
    // Emptying the capture first keeps entry 0 tied to the current case.
    log.Clear();
    Log::Error(raw);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, shown);
  }
  Log::SetStderr(true);
}

}  // namespace
