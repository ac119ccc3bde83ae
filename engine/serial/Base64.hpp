// Base64 text for binary data (standard alphabet, '=' padding), used where bytes must
// live in a text store such as a stored preference.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::serial {

std::string EncodeBase64(std::span<const std::uint8_t> bytes);
// The same into `text`, replacing what it held and reusing its room.
void EncodeBase64(std::span<const std::uint8_t> bytes, std::string& text);

// Decodes padded standard Base64. ASCII whitespace (space, tab, CR, LF) is skipped so
// wrapped text still reads. Returns nothing when the text holds any other character
// outside the alphabet, misplaced padding, or a length that is not a whole number of
// four-character groups.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace engine::serial
