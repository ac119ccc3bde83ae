// Tagged document -> Dictionary, and the one-shot encodings (through DictionaryEncoder).
#include "engine/serial/Encoding.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/serial/DictionaryEncoder.hpp"
#include "engine/serial/DocumentReader.hpp"

namespace engine::serial {
namespace {

using nlohmann::json;

// Two document levels per value level (the value's object and its array) plus the root
// and the innermost value, with room for one level too many so that the value check
// below, which names the entry, is the one that reports it.
constexpr std::size_t kMaxDocumentDepth = 2 * kMaxNesting + 4;

// A decoding fault; `path` grows jq-style as the fault unwinds to the root.
struct Fault {
  // Empty when the fault lies in the value itself rather than in one of its members.
  std::string path;
  std::string problem;
};

[[noreturn]] void Throw(std::string path, std::string problem) {
  throw Fault{std::move(path), std::move(problem)};
}

// Runs read() for element `index` of the array member `name`, naming it in any fault.
template <class F>
auto Within(const char* name, std::size_t index, F&& read) {
  // Catching by reference and rethrowing with a bare throw keeps one Fault object, so each
  // enclosing level adds to the same path. Prefixes go in front because the innermost place is
  // known first: a missing "value" in a list's third element starts as ".value" and leaves here as
  // ".value[2].value".
  try {
    return read();
  } catch (Fault& fault) {
    fault.path.insert(0, std::string(name) + "[" + std::to_string(index) + "]");
    throw;
  }
}

// The replace handler turns bytes that are not UTF-8 into U+FFFD. The default handler would throw
// the library's own exception, which the Fault handlers here do not catch.
std::string Quoted(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// On a node that is not an object, find() gives end(), so such a node also reports the member as
// missing. The reference points into the parsed document and lasts only as long as it does.
const json& Member(const json& node, const char* name) {
  const auto it = node.find(name);
  if (it == node.end()) {
    Throw(std::string(".") + name, "missing");
  }
  return *it;
}

const std::string& StringMember(const json& node, const char* name) {
  const json& member = Member(node, name);
  if (!member.is_string()) {
    Throw(std::string(".") + name, "expected a string");
  }
  return member.get_ref<const std::string&>();
}

// Tries the enumerators from Null to Record, so Record has to stay the last one: a type added
// after it would not be found here. The match is exact, including case.
ValueType ParseType(const std::string& name) {
  for (int i = 0; i <= static_cast<int>(ValueType::Record); ++i) {
    if (ToString(static_cast<ValueType>(i)) == name) {
      return static_cast<ValueType>(i);
    }
  }
  Throw(".type", "unknown type " + Quoted(name));
}

// Signed and unsigned numbers are compared separately, so a large unsigned number is never wrapped
// into a negative one before its check. For Int32, 2147483648 arrives unsigned, exceeds 2147483647
// and falls through to the throw, while -2147483648 passes in the signed branch. A number written
// as 3.0 is a float to the library and is refused earlier.
template <class Int>
Int ReadInteger(const json& node, ValueType type) {
  if (!node.is_number_integer()) {
    Throw(".value", std::string(ToString(type)) + " needs a whole number");
  }
  if (node.is_number_unsigned()) {
    const auto number = node.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
      return static_cast<Int>(number);
    }
  } else {
    const auto number = node.get<std::int64_t>();
    if (number >= std::numeric_limits<Int>::min() && number <= std::numeric_limits<Int>::max()) {
      return static_cast<Int>(number);
    }
  }
  Throw(".value", node.dump() + " is out of range for " + std::string(ToString(type)));
}

// Whole numbers are accepted too, so 3 reads as 3.0; beyond 2^53 they may be rounded to the
// nearest double.
double ReadReal(const json& node, ValueType type) {
  if (node.is_number()) {
    return node.get<double>();
  }
  if (node.is_string()) {
    const auto& text = node.get_ref<const std::string&>();
    if (text == kNaNText) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == kInfinityText) {
      return std::numeric_limits<double>::infinity();
    }
    if (text == kNegativeInfinityText) {
      return -std::numeric_limits<double>::infinity();
    }
  }
  Throw(".value",
        std::string(ToString(type)) + " needs a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
}

float ReadFloat(const json& node) {
  const double number = ReadReal(node, ValueType::Float);
  constexpr double kMax = std::numeric_limits<float>::max();
  // NaN and the infinities convert directly. Finite numbers need the range check first, because
  // converting a double outside float's range is undefined behaviour.
  if (!std::isfinite(number) || std::fabs(number) <= kMax) {
    return static_cast<float>(number);
  }
  // Between the largest float and the midpoint to the next power of two a number still
  // rounds to the largest float (the shortest text of FLT_MAX lies there).
  constexpr double kOverflow = 0x1.ffffffp127;
  // 3.4028235e38 is slightly above the largest float but below the midpoint, so it becomes the
  // largest float with its sign kept. The midpoint itself is refused, since rounding to even would
  // carry it to infinity.
  if (std::fabs(number) < kOverflow) {
    return static_cast<float>(std::copysign(kMax, number));
  }
  Throw(".value", node.dump() + " is out of range for Float");
}

Value ReadValue(const json& node, std::size_t depth);

List ReadList(const json& node, std::size_t depth) {
  const json& items = Member(node, "value");
  if (!items.is_array()) {
    Throw(".value", "List needs an array");
  }
  List list;
  list.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The elements sit one level deeper than the list, and this count is what ReadValue checks
    // against kMaxNesting.
    list.push_back(Within(".value", i, [&] { return ReadValue(items[i], depth + 1); }));
  }
  return list;
}

// Fields keep their document order, and repeated names are kept as well; Record::Find then returns
// the first.
Record ReadRecord(const json& node, std::size_t depth) {
  Record record{StringMember(node, "record"), {}};
  const json& fields = Member(node, "fields");
  if (!fields.is_array()) {
    Throw(".fields", "Record needs an array");
  }
  record.fields.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    record.fields.push_back(Within(".fields", i, [&] {
      const json& field = fields[i];
      // The field object doubles as its value's tagged object: "name" sits beside "type" and
      // "value", so the same node goes on to ReadValue.
      std::string name = StringMember(field, "name");
      return RecordField{std::move(name), ReadValue(field, depth + 1)};
    }));
  }
  return record;
}

// Entries start at depth 0, and ReadList and ReadRecord call back in with depth + 1. Members that
// the type does not use are ignored.
Value ReadValue(const json& node, std::size_t depth) {
  if (!node.is_object()) {
    Throw("", "expected an object with a \"type\"");
  }
  const ValueType type = ParseType(StringMember(node, "type"));
  switch (type) {
    case ValueType::Null:
      return Value();
    case ValueType::Bool: {
      const json& member = Member(node, "value");
      if (!member.is_boolean()) {
        Throw(".value", "Bool needs true or false");
      }
      return Value(member.get<bool>());
    }
    case ValueType::Int32:
      return Value(ReadInteger<std::int32_t>(Member(node, "value"), type));
    case ValueType::Int64:
      return Value(ReadInteger<std::int64_t>(Member(node, "value"), type));
    case ValueType::Float:
      return Value(ReadFloat(Member(node, "value")));
    case ValueType::Double:
      return Value(ReadReal(Member(node, "value"), type));
    case ValueType::String: {
      const json& member = Member(node, "value");
      if (!member.is_string()) {
        Throw(".value", "String needs a string");
      }
      return Value(member.get<std::string>());
    }
    case ValueType::List:
    case ValueType::Record:
      // Lists and records may sit at depths 0 to 63, which makes 64 nested levels; one at depth 64
      // is refused before its children are read. A scalar at depth 64 is still accepted.
      if (depth >= kMaxNesting) {
        Throw("", "nesting deeper than " + std::to_string(kMaxNesting) + " levels");
      }
      return type == ValueType::List ? Value(ReadList(node, depth))
                                     : Value(ReadRecord(node, depth));
  }
  // ParseType returns only types the switch handles; this throw ends the function for a value
  // without a case.
  Throw(".type", "unknown type");
}

// Turns a parse result into a dictionary or a message; no Fault leaves this function.
DecodeResult ReadDocument(ParsedDocument parsed, std::string_view format) {
  if (!parsed.document) {
    return {std::nullopt, "malformed " + std::string(format) + ": " + parsed.error};
  }
  const json& document = *parsed.document;
  if (!document.is_object()) {
    return {std::nullopt, "malformed " + std::string(format) + ": the top level is not an object"};
  }
  Dictionary dictionary;
  for (const auto& [key, node] : document.items()) {
    try {
      dictionary.Set(key, ReadValue(node, 0));
    } catch (const Fault& fault) {
      // One bad entry discards the entries already read, so a partly filled dictionary is never
      // returned. A fractional level number gives: ."Orvel.Level.CurrentLevelNumber".value: Int32
      // needs a whole number.
      return {std::nullopt, "." + Quoted(key) + fault.path + ": " + fault.problem};
    }
  }
  return {std::move(dictionary), {}};
}

}  // namespace

std::string EncodeJson(const Dictionary& dictionary) {
  std::string text;
  DictionaryEncoder().Encode(dictionary, Encoding::Json, text);
  return text;
}

std::vector<std::uint8_t> EncodeCbor(const Dictionary& dictionary) {
  return Encode(dictionary, Encoding::Cbor);
}

// The encoder fills a string, so the bytes are copied once more into the vector.
std::vector<std::uint8_t> Encode(const Dictionary& dictionary, Encoding encoding) {
  std::string bytes;
  DictionaryEncoder().Encode(dictionary, encoding, bytes);
  return {bytes.begin(), bytes.end()};
}

// The document limit comes to 132. An entry of 65 nested lists around a scalar uses 1 + 65 * 2 + 1
// = 132 levels, so it still parses and ReadValue can name the place where it goes too deep.
DecodeResult DecodeJson(std::string_view text) {
  return ReadDocument(ParseJsonDocument(text, kMaxDocumentDepth), "JSON");
}

DecodeResult DecodeCbor(std::span<const std::uint8_t> bytes) {
  return ReadDocument(ParseCborDocument(bytes, kMaxDocumentDepth), "CBOR");
}

// Any encoding other than Cbor is read as JSON. The bytes are viewed in place, not copied.
DecodeResult Decode(std::span<const std::uint8_t> bytes, Encoding encoding) {
  if (encoding == Encoding::Cbor) {
    return DecodeCbor(bytes);
  }
  return DecodeJson({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace engine::serial
