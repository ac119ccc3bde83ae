// SceneSystem: composes the running game out of scenes. At start it adds the permanent
// scenes (never unloaded) and, at the end of that frame, has the level system load the
// first level. Each level load replaces the game scene: the scenes this system loaded from
// the given place on are unloaded, last first, and the scene is loaded again in the
// background and made active. Every load and unload of any scene is reported on the bus,
// the game-scene event before the plain one.
//
// Background loads are the engine's: a scene is built by code, at the start of the frame
// after it was asked for, and its operation is done then.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/routine/Routine.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/flow/ISceneSystem.hpp"
#include "game/ui/ILoadingApperable.hpp"

namespace OrvelGames::Systems::Scenes {

class SceneSystem : public BaseSystem<SceneSystem>,
                    public ISceneSystem,
                    public Windows::Loading::ILoadingApperable {
 public:
  static constexpr int ExecutionOrder = 999;
  static constexpr bool MAKE_LAST_ADDITIVE_SCENE_ACTIVE = true;

  std::vector<SceneReference> permanentScenes;
  std::vector<SceneReference> gameScenes;

  const std::vector<SceneReference>& GameScenes() const override { return gameScenes; }
  void LoadScene(const std::string& sceneName, int sceneOrderIndex, Windows::Loading::LoadingType loadingType,
                 std::function<void()> OnSceneLoaded) override;
  bool IsSceneOpen(const std::string& sceneNameOrPath) const override;
  bool IsSceneValid(const std::string& sceneNameOrPath) const override;
  // Entry 0 of gameScenes at place 0, with the loading window in and out.
  void LoadGameScene();
  // Paths of the scenes loaded in the background and not unloaded since, in load order.
  const std::vector<std::string>& ActiveScenes() const { return activeScenes; }

  // Destroyed while the game shuts down, a system skips DeInitialize: its scene listeners must
  // not outlive it.
  ~SceneSystem() override;

  void Initialize() override;
  void DeInitialize() override;
  void Start() override;

 private:
  void LoadPermanentScenes();
  engine::Routine LateInitialize();
  engine::Routine LoadAdditiveSceneAsync(std::string sceneName, int sceneOrderIndex,
                                         std::function<void()> OnSceneLoaded);
  engine::Routine LoadAdditiveSceneAsyncWithLoading(std::string sceneName, int sceneOrderIndex,
                                                    Windows::Loading::LoadingType loadingType,
                                                    std::function<void()> OnSceneLoaded);
  void OnAnySceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  void OnAnySceneUnLoaded(engine::Scene scene);
  bool IsGameScene(const engine::Scene& scene) const;

  std::vector<std::shared_ptr<engine::AsyncOperation>> loadingOperations;
  std::vector<std::string> activeScenes;
  engine::SceneListenerId loadedListener = 0;
  engine::SceneListenerId unloadedListener = 0;
};

}  // namespace OrvelGames::Systems::Scenes
