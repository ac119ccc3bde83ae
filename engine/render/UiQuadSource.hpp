// UiQuadSource: something that draws UI quads over the scene (canvases). The RenderSystem
// asks every registered source while it builds a frame.
#pragma once

#include <vector>

#include "engine/render/DrawList.hpp"

namespace engine {

class Camera;

class UiQuadSource {
 public:
  virtual ~UiQuadSource() = default;
  // Quads over what `camera` shows (canvases placed in front of that camera), in order.
  virtual void AppendCameraQuads(const Camera& camera, std::vector<UiQuad>& out) = 0;
  // Quads over every camera (screen overlays), drawn once per frame after the last camera.
  virtual void AppendOverlayQuads(std::vector<UiQuad>& out) = 0;
};

}  // namespace engine
