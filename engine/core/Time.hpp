// Time: the clocks of the frame loop. Game time is scaled by timeScale; unscaled and real
// time are not. The engine sets the values at the start of every frame.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime() { return state.deltaTime; }
  static float unscaledDeltaTime() { return state.unscaledDeltaTime; }
  static double time() { return state.time; }
  static double unscaledTime() { return state.unscaledTime; }
  static double realtimeSinceStartup() { return state.realtime; }
  static float timeScale() { return state.timeScale; }
  static void SetTimeScale(float value) { state.timeScale = value < 0.0f ? 0.0f : value; }
  static std::int64_t frameCount() { return state.frameCount; }
  // Game-time length of one fixed sub-step of tweens and physics (seconds).
  static constexpr float kFixedStep = 1.0f / 240.0f;
  // Longest game time one frame may advance (seconds); longer hitches are clamped.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

 private:
  friend class Engine;
  struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
  };
  static State state;
};

}  // namespace engine
