// Registration of the screens' templates under their names.
#include "content/templates/WindowTemplates.hpp"

#include <string>

#include "engine/core/Prefab.hpp"
#include "game/ui/BaseHandTutorial.hpp"
#include "game/ui/Feedbacks.hpp"
#include "game/ui/GameFailedWindow.hpp"
#include "game/ui/GamePlayWindow.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/SettingsPopUp.hpp"
#include "game/ui/StaticMainCanvas.hpp"
#include "game/ui/ToastMessageWindow.hpp"

namespace content::templates {
namespace {

using OrvelGames::Systems::Windows::WindowPrefab;

template <class T>
WindowPrefab Template(std::string_view name, void (*build)(engine::GameObject&)) {
  const engine::Prefab* prefab = engine::PrefabRegistry::Find(name);
  if (prefab == nullptr) prefab = &engine::PrefabRegistry::Register(std::string(name), build);
  return WindowPrefab::Of<T>(*prefab);
}

}  // namespace

std::vector<WindowPrefab> RegisterWindowTemplates() {
  Template<OrvelGames::Systems::Windows::Loading::LoadingWindow>(LOADING_WINDOW, &BuildLoadingWindow);
  return {
      Template<OrvelGames::UI::MainMenuWindow>(MAIN_MENU_WINDOW, &BuildMainMenuWindow),
      Template<OrvelGames::UI::GamePlayWindow>(GAME_PLAY_WINDOW, &BuildGamePlayWindow),
      Template<OrvelGames::UI::GameWonWindow>(GAME_WON_WINDOW, &BuildGameWonWindow),
      Template<OrvelGames::UI::GameFailedWindow>(GAME_FAILED_WINDOW, &BuildGameFailedWindow),
      Template<OrvelGames::UI::ToastMessageWindow>(TOAST_MESSAGE_WINDOW, &BuildToastMessageWindow),
      Template<OrvelGames::UI::StaticMainCanvas>(STATIC_MAIN_CANVAS, &BuildStaticMainCanvas),
  };
}

std::vector<WindowPrefab> RegisterPopUpTemplates() {
  using namespace OrvelGames::Systems::PopUps;
  return {
      Template<SettingsPopUp>("PopUps/SettingsPopUp", &BuildSettingsPopUp),
      Template<PrivacyPolicyPopUp>("PopUps/PrivacyPolicyPopUp", &BuildPrivacyPolicyPopUp),
  };
}

std::vector<WindowPrefab> RegisterHandTemplates() {
  using namespace OrvelGames::Systems::Tutorial;
  return {
      Template<SwipeHandTutorial>("Tutorials/SwipeHandTutorial", &BuildSwipeHandTutorial),
      Template<TapHandTutorial>("Tutorials/TapHandTutorial", &BuildTapHandTutorial),
      Template<EightSlideHandTutorial>("Tutorials/EightSlideHandTutorial", &BuildEightSlideHandTutorial),
  };
}

std::vector<WindowPrefab> RegisterFeedbackTemplates() {
  using namespace OrvelGames::Systems::Feedback;
  return {
      Template<TextFeedback>("Feedbacks/TextFeedback", &BuildTextFeedback),
      Template<EmojiFeedback>("Feedbacks/EmojiFeedback", &BuildEmojiFeedback),
  };
}

}  // namespace content::templates
