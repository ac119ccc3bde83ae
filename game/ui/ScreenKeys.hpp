// ScreenKeys: the keyboard beside touch. Enter or Space presses the default button of the top
// window that has one; Escape closes the top pop-up, and quits when none is open. A rating
// dialog on screen takes its keys itself.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Button;
}

namespace OrvelGames::UI {

// Marks the button Enter and Space press on its window.
class DefaultButton : public engine::Component {};

class ScreenKeys : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  // The default button Enter would press now, or null.
  static engine::Button* TopDefaultButton();
  // Closes the top visible pop-up; false when none is open.
  static bool CloseTopPopUp();
};

}  // namespace OrvelGames::UI
