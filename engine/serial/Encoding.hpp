// The two encoded forms of a Dictionary. Both hold the same document: one object whose
// members are the entries, each value tagged with its type, e.g.
//   {"Orvel.Level.CurrentLevelNumber": {"type": "Int32", "value": 3},
//    "Orvel.Score.Scores": {"type": "Record", "record": "SavedScores", "fields": [
//        {"name": "FinalScore", "type": "Double", "value": 0.0}, ...]},
//    "Orvel.Game.History": {"type": "List", "value": [{"type": "String", "value": "Ready"}]}}
// JSON is that document as indented text; CBOR is its binary encoding. The tags, not
// the number forms of either encoding, decide the types read back, so Int32 stays Int32
// and a Double of 1.0 stays Double. Non-finite Float and Double values are written as
// the strings "NaN", "Infinity" and "-Infinity".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/Dictionary.hpp"

namespace engine::serial {

enum class Encoding { Json, Cbor };

// Lists and records nest at most this deep inside an entry; deeper values are refused
// by both encoding and decoding, so whatever encodes also decodes.
inline constexpr std::size_t kMaxNesting = 64;

// How non-finite Float and Double values are written.
inline constexpr std::string_view kNaNText = "NaN";
inline constexpr std::string_view kInfinityText = "Infinity";
inline constexpr std::string_view kNegativeInfinityText = "-Infinity";

// Thrown by encoding when a value nests deeper than kMaxNesting, or, for JSON, when a
// string is not valid UTF-8. Nothing is produced in that case.
class EncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A decoded dictionary, or why the input could not be decoded.
struct DecodeResult {
  std::optional<Dictionary> dictionary;
  std::string error;  // empty on success; otherwise names the place, jq-style, and the fault

  explicit operator bool() const { return dictionary.has_value(); }
};

std::string EncodeJson(const Dictionary& dictionary);
std::vector<std::uint8_t> EncodeCbor(const Dictionary& dictionary);
std::vector<std::uint8_t> Encode(const Dictionary& dictionary, Encoding encoding);

// Never throws on bad input: malformed, truncated or mistyped data gives an error.
DecodeResult DecodeJson(std::string_view text);
DecodeResult DecodeCbor(std::span<const std::uint8_t> bytes);
DecodeResult Decode(std::span<const std::uint8_t> bytes, Encoding encoding);

}  // namespace engine::serial
