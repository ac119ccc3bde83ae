// The input canvas: camera set-up and pointer relaying.
#include "game/board/InputCanvas.hpp"

#include "game/board/InputSystem.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/Orvel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace OrvelGames::Systems::Input {

// Draws the canvas through the user-interface camera and turns the engine's pointer callbacks into
// calls on the InputSystem. The InputSystem hands itself over through SetCanvasProperties when it
// starts; until then the handle is empty and events are dropped. Whether input is allowed is
// decided there, not here.
engine::Canvas* InputCanvas::canvas() {
  if (!_canvas) _canvas = gameObject().GetComponent<engine::Canvas>();
  return _canvas.Get();
}

void InputCanvas::SetCanvasProperties(InputSystem* system) {
  // Kept before the canvas check, so events are relayed even when the object has no Canvas
  // component.
  _inputSystem = system;
  engine::Canvas* own = canvas();
  if (own == nullptr) return;
  own->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
  own->SetWorldCamera(Orvel::GetSystem<Cameras::CameraSystem>()->UICamera());
  own->SetPlaneDistance(PLANE_DISTANCE);
}

void InputCanvas::OnPointerDown(const engine::PointerEventData&) {
  if (InputSystem* system = inputSystem()) system->PointerDown();
}

void InputCanvas::OnPointerUp(const engine::PointerEventData&) {
  if (InputSystem* system = inputSystem()) system->PointerUp();
}

void InputCanvas::OnPointerClick(const engine::PointerEventData& data) {
  if (InputSystem* system = inputSystem()) system->PointerClick(data.position);
}

// The drag events pass on the movement, unlike the click, which passes on the pointer's position.
void InputCanvas::OnBeginDrag(const engine::PointerEventData& data) {
  if (InputSystem* system = inputSystem()) system->DragStart(data.delta);
}

void InputCanvas::OnDrag(const engine::PointerEventData& data) {
  if (InputSystem* system = inputSystem()) system->DragExecuting(data.delta);
}

void InputCanvas::OnEndDrag(const engine::PointerEventData& data) {
  if (InputSystem* system = inputSystem()) system->DragEnd(data.delta);
}

}  // namespace OrvelGames::Systems::Input
