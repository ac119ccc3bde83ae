// ISceneSystem: loading scenes of the build in the background, with or without the loading
// window, and questions about the build's and the loaded scenes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/flow/SceneReference.hpp"
#include "game/ui/LoadingType.hpp"

namespace OrvelGames::Systems::Scenes {

class ISceneSystem {
 public:
  virtual ~ISceneSystem() = default;
  virtual const std::vector<SceneReference>& GameScenes() const = 0;
  // Returns at once; OnSceneLoaded (may be empty) runs once the load and every other
  // pending load have completed.
  virtual void LoadScene(const std::string& sceneName, int sceneOrderIndex, Windows::Loading::LoadingType loadingType,
                         std::function<void()> OnSceneLoaded) = 0;
  virtual bool IsSceneOpen(const std::string& sceneNameOrPath) const = 0;
  virtual bool IsSceneValid(const std::string& sceneNameOrPath) const = 0;
};

}  // namespace OrvelGames::Systems::Scenes
