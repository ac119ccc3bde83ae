// GamePlayWindow: the in-game overlay, shown while playing. Its appear and disappear wait one frame.
#pragma once

#include "game/ui/BaseWindow.hpp"

namespace OrvelGames::UI {

class GamePlayWindow : public Systems::Windows::BaseWindow {};

}  // namespace OrvelGames::UI
