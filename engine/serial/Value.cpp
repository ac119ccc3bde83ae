// Typed accessors of Value and Record.
#include "engine/serial/Value.hpp"

#include <array>

namespace engine::serial {

// Indexed by the enumerator's number, so the names must follow ValueType's order. The decoder
// matches tags against these names, so changing one stops existing documents with the old tag from
// decoding.
std::string_view ToString(ValueType type) {
  static constexpr std::array<std::string_view, 9> kNames = {
      "Null", "Bool", "Int32", "Int64", "Float", "Double", "String", "List", "Record"};
  return kNames[static_cast<std::size_t>(type)];
}

// Linear search; the first of several equal names wins. The pointer goes stale when the field list
// is resized.
const Value* Record::Find(std::string_view name) const {
  for (const RecordField& field : fields) {
    if (field.name == name) {
      return &field.value;
    }
  }
  return nullptr;
}

// Field order counts, and a record holding a NaN is not equal even to itself.
bool Record::operator==(const Record& other) const {
  return type == other.type && fields == other.fields;
}

std::string Value::TypeName() const {
  std::string name(ToString(Type()));
  if (const auto* record = std::get_if<Record>(&data_)) {
    name += ' ';
    name += record->type;
  }
  return name;
}

// Only the exact alternative matches, without widening: an Int32 read as Int64 throws. The type
// argument serves the message alone, so callers must pass the one that belongs to A.
template <class A>
const A& Value::As(ValueType type) const {
  if (const A* value = std::get_if<A>(&data_)) {
    return *value;
  }
  throw InvalidCast("cannot read " + TypeName() + " as " + std::string(ToString(type)));
}

bool Value::AsBool() const { return As<bool>(ValueType::Bool); }
std::int32_t Value::AsInt32() const { return As<std::int32_t>(ValueType::Int32); }
std::int64_t Value::AsInt64() const { return As<std::int64_t>(ValueType::Int64); }
float Value::AsFloat() const { return As<float>(ValueType::Float); }
double Value::AsDouble() const { return As<double>(ValueType::Double); }
const std::string& Value::AsString() const { return As<std::string>(ValueType::String); }
const List& Value::AsList() const { return As<List>(ValueType::List); }
const Record& Value::AsRecord() const { return As<Record>(ValueType::Record); }

const Record& Value::AsRecord(std::string_view type) const {
  const Record& record = AsRecord();
  if (record.type != type) {
    throw InvalidCast("cannot read " + TypeName() + " as Record " + std::string(type));
  }
  return record;
}

}  // namespace engine::serial
