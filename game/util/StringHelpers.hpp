// Small text tests shared by the systems that read names and formats from data assets.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace OrvelGames::Utility::Extentions {

// Empty or only white space.
inline bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace OrvelGames::Utility::Extentions
