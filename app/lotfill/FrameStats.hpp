// FrameStats: what each frame cost, for a player's report — a line per frame in a log file
// (--perf-log FILE) and a small overlay in the corner (--stats). A component of the
// persistent scene reads, in each frame's Update, what the engine measured of the frame
// before; the last frame is written when the game quits.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "engine/core/Component.hpp"
#include "engine/ui/Text.hpp"

namespace lotfill {

struct FrameStatsDef {
  std::FILE* log = nullptr;  // not owned; null writes no log
  bool overlay = false;
  std::chrono::steady_clock::time_point launch{};  // when the process started
};

class FrameStats final : public engine::Component {
 public:
  // The log's first line, naming the columns.
  static constexpr const char* LOG_HEADER =
      "frame end_ms frame_ms simulation_ms render_ms present_ms draw_calls triangles items allocations\n";

  // Adds the component to a new object of the persistent scene.
  static FrameStats& Create(const FrameStatsDef& def);

  void Update() override;
  void OnApplicationQuit() override;

 private:
  // `frame` is the one the engine measured last; each is recorded once.
  void Record(std::int64_t frame);
  void BuildOverlay();

  FrameStatsDef def;
  std::int64_t lastRecorded = 0;
  engine::Text* overlayText = nullptr;
  // Sums over the overlay's current window.
  int windowFrames = 0;
  double windowFrame = 0.0, windowSimulation = 0.0, windowRender = 0.0, windowPresent = 0.0;
  long long windowAllocations = 0;
  double windowStart = 0.0;  // realtime, seconds
};

}  // namespace lotfill
