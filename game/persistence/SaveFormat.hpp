// SaveFormat: the encoding of the save file and its backup.
#pragma once

#include <cstdint>

namespace OrvelGames::Systems {

enum class SaveFormat : std::int32_t { Binary = 0, JSON = 1 };

}  // namespace OrvelGames::Systems
