// The first scene of the build: the Orvel registry and the systems, one object each (the
// level system with its controllers below it), the loading window that covers the start,
// and the user-interface camera with the full-screen input canvas. It is never unloaded, so
// the systems live for the whole run. The level scene, added once at start and kept, holds
// the spawn manager that makes each level's content and the pool of win bursts.
#pragma once

#include <string>

#include "engine/core/Scene.hpp"

namespace content {

// What the first scene adds beyond the systems, chosen by the command line.
struct FirstSceneOptions {
  bool titleAtLaunch = true;  // off to go straight to the level (a designer's single level)
  bool handTutorial = true;   // the hand on a new player's first level; off for a single level
  std::string preview;        // a screen ScreenPreview brings up, or empty
};
void SetFirstSceneOptions(FirstSceneOptions options);

void BuildFirstScene(engine::Scene scene);
// The first scene's systems without the game flow, under a scene shown on its own.
void BuildShowcaseScene(engine::Scene scene);
void BuildLevelScene(engine::Scene scene);

}  // namespace content
