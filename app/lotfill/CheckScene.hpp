// A small lit scene for checking the window and the renderer until the game's scenes
// are in: road tiles, a few boxy vehicles (one turning), a light and a camera.
#pragma once

namespace lotfill {

void LoadVisualCheckScene();

}  // namespace lotfill
