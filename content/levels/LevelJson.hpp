// Reads the JSON of a level, replay or level list file without trusting it: any fault of
// the text (bad syntax, a number out of range, a duplicate key, nesting too deep, a NUL or
// other bytes after the document) becomes a LevelFileError at its line and column.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace content {

// Deepest nesting of objects and lists any of these files needs, with room to spare.
inline constexpr std::size_t MAX_LEVEL_JSON_DEPTH = 16;

nlohmann::json ParseLevelJson(std::string_view text, const std::string& name);

}  // namespace content
