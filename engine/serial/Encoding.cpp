// Dictionary <-> tagged document, and the document's JSON and CBOR encodings.
#include "engine/serial/Encoding.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/serial/DocumentReader.hpp"

namespace engine::serial {
namespace {

using nlohmann::json;

// Two document levels per value level (the value's object and its array) plus the root
// and the innermost value, with room for one level too many so that the value check
// below, which names the entry, is the one that reports it.
constexpr std::size_t kMaxDocumentDepth = 2 * kMaxNesting + 4;

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

// ---- Writing ----

json NonFinite(double value) {
  if (std::isnan(value)) {
    return kNaN;
  }
  return value > 0 ? kInfinity : kNegativeInfinity;
}

json FloatNumber(float value) {
  if (!std::isfinite(value)) {
    return NonFinite(value);
  }
  // Write the shortest decimal that reads back as this float (0.1, not
  // 0.10000000149011612) when the double of that decimal still rounds to it.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = 0;
  std::from_chars(text, written.ptr, shortest);
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

json WriteValue(const Value& value, std::size_t depth);

json WriteContainer(const Value& value, std::size_t depth) {
  if (depth >= kMaxNesting) {
    throw EncodeError("value nests deeper than " + std::to_string(kMaxNesting) + " levels");
  }
  json node = json::object();
  if (value.Type() == ValueType::List) {
    node["type"] = ToString(ValueType::List);
    json items = json::array();
    for (const Value& item : value.AsList()) {
      items.push_back(WriteValue(item, depth + 1));
    }
    node["value"] = std::move(items);
    return node;
  }
  const Record& record = value.AsRecord();
  node["type"] = ToString(ValueType::Record);
  node["record"] = record.type;
  json fields = json::array();
  for (const RecordField& field : record.fields) {
    json item = WriteValue(field.value, depth + 1);
    item["name"] = field.name;
    fields.push_back(std::move(item));
  }
  node["fields"] = std::move(fields);
  return node;
}

json WriteValue(const Value& value, std::size_t depth) {
  json node;
  switch (value.Type()) {
    case ValueType::Null:
      break;
    case ValueType::Bool:
      node["value"] = value.AsBool();
      break;
    case ValueType::Int32:
      node["value"] = value.AsInt32();
      break;
    case ValueType::Int64:
      node["value"] = value.AsInt64();
      break;
    case ValueType::Float:
      node["value"] = FloatNumber(value.AsFloat());
      break;
    case ValueType::Double: {
      const double number = value.AsDouble();
      node["value"] = std::isfinite(number) ? json(number) : NonFinite(number);
      break;
    }
    case ValueType::String:
      node["value"] = value.AsString();
      break;
    case ValueType::List:
    case ValueType::Record:
      return WriteContainer(value, depth);
  }
  node["type"] = ToString(value.Type());
  return node;
}

json WriteDocument(const Dictionary& dictionary) {
  json document = json::object();
  for (const auto& [key, value] : dictionary) {
    document[key] = WriteValue(value, 0);
  }
  return document;
}

// ---- Reading ----

// A decoding fault; `path` grows jq-style as the fault unwinds to the root.
struct Fault {
  std::string path;
  std::string problem;
};

[[noreturn]] void Throw(std::string path, std::string problem) {
  throw Fault{std::move(path), std::move(problem)};
}

template <class F>
auto Within(const std::string& step, F&& read) {
  try {
    return read();
  } catch (Fault& fault) {
    fault.path.insert(0, step);
    throw;
  }
}

// Keys read from CBOR need not be valid UTF-8; a message must still be printable.
std::string Quoted(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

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

ValueType ParseType(const std::string& name) {
  for (int i = 0; i <= static_cast<int>(ValueType::Record); ++i) {
    if (ToString(static_cast<ValueType>(i)) == name) {
      return static_cast<ValueType>(i);
    }
  }
  Throw(".type", "unknown type " + Quoted(name));
}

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

double ReadReal(const json& node, ValueType type) {
  if (node.is_number()) {
    return node.get<double>();
  }
  if (node.is_string()) {
    const auto& text = node.get_ref<const std::string&>();
    if (text == kNaN) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == kInfinity) {
      return std::numeric_limits<double>::infinity();
    }
    if (text == kNegativeInfinity) {
      return -std::numeric_limits<double>::infinity();
    }
  }
  Throw(".value",
        std::string(ToString(type)) + " needs a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
}

float ReadFloat(const json& node) {
  const double number = ReadReal(node, ValueType::Float);
  constexpr double kMax = std::numeric_limits<float>::max();
  if (!std::isfinite(number) || std::fabs(number) <= kMax) {
    return static_cast<float>(number);
  }
  // Between the largest float and the midpoint to the next power of two a number still
  // rounds to the largest float (the shortest text of FLT_MAX lies there).
  constexpr double kOverflow = 0x1.ffffffp127;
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
    list.push_back(Within(".value[" + std::to_string(i) + "]",
                          [&] { return ReadValue(items[i], depth + 1); }));
  }
  return list;
}

Record ReadRecord(const json& node, std::size_t depth) {
  Record record{StringMember(node, "record"), {}};
  const json& fields = Member(node, "fields");
  if (!fields.is_array()) {
    Throw(".fields", "Record needs an array");
  }
  record.fields.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    record.fields.push_back(Within(".fields[" + std::to_string(i) + "]", [&] {
      const json& field = fields[i];
      std::string name = StringMember(field, "name");
      return RecordField{std::move(name), ReadValue(field, depth + 1)};
    }));
  }
  return record;
}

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
      if (depth >= kMaxNesting) {
        Throw("", "nesting deeper than " + std::to_string(kMaxNesting) + " levels");
      }
      return type == ValueType::List ? Value(ReadList(node, depth))
                                     : Value(ReadRecord(node, depth));
  }
  Throw(".type", "unknown type");
}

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
      return {std::nullopt, "." + Quoted(key) + fault.path + ": " + fault.problem};
    }
  }
  return {std::move(dictionary), {}};
}

}  // namespace

std::string EncodeJson(const Dictionary& dictionary) {
  try {
    return WriteDocument(dictionary).dump(2);
  } catch (const json::type_error& error) {
    throw EncodeError(error.what());
  }
}

std::vector<std::uint8_t> EncodeCbor(const Dictionary& dictionary) {
  return json::to_cbor(WriteDocument(dictionary));
}

std::vector<std::uint8_t> Encode(const Dictionary& dictionary, Encoding encoding) {
  if (encoding == Encoding::Cbor) {
    return EncodeCbor(dictionary);
  }
  const std::string text = EncodeJson(dictionary);
  return {text.begin(), text.end()};
}

DecodeResult DecodeJson(std::string_view text) {
  return ReadDocument(ParseJsonDocument(text, kMaxDocumentDepth), "JSON");
}

DecodeResult DecodeCbor(std::span<const std::uint8_t> bytes) {
  return ReadDocument(ParseCborDocument(bytes, kMaxDocumentDepth), "CBOR");
}

DecodeResult Decode(std::span<const std::uint8_t> bytes, Encoding encoding) {
  if (encoding == Encoding::Cbor) {
    return DecodeCbor(bytes);
  }
  return DecodeJson({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace engine::serial
