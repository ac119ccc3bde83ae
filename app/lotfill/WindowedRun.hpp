// The windowed run of lotfill: the SDL platform with its devices, the content, and the
// --screenshot and --frames ends.
#pragma once

#include <functional>
#include <optional>

#include "app/lotfill/Options.hpp"

namespace lotfill {

// The exit code of the run, or none when no window could be opened and running headless
// instead will do (the reason is printed). `loadContent` registers and loads the scenes.
std::optional<int> RunWindowed(const Options& options, const std::function<void()>& loadContent);

}  // namespace lotfill
