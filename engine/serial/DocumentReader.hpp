// Parses JSON text or CBOR bytes into a JSON document without trusting the input:
// nesting is capped (the CBOR reader recurses per level), duplicate object keys and CBOR
// byte strings are refused, and every failure comes back as a message, never a throw.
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
};

// Objects and arrays deeper than maxDepth are refused.
ParsedDocument ParseJsonDocument(std::string_view text, std::size_t maxDepth);
ParsedDocument ParseCborDocument(std::span<const std::uint8_t> bytes, std::size_t maxDepth);

}  // namespace engine::serial
