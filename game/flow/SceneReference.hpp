// SceneReference: a scene of the build, by its path ("Scenes/Game.scene").
#pragma once

#include <string>

namespace OrvelGames::Systems::Scenes {

class SceneReference {
 public:
  std::string scenePath;

  const std::string& ScenePath() const { return scenePath; }
  void SetScenePath(std::string value) { scenePath = std::move(value); }
  operator const std::string&() const { return scenePath; }
};

}  // namespace OrvelGames::Systems::Scenes
