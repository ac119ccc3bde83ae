// BaseLevelController<T>: loads levels of asset class T. A load shows the loading window
// (not for the first level of class T in a session: the start-up screen still covers
// then), has the previous controller remove its content, cleans memory, announces the
// unload, reloads the game scene, then spawns the content, announces the level and hides
// the loading window.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routine/Routine.hpp"
#include "game/core/AppSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/ILevelController.hpp"
#include "game/flow/ISceneSystem.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/flow/SceneSystem.hpp"
#include "game/ui/ILoadingApperable.hpp"
#include "game/ui/WindowSystem.hpp"
#include "game/util/TypeName.hpp"

namespace OrvelGames::Systems::Levels::LevelController {

template <class T>
class BaseLevelController : public engine::Component,
                            public ILevelController,
                            public Windows::Loading::ILoadingApperable {
 public:
  static constexpr bool USE_FIRSTOPEN = true;

  const Scenes::SceneReference& SceneReference() const { return sceneReference(); }

  // `level` must be a T; another class is reported and loads nothing. A request made while
  // this controller is still loading (a restart key and a button in the same moment) is
  // dropped: two loads at once would build two game scenes and lose track of the content.
  void LoadLevel(ILevel* level, ILevelController* previousLevelController) final {
    if (isLoading) {
      engine::Log::Info("A level is loading already; the request to load {} is dropped",
                        level == nullptr ? std::string() : level->ID());
      return;
    }
    T* typed = dynamic_cast<T*>(level);
    if (typed == nullptr) {
      engine::Log::Error("{} cannot load a level that is not a {}", Utilities::FullTypeName<BaseLevelController>(),
                         Utilities::FullTypeName<T>());
      return;
    }
    currentLevel = typed;
    isLoading = true;
    const bool firstOpen = USE_FIRSTOPEN && SessionFirstOpen();
    openedIn = Orvel::Instance();
    StartRoutine(LoadLevelCoroutine(firstOpen ? Windows::Loading::LoadingType::None
                                              : Windows::Loading::LoadingType::InOnly,
                                    previousLevelController));
  }

  engine::Routine LoadLevelAssetsAndConfiguration() override { co_await engine::NextFrame{}; }
  engine::Routine UnLoadLevelAssetsAndConfiguration() override { co_await engine::NextFrame{}; }

  void Awake() override { Initialize(); }

 protected:
  virtual const Scenes::SceneReference& sceneReference() const { return sceneReferenceValue; }
  virtual void Initialize() {}
  // Entry 0 of the scene system's game scenes (an empty reference when there is none).
  static const Scenes::SceneReference& FirstGameScene() {
    static const Scenes::SceneReference none;
    const auto& scenes = Orvel::GetSystem<Scenes::SceneSystem>()->GameScenes();
    return scenes.empty() ? none : scenes[0];
  }

  Scenes::ISceneSystem* sceneSystem() {
    if (_sceneSystem == nullptr) _sceneSystem = Orvel::GetSystem<Scenes::SceneSystem>();
    return _sceneSystem;
  }
  ILevelSystem* levelSystem() {
    if (_levelSystem == nullptr) _levelSystem = Orvel::GetSystem<LevelSystem>();
    return _levelSystem;
  }

  T* currentLevel = nullptr;
  Scenes::SceneReference sceneReferenceValue;

 private:
  // True until the first level of class T is asked for in this run of the game (the life
  // of one Orvel instance).
  static bool SessionFirstOpen() {
    return !Utilities::SingletonComponent<Orvel>::HasInstance() || openedIn.Get() != Orvel::Instance();
  }

  engine::Routine LoadLevelCoroutine(Windows::Loading::LoadingType loadingType,
                                     ILevelController* previousLevelController) {
    const engine::Ref<Windows::Loading::LoadingWindow> window =
        Orvel::GetSystem<Windows::WindowSystem>()->template ForceGet<Windows::Loading::LoadingWindow>();
    co_await StartRoutine(AppearLoadingWindow(window.Get(), loadingType));
    if (previousLevelController != nullptr) {
      co_await StartRoutine(previousLevelController->UnLoadLevelAssetsAndConfiguration());
    }
    co_await StartRoutine(Orvel::GetSystem<App::AppSystem>()->CleanMemory());
    levelSystem()->LevelUnLoaded();
    const engine::Ref<BaseLevelController> self(this);
    sceneSystem()->LoadScene(sceneReference(), 0, Windows::Loading::LoadingType::None, [self] {
      if (self) self->OnSceneLevelLoaded();
    });
  }

  void OnSceneLevelLoaded() { StartRoutine(OnSceneLoadedCoroutine()); }

  engine::Routine OnSceneLoadedCoroutine() {
    co_await StartRoutine(LoadLevelAssetsAndConfiguration());
    isLoading = false;
    levelSystem()->LevelLoaded(currentLevel, nullptr);
    StartRoutine(DisappearLoadingWindow(
        Orvel::GetSystem<Windows::WindowSystem>()->template ForceGet<Windows::Loading::LoadingWindow>(),
        Windows::Loading::LoadingType::OutOnly));
  }

  static inline engine::Ref<Orvel> openedIn;
  bool isLoading = false;
  Scenes::ISceneSystem* _sceneSystem = nullptr;
  ILevelSystem* _levelSystem = nullptr;
};

}  // namespace OrvelGames::Systems::Levels::LevelController
