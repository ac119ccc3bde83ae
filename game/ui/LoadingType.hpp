// LoadingType: which halves of the loading window's show and hide a load performs.
#pragma once

#include <cstdint>

namespace OrvelGames::Systems::Windows::Loading {

enum class LoadingType : std::int32_t {
  None = 0,
  InAndOut = 1,
  InOnly = 2,
  OutOnly = 3,
};

}  // namespace OrvelGames::Systems::Windows::Loading
