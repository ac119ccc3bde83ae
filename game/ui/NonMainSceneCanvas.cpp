// A secondary scene's canvas through the user-interface camera.
#include "game/ui/NonMainSceneCanvas.hpp"

#include "game/core/CameraSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/WindowSystem.hpp"

namespace OrvelGames::UI {

// Switches the canvas to camera space and gives it the camera system's UICamera and the window
// system's plane distance; an object without a canvas is left as it is.
void NonMainSceneCanvas::Awake() {
  if (!_canvas) _canvas = GetComponent<engine::Canvas>();
  if (!_canvas) return;
  _canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
  _canvas->SetWorldCamera(Systems::Orvel::GetSystem<Systems::Cameras::CameraSystem>()->UICamera());
  _canvas->SetPlaneDistance(static_cast<float>(Systems::Windows::WindowSystem::PLANE_DISTANCE));
}

}  // namespace OrvelGames::UI
