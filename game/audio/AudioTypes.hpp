// The kinds of sound effects and music tracks the game names, with their stable values and
// the names data assets spell them with.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace OrvelGames::Systems::AudioSystems {

enum class SoundType : std::int32_t {
  None = 0,
  ButtonClick = 1,
  ToggleButtonEnabled = 2,
  ToggleButtonDisabled = 3,
  CurrencyUpdate = 4,
};

enum class MusicType : std::int32_t {
  None = 0,
  Music1 = 1,
};

std::string_view ToString(SoundType type);
std::string_view ToString(MusicType type);
// The enumerator spelt `name`, none for another name.
std::optional<SoundType> SoundTypeFromName(std::string_view name);
std::optional<MusicType> MusicTypeFromName(std::string_view name);

}  // namespace OrvelGames::Systems::AudioSystems
