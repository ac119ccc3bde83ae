// A small headless demo that shows the engine alive until the game scenes exist.
#pragma once

namespace lotfill {

void RegisterDemoScenes();
void LoadFirstDemoScene();

}  // namespace lotfill
