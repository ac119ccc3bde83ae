// FindListenable: how the audio systems find a sound or a music track in their lists: by
// type when the name is blank, else by name whatever the type; null when none matches.
#pragma once

#include <string_view>
#include <vector>

#include "game/util/StringHelpers.hpp"

namespace OrvelGames::Systems::AudioSystems {

template <class Data, class Type>
const Data* FindListenable(const std::vector<const Data*>& list, std::string_view name, Type type) {
  const bool byType = Utility::Extentions::IsBlank(name);
  for (const Data* data : list) {
    if (data != nullptr && (byType ? data->TypeEnum() == type : data->Name() == name)) {
      return data;
    }
  }
  return nullptr;
}

}  // namespace OrvelGames::Systems::AudioSystems
