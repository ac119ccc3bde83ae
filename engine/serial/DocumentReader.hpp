// Parses JSON text or CBOR bytes into a JSON document without trusting the input:
// nesting is capped (the CBOR reader recurses per level), duplicate object keys, CBOR
// byte strings, NUL bytes in JSON text and bytes after the document are refused, and every
// failure comes back as a message with its byte offset, never a throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::serial {

struct ParsedDocument {
  std::optional<nlohmann::json> document;
  std::string error;
  std::size_t errorOffset = 0;  // bytes read before the fault
};

// Objects and arrays deeper than maxDepth are refused.
ParsedDocument ParseJsonDocument(std::string_view text, std::size_t maxDepth);
ParsedDocument ParseCborDocument(std::span<const std::uint8_t> bytes, std::size_t maxDepth);

}  // namespace engine::serial
