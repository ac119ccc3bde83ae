// Builders of the window templates: the four state screens, the toast and the loading
// cover, each a full-screen canvas with its group. Plain for now: a dimmed panel, a card
// with a title, and the screens' buttons.
#pragma once

#include <string_view>
#include <vector>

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

void BuildMainMenuWindow(engine::GameObject& root);
void BuildGamePlayWindow(engine::GameObject& root);
void BuildGameWonWindow(engine::GameObject& root);
void BuildGameFailedWindow(engine::GameObject& root);
void BuildToastMessageWindow(engine::GameObject& root);
void BuildLoadingWindow(engine::GameObject& root);

// Registers the window templates (idempotent) and returns the window system's list.
std::vector<OrvelGames::Systems::Windows::WindowPrefab> RegisterWindowTemplates();

}  // namespace content::templates
