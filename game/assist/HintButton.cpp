// The hint button's press.
#include "game/assist/HintButton.hpp"

#include "game/assist/PuzzleAssistant.hpp"

#include "engine/core/Objects.hpp"

namespace OrvelGames::Assist {

void HintButton::_ShowHint() {
  if (auto* assistant = engine::FindObjectOfType<PuzzleAssistant>()) assistant->ShowHint();
}

}  // namespace OrvelGames::Assist
