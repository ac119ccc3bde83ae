// SafeAreaOption: four comma-separated numbers, checked for range.
#include "engine/core/SafeAreaOption.hpp"

#include <charconv>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Splits the text at commas, trims each field, converts it to a float, then checks the count and
// the ranges. The first check that fails writes a message quoting the whole input to `error` and
// returns none; a successful parse leaves `error` untouched.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Rect> ParseSafeArea(std::string_view text, std::string& error) {
  const std::string shown = "'" + std::string(text) + "'";
  std::vector<float> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view field =
        Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The number must fill the whole field, so "12px" is refused, and so is the empty last field
    // of "1,2,3,". The finite check keeps out "inf" and "nan", which from_chars accepts.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) {
      error = "expected x,y,w,h as four numbers of pixels separated by commas, got " + shown;
      return std::nullopt;
    }
    values.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (values.size() != 4) {
    error = "expected x,y,w,h as four numbers of pixels separated by commas, got " + shown;
    return std::nullopt;
  }
  if (values[0] < 0.0f || values[1] < 0.0f) {
    error = "x and y must not be negative, got " + shown;
    return std::nullopt;
  }
  // Unlike x and y, a size of zero is refused too.
  if (values[2] <= 0.0f || values[3] <= 0.0f) {
    error = "width and height must be positive, got " + shown;
    return std::nullopt;
  }
  return Rect{values[0], values[1], values[2], values[3]};
}

}  // namespace engine
