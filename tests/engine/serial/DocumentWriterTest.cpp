// The kept writer gives the library's own bytes: dump's text and to_cbor's binary, for
// documents with every kind of value and every width of count a CBOR head can take (keys,
// strings, arrays and maps of 0, 23, 24, 255, 256 and 65,536 and more), written again and
// again into the same string.
#include "engine/serial/DocumentWriter.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::serial {
namespace {

using nlohmann::json;

json Counted(std::size_t count) {
  json list = json::array();
  for (std::size_t i = 0; i < count; ++i) list.push_back(static_cast<std::uint64_t>(i));
  return list;
}

json Keyed(std::size_t count) {
  json map = json::object();
  for (std::size_t i = 0; i < count; ++i) map["k" + std::to_string(i)] = i % 2 == 0;
  return map;
}

std::vector<json> Documents() {
  std::vector<json> documents;
  documents.push_back(json::object());
  json every = {
      {"", nullptr},
      {"short", true},
      {std::string(23, 'a'), false},
      {std::string(24, 'b'), 1},
      {std::string(256, 'c'), -1},
      {std::string(70'000, 'd'), "a long key"},
      {"numbers",
       {0, 23, 24, 255, 256, 65'535, 65'536, 4'294'967'295ULL, 4'294'967'296ULL, -24, -25, -256, -257,
        -1'000'000'000'000LL, 0.1, 1.0, 1e300, 0.5, -0.0}},
      {"strings", {"", "关卡 12 \"quoted\"\n", std::string(24, 's'), std::string(256, 't'), std::string(70'000, 'u')}},
      {"nested", {{"a", {{"b", json::array()}, {"c", json::object()}}}, {"d", {json::array({json::object()})}}}},
      {"binary", json::binary({1, 2, 3}, 7)},
      {"counts", {Counted(23), Counted(24), Counted(255), Counted(256), Counted(65'536)}},
      {"maps", {Keyed(23), Keyed(24), Keyed(256)}},
  };
  documents.push_back(every);
  documents.push_back(Counted(3));
  documents.push_back("a lone string");
  return documents;
}

TEST(DocumentWriter, WritesTheLibrarysBytesAgainAndAgainIntoTheSameString) {
  DocumentWriter writer;
  std::string out;
  for (int round = 0; round < 2; ++round) {
    for (const json& document : Documents()) {
      writer.WriteCbor(document, out);
      const std::vector<std::uint8_t> cbor = json::to_cbor(document);
      EXPECT_EQ(out, std::string(cbor.begin(), cbor.end())) << document.dump().substr(0, 80);
      writer.WriteJson(document, 2, out);
      EXPECT_EQ(out, document.dump(2)) << document.dump().substr(0, 80);
    }
  }
}

}  // namespace
}  // namespace engine::serial
