// The command line: every number is range-checked, none wraps or is cut to fit.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds short command lines to ParseOptions and checks either the stored values or the error text.
// Parse builds the argc/argv pair with a program name in front, as main() would receive it.
// Refused input must yield an error that names the option and quotes the argument, while accepted
// input leaves the error empty.
Options Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "cricket");
  std::vector<char*> argv;
  // The loop takes references because argv points into the strings of args; the insert comes first
  // since it may move them and leave earlier pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(OptionsTest, NumbersOutOfRangeAreRefused) {
  // Several values would look valid after narrowing: 4294967360 is 2^32 + 64, so cut to 32 bits it
  // becomes 64, an allowed width.
  struct Case {
    std::vector<std::string> args;
    const char* errorPart;  // nullptr: accepted
  } cases[] = {
      {{"--seed", "4294967295"}, nullptr},
      {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--seed", "99999999999999999999999"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "+5"}, "--seed"},
      {{"--seed", " 5"}, "--seed"},
      {{"--seed", ""}, "--seed"},
      {{"--frames", "2147483647"}, nullptr},
      {{"--frames", "4294967296"}, "--frames needs a whole number of frames from 0 to 2147483647"},
      {{"--frames", "2147483648"}, "--frames"},
      {{"--frames", "9223372036854775808"}, "--frames"},
      {{"--frames", "12abc"}, "--frames"},
      {{"--size", "8192x64"}, nullptr},
      {{"--size", "4294967360x100"}, "--size needs WIDTHxHEIGHT, each from 64 to 8192"},
      {{"--size", "100x4294967360"}, "--size"},
      {{"--size", "100x100x100"}, "--size"},
      {{"--size", "63x100"}, "--size"},
      {{"--size", "8193x100"}, "--size"},
      {{"--dt", "0.0001"}, nullptr},
      {{"--dt", "1e-6"}, "--dt needs seconds per frame from 0.0001 to 1"},
      {{"--dt", "1e-50"}, "--dt"},
      {{"--dt", "1e50"}, "--dt"},
      {{"--dt", "nan"}, "--dt"},
      {{"--dt", "inf"}, "--dt"},
      {{"--dt", "0"}, "--dt"},
      {{"--dt", "1.5"}, "--dt"},
  };
  for (const Case& c : cases) {
    std::string shown = c.args[0] + " '" + c.args[1] + "'";
    Options o = Parse(c.args);
    if (!c.errorPart) {
      EXPECT_EQ(o.error, "") << shown;
      continue;
    }
    EXPECT_NE(o.error.find(c.errorPart), std::string::npos) << shown << ": " << o.error;
    // An empty argument must still show up in the message, as ''.
    EXPECT_NE(o.error.find("'" + c.args[1] + "'"), std::string::npos) << shown << ": " << o.error;
  }
}

TEST(OptionsTest, AcceptedNumbersKeepTheirValue) {
  // Three of the options sit on their limits, and the unequal width and height would expose a
  // swap.
  Options o = Parse(
      {"--seed", "4294967295", "--frames", "2147483647", "--size", "8192x64", "--dt", "0.25"});
  ASSERT_EQ(o.error, "");
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.frames, 2147483647);
  EXPECT_EQ(o.width, 8192);
  EXPECT_EQ(o.height, 64);
  EXPECT_FLOAT_EQ(o.dt, 0.25f);
}

}  // namespace
