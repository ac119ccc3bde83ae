// UndoButton: the in-game screen's undo button. A press takes the last swipe back through
// the scene's BoardUndo; while there is none to take back (at the start of a level, after
// every swipe was taken back, on a won board) the button is greyed out and presses do nothing.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace OrvelGames::Assist {

class BoardUndo;

class UndoButton : public engine::Component {
 public:
  // Set by the template: the icon, drawn in `iconColor`, or in `disabledIconColor` while
  // there is nothing to take back.
  engine::Ref<engine::Image> icon;
  engine::Color iconColor = engine::Color::Black();
  engine::Color disabledIconColor = engine::Color::Black();

  void OnEnable() override;
  void Update() override;
  void _Undo();

 private:
  BoardUndo* boardUndo();
  void Show(bool available);

  engine::Ref<BoardUndo> _boardUndo;
  engine::Ref<engine::Button> button;
};

}  // namespace OrvelGames::Assist
