// InputCanvas: the full-screen canvas under every other piece of UI whose invisible raycast
// target passes pointer down, up, click and drags on to the InputSystem.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace engine {
class Canvas;
}

namespace OrvelGames::Systems::Input {

class InputSystem;

class InputCanvas : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  // World units in front of the user-interface camera.
  static constexpr float PLANE_DISTANCE = 100.0f;

  // Keeps the system and renders the canvas through the user-interface camera.
  void SetCanvasProperties(InputSystem* system);
  InputSystem* inputSystem() const { return _inputSystem.Get(); }

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void OnPointerClick(const engine::PointerEventData& data) override;
  void OnBeginDrag(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;

 private:
  engine::Canvas* canvas();

  engine::Ref<engine::Canvas> _canvas;
  engine::Ref<InputSystem> _inputSystem;
};

}  // namespace OrvelGames::Systems::Input
