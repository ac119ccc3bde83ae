// The names of the window, pop-up, hand and feedback templates and their registration; the
// builders are in ScreenTemplates.hpp.
#pragma once

#include <string_view>
#include <vector>

#include "content/templates/ScreenTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/ui/WindowSystem.hpp"

namespace content::templates {

inline constexpr std::string_view MAIN_MENU_WINDOW = "Windows/MainMenuWindow";
inline constexpr std::string_view GAME_PLAY_WINDOW = "Windows/GamePlayWindow";
inline constexpr std::string_view GAME_WON_WINDOW = "Windows/GameWonWindow";
inline constexpr std::string_view GAME_FAILED_WINDOW = "Windows/GameFailedWindow";
inline constexpr std::string_view TOAST_MESSAGE_WINDOW = "Windows/ToastMessageWindow";
inline constexpr std::string_view LOADING_WINDOW = "Windows/LoadingWindow";
// Name of the won screen's next button and the failed screen's retry button.
inline constexpr std::string_view NEXT_BUTTON = "NextButton";
inline constexpr std::string_view RETRY_BUTTON = "RetryButton";

inline constexpr std::string_view STATIC_MAIN_CANVAS = "Windows/StaticMainCanvas";

// Registers the window templates (idempotent) and returns the window system's list.
std::vector<OrvelGames::Systems::Windows::WindowPrefab> RegisterWindowTemplates();
// The same for the pop-ups, the hand tutorials and the feedbacks.
std::vector<OrvelGames::Systems::Windows::WindowPrefab> RegisterPopUpTemplates();
std::vector<OrvelGames::Systems::Windows::WindowPrefab> RegisterHandTemplates();
std::vector<OrvelGames::Systems::Windows::WindowPrefab> RegisterFeedbackTemplates();

}  // namespace content::templates
