// RenderDevice: what every rendering backend provides — GPU copies of meshes and
// textures, drawing a frame from a DrawList, reading the frame back, and frame statistics.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/DrawList.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/QualitySettings.hpp"
#include "engine/render/RenderIds.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

// Counts for the last Render call.
struct RenderStats {
  int drawCalls = 0;        // every draw the device issued, shadow and UI passes included
  int shadowDrawCalls = 0;  // of which in the shadow pass
  int shadowMapsKept = 0;   // shadow maps kept from the frame before, no caster having changed
  int shadowCasters = 0;    // caster instances drawn into shadow maps (the others were copied or kept)
  int batches = 0;          // instanced mesh batches
  int items = 0;            // mesh instances drawn
  long long triangles = 0;  // in the main pass
  int uiQuads = 0;
  int resolves = 0;  // frames resolved (multisampled or edge-filtered), by Present or a read-back
  int presents = 0;  // frames shown in the window
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // MeshId::None when the mesh fails Mesh::Validate().
  virtual MeshId CreateMesh(const Mesh& mesh) = 0;
  // False when the id is unknown or the mesh invalid; the old data then stays.
  virtual bool UpdateMesh(MeshId id, const Mesh& mesh) = 0;
  virtual void DestroyMesh(MeshId id) = 0;
  // TextureId::None for an empty texture.
  virtual TextureId CreateTexture(const Texture2D& texture) = 0;
  virtual bool UpdateTexture(TextureId id, const Texture2D& texture) = 0;
  virtual void DestroyTexture(TextureId id) = 0;

  virtual void ApplyQuality(const QualityLevel& level) = 0;
  // Size in pixels of the frames Render draws (the window's drawable size, or an image).
  virtual void SetOutputSize(glm::ivec2 size) = 0;
  virtual glm::ivec2 OutputSize() const = 0;

  // Draws one camera's part of the frame over what earlier calls since the last Present
  // drew. Items and quads naming unknown resources are skipped.
  virtual void Render(const DrawList& list) = 0;
  // Ends the frame: resolves multisampling (when on) and shows the frame in the window
  // (when there is one), once, whatever the number of Render calls before it.
  virtual void Present() = 0;
  // The last rendered frame, bottom-up RGBA8. False when there is none to read.
  virtual bool ReadPixels(Texture2D& out) = 0;
  // Counts for the last Render call; Present adds its resolves and presents to them.
  virtual const RenderStats& Stats() const = 0;

  // The driver's name for what draws ("llvmpipe (LLVM 15.0.6)"), empty when none.
  virtual std::string RendererName() const { return {}; }
  // True when the frames are rasterised by the CPU, where every shaded pixel counts.
  virtual bool SoftwareRenderer() const { return false; }
};

}  // namespace engine
