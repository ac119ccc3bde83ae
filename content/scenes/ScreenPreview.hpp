// ScreenPreview: a development aid that brings the game to one of its screens right after
// start-up (for screenshots and their tests) and logs where that screen's buttons and labels
// are on screen: "Preview: <name> at x,y,w,h" in pixels from the bottom left. Then it stops
// game time, so that the screen holds still for a later screenshot.
//
// Screens: title, hand, game, won, failed, settings, loading, rating, toast.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/routine/Routine.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class ScreenPreview : public engine::Component {
 public:
  static const std::vector<std::string_view>& Screens();

  std::string screen;

  // Called once the screen is up; the game then quits a few frames later (a screenshot run
  // takes its picture in between).
  static void SetOnShown(std::function<void()> callback);

  void Start() override;

 private:
  engine::Routine Show();
};

}  // namespace content
