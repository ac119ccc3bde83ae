// Names of the sound and music kinds.
#include "game/audio/AudioTypes.hpp"

#include <array>
#include <utility>

namespace OrvelGames::Systems::AudioSystems {
namespace {

// Translates sound and music kinds to their asset names and back. One table per enum serves both
// directions: ToString searches it by value, the FromName functions by name, so a new enumerator
// needs a single row.
constexpr std::array<std::pair<std::string_view, SoundType>, 5> kSoundTypes{{
    {"None", SoundType::None},
    {"ButtonClick", SoundType::ButtonClick},
    {"ToggleButtonEnabled", SoundType::ToggleButtonEnabled},
    {"ToggleButtonDisabled", SoundType::ToggleButtonDisabled},
    {"CurrencyUpdate", SoundType::CurrencyUpdate},
}};
// The size must match the rows: an extra row does not compile, and a spare slot would pair an
// empty name with None.
constexpr std::array<std::pair<std::string_view, MusicType>, 2> kMusicTypes{{
    {"None", MusicType::None},
    {"Music1", MusicType::Music1},
}};

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, E>, N>& table, E value) {
  for (const auto& [name, e] : table) {
    if (e == value) {
      return name;
    }
  }
  return {};
}

// Matching is exact and case-sensitive: "music1" gives nullopt, while "None" gives the enumerator
// None, a found value.
template <class E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::pair<std::string_view, E>, N>& table,
                         std::string_view name) {
  for (const auto& [n, e] : table) {
    if (n == name) {
      return e;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string_view ToString(SoundType type) { return NameOf(kSoundTypes, type); }
std::string_view ToString(MusicType type) { return NameOf(kMusicTypes, type); }
std::optional<SoundType> SoundTypeFromName(std::string_view name) { return ValueOf(kSoundTypes, name); }
std::optional<MusicType> MusicTypeFromName(std::string_view name) { return ValueOf(kMusicTypes, name); }

}  // namespace OrvelGames::Systems::AudioSystems
