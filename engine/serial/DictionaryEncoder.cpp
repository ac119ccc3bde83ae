// A Dictionary's document brought up to date in place, node by node, then written out.
#include "engine/serial/DictionaryEncoder.hpp"

#include "engine/serial/DocumentWriter.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace engine::serial {
namespace {

using nlohmann::json;

// The member `name` of an object, made (null) when it is missing.
json& Member(json::object_t& object, std::string_view name) {
  if (const auto it = object.find(name); it != object.end()) return it->second;
  return object.emplace(std::string(name), nullptr).first->second;
}

// Drops the members not named: what a node of another type left behind.
void KeepOnly(json::object_t& object, std::initializer_list<std::string_view> names) {
  for (auto it = object.begin(); it != object.end();) {
    bool named = false;
    for (const std::string_view name : names) named = named || it->first == name;
    it = named ? std::next(it) : object.erase(it);
  }
}

// A string node, reusing the room of the string it already holds.
void SetString(json& node, std::string_view text) {
  if (node.is_string()) {
    node.get_ref<std::string&>().assign(text);
  } else {
    node = std::string(text);
  }
}

void SetReal(json& node, double value) {
  if (std::isfinite(value)) {
    node = value;
  } else {
    SetString(node, std::isnan(value) ? kNaNText : value > 0 ? kInfinityText : kNegativeInfinityText);
  }
}

// The shortest decimal that reads back as this float (0.1, not 0.10000000149011612) when the
// double of that decimal still rounds to it.
void SetFloat(json& node, float value) {
  if (!std::isfinite(value)) {
    SetReal(node, value);
    return;
  }
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = 0;
  std::from_chars(text, written.ptr, shortest);
  node = static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

// Makes `node` the tagged form of `value` (with "name" for a record's field), keeping what
// of it already fits.
void Update(json& node, const Value& value, std::size_t depth, const std::string* name) {
  if (!node.is_object()) node = json::object();
  json::object_t& object = node.get_ref<json::object_t&>();
  const ValueType type = value.Type();
  if ((type == ValueType::List || type == ValueType::Record) && depth >= kMaxNesting) {
    throw EncodeError("value nests deeper than " + std::to_string(kMaxNesting) + " levels");
  }
  switch (type) {
    case ValueType::Null:
      break;
    case ValueType::Bool:
      Member(object, "value") = value.AsBool();
      break;
    case ValueType::Int32:
      Member(object, "value") = value.AsInt32();
      break;
    case ValueType::Int64:
      Member(object, "value") = value.AsInt64();
      break;
    case ValueType::Float:
      SetFloat(Member(object, "value"), value.AsFloat());
      break;
    case ValueType::Double:
      SetReal(Member(object, "value"), value.AsDouble());
      break;
    case ValueType::String:
      SetString(Member(object, "value"), value.AsString());
      break;
    case ValueType::List: {
      json& items = Member(object, "value");
      if (!items.is_array()) items = json::array();
      json::array_t& array = items.get_ref<json::array_t&>();
      const List& list = value.AsList();
      array.resize(list.size());
      for (std::size_t i = 0; i < list.size(); ++i) Update(array[i], list[i], depth + 1, nullptr);
      break;
    }
    case ValueType::Record: {
      const Record& record = value.AsRecord();
      SetString(Member(object, "record"), record.type);
      json& fields = Member(object, "fields");
      if (!fields.is_array()) fields = json::array();
      json::array_t& array = fields.get_ref<json::array_t&>();
      array.resize(record.fields.size());
      for (std::size_t i = 0; i < record.fields.size(); ++i) {
        Update(array[i], record.fields[i].value, depth + 1, &record.fields[i].name);
      }
      break;
    }
  }
  SetString(Member(object, "type"), ToString(type));
  if (name != nullptr) SetString(Member(object, "name"), *name);
  const std::string_view named = name != nullptr ? "name" : "type";
  switch (type) {
    case ValueType::Null:
      KeepOnly(object, {"type", named});
      break;
    case ValueType::Record:
      KeepOnly(object, {"type", "record", "fields", named});
      break;
    default:
      KeepOnly(object, {"type", "value", named});
      break;
  }
}

// The document's members follow the dictionary's entries: both are kept in key order.
void Update(json& document, const Dictionary& dictionary) {
  if (!document.is_object()) document = json::object();
  json::object_t& object = document.get_ref<json::object_t&>();
  auto it = object.begin();
  for (const auto& [key, value] : dictionary) {
    while (it != object.end() && it->first < key) it = object.erase(it);
    if (it == object.end() || it->first != key) it = object.emplace_hint(it, key, nullptr);
    Update(it->second, value, 0, nullptr);
    ++it;
  }
  object.erase(it, object.end());
}

}  // namespace

struct DictionaryEncoder::Kept {
  json document = json::object();
  DocumentWriter writer;
};

DictionaryEncoder::DictionaryEncoder() : kept(std::make_unique<Kept>()) {}

DictionaryEncoder::~DictionaryEncoder() = default;

void DictionaryEncoder::Encode(const Dictionary& dictionary, Encoding encoding, std::string& out) {
  try {
    Update(kept->document, dictionary);
    if (encoding == Encoding::Cbor) {
      kept->writer.WriteCbor(kept->document, out);
    } else {
      kept->writer.WriteJson(kept->document, 2, out);
    }
  } catch (const json::type_error& error) {
    out.clear();
    throw EncodeError(error.what());
  } catch (...) {
    out.clear();
    throw;
  }
}

}  // namespace engine::serial
