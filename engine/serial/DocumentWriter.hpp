// DocumentWriter: writes JSON documents as text (as nlohmann::json::dump does) or as CBOR (as
// to_cbor does) into a caller's string, with the library's own serializer kept from one write
// to the next. Writing a document again into a string that has room allocates nothing.
#pragma once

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
  std::shared_ptr<Output> text;
  std::shared_ptr<Output> binary;
  std::unique_ptr<nlohmann::detail::serializer<nlohmann::json>> serializer;
};

}  // namespace engine::serial
