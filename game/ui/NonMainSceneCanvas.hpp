// NonMainSceneCanvas: makes the canvas of a secondary scene render through the
// user-interface camera, as the windows of the first scene do.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Canvas.hpp"

namespace OrvelGames::UI {

class NonMainSceneCanvas : public engine::Component {
 public:
  void Awake() override;

 private:
  engine::Ref<engine::Canvas> _canvas;
};

}  // namespace OrvelGames::UI
