// Base64: known vectors, every byte value, and text that must be refused.
#include "engine/serial/Base64.hpp"

#include <gtest/gtest.h>

namespace engine::serial {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, KnownVectors) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(EncodeBase64(Bytes(plain)), encoded);
    EXPECT_EQ(DecodeBase64(encoded), Bytes(plain)) << encoded;
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(255 - i));
  }
  for (std::size_t length : {254u, 255u, 256u}) {
    const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + length);
    EXPECT_EQ(DecodeBase64(EncodeBase64(part)), part) << length;
  }
}

TEST(Base64, SkipsWhitespace) {
  EXPECT_EQ(DecodeBase64("Zm9v\r\nYmE=\n"), Bytes("fooba"));
  EXPECT_EQ(DecodeBase64(" Zm 8= "), Bytes("fo"));
}

TEST(Base64, RefusesMalformedText) {
  for (std::string_view text : {
           "Zg",            // incomplete group
           "Zg=",           // incomplete padding
           "Zm9v!",         // outside the alphabet
           "Zm9v-_",        // URL-safe alphabet is not the standard one
           "Z===",          // too much padding
           "====",          // padding alone
           "Zm=v",          // data after padding
           "Zg==Zg==",      // a group after the padded one
           "Zm8=\xC3\xA9",  // non-ASCII
       }) {
    EXPECT_FALSE(DecodeBase64(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace engine::serial
