// AutoplayRun: the whole game headless, played by the AutoPlayer for a number of levels:
// one line per level, then "autoplay: W/N won"; the game saves when it quits.
#pragma once

#include <functional>
#include <string>

namespace lotfill {

struct AutoplayOptions {
  int levels = 1;
  double fps = 60.0;
};

// Runs in this process, on a fresh engine, writing each line to `out`. Exit code: 0 when
// every level was won, 1 otherwise.
int RunAutoplay(const AutoplayOptions& options, const std::function<void(const std::string&)>& out);

}  // namespace lotfill
