// HintButton: the in-game screen's hint button. A press asks the scene's puzzle assistant
// for a hint (which does nothing while the board moves).
#pragma once

#include "engine/core/Component.hpp"

namespace OrvelGames::Assist {

class HintButton : public engine::Component {
 public:
  void _ShowHint();
};

}  // namespace OrvelGames::Assist
