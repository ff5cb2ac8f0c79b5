/*
 * Checks Base64::Encode and Base64::Decode against known pairs, a round trip over the 256 byte
 * values, and a list of malformed texts that Decode must answer with FormatError.
 */
#include "platform/services/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64Test, TheRfcVectorsEncodeAndDecode) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, coded] : vectors) {
    EXPECT_EQ(Base64::Encode(Bytes(plain)), coded) << plain;
    EXPECT_EQ(Base64::Decode(coded), Bytes(plain)) << coded;
  }
}

TEST(Base64Test, EveryByteValueAndBothHighCharactersRoundTrip) {
  std::vector<uint8_t> all;
  // The counter is an int since a uint8_t would wrap from 255 to 0 and never reach 256.
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  std::string text = Base64::Encode(all);
  EXPECT_EQ(text.find('\n'), std::string::npos) << "no line breaks, however long";
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(Base64::Decode(text), all);
  // The 16 bits split into sixes as 62, 63 and, after two zero bits are added, 60: '+', '/', '8',
  // then one pad.
  EXPECT_EQ(Base64::Encode({0xfb, 0xff}), "+/8=");
}

TEST(Base64Test, TextThatIsNotCanonicalBase64IsRefused) {
  // The last entry is four bytes long, so its non-ASCII bytes, not its length, must be what gets
  // it refused.
  const char* bad[] = {
      "Zg",        // length not a multiple of 4
      "Zg=",       // same
      "Z===",      // three pads
      "Zm9v\n",    // a line break
      "Zm 9",      // a space
      "Zm-v",      // URL-safe alphabet
      "Zg==Zm9v",  // padding before the end
      "Zh==",      // bits under the padding
      "Zm9=",      // same, one pad
      "=Zm9",      // padding first
      "\xc3\xa9zz",
  };
  for (const char* text : bad) EXPECT_THROW(Base64::Decode(text), FormatError) << text;
}

}  // namespace
