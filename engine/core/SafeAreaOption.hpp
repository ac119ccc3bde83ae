// SafeAreaOption: reads a simulated safe area given as "x,y,w,h" (pixels, origin at the
// bottom left), as the command line passes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Geometry.hpp"

namespace engine {

// The rectangle, or none with `error` saying what is wrong with `text`.
std::optional<Rect> ParseSafeArea(std::string_view text, std::string& error);

}  // namespace engine
