// Number text in the invariant culture: "." for decimals, "," between thousands groups.
#pragma once

#include <string>

namespace OrvelGames::Utility::Extentions {

// Rounds to `decimals` places, halves away from zero, working on the shortest decimal
// text that reads back as the same double (so 1.005 rounds to 1.01, as written, not to
// the 1.00 its binary value would give). No "-" when the result is all zeros;
// non-finite values give "NaN", "Infinity" and "-Infinity".
//   FormatGrouped(1234.5, 0) == "1,235"     (the "N0" format)
//   FormatFixed(12.345, 2)   == "12.35"     (the "0.00" format)
std::string FormatGrouped(double value, int decimals);
std::string FormatFixed(double value, int decimals);

}  // namespace OrvelGames::Utility::Extentions
