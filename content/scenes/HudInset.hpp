// HudInset: keeps the level camera's framing clear of the heading at the top of the screen.
// Every frame, before the camera frames the board, it tells the camera what fraction of the
// screen's height the heading takes, from the top of the screen to the heading's bottom.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Canvas;
class RectTransform;
class VirtualCamera;
}  // namespace engine

namespace content {

class HudInset : public engine::Component {
 public:
  static constexpr int ExecutionOrder = 800;  // before the virtual camera's LateUpdate

  engine::Ref<engine::VirtualCamera> camera;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> heading;  // anchored to the top of the safe area

  void LateUpdate() override;
};

}  // namespace content
