// Decimal rounding on the digits of the shortest round-trip text of a double.
#include "game/util/NumberFormat.hpp"

#include <charconv>
#include <cmath>

namespace OrvelGames::Utility::Extentions {
namespace {

// Rounds a double in decimal by editing its digit text instead of doing binary arithmetic. The
// shortest scientific form is split into a digit string and `whole`, the number of digits before
// the point. Rounding may change both, and the text is then assembled from them. The two public
// functions differ only in the grouping flag.
std::string Format(double value, int decimals, bool grouped) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "Infinity" : "-Infinity";
  }
  // Shortest scientific text, e.g. "1.2345e+04": digits "12345", 5 of them before the point.
  char text[64];
  const auto written =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
  std::string digits;
  const char* p = text;
  for (; p != written.ptr && *p != 'e'; ++p) {
    if (*p != '.') {
      digits += *p;
    }
  }
  int exponent = 0;
  const char* exponentText = p + 1;
  if (exponentText != written.ptr && *exponentText == '+') {
    ++exponentText;
  }
  std::from_chars(exponentText, written.ptr, exponent);
  int whole = exponent + 1;  // digits before the decimal point; may be <= 0

  const int keep = whole + decimals;
  // A negative `keep` means the value is below half of the last decimal: 0.0004 to 2 decimals has
  // whole -3 and keep -1, giving "0.00".
  if (keep < 0) {
    digits = "0";
    whole = 1;
  } else if (keep < static_cast<int>(digits.size())) {
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = keep - 1;
      for (; i >= 0 && digits[i] == '9'; --i) {
        digits[i] = '0';
      }
      if (i >= 0) {
        ++digits[i];
      } else {
        // The carry ran past the first digit: 9.99 to 1 decimal keeps "99", which becomes "100"
        // with whole 2, so "10.0".
        digits.insert(digits.begin(), '1');
        ++whole;
      }
    }
  }
  const auto digitAt = [&](int position) {  // position 0 is the first digit
    return position >= 0 && position < static_cast<int>(digits.size()) ? digits[position] : '0';
  };

  std::string integer;
  for (int i = 0; i < whole; ++i) {
    integer += digitAt(i);
  }
  if (integer.empty()) {
    integer = "0";
  }
  std::string result;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: 1234567 gets them at i = 1 and
    // 4.
    if (grouped && i > 0 && (integer.size() - i) % 3 == 0) {
      result += ',';
    }
    result += integer[i];
  }
  if (decimals > 0) {
    result += '.';
    for (int i = 0; i < decimals; ++i) {
      result += digitAt(whole + i);
    }
  }
  // Tested on the finished text, since rounding can remove the value: -0.001 to 2 decimals is
  // "0.00".
  if (value < 0 && result.find_first_not_of("0.,") != std::string::npos) {
    result.insert(result.begin(), '-');
  }
  return result;
}

}  // namespace

std::string FormatGrouped(double value, int decimals) { return Format(value, decimals, true); }
std::string FormatFixed(double value, int decimals) { return Format(value, decimals, false); }

}  // namespace OrvelGames::Utility::Extentions
