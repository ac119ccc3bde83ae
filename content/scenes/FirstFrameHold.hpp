// FirstFrameHold: keeps the window from showing anything until the first level is there.
// The render system holds frames (neither drawn nor presented) until the first
// LevelLoadedEvent has been followed by a frame and every vehicle body has finished starting
// up, so the first picture a player sees is the board with its queues, finished; as the hold
// ends, the first load's loading window skips its fade-out, which nobody has seen. A load
// that takes longer than the limits shows what there is.
#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "game/core/events/LevelEvents.hpp"

namespace content {

class FirstFrameHold : public engine::Component {
 public:
  static constexpr int LIMIT_FRAMES = 240;
  static constexpr double LIMIT_SECONDS = 1.5;  // of real time

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent& e);

  bool Ready() const;

 private:
  // Called once, as the hold ends.
  void Reveal();

  std::int64_t loadedFrame = -1;
};

}  // namespace content
