// QualitySettings: the default levels and selection by index or name.
#include "engine/render/QualitySettings.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Log.hpp"

namespace engine {

// Holds the ordered quality levels and decides which index is current. Both SetQualityLevel forms
// and SetCeiling go through Use, which applies the ceiling. Choose bypasses it and pins its level,
// after which Use changes nothing.
std::vector<QualityLevel> QualitySettings::DefaultLevels() {
  return {
      {.name = "Low", .msaaSamples = 1, .shadows = false, .lightingExtras = false},
      {.name = "Medium", .msaaSamples = 2, .shadows = true, .shadowMapSize = 1024,
       .softShadows = false, .lightingExtras = true, .softwareEdgeFilter = true},
      {.name = "High", .msaaSamples = 4, .shadows = true, .shadowMapSize = 2048,
       .softShadows = true, .lightingExtras = true},
  };
}

// `current` is computed from `levels`, so `levels` has to be declared first in the class. Three
// levels start at index 2, "High".
QualitySettings::QualitySettings()
    : levels(DefaultLevels()), current(static_cast<int>(levels.size()) - 1) {}

std::vector<std::string> QualitySettings::Names() const {
  std::vector<std::string> names;
  for (const QualityLevel& level : levels) names.push_back(level.name);
  return names;
}

void QualitySettings::Use(int index) {
  if (chosen) return;
  if (ceiling && index > *ceiling) {
    // Asking repeatedly for the same too-high level logs once. With a ceiling of 0, a request for
    // 2 ends at 0.
    if (index != lastLowered)
      Log::Info("Quality: {} lowered to {} for {}", levels[static_cast<std::size_t>(index)].name,
                levels[static_cast<std::size_t>(*ceiling)].name, ceilingReason);
    lastLowered = index;
    index = *ceiling;
  }
  current = index;
}

// True means the index exists, not that it took effect: a ceiling may lower it, or a chosen level
// may hold.
bool QualitySettings::SetQualityLevel(int index) {
  if (index < 0 || index >= static_cast<int>(levels.size())) return false;
  Use(index);
  return true;
}

bool QualitySettings::SetQualityLevel(std::string_view levelName) {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].name == levelName) return SetQualityLevel(static_cast<int>(i));
  }
  return false;
}

void QualitySettings::SetCeiling(int index, std::string reason) {
  ceiling = std::clamp(index, 0, static_cast<int>(levels.size()) - 1);
  ceilingReason = std::move(reason);
  // Raising the ceiling later does not restore the level lowered here.
  if (current > *ceiling) Use(current);
}

// An unknown name leaves the level and the pin as they were.
bool QualitySettings::Choose(std::string_view levelName) {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].name == levelName) {
      current = static_cast<int>(i);
      chosen = true;
      return true;
    }
  }
  return false;
}

}  // namespace engine
