// Typed values for saved data: every value carries its run-time type and reads back only
// as that type. Game types join through ValueCodec<T>.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::serial {

// Thrown when a value is read as a type other than the one it holds, or when a record
// lacks a field its codec needs.
class InvalidCast : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ValueType { Null, Bool, Int32, Int64, Float, Double, String, List, Record };

// "Null", "Bool", "Int32", ... as written in the encoded forms.
std::string_view ToString(ValueType type);

class Value;
struct RecordField;
using List = std::vector<Value>;

// A named type with ordered fields, e.g. SavedScores { FinalScore, BestScore }.
struct Record {
  std::string type;
  std::vector<RecordField> fields;

  const Value* Find(std::string_view name) const;
  // Makes this record `type` with exactly these fields, reusing its strings and field list
  // (a codec's Assign).
  void Assign(std::string_view type, std::initializer_list<std::pair<std::string_view, Value>> fields);
  // Throws InvalidCast when the field is missing or holds another type.
  template <class T>
  T Get(std::string_view name) const;

  bool operator==(const Record& other) const;
};

// How a C++ type becomes a Value and back. Specialise for a type of your own:
//
//   template <> struct engine::serial::ValueCodec<SavedScores> {
//     static constexpr std::string_view TypeName = "SavedScores";
//     static Value ToValue(const SavedScores& s);
//     static SavedScores FromValue(const Value& v);  // throws InvalidCast on mismatch
//   };
//
// Records are the usual shape for a struct: Value(Record{...}) in ToValue and
// v.AsRecord(TypeName).Get<double>("FinalScore") in FromValue, so TypeName is also the
// record's type in saved data. Declare the specialisation before the type is first used
// with Value or Dictionary: whether a type is Encodable is decided once.
template <class T>
struct ValueCodec {};

template <class T>
concept Encodable = requires(const T& t, const Value& v) {
  { ValueCodec<T>::TypeName } -> std::convertible_to<std::string_view>;
  { ValueCodec<T>::ToValue(t) } -> std::same_as<Value>;
  { ValueCodec<T>::FromValue(v) } -> std::same_as<T>;
};

// A codec may also offer `static void Assign(Value& target, const T& v)`: it makes `target`
// equal to ToValue(v), reusing the strings, lists and records `target` already holds, so that
// storing a value again in a saved entry allocates nothing. Only codecs whose values are never
// null offer it.
template <class T>
concept AssignableInPlace = Encodable<T> && requires(Value& target, const T& t) {
  { ValueCodec<T>::Assign(target, t) } -> std::same_as<void>;
};

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : data_(v) {}
  Value(std::int32_t v) : data_(v) {}
  Value(std::int64_t v) : data_(v) {}
  Value(float v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(List v) : data_(std::move(v)) {}
  Value(Record v) : data_(std::move(v)) {}

  template <Encodable T>
  static Value From(const T& v) {
    return ValueCodec<T>::ToValue(v);
  }

  // Throws InvalidCast unless the value holds what T's codec reads.
  template <Encodable T>
  T Get() const {
    return ValueCodec<T>::FromValue(*this);
  }

  ValueType Type() const { return static_cast<ValueType>(data_.index()); }
  bool IsNull() const { return Type() == ValueType::Null; }
  // The type as shown in messages: "Int32", or "Record SavedScores".
  std::string TypeName() const;

  // Each throws InvalidCast when the value holds another type.
  bool AsBool() const;
  std::int32_t AsInt32() const;
  std::int64_t AsInt64() const;
  float AsFloat() const;
  double AsDouble() const;
  const std::string& AsString() const;
  const List& AsList() const;
  const Record& AsRecord() const;
  // Also checks the record's type name.
  const Record& AsRecord(std::string_view type) const;

  // The held string, list or record, to be filled in place by a codec's Assign; a value of
  // another type becomes an empty one first.
  std::string& MutableString() { return Mutable<std::string>(); }
  List& MutableList() { return Mutable<List>(); }
  Record& MutableRecord() { return Mutable<Record>(); }

  bool operator==(const Value& other) const = default;

 private:
  // Alternatives in ValueType order.
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, List,
               Record>
      data_;

  template <class A>
  const A& As(ValueType type) const;
  template <class A>
  A& Mutable() {
    if (!std::holds_alternative<A>(data_)) data_.template emplace<A>();
    return std::get<A>(data_);
  }
};

// `target` = ToValue(v), in place where the codec can.
template <Encodable T>
void AssignValue(Value& target, const T& v) {
  if constexpr (AssignableInPlace<T>) {
    ValueCodec<T>::Assign(target, v);
  } else {
    target = ValueCodec<T>::ToValue(v);
  }
}

struct RecordField {
  std::string name;
  Value value;

  bool operator==(const RecordField& other) const = default;
};

inline void Record::Assign(std::string_view recordType,
                           std::initializer_list<std::pair<std::string_view, Value>> values) {
  type.assign(recordType);
  fields.resize(values.size());
  std::size_t i = 0;
  for (const auto& [name, value] : values) {
    fields[i].name.assign(name);
    fields[i].value = value;
    ++i;
  }
}

template <class T>
T Record::Get(std::string_view name) const {
  const Value* value = Find(name);
  if (value == nullptr) {
    throw InvalidCast("record " + type + " has no field " + std::string(name));
  }
  return value->Get<T>();
}

// Codecs of the built-in types.

template <>
struct ValueCodec<Value> {
  static constexpr std::string_view TypeName = "Value";
  static Value ToValue(const Value& v) { return v; }
  static Value FromValue(const Value& v) { return v; }
};

template <>
struct ValueCodec<bool> {
  static constexpr std::string_view TypeName = "Bool";
  static Value ToValue(bool v) { return Value(v); }
  static bool FromValue(const Value& v) { return v.AsBool(); }
};

template <>
struct ValueCodec<std::int32_t> {
  static constexpr std::string_view TypeName = "Int32";
  static Value ToValue(std::int32_t v) { return Value(v); }
  static std::int32_t FromValue(const Value& v) { return v.AsInt32(); }
};

template <>
struct ValueCodec<std::int64_t> {
  static constexpr std::string_view TypeName = "Int64";
  static Value ToValue(std::int64_t v) { return Value(v); }
  static std::int64_t FromValue(const Value& v) { return v.AsInt64(); }
};

template <>
struct ValueCodec<float> {
  static constexpr std::string_view TypeName = "Float";
  static Value ToValue(float v) { return Value(v); }
  static float FromValue(const Value& v) { return v.AsFloat(); }
};

template <>
struct ValueCodec<double> {
  static constexpr std::string_view TypeName = "Double";
  static Value ToValue(double v) { return Value(v); }
  static double FromValue(const Value& v) { return v.AsDouble(); }
};

template <>
struct ValueCodec<std::string> {
  static constexpr std::string_view TypeName = "String";
  static Value ToValue(const std::string& v) { return Value(v); }
  static std::string FromValue(const Value& v) { return v.AsString(); }
  static void Assign(Value& target, const std::string& v) { target.MutableString() = v; }
};

template <>
struct ValueCodec<Record> {
  static constexpr std::string_view TypeName = "Record";
  static Value ToValue(const Record& v) { return Value(v); }
  static Record FromValue(const Value& v) { return v.AsRecord(); }
};

// A list whose every element reads as T.
template <Encodable T>
struct ValueCodec<std::vector<T>> {
  static constexpr std::string_view TypeName = "List";
  static Value ToValue(const std::vector<T>& items) {
    List list;
    list.reserve(items.size());
    for (const T& item : items) {
      list.push_back(ValueCodec<T>::ToValue(item));
    }
    return Value(std::move(list));
  }
  static void Assign(Value& target, const std::vector<T>& items) {
    List& list = target.MutableList();
    list.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) AssignValue(list[i], items[i]);
  }
  static std::vector<T> FromValue(const Value& v) {
    const List& list = v.AsList();
    std::vector<T> items;
    items.reserve(list.size());
    for (const Value& item : list) {
      items.push_back(ValueCodec<T>::FromValue(item));
    }
    return items;
  }
};

// Null stands for an empty optional.
template <Encodable T>
struct ValueCodec<std::optional<T>> {
  static constexpr std::string_view TypeName = ValueCodec<T>::TypeName;
  static Value ToValue(const std::optional<T>& v) {
    return v ? ValueCodec<T>::ToValue(*v) : Value();
  }
  static std::optional<T> FromValue(const Value& v) {
    if (v.IsNull()) {
      return std::nullopt;
    }
    return ValueCodec<T>::FromValue(v);
  }
};

}  // namespace engine::serial
