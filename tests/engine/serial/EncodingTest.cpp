// Both encodings of the dictionary: exact type round trips, the readable JSON shape, and
// refusal of malformed, truncated or mistyped input without a crash.
#include "engine/serial/Encoding.hpp"

#include "engine/serial/DictionaryEncoder.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine::serial {
namespace {

using nlohmann::json;

// Wraps the Int32 value 1 in `levels` lists, one per pass, so Nested(0) is the bare number and
// Nested(3) is [[[1]]]. The tests use it to stand exactly on the nesting limit and one level past
// it.
Value Nested(std::size_t levels) {
  Value value(1);
  for (std::size_t i = 0; i < levels; ++i) {
    value = List{value};
  }
  return value;
}

// Holds values that a careless encoding would change: numbers that fit a narrower type, the
// extremes of each numeric type, empty strings, lists and records, and an empty key. NaN is left
// out because the round-trip test compares with ==, and NaN is unequal to itself.
Dictionary SampleDictionary() {
  Dictionary d;
  d.Set("null", Value());
  d.Set("bool.true", true);
  d.Set("bool.false", false);
  d.Set("int32.zero", 0);
  d.Set("int32.min", std::numeric_limits<std::int32_t>::min());
  d.Set("int32.max", std::numeric_limits<std::int32_t>::max());
  d.Set("int64.small", std::int64_t{3});  // small enough for Int32, must stay Int64
  // This is 2^53 + 1, the first positive whole number a double cannot hold. An integer passed
  // through a double on the way would come back as 9007199254740992.
  d.Set("int64.beyond.double", std::int64_t{9007199254740993});
  d.Set("int64.min", std::numeric_limits<std::int64_t>::min());
  d.Set("float.tenth", 0.1f);
  d.Set("float.whole", 1.0f);
  d.Set("float.max", std::numeric_limits<float>::max());
  // The smallest positive float, which turns into zero if a conversion loses or flushes denormals.
  d.Set("float.denormal", std::numeric_limits<float>::denorm_min());
  d.Set("double.whole", 1.0);  // must not come back as an integer
  d.Set("double.tenth", 0.1);
  d.Set("double.huge", 1e300);
  d.Set("double.max", std::numeric_limits<double>::max());
  // JSON has no number for infinity, so the JSON encoding has to carry this value in some other
  // form and still restore the Double.
  d.Set("double.infinity", std::numeric_limits<double>::infinity());
  d.Set("float.minus.infinity", -std::numeric_limits<float>::infinity());
  d.Set("string", "关卡 12 \"quoted\"\n");
  d.Set("string.empty", "");
  d.Set("list.empty", List{});
  // The same quantity appears as Int32, Double, Float and String side by side, so each element
  // must carry its own type rather than share one for the list.
  d.Set("list.mixed", List{Value(1), Value(1.0), Value(1.0f), Value("1"), Value(), Nested(3)});
  d.Set("record", Record{"SavedScores", {{"FinalScore", 0.0}, {"BestScore", 12.5}}});
  // The outer record has two fields named "a", of different types, after a field "b". Fields
  // stored as the keys of a JSON object would lose one of the two.
  d.Set("record.nested",
        Record{"Outer", {{"b", Record{"Inner", {{"x", 2}}}}, {"a", List{Value(true)}}, {"a", 3}}});
  d.Set("record.empty", Record{"", {}});
  // The deepest value that must still encode; RefusesToEncodeWhatCouldNotBeDecoded adds one more
  // level and expects a throw.
  d.Set("nested.limit", Nested(kMaxNesting));
  d.Set("", "empty key");
  return d;
}

class EncodingRoundTrip : public testing::TestWithParam<Encoding> {};

// Encodes and decodes the sample once per encoding. The type is compared apart from the value, so
// a failure shows whether the tag or the content changed.
TEST_P(EncodingRoundTrip, KeepsEveryTypeAndValue) {
  const Dictionary original = SampleDictionary();
  const DecodeResult decoded = Decode(Encode(original, GetParam()), GetParam());
  ASSERT_TRUE(decoded) << decoded.error;
  // The loop below walks the original's keys only, so an extra key in the decoded dictionary would
  // show up nowhere but here.
  ASSERT_EQ(decoded.dictionary->Size(), original.Size());
  for (const auto& [key, value] : original) {
    const Value* back = decoded.dictionary->Find(key);
    ASSERT_NE(back, nullptr) << key;
    EXPECT_EQ(back->Type(), value.Type()) << key;
    EXPECT_EQ(*back, value) << key;
  }
}

// NaN needs isnan instead of ==. The default passed to Get is 0, so a key that went missing would
// fail here too.
TEST_P(EncodingRoundTrip, KeepsNaN) {
  Dictionary original;
  original.Set("double", std::numeric_limits<double>::quiet_NaN());
  original.Set("float", std::numeric_limits<float>::quiet_NaN());
  const DecodeResult decoded = Decode(Encode(original, GetParam()), GetParam());
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_TRUE(std::isnan(decoded.dictionary->Get<double>("double", 0)));
  EXPECT_TRUE(std::isnan(decoded.dictionary->Get<float>("float", 0)));
}

// One level above the limit that SampleDictionary encodes successfully. The error must come while
// encoding, before a file is written that Decode would refuse.
TEST_P(EncodingRoundTrip, RefusesToEncodeWhatCouldNotBeDecoded) {
  Dictionary tooDeep;
  tooDeep.Set("deep", Nested(kMaxNesting + 1));
  EXPECT_THROW(Encode(tooDeep, GetParam()), EncodeError);
}

// Runs each TEST_P of the fixture once for JSON and once for CBOR, including the one defined
// below, because gtest expands the parameters when the tests start. The lambda supplies the name
// suffix, which must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Encodings, EncodingRoundTrip,
                         testing::Values(Encoding::Json, Encoding::Cbor), [](const auto& info) {
                           return info.param == Encoding::Json ? "Json" : "Cbor";
                         });

// One encoder kept over a run of dictionaries that change shape (entries come and go, values
// change type, lists and records grow and shrink, strings lengthen) gives the bytes a fresh
// encoding gives each of them.
TEST_P(EncodingRoundTrip, AKeptEncoderGivesTheBytesOfAFreshOne) {
  // The same encoder and the same output string serve the whole run, so anything left from one
  // dictionary would show in the bytes of the next.
  DictionaryEncoder kept;
  std::vector<Dictionary> run;
  run.push_back(SampleDictionary());
  // Starts as a copy of the first dictionary, so most keys match while some vanish, one sorts in
  // early, and others change type or size under the same key.
  Dictionary changed = SampleDictionary();
  changed.Erase("int32.zero");
  changed.Erase("");
  changed.Set("a.new.first.key", List{Value("one"), Value(2)});
  changed.Set("list.mixed", List{Value("a longer string than the one before it"), Value(Record{"R", {{"x", 1}}})});
  changed.Set("record", Record{"SavedScores", {{"FinalScore", Value()}}});
  changed.Set("string", 7);
  changed.Set("null", List{Value(), Value(List{})});
  changed.Set("zzz.last", 1.5f);
  run.push_back(changed);
  // An empty dictionary after two full ones shows leftovers most plainly, and the full sample that
  // follows must then grow back from nothing.
  run.push_back(Dictionary{});
  run.push_back(SampleDictionary());
  std::string bytes;
  for (std::size_t i = 0; i < run.size(); ++i) {
    kept.Encode(run[i], GetParam(), bytes);
    // The free function is the reference: it starts without any state from earlier dictionaries.
    const std::vector<std::uint8_t> fresh = Encode(run[i], GetParam());
    EXPECT_EQ(bytes, std::string(fresh.begin(), fresh.end())) << "dictionary " << i;
  }
  Dictionary tooDeep = SampleDictionary();
  tooDeep.Set("nested.limit", Nested(kMaxNesting + 1));
  EXPECT_THROW(kept.Encode(tooDeep, GetParam(), bytes), EncodeError);
  // After a refusal the string holds neither the previous dictionary's bytes nor a partial
  // encoding of this one.
  EXPECT_TRUE(bytes.empty());
  // The throw came in the middle of a dictionary, so a further encode checks that the kept encoder
  // is not left in a half-finished state.
  kept.Encode(run[1], GetParam(), bytes);
  const std::vector<std::uint8_t> fresh = Encode(run[1], GetParam());
  EXPECT_EQ(bytes, std::string(fresh.begin(), fresh.end())) << "after a refused dictionary";
}

TEST(JsonEncoding, IsReadableTaggedJson) {
  Dictionary d;
  d.Set("Orvel.Level.CurrentLevelNumber", 3);
  d.Set("Orvel.Currency.Coin", 1.0);
  d.Set("Orvel.Tween.Speed", 0.1f);
  d.Set("Orvel.Score.Scores", Record{"SavedScores", {{"FinalScore", 0.0}, {"BestScore", 2.0}}});
  const std::string text = EncodeJson(d);
  const json document = json::parse(text);

  EXPECT_EQ(document["Orvel.Level.CurrentLevelNumber"],
            json::parse(R"({"type":"Int32","value":3})"));
  EXPECT_EQ(document["Orvel.Currency.Coin"]["type"], "Double");
  // Checked in the text because nlohmann compares numbers across types, so the parsed 1 and 1.0
  // would be equal and hide a lost fraction.
  EXPECT_NE(text.find("\"value\": 1.0"), std::string::npos) << text;
  // The newline right after 0.1 matters: the float widened to double would print further digits,
  // and those would break the match.
  EXPECT_NE(text.find("\"value\": 0.1\n"), std::string::npos) << "a float shows its short form";
  // Fields are an array of name, type and value objects, which keeps their order and leaves room
  // for repeated names.
  EXPECT_EQ(document["Orvel.Score.Scores"], json::parse(R"({"type":"Record","record":"SavedScores",
      "fields":[{"name":"FinalScore","type":"Double","value":0.0},
                {"name":"BestScore","type":"Double","value":2.0}]})"));
}

TEST(JsonEncoding, ReadsHandEditedNumbers) {
  // An editor may write a whole number for a Double; the tag still decides the type.
  const DecodeResult decoded = DecodeJson(R"({"a": {"type": "Double", "value": 2},
                                              "b": {"type": "Float", "value": 3}})");
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.dictionary->Find("a")->Type(), ValueType::Double);
  EXPECT_EQ(decoded.dictionary->Get<double>("a", 0), 2.0);
  EXPECT_EQ(decoded.dictionary->Get<float>("b", 0), 3.0f);
}

// The byte 0xE9 opens a three-byte UTF-8 sequence, but the string ends there. The failure must
// surface as EncodeError, not as an exception type of the JSON library.
TEST(JsonEncoding, RefusesInvalidUtf8) {
  Dictionary d;
  d.Set("name", std::string("caf\xE9"));
  EXPECT_THROW(EncodeJson(d), EncodeError);
}

// Each row pairs an input with a piece of the expected error. Errors inside a value start with a
// path, such as ."a".value[1] for the second element of the list under "a".
TEST(JsonDecoding, ReportsWhereAndWhat) {
  // Brackets that never close, so unbounded recursion would run deep before it met the missing
  // end. The expected error is the depth limit, not the truncation.
  const std::string deepArrays(100000, '[');
  json deepValue = {{"type", "Null"}};
  // The <= gives kMaxNesting + 1 lists around the Null, one more than allowed. Two rows use the
  // result, one for the path in the message and one for the reason.
  for (std::size_t i = 0; i <= kMaxNesting; ++i) {
    deepValue = {{"type", "List"}, {"value", json::array({deepValue})}};
  }
  const std::string deepValues = json{{"a", deepValue}}.dump();
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "malformed JSON: "},
      {R"({"a": {"type": "Int32", "value": 3})", "malformed JSON: "},  // truncated
      {R"({"a": {"type": "Int32", "value": 3}} x)", "malformed JSON: "},
      {"[]", "malformed JSON: the top level is not an object"},
      {R"({"a": 3})", R"(."a": expected an object with a "type")"},
      {R"({"a": {"value": 3}})", R"(."a".type: missing)"},
      {R"({"a": {"type": "Int33", "value": 3}})", R"(."a".type: unknown type "Int33")"},
      {R"({"a": {"type": "Int32"}})", R"(."a".value: missing)"},
      {R"({"a": {"type": "Int32", "value": 1.5}})", R"(."a".value: Int32 needs a whole number)"},
      {R"({"a": {"type": "Int32", "value": 2147483648}})",
       R"(."a".value: 2147483648 is out of range for Int32)"},
      {R"({"a": {"type": "Int64", "value": 9223372036854775808}})",
       R"(."a".value: 9223372036854775808 is out of range for Int64)"},
      {R"({"a": {"type": "Float", "value": 1e39}})",
       R"(."a".value: 1e+39 is out of range for Float)"},
      {R"({"a": {"type": "Double", "value": "many"}})", R"(."a".value: Double needs a number)"},
      {R"({"a": {"type": "Double", "value": 1e999}})", "malformed JSON: "},
      {R"({"a": {"type": "Bool", "value": 1}})", R"(."a".value: Bool needs true or false)"},
      {R"({"a": {"type": "String", "value": null}})", R"(."a".value: String needs a string)"},
      {R"({"a": {"type": "List", "value": [{"type": "Int32", "value": 1}, 2]}})",
       R"(."a".value[1]: expected an object)"},
      {R"({"a": {"type": "Record", "fields": []}})", R"(."a".record: missing)"},
      {R"({"a": {"type": "Record", "record": "R", "fields": [{"type": "Int32", "value": 1}]}})",
       R"(."a".fields[0].name: missing)"},
      {R"({"a": {"type": "Null"}, "a": {"type": "Null"}})", R"(malformed JSON: duplicate key "a")"},
      {deepArrays, "malformed JSON: nesting deeper than"},
      {deepValues, R"(."a".value[0].value[0].value[0])"},
      {deepValues, "nesting deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    const DecodeResult decoded = DecodeJson(c.text);
    EXPECT_FALSE(decoded) << c.text.substr(0, 80);
    // A substring search lets a row give only the stable part of the message and leave out the
    // parser's own wording.
    EXPECT_NE(decoded.error.find(c.error), std::string::npos)
        << c.text.substr(0, 80) << "\n  gave: " << decoded.error;
  }
}

// The file is a single CBOR item, which is complete only at its last byte. Every shorter prefix,
// the empty one included, must therefore be an error.
TEST(CborDecoding, RefusesEveryTruncationOfAValidFile) {
  const std::vector<std::uint8_t> bytes = EncodeCbor(SampleDictionary());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const DecodeResult decoded = DecodeCbor({bytes.data(), length});
    EXPECT_FALSE(decoded) << length;
    EXPECT_NE(decoded.error.find("malformed CBOR: "), std::string::npos) << decoded.error;
  }
}

TEST(CborDecoding, SurvivesCorruptedBytes) {
  const std::vector<std::uint8_t> bytes = EncodeCbor(SampleDictionary());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // In a CBOR head the top three bits give the kind of item, so 0x20 and 0x80 turn one kind into
    // another, 0x01 changes a count or value by one, and 0xFF inverts the whole byte.
    for (std::uint8_t flip : {0x01, 0x20, 0x80, 0xFF}) {
      std::vector<std::uint8_t> corrupted = bytes;
      corrupted[i] ^= flip;
      const DecodeResult decoded = DecodeCbor(corrupted);
      // A changed byte may still decode, for example a different letter in a string, so success is
      // allowed. What must hold is that exactly one of the two is present: a dictionary or an
      // error.
      EXPECT_NE(decoded.dictionary.has_value(), !decoded.error.empty()) << i;
    }
  }
}

// Small inputs that ask for a lot. 0x81 opens an array of one item, so a million of them nest a
// million deep, and 0x7B announces a string whose length here is 2^64 - 1, which must fail without
// being allocated.
TEST(CborDecoding, RefusesHostileShapes) {
  const struct {
    std::vector<std::uint8_t> bytes;
    std::string error;
  } cases[] = {
      {std::vector<std::uint8_t>(1000000, 0x81), "nesting deeper than"},  // [[[[...
      {json::to_cbor(json::array()), "the top level is not an object"},
      {{0xA1, 0x61, 'a', 0x42, 0x01, 0x02}, "byte strings"},  // {"a": h'0102'}
      {{0xA1, 0x61, 'a', 0xC1, 0x00}, "malformed CBOR: "},    // a tagged item
      {{0xA1, 0x61, 'a', 0x7B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "malformed CBOR: "},
      {json::to_cbor(json::parse(R"({"a": {"type": "Int32", "value": 2.5}})")),
       R"(."a".value: Int32 needs a whole number)"},
  };
  for (const auto& c : cases) {
    const DecodeResult decoded = DecodeCbor(c.bytes);
    EXPECT_FALSE(decoded);
    EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
  }
}

}  // namespace
}  // namespace engine::serial
