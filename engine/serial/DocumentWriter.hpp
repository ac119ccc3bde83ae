// DocumentWriter: writes JSON documents as text (as nlohmann::json::dump does) or as CBOR (as
// to_cbor does) into a caller's string, with the library's own serializer kept from one write
// to the next. Writing a document again into a string that has room allocates nothing. CBOR
// maps and arrays are framed here and their keys written in place (the library's writer makes a
// JSON value of each key); every other value is the library's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::serial {

class DocumentWriter {
 public:
  DocumentWriter();
  ~DocumentWriter();
  DocumentWriter(const DocumentWriter&) = delete;
  DocumentWriter& operator=(const DocumentWriter&) = delete;

  // Replaces `out` with the text of dump(indent). Throws nlohmann::json::type_error for a
  // string that is not UTF-8, as dump does.
  void WriteJson(const nlohmann::json& document, int indent, std::string& out);
  // Replaces `out` with the bytes of to_cbor.
  void WriteCbor(const nlohmann::json& document, std::string& out);

 private:
  struct Output;
  using BinaryWriter = nlohmann::detail::binary_writer<nlohmann::json, std::uint8_t>;
  void WriteCborValue(BinaryWriter& writer, const nlohmann::json& value, std::string& out);

  std::shared_ptr<Output> text;
  std::shared_ptr<Output> binary;
  std::unique_ptr<nlohmann::detail::serializer<nlohmann::json>> serializer;
};

}  // namespace engine::serial
