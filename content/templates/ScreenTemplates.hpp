// Builders of the screen templates: the windows that follow the game states, the toast, the
// loading cover, the pop-up host, the pop-ups, the hands and the feedbacks. Their names are
// listed in WindowTemplates.hpp, which registers them for the window, pop-up, tutorial and
// feedback systems.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace content::templates {

// Sorting orders of the screens' canvases, back to front.
inline constexpr int HUD_ORDER = 20;
inline constexpr int RESULT_ORDER = 30;
inline constexpr int POPUP_HOST_ORDER = 50;
inline constexpr int TOAST_ORDER = 60;
inline constexpr int LOADING_ORDER = 80;
inline constexpr int GAME_OPEN_ORDER = 90;

void BuildMainMenuWindow(engine::GameObject& root);
void BuildGamePlayWindow(engine::GameObject& root);
void BuildGameWonWindow(engine::GameObject& root);
void BuildGameFailedWindow(engine::GameObject& root);
void BuildToastMessageWindow(engine::GameObject& root);
void BuildLoadingWindow(engine::GameObject& root);
void BuildStaticMainCanvas(engine::GameObject& root);
void BuildSettingsPopUp(engine::GameObject& root);
void BuildPrivacyPolicyPopUp(engine::GameObject& root);
void BuildSwipeHandTutorial(engine::GameObject& root);
// A swipe hand that shows a hint during play: it never starts the game.
void BuildHintHand(engine::GameObject& root);
void BuildTapHandTutorial(engine::GameObject& root);
void BuildEightSlideHandTutorial(engine::GameObject& root);
void BuildTextFeedback(engine::GameObject& root);
void BuildEmojiFeedback(engine::GameObject& root);
// The start-up loading bar, placed in the first scene (not a window).
void BuildGameOpenLoading();
// The level label at the top of the safe area, placed in the game scene (not a window), so
// that it is there when each level's load is announced. Returns the label's panel.
engine::RectTransform& BuildLevelLabel();

}  // namespace content::templates
