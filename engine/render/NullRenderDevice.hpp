// NullRenderDevice: the device of headless runs. It keeps resource handles and counts what
// a frame would cost, as a device drawing every batch once and no shadows would, and draws
// nothing.
#pragma once

#include <optional>
#include <unordered_map>

#include "engine/render/DrawBatches.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

class NullRenderDevice final : public RenderDevice {
 public:
  MeshId CreateMesh(const Mesh& mesh) override;
  bool UpdateMesh(MeshId id, const Mesh& mesh) override;
  void DestroyMesh(MeshId id) override;
  TextureId CreateTexture(const Texture2D& texture) override;
  bool UpdateTexture(TextureId id, const Texture2D& texture) override;
  void DestroyTexture(TextureId id) override;
  // Size of the texture as last uploaded; nothing for an unknown id.
  std::optional<glm::ivec2> TextureSize(TextureId id) const;

  void ApplyQuality(const QualityLevel& level) override { quality = level; }
  const QualityLevel& AppliedQuality() const { return quality; }
  void SetOutputSize(glm::ivec2 size) override { outputSize = size; }
  glm::ivec2 OutputSize() const override { return outputSize; }

  void Render(const DrawList& list) override;
  void Present() override;
  bool ReadPixels(Texture2D&) override { return false; }
  const RenderStats& Stats() const override { return stats; }
  int FramesRendered() const { return frames; }
  int FramesPresented() const { return presented; }
  std::string RendererName() const override { return software ? "null software rasteriser" : "null"; }
  bool SoftwareRenderer() const override { return software; }

  // Makes the device pass for a software rasteriser, as quality choices see it.
  bool software = false;

 private:
  std::unordered_map<std::uint32_t, std::size_t> meshTriangles;
  std::unordered_map<std::uint32_t, glm::ivec2> textureSizes;
  std::uint32_t nextId = 1;
  QualityLevel quality;
  glm::ivec2 outputSize{0};
  RenderStats stats;
  int frames = 0;
  int presented = 0;
  std::vector<DrawBatch> batches;
  std::vector<InstanceData> instances;
  DrawBatchScratch batchScratch;
  std::vector<UiBatchVertex> uiVertices;
  std::vector<std::uint32_t> uiIndices;
  std::vector<UiBatch> uiBatches;
};

}  // namespace engine
