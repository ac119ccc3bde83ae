// ScreenLog: notes in the log when a window of the game comes up or goes, with the screen
// place of its buttons and the texts of its labels, as LevelLog does for the board: what a
// player sees, for tests that drive the game from outside and for reading a run back.
//
//   Screen shown: GameWonWindow
//   Button NextButton at screen 270,305      (pixels from the bottom left)
//   Text LevelText: 关卡 2
//   Screen hidden: GameWonWindow
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <string>
#include <vector>

namespace content {

class ScreenLog : public engine::Component {
 public:
  void LateUpdate() override;

 private:
  struct Shown {
    engine::Ref<engine::Component> window;
    std::string name;
  };
  std::vector<Shown> shown;
};

}  // namespace content
