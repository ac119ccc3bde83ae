// The library's serializer and binary writer, writing through output adapters whose target
// string changes from call to call.
#include "engine/serial/DocumentWriter.hpp"

#include <cstdint>

namespace engine::serial {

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
  nlohmann::detail::binary_writer<nlohmann::json, std::uint8_t>(
      std::static_pointer_cast<nlohmann::detail::output_adapter_protocol<std::uint8_t>>(binary))
      .write_cbor(document);
}

}  // namespace engine::serial
