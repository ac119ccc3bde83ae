// The library's serializer and binary writer, writing through output adapters whose target
// string changes from call to call.
#include "engine/serial/DocumentWriter.hpp"

#include <cstdint>

namespace engine::serial {
namespace {

// A CBOR item's head: its major type's base byte and its count, in the shortest form, big-endian.
void WriteHead(std::uint8_t base, std::uint64_t count, std::string& out) {
  if (count <= 0x17) {
    out.push_back(static_cast<char>(base + count));
    return;
  }
  const int bytes = count <= 0xFF ? 1 : count <= 0xFFFF ? 2 : count <= 0xFFFFFFFF ? 4 : 8;
  out.push_back(static_cast<char>(base + (bytes == 1 ? 0x18 : bytes == 2 ? 0x19 : bytes == 4 ? 0x1A : 0x1B)));
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<char>((count >> shift) & 0xFF));
}

constexpr std::uint8_t CBOR_TEXT = 0x60;
constexpr std::uint8_t CBOR_ARRAY = 0x80;
constexpr std::uint8_t CBOR_MAP = 0xA0;

}  // namespace

// An output adapter of the library that appends to whichever string it is pointed at.
struct DocumentWriter::Output final : nlohmann::detail::output_adapter_protocol<char>,
                                      nlohmann::detail::output_adapter_protocol<std::uint8_t> {
  std::string* target = nullptr;

  void write_character(char c) override { target->push_back(c); }
  void write_characters(const char* s, std::size_t length) override { target->append(s, length); }
  void write_character(std::uint8_t c) override { target->push_back(static_cast<char>(c)); }
  void write_characters(const std::uint8_t* s, std::size_t length) override {
    target->append(reinterpret_cast<const char*>(s), length);
  }
};

DocumentWriter::DocumentWriter()
    : text(std::make_shared<Output>()),
      binary(std::make_shared<Output>()),
      serializer(std::make_unique<nlohmann::detail::serializer<nlohmann::json>>(
          std::static_pointer_cast<nlohmann::detail::output_adapter_protocol<char>>(text), ' ')) {}

DocumentWriter::~DocumentWriter() = default;

void DocumentWriter::WriteJson(const nlohmann::json& document, int indent, std::string& out) {
  out.clear();
  text->target = &out;
  try {
    serializer->dump(document, indent >= 0, false, static_cast<unsigned int>(indent >= 0 ? indent : 0));
  } catch (...) {
    // The serializer stops mid-document; a fresh one starts the next write clean.
    serializer = std::make_unique<nlohmann::detail::serializer<nlohmann::json>>(
        std::static_pointer_cast<nlohmann::detail::output_adapter_protocol<char>>(text), ' ');
    out.clear();
    throw;
  }
}

void DocumentWriter::WriteCbor(const nlohmann::json& document, std::string& out) {
  out.clear();
  binary->target = &out;
  BinaryWriter writer(std::static_pointer_cast<nlohmann::detail::output_adapter_protocol<std::uint8_t>>(binary));
  WriteCborValue(writer, document, out);
}

void DocumentWriter::WriteCborValue(BinaryWriter& writer, const nlohmann::json& value, std::string& out) {
  if (value.is_object()) {
    WriteHead(CBOR_MAP, value.size(), out);
    for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>()) {
      WriteHead(CBOR_TEXT, key.size(), out);
      out.append(key);
      WriteCborValue(writer, member, out);
    }
  } else if (value.is_array()) {
    WriteHead(CBOR_ARRAY, value.size(), out);
    for (const nlohmann::json& element : value) WriteCborValue(writer, element, out);
  } else {
    writer.write_cbor(value);
  }
}

}  // namespace engine::serial
