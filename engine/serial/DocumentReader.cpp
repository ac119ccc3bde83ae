// A SAX handler that builds the document itself so it can stop on the first level too
// deep, the first duplicate key or the first parse error.
#include "engine/serial/DocumentReader.hpp"

#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace engine::serial {
namespace {

using nlohmann::json;

// An input iterator that counts the bytes the parser has taken, so that faults the parser
// does not locate itself (a duplicate key, a level too deep) get a position too.
template <class Byte>
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = Byte;
  using difference_type = std::ptrdiff_t;
  using pointer = const Byte*;
  using reference = const Byte&;

  // `reached` follows the furthest byte any copy has advanced to.
  CountingIterator(const Byte* at, const Byte** reached) : at_(at), reached_(reached) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    if (at_ > *reached_) {
      *reached_ = at_;
    }
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const Byte* at_;
  const Byte** reached_;
};

class DocumentBuilder {
 public:
  DocumentBuilder(std::size_t maxDepth, std::function<std::size_t()> offset)
      : maxDepth_(maxDepth), offset_(std::move(offset)) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(json::number_integer_t value) { return Add(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return Add(value); }
  bool string(json::string_t& value) { return Add(std::move(value)); }
  bool binary(json::binary_t&) { return Fail("byte strings are not part of the format"); }

  bool start_object(std::size_t) { return Open(json::object()); }
  bool key(json::string_t& name) {
    json& object = *open_.back();
    if (object.contains(name)) {
      return Fail("duplicate key " +
                  json(name).dump(-1, ' ', false, json::error_handler_t::replace));
    }
    member_ = &object[std::move(name)];
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t byte, const std::string&, const json::exception& error) {
    errorOffset_ = byte == 0 ? 0 : byte - 1;
    located_ = true;
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string_view message = error.what();
    if (const auto end = message.find("] "); end != std::string_view::npos) {
      message.remove_prefix(end + 2);
    }
    return Fail(std::string(message));
  }

  ParsedDocument Result(bool parsed) && {
    if (!parsed || !error_.empty()) {
      return {std::nullopt, error_.empty() ? "unreadable input" : std::move(error_), errorOffset_};
    }
    return {std::move(root_), {}, 0};
  }

 private:
  json* Place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *member_ = std::move(value);
    return member_;
  }
  bool Add(json value) {
    Place(std::move(value));
    return true;
  }
  bool Open(json container) {
    if (open_.size() >= maxDepth_) {
      return Fail("nesting deeper than " + std::to_string(maxDepth_) + " levels");
    }
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }
  bool Fail(std::string message) {
    if (error_.empty()) {
      error_ = std::move(message);
      if (!located_) {
        errorOffset_ = offset_();
      }
    }
    return false;
  }

  std::size_t maxDepth_;
  std::function<std::size_t()> offset_;
  std::size_t errorOffset_ = 0;
  bool located_ = false;  // the parser gave the fault's position
  json root_;
  std::vector<json*> open_;  // containers being filled, outermost first
  json* member_ = nullptr;   // object member named by the last key
  std::string error_;
};

template <class Byte>
ParsedDocument Parse(std::span<const Byte> input, json::input_format_t format,
                     std::size_t maxDepth) {
  const Byte* reached = input.data();
  const CountingIterator<Byte> first(input.data(), &reached);
  const CountingIterator<Byte> last(input.data() + input.size(), &reached);
  DocumentBuilder builder(maxDepth,
                          [&] { return static_cast<std::size_t>(reached - input.data()); });
  bool parsed = false;
  try {
    parsed = json::sax_parse(first, last, &builder, format, /*strict=*/true);
  } catch (const std::exception& error) {
    return {std::nullopt, error.what(), 0};
  }
  return std::move(builder).Result(parsed);
}

}  // namespace

ParsedDocument ParseJsonDocument(std::string_view text, std::size_t maxDepth) {
  // The JSON reader takes a NUL byte for the end of the input and would ignore what follows.
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    return {std::nullopt, "NUL byte in the text", nul};
  }
  return Parse(std::span<const char>(text.data(), text.size()), json::input_format_t::json,
               maxDepth);
}

ParsedDocument ParseCborDocument(std::span<const std::uint8_t> bytes, std::size_t maxDepth) {
  return Parse(bytes, json::input_format_t::cbor, maxDepth);
}

}  // namespace engine::serial
