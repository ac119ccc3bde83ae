// The undo button's press and its greyed-out look.
#include "game/assist/UndoButton.hpp"

#include "game/assist/BoardUndo.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace OrvelGames::Assist {

// The game scene, and its BoardUndo with it, is built again for every level.
BoardUndo* UndoButton::boardUndo() {
  if (!_boardUndo) _boardUndo = engine::FindObjectOfType<BoardUndo>();
  return _boardUndo.Get();
}

void UndoButton::OnEnable() { Update(); }

void UndoButton::Update() {
  const BoardUndo* undo = boardUndo();
  Show(undo != nullptr && undo->CanUndo());
}

void UndoButton::_Undo() {
  if (BoardUndo* undo = boardUndo()) undo->Undo();
  Update();
}

void UndoButton::Show(bool available) {
  if (!button) button = GetComponent<engine::Button>();
  if (engine::Button* own = button.Get(); own != nullptr && own->interactable() != available) {
    own->SetInteractable(available);
  }
  if (engine::Image* image = icon.Get()) image->SetColor(available ? iconColor : disabledIconColor);
}

}  // namespace OrvelGames::Assist
