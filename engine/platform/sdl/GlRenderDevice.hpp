// GlRenderDevice: the OpenGL 3.3 core RenderDevice. Meshes are drawn instanced, one draw
// per (mesh, texture) batch with world matrix and colours per instance; lit by one
// directional light with ambient, soft wrapped diffuse, optional specular and rim, and a
// fitted shadow map; UI quads are blended on top in pixel coordinates. Frames are drawn
// off-screen at the quality's render scale and copied to the window once, by Present.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderDevice.hpp"

namespace engine {

struct GlRenderDeviceDef {
  glm::ivec2 outputSize{540, 960};  // pixels
  // True: frames end in the current window (drawn straight into it when they need no target
  // of their own); false keeps them off-screen, for read-back only.
  bool presentToWindow = true;
  std::filesystem::path programCache{};  // directory of program binaries; empty: none
};

class GlRenderDevice final : public RenderDevice {
 public:
  // Needs a current OpenGL 3.3 core context. Null, with `error` set, when the context is
  // older or a shader or framebuffer is refused.
  static std::unique_ptr<GlRenderDevice> Create(const GlRenderDeviceDef& def, std::string* error = nullptr);
  ~GlRenderDevice() override;

  MeshId CreateMesh(const Mesh& mesh) override;
  bool UpdateMesh(MeshId id, const Mesh& mesh) override;
  void DestroyMesh(MeshId id) override;
  TextureId CreateTexture(const Texture2D& texture) override;
  bool UpdateTexture(TextureId id, const Texture2D& texture) override;
  void DestroyTexture(TextureId id) override;

  void ApplyQuality(const QualityLevel& level) override;
  void SetOutputSize(glm::ivec2 size) override;
  glm::ivec2 OutputSize() const override;

  void Render(const DrawList& list) override;
  void Present() override;
  bool ReadPixels(Texture2D& out) override;
  const RenderStats& Stats() const override;
  std::string RendererName() const override;
  bool SoftwareRenderer() const override;

  // Waits until the GPU has finished every frame submitted so far.
  void Finish();
  // Sample count in use, after clamping to what the driver offers.
  int MsaaSamples() const;
  // True when frames are drawn straight into the window's back buffer (one sample, full scale).
  bool DrawsIntoWindow() const;
  // True when frames are drawn with one sample and their edges smoothed after the scene
  // (a level's software fallback for multisampling).
  bool EdgeFilterOn() const;
  // The last framebuffer problem, if any (the device then falls back to one sample).
  const std::string& LastError() const;
  // "<version> | <renderer>" as the driver reports them.
  std::string DriverName() const;
  // Programs loaded from the program cache rather than compiled.
  int ProgramsFromCache() const;
  // Runs `wait` once, as the first list is about to be drawn.
  void BeforeFirstDraw(std::function<void()> wait);

 private:
  struct State;
  explicit GlRenderDevice(std::unique_ptr<State> state);
  std::unique_ptr<State> s;
};

}  // namespace engine
