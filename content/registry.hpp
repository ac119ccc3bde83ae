// The one table of content: the build list of scenes and the data assets, registered
// explicitly at start.
#pragma once

#include <string_view>

namespace content {

inline constexpr std::string_view kFirstScene = "Scenes/First.scene";

// Sets the build list (the first scene first) and registers every data asset.
void RegisterAll();

}  // namespace content
