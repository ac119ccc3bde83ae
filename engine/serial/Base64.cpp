// Base64 encoding and strict decoding.
#include "engine/serial/Base64.hpp"

#include <array>

namespace engine::serial {
namespace {

// Three bytes are packed into a 24-bit group and split into four 6-bit indexes into this alphabet;
// decoding reverses that through a 256-entry table built from it at compile time. The decoder
// gathers sextets until a group is full, emits one to three bytes depending on the padding, and
// gives up at the first character that breaks the rules.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Real sextets are 0 to 63, so negative codes cannot clash with them.
constexpr int kInvalid = -1;
constexpr int kPadding = -2;
constexpr int kSkip = -3;

constexpr std::array<int, 256> MakeDecodeTable() {
  std::array<int, 256> table{};
  table.fill(kInvalid);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  }
  table['='] = kPadding;
  for (char c : {' ', '\t', '\r', '\n'}) {
    table[static_cast<unsigned char>(c)] = kSkip;
  }
  return table;
}

constexpr std::array<int, 256> kDecode = MakeDecodeTable();

}  // namespace

void EncodeBase64(std::span<const std::uint8_t> bytes, std::string& text) {
  // The bytes must not lie in this string, which is overwritten while they are read.
  text.clear();
  // Rounds up to whole groups: 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Absent bytes count as zero bits: the single byte 77 gives sextets 19 and 16, hence "TQ==".
    const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
}

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
  std::string text;
  EncodeBase64(bytes, text);
  return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int filled = 0;   // sextets in the current group, padding included
  int padding = 0;  // '=' seen; only more '=' or whitespace may follow
  for (char c : text) {
    const int code = kDecode[static_cast<unsigned char>(c)];
    if (code == kSkip) {
      continue;
    }
    if (code == kInvalid) {
      return std::nullopt;
    }
    if (code == kPadding) {
      // Padding only completes a group that already has two or three sextets.
      if (filled < 2) {
        return std::nullopt;
      }
      ++padding;
    } else if (padding > 0) {
      return std::nullopt;
    }
    // Padding shifts in zeros so the byte positions below hold for every group: "TQ==" leaves 77
    // in the top byte, and two paddings suppress the other two.
    group = (group << 6) | static_cast<std::uint32_t>(code < 0 ? 0 : code);
    if (++filled < 4) {
      continue;
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    }
    if (padding < 1) {
      bytes.push_back(static_cast<std::uint8_t>(group));
    }
    group = 0;
    filled = 0;
    if (padding > 0) {
      padding = 3;  // the group with padding must be the last one
    }
  }
  // A partly filled group means the text was cut short; empty text passes and gives no bytes.
  if (filled != 0) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine::serial
