// MainMenuWindow: the main menu, shown in the initial state. Its appear and disappear wait one frame.
#pragma once

#include "game/ui/BaseWindow.hpp"

namespace OrvelGames::UI {

class MainMenuWindow : public Systems::Windows::BaseWindow {};

}  // namespace OrvelGames::UI
