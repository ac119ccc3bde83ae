// GlRenderDevice: resources, the shadow, scene, UI and present passes.
#include "engine/platform/sdl/GlRenderDevice.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Log.hpp"
#include "engine/platform/sdl/GlFrameTargets.hpp"
#include "engine/platform/sdl/GlProgram.hpp"
#include "engine/platform/sdl/GlProgramCache.hpp"
#include "engine/platform/sdl/GlShaderSources.hpp"
#include "engine/render/DrawBatches.hpp"
#include "engine/render/MipChain.hpp"
#include "engine/render/ShadowFit.hpp"
#include "engine/render/ShadowMapCache.hpp"

namespace engine {
namespace {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Bounds bounds;
  std::uint32_t revision = 0;  // counts uploads: a changed shape redraws the shadow map
};

struct GpuTexture {
  GLuint name = 0;
  glm::ivec2 size{0};
};

constexpr GLuint kInstanceWorld = 3;  // four vec4 columns: 3..6
constexpr GLuint kInstanceColor = 7;
constexpr GLuint kInstanceEmission = 8;

void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

glm::vec3 Linear(const Color& c) {
  return {std::pow(std::max(c.r, 0.0f), 2.2f), std::pow(std::max(c.g, 0.0f), 2.2f),
          std::pow(std::max(c.b, 0.0f), 2.2f)};
}

void UploadMesh(GpuMesh& gpu, const Mesh& mesh) {
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
  gpu.bounds = mesh.LocalBounds();
  ++gpu.revision;
}

// The smaller levels come from the CPU: glGenerateMipmap costs a software renderer a
// shader compile on first use, a large part of the start.
void UploadTexture(GpuTexture& gpu, const Texture2D& texture, MipChain& mips) {
  glBindTexture(GL_TEXTURE_2D, gpu.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture.Pixels().data());
  const bool point = texture.filterMode == FilterMode::Point;
  mips.Build(point ? std::span<const std::uint8_t>{} : texture.Pixels(), {texture.Width(), texture.Height()});
  GLint level = 0;
  for (const MipLevel& mip : mips.Levels())
    glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, mip.size.x, mip.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 mip.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gpu.size = {texture.Width(), texture.Height()};
}

}  // namespace

struct GlRenderDevice::State {
  GlRenderDeviceDef def;
  QualityLevel quality = QualitySettings::DefaultLevels().back();
  RenderStats stats;
  std::string lastError;
  bool hasFrame = false;

  std::unique_ptr<GlProgramCache> programCache;
  GlProgram lit[3][2][2];  // by shadow mode (none, one tap, nine taps), lighting extras and texture
  GlProgram shadow, ui, edges;
  GLuint emptyVao = 0;  // full-frame passes read no vertex buffer
  GlFrameTargets targets;
  GLuint instanceBuffer = 0;
  GLsizeiptr instanceCapacity = 0;  // bytes; the buffers grow, they are never reallocated per frame
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLsizeiptr uiVertexCapacity = 0, uiIndexCapacity = 0;
  GLuint whiteTexture = 0;  // meshes without a texture: one texel, sampled nearest
  // UI quads without a sprite: white, with the sampling of the sprites they are drawn among
  // (bilinear with mipmaps, odd sides), so that a software renderer compiles no shader
  // variant for them alone.
  GpuTexture uiWhite;
  bool software = false;
  bool resolved = true;  // the output holds the last frame drawn
  // A frame with one sample at full scale is drawn straight into the window's back buffer:
  // no copy at present, which a software renderer also JIT-compiles before the first frame.
  bool windowHasDepth = false;
  bool direct = false;
  bool frameOpen = false;         // drawn into since the last present
  bool drawingToOutput = false;   // the edge filter has run: the rest of the frame goes to the output
  std::string edgeFilterLogged;   // the level the fallback was last logged for
  int staticRefusalLogged = 0;    // the shadow map size a refused static map was logged for
  std::function<void()> beforeFirstDraw;

  std::unordered_map<std::uint32_t, GpuMesh> meshes;
  std::unordered_map<std::uint32_t, GpuTexture> textures;
  std::uint32_t nextId = 1;

  std::vector<DrawBatch> batches;
  std::vector<InstanceData> instances;
  DrawBatchScratch batchScratch;
  // What this frame's shadow map depends on (map, light), and which casters it draws anew.
  std::vector<std::uint32_t> shadowSetup;
  ShadowMapCache shadowCache;
  SteadyShadowFit shadowFit;
  // The instances of the casters drawn anew, grouped by mesh.
  std::vector<InstanceData> shadowInstances;
  GLuint shadowInstanceBuffer = 0;
  GLsizeiptr shadowInstanceCapacity = 0;
  std::vector<UiBatchVertex> uiVertices;
  std::vector<std::uint32_t> uiIndices;
  std::vector<UiBatch> uiBatches;
  MipChain mips;

  ~State() {
    for (auto& [id, mesh] : meshes) {
      glDeleteVertexArrays(1, &mesh.vao);
      glDeleteBuffers(1, &mesh.vbo);
      glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [id, texture] : textures) glDeleteTextures(1, &texture.name);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &shadowInstanceBuffer);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &uiIbo);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &uiWhite.name);
  }

  GLuint TextureName(TextureId id, GLuint none) const {
    auto it = textures.find(static_cast<std::uint32_t>(id));
    return it == textures.end() ? none : it->second.name;
  }

  // Points the per-instance attributes of the bound VAO at instances [first, ...) of `buffer`.
  static void BindInstances(GLuint buffer, std::uint32_t first) {
    const std::size_t base = first * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(kInstanceWorld + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            Offset(base + offsetof(InstanceData, world) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(kInstanceEmission, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, emission)));
  }

  // The size the frame is drawn at: the output scaled by the quality's render scale.
  glm::ivec2 TargetSize() const {
    const float scale = std::clamp(quality.renderScale, 0.25f, 1.0f);
    return glm::max(glm::ivec2(glm::round(glm::vec2(def.outputSize) * scale)), glm::ivec2(1));
  }

  // A software renderer shades every sample, so a level that allows it smooths edges after
  // the scene instead.
  bool EdgeFilter() const { return software && quality.softwareEdgeFilter && quality.msaaSamples > 1; }

  bool EnsureTargets() {
    // Multisampling and the edge filter need targets of their own, so never go direct.
    direct = def.presentToWindow && windowHasDepth && quality.msaaSamples <= 1 && TargetSize() == def.outputSize;
    if (direct) {
      targets.ReleaseScene();
      return true;
    }
    if (targets.Ensure(TargetSize(), EdgeFilter() ? 1 : quality.msaaSamples, EdgeFilter(), lastError)) return true;
    return targets.Ensure(TargetSize(), 1, false, lastError);
  }

  GLuint DrawFramebuffer() const {
    if (direct) return 0;
    return drawingToOutput ? targets.OutputFramebuffer() : targets.SceneFramebuffer();
  }
  GLuint ReadFramebuffer() const { return direct ? 0 : targets.OutputFramebuffer(); }
  glm::ivec2 FrameSize() const { return direct ? def.outputSize : targets.Size(); }

  void Resolve();
  void FilterEdges();
  // The lit program for this frame's shadows, the quality's extras and a batch with or
  // without a texture, built on first use.
  GlProgram* LitProgram(int shadowMode, bool textured);
  void UseLit(GlProgram& lit, const DrawList& list, const glm::mat4& lightViewProjection, float normalOffset);

  glm::mat4 ShadowPass(const DrawList& list, bool& active, float& normalOffset);
  // Draws `casters` into the bound depth map, one instanced draw per mesh.
  void DrawCasters(std::span<const ShadowCaster> casters);
  void ScenePass(const DrawList& list, const glm::mat4& lightViewProjection, bool shadows, float normalOffset);
  void UiPass(const DrawList& list);
};

namespace {

// Copies `bytes` into `buffer`, growing its storage (doubling) only when it is too small,
// so a steady frame reuses the driver's memory instead of freeing and allocating it.
void Stream(GLenum target, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, bytes, data);
}

bool IsSoftwareRenderer(std::string_view renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
    if (renderer.find(name) != std::string_view::npos) return true;
  return false;
}

}  // namespace

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(const GlRenderDeviceDef& def, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<GlRenderDevice> {
    if (error) *error = why;
    return nullptr;
  };
  const int version = epoxy_gl_version();
  if (version == 0) return fail("no OpenGL context is current");
  if (version < 33 || epoxy_is_desktop_gl() == 0)
    return fail("OpenGL 3.3 or newer is needed, the context offers " + std::to_string(version / 10) +
                "." + std::to_string(version % 10));

  auto state = std::make_unique<State>();
  state->def = def;
  std::string why;
  // The lit and shadow programs wait for the first frame that needs them: only the variant
  // of the quality in use is compiled, and a level without shadows never compiles those.
  state->programCache = std::make_unique<GlProgramCache>(def.programCache);
  if (!state->ui.Build("ui", glsl::kUiVertex, glsl::kUiFragment, why, state->programCache.get()))
    return fail(why);
  state->software = IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  if (def.presentToWindow) {
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    state->windowHasDepth = depthBits >= 16;
  }

  glGenBuffers(1, &state->instanceBuffer);
  glGenBuffers(1, &state->shadowInstanceBuffer);

  glGenVertexArrays(1, &state->emptyVao);
  glGenVertexArrays(1, &state->uiVao);
  glGenBuffers(1, &state->uiVbo);
  glGenBuffers(1, &state->uiIbo);
  glBindVertexArray(state->uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, state->uiVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiBatchVertex),
                        Offset(offsetof(UiBatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiBatchVertex),
                        Offset(offsetof(UiBatchVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiBatchVertex),
                        Offset(offsetof(UiBatchVertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->uiIbo);
  glBindVertexArray(0);

  glGenTextures(1, &state->whiteTexture);
  glBindTexture(GL_TEXTURE_2D, state->whiteTexture);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenTextures(1, &state->uiWhite.name);
  UploadTexture(state->uiWhite, Texture2D(3, 3, {255, 255, 255, 255}), state->mips);

  // Whether the driver makes a frame target at all; the quality's own come with the first
  // frame. Made here for the default quality, they were thrown away once a software renderer's
  // quality applied, after clearing a multisampled frame's worth of memory.
  if (!state->targets.Ensure({1, 1}, 1, false, state->lastError)) return fail(state->lastError);
  state->targets.ReleaseScene();
  return std::unique_ptr<GlRenderDevice>(new GlRenderDevice(std::move(state)));
}

GlRenderDevice::GlRenderDevice(std::unique_ptr<State> state) : s(std::move(state)) {}
GlRenderDevice::~GlRenderDevice() = default;

MeshId GlRenderDevice::CreateMesh(const Mesh& mesh) {
  if (!mesh.Validate().empty()) return MeshId::None;
  GpuMesh gpu;
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ibo);
  UploadMesh(gpu, mesh);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
  for (GLuint slot = kInstanceWorld; slot <= kInstanceEmission; ++slot) {
    glEnableVertexAttribArray(slot);
    glVertexAttribDivisor(slot, 1);
  }
  s->BindInstances(s->instanceBuffer, 0);
  glBindVertexArray(0);
  const std::uint32_t id = s->nextId++;
  s->meshes.emplace(id, gpu);
  return MeshId{id};
}

bool GlRenderDevice::UpdateMesh(MeshId id, const Mesh& mesh) {
  auto it = s->meshes.find(static_cast<std::uint32_t>(id));
  if (it == s->meshes.end() || !mesh.Validate().empty()) return false;
  UploadMesh(it->second, mesh);
  return true;
}

void GlRenderDevice::DestroyMesh(MeshId id) {
  auto it = s->meshes.find(static_cast<std::uint32_t>(id));
  if (it == s->meshes.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  s->meshes.erase(it);
}

TextureId GlRenderDevice::CreateTexture(const Texture2D& texture) {
  if (texture.Empty()) return TextureId::None;
  GpuTexture gpu;
  glGenTextures(1, &gpu.name);
  UploadTexture(gpu, texture, s->mips);
  const std::uint32_t id = s->nextId++;
  s->textures.emplace(id, gpu);
  return TextureId{id};
}

bool GlRenderDevice::UpdateTexture(TextureId id, const Texture2D& texture) {
  auto it = s->textures.find(static_cast<std::uint32_t>(id));
  if (it == s->textures.end() || texture.Empty()) return false;
  UploadTexture(it->second, texture, s->mips);
  return true;
}

void GlRenderDevice::DestroyTexture(TextureId id) {
  auto it = s->textures.find(static_cast<std::uint32_t>(id));
  if (it == s->textures.end()) return;
  glDeleteTextures(1, &it->second.name);
  s->textures.erase(it);
}

void GlRenderDevice::ApplyQuality(const QualityLevel& level) {
  s->quality = level;
  if (s->EdgeFilter() && s->edgeFilterLogged != level.name) {
    Log::Info("Render: {} on the software renderer draws one sample and smooths edges after the frame, "
              "instead of {}x multisampling",
              level.name, level.msaaSamples);
    s->edgeFilterLogged = level.name;
  }
}

bool GlRenderDevice::EdgeFilterOn() const { return s->targets.SceneTexture() != 0; }

void GlRenderDevice::SetOutputSize(glm::ivec2 size) { s->def.outputSize = glm::max(size, glm::ivec2(0)); }
glm::ivec2 GlRenderDevice::OutputSize() const { return s->def.outputSize; }
const RenderStats& GlRenderDevice::Stats() const { return s->stats; }
void GlRenderDevice::Finish() { glFinish(); }
int GlRenderDevice::MsaaSamples() const { return s->direct ? 1 : s->targets.Samples(); }
bool GlRenderDevice::DrawsIntoWindow() const { return s->direct; }
const std::string& GlRenderDevice::LastError() const { return s->lastError; }

std::string GlRenderDevice::DriverName() const {
  return std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " | " + RendererName();
}

int GlRenderDevice::ProgramsFromCache() const { return s->programCache->loaded(); }

std::string GlRenderDevice::RendererName() const {
  return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

bool GlRenderDevice::SoftwareRenderer() const { return s->software; }

void GlRenderDevice::BeforeFirstDraw(std::function<void()> wait) { s->beforeFirstDraw = std::move(wait); }

void GlRenderDevice::Render(const DrawList& list) {
  if (s->beforeFirstDraw) std::exchange(s->beforeFirstDraw, nullptr)();
  // Resolves count per frame (the edge filter may run between lists), the rest per list.
  const int resolves = s->frameOpen ? s->stats.resolves : 0;
  s->stats = {};
  s->stats.resolves = resolves;
  if (!s->frameOpen) s->drawingToOutput = false;
  s->frameOpen = true;
  if (s->def.outputSize.x <= 0 || s->def.outputSize.y <= 0 || !s->EnsureTargets()) return;

  s->resolved = !s->targets.NeedsResolve() || s->drawingToOutput;

  BuildDrawBatches(list.items, list.view, s->batches, s->instances, s->batchScratch);
  std::erase_if(s->batches, [this](const DrawBatch& b) {
    return s->meshes.find(static_cast<std::uint32_t>(b.mesh)) == s->meshes.end();
  });
  glBindBuffer(GL_ARRAY_BUFFER, s->instanceBuffer);
  Stream(GL_ARRAY_BUFFER, s->instanceCapacity, s->instances.data(),
         static_cast<GLsizeiptr>(s->instances.size() * sizeof(InstanceData)));

  bool shadows = false;
  float normalOffset = 0.0f;
  const glm::mat4 lightViewProjection = s->ShadowPass(list, shadows, normalOffset);
  s->ScenePass(list, lightViewProjection, shadows, normalOffset);
  s->UiPass(list);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  s->hasFrame = true;
}

GlProgram* GlRenderDevice::State::LitProgram(int shadowMode, bool textured) {
  GlProgram& program = lit[shadowMode][quality.lightingExtras ? 1 : 0][textured ? 1 : 0];
  if (program.Built()) return &program;
  const glsl::LitSources sources = glsl::LitProgram(shadowMode, quality.lightingExtras, textured);
  if (!program.Build(sources.name, sources.vertex.c_str(), sources.fragment.c_str(), lastError, programCache.get()))
    return nullptr;
  return &program;
}

void GlRenderDevice::State::Resolve() {
  if (resolved) return;
  const glm::ivec2 size = targets.Size();
  glDisable(GL_SCISSOR_TEST);  // the scissor would crop the resolve too
  if (targets.SceneTexture() != 0) {
    FilterEdges();
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.SceneFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.OutputFramebuffer());
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  resolved = true;
  ++stats.resolves;
}

void GlRenderDevice::State::FilterEdges() {
  if (!edges.Built() && !edges.Build("edges", glsl::kFullFrameVertex, glsl::kEdgeFragment, lastError, programCache.get()))
    return;
  const glm::ivec2 size = targets.Size();
  glBindFramebuffer(GL_FRAMEBUFFER, targets.OutputFramebuffer());
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  edges.Use();
  glUniform1i(edges.Uniform("uScene"), 0);
  glUniform2f(edges.Uniform("uTexel"), 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targets.SceneTexture());
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Lists drawn after this (the UI, later cameras) go straight to the output, unfiltered.
  drawingToOutput = true;
}

void GlRenderDevice::Present() {
  // New program binaries are saved once a frame is out, not before it.
  s->programCache->Flush();
  if (!s->hasFrame) return;
  s->Resolve();
  s->frameOpen = false;
  if (!s->def.presentToWindow) return;
  ++s->stats.presents;
  if (s->direct) return;
  // One copy to the window, scaled up when the frame was drawn at a lower resolution.
  const glm::ivec2 from = s->targets.Size();
  const glm::ivec2 to = s->def.outputSize;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s->targets.OutputFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, from.x, from.y, 0, 0, to.x, to.y, GL_COLOR_BUFFER_BIT,
                    from == to ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

glm::mat4 GlRenderDevice::State::ShadowPass(const DrawList& list, bool& active, float& normalOffset) {
  active = false;
  if (!quality.shadows || !list.light.shadows || list.light.shadowStrength <= 0.0f) return glm::mat4(1.0f);
  // Corners gathered as a minimum and maximum give the same box in any order of the casters
  // (a box grown one at a time rounds by the order), so the fit moves only when they do.
  bool any = false;
  glm::vec3 low{0.0f}, high{0.0f};
  for (const DrawBatch& batch : batches) {
    const Bounds& local = meshes.at(static_cast<std::uint32_t>(batch.mesh)).bounds;
    for (std::uint32_t i = batch.first; i < batch.first + batch.casters; ++i) {
      const Bounds world = local.Transformed(instances[i].world);
      low = any ? glm::min(low, world.min()) : world.min();
      high = any ? glm::max(high, world.max()) : world.max();
      any = true;
    }
  }
  if (!any) return glm::mat4(1.0f);
  const int mapSize = std::clamp(quality.shadowMapSize, 256, 8192);
  if (!targets.EnsureShadowMap(mapSize, lastError)) return glm::mat4(1.0f);
  if (!shadow.Built() &&
      !shadow.Build("shadow", glsl::kShadowVertex, glsl::kShadowFragment, lastError, programCache.get()))
    return glm::mat4(1.0f);

  shadowCache.Begin();
  for (const DrawBatch& batch : batches) {
    if (batch.casters == 0 || batch.transparent) continue;
    const auto mesh = static_cast<std::uint32_t>(batch.mesh);
    const std::uint32_t revision = meshes.at(mesh).revision;
    for (std::uint32_t i = batch.first; i < batch.first + batch.casters; ++i)
      shadowCache.Add({.mesh = mesh, .revision = revision, .world = instances[i].world, .instance = i});
  }
  // A software renderer holds the fit while casters move, so that most of them need not be
  // drawn again; a GPU draws them cheaply and keeps the tight fit.
  shadowFit.Update(list.light.direction, Bounds::FromMinMax(low, high), !software || shadowCache.Unchanged());
  const glm::mat4& lightViewProjection = shadowFit.Matrix();
  // Receivers sample the map a little off their surface, about one texel, against acne.
  normalOffset = glm::length(shadowFit.Fitted().extents) * 2.0f / static_cast<float>(mapSize) * 1.5f;
  active = true;

  // Only casters that changed since the maps were drawn are drawn again; a board at rest
  // draws none.
  shadowSetup.clear();
  shadowSetup.push_back(static_cast<std::uint32_t>(mapSize));
  shadowSetup.push_back(targets.ShadowTexture());
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) shadowSetup.push_back(std::bit_cast<std::uint32_t>(lightViewProjection[column][row]));
  // A driver that refuses the second map draws every changed frame's casters anew.
  const bool staticMap = targets.EnsureStaticShadowMap(lastError);
  if (!staticMap && targets.StaticShadowMapRefusedSize() != staticRefusalLogged) {
    staticRefusalLogged = targets.StaticShadowMapRefusedSize();
    Log::Warning("Render: the driver refused a second {0}x{0} shadow map ({1}); frames in which a caster moves "
                 "draw every caster",
                 staticRefusalLogged, lastError);
  }
  const ShadowPlan plan = shadowCache.Plan(shadowSetup, staticMap);
  if (plan == ShadowPlan::Keep) {
    ++stats.shadowMapsKept;
    return lightViewProjection;
  }

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glViewport(0, 0, mapSize, mapSize);
  shadow.Use();
  glUniformMatrix4fv(shadow.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  if (plan == ShadowPlan::RedrawStatic) {
    glBindFramebuffer(GL_FRAMEBUFFER, targets.StaticShadowFramebuffer());
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawCasters(shadowCache.Still());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targets.ShadowFramebuffer());
  if (plan == ShadowPlan::DrawAll) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.StaticShadowFramebuffer());
    glBlitFramebuffer(0, 0, mapSize, mapSize, 0, 0, mapSize, mapSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.ShadowFramebuffer());
  }
  DrawCasters(shadowCache.Moving());
  glDisable(GL_POLYGON_OFFSET_FILL);
  return lightViewProjection;
}

void GlRenderDevice::State::DrawCasters(std::span<const ShadowCaster> casters) {
  if (casters.empty()) return;
  shadowInstances.clear();
  for (const ShadowCaster& caster : casters) shadowInstances.push_back(instances[caster.instance]);
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceBuffer);
  Stream(GL_ARRAY_BUFFER, shadowInstanceCapacity, shadowInstances.data(),
         static_cast<GLsizeiptr>(shadowInstances.size() * sizeof(InstanceData)));
  for (std::size_t first = 0; first < casters.size();) {
    std::size_t end = first + 1;
    while (end < casters.size() && casters[end].mesh == casters[first].mesh) ++end;
    const GpuMesh& mesh = meshes.at(casters[first].mesh);
    glBindVertexArray(mesh.vao);
    BindInstances(shadowInstanceBuffer, static_cast<std::uint32_t>(first));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
    ++stats.drawCalls;
    ++stats.shadowDrawCalls;
    stats.shadowCasters += static_cast<int>(end - first);
    first = end;
  }
}

void GlRenderDevice::State::ScenePass(const DrawList& list, const glm::mat4& lightViewProjection,
                                      bool shadows, float normalOffset) {
  const glm::ivec2 size = FrameSize();
  const auto vx = static_cast<GLint>(std::lround(list.viewport.x * size.x));
  const auto vy = static_cast<GLint>(std::lround(list.viewport.y * size.y));
  const auto vw = static_cast<GLsizei>(std::lround(list.viewport.width * size.x));
  const auto vh = static_cast<GLsizei>(std::lround(list.viewport.height * size.y));
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
  glViewport(vx, vy, vw, vh);
  // Clearing is limited to the camera's viewport, as a second camera over a part of
  // the screen expects.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  const Color& bg = list.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  if (list.clearFlags == ClearFlags::SolidColor) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (list.clearFlags == ClearFlags::DepthOnly) glClear(GL_DEPTH_BUFFER_BIT);
  if (vw <= 0 || vh <= 0 || batches.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // A view that mirrors (our cameras keep x right with z forward) turns the winding over.
  glFrontFace(glm::determinant(glm::mat3(list.view)) < 0.0f ? GL_CW : GL_CCW);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? targets.ShadowTexture() : 0);
  glActiveTexture(GL_TEXTURE0);

  const int shadowMode = !shadows ? 0 : quality.softShadows ? 2 : 1;
  GlProgram* bound = nullptr;
  bool blending = false;
  for (const DrawBatch& batch : batches) {
    if (batch.shown == 0) continue;
    GlProgram* program = LitProgram(shadowMode, batch.texture != TextureId::None);
    if (program == nullptr) continue;
    if (program != bound) {
      UseLit(*program, list, lightViewProjection, normalOffset);
      bound = program;
    }
    if (batch.transparent && !blending) {
      // Blended instances test against the opaque depth but do not hide each other.
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    const GpuMesh& mesh = meshes.at(static_cast<std::uint32_t>(batch.mesh));
    glBindTexture(GL_TEXTURE_2D, TextureName(batch.texture, whiteTexture));
    glBindVertexArray(mesh.vao);
    BindInstances(instanceBuffer, batch.first + batch.hiddenCasters);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.shown));
    ++stats.drawCalls;
    ++stats.batches;
    stats.items += static_cast<int>(batch.shown);
    stats.triangles += static_cast<long long>(mesh.indexCount / 3) * batch.shown;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderDevice::State::UseLit(GlProgram& lit, const DrawList& list, const glm::mat4& lightViewProjection,
                                   float normalOffset) {
  lit.Use();
  const glm::mat4 viewProjection = list.projection * list.view;
  const glm::vec3 cameraPosition = glm::vec3(glm::inverse(list.view)[3]);
  const glm::vec3 lightDirection = glm::length(list.light.direction) > 0
                                       ? glm::normalize(list.light.direction)
                                       : glm::vec3(0, -1, 0);
  glUniformMatrix4fv(lit.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(lit.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  glUniform1f(lit.Uniform("uNormalOffset"), normalOffset);
  glUniform3fv(lit.Uniform("uLightDirection"), 1, glm::value_ptr(lightDirection));
  const glm::vec3 lightColor = Linear(list.light.color) * std::max(list.light.intensity, 0.0f);
  glUniform3fv(lit.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  const glm::vec3 ambient = Linear(list.ambientColor);
  glUniform3fv(lit.Uniform("uAmbient"), 1, glm::value_ptr(ambient));
  glUniform3fv(lit.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
  glUniform1f(lit.Uniform("uShadowStrength"), std::clamp(list.light.shadowStrength, 0.0f, 1.0f));
  glUniform1i(lit.Uniform("uTexture"), 0);
  glUniform1i(lit.Uniform("uShadowMap"), 1);
  glUniform1f(lit.Uniform("uShadowTexel"), targets.ShadowMapSize() > 0 ? 1.0f / targets.ShadowMapSize() : 0.0f);
}

void GlRenderDevice::State::UiPass(const DrawList& list) {
  BuildUiBatches(list.ui, uiVertices, uiIndices, uiBatches);
  if (uiBatches.empty()) return;
  // The edge filter is for geometry: text and panels are drawn after it, as they are.
  if (targets.SceneTexture() != 0) Resolve();
  const glm::ivec2 size = FrameSize();
  // Quads are in output pixels; a frame drawn at a lower render scale maps them down.
  const glm::vec2 toTarget = glm::vec2(size) / glm::vec2(glm::max(def.outputSize, glm::ivec2(1)));
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  Stream(GL_ARRAY_BUFFER, uiVertexCapacity, uiVertices.data(),
         static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiBatchVertex)));
  Stream(GL_ELEMENT_ARRAY_BUFFER, uiIndexCapacity, uiIndices.data(),
         static_cast<GLsizeiptr>(uiIndices.size() * sizeof(std::uint32_t)));
  ui.Use();
  glUniform2f(ui.Uniform("uOutputSize"), static_cast<float>(def.outputSize.x), static_cast<float>(def.outputSize.y));
  glUniform1i(ui.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  for (const UiBatch& batch : uiBatches) {
    if (const std::optional<ScreenRect>& clip = batch.clip) {
      glEnable(GL_SCISSOR_TEST);
      const auto x0 = static_cast<GLint>(std::floor(clip->x * toTarget.x));
      const auto y0 = static_cast<GLint>(std::floor(clip->y * toTarget.y));
      const auto x1 = static_cast<GLint>(std::ceil((clip->x + clip->width) * toTarget.x));
      const auto y1 = static_cast<GLint>(std::ceil((clip->y + clip->height) * toTarget.y));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, TextureName(batch.texture, uiWhite.name));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   Offset(batch.firstIndex * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.uiQuads += static_cast<int>(batch.indexCount / 6);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

bool GlRenderDevice::ReadPixels(Texture2D& out) {
  if (!s->hasFrame) return false;
  const glm::ivec2 size = s->FrameSize();
  out.Reinitialize(size.x, size.y);
  while (glGetError() != GL_NO_ERROR) {
  }
  s->Resolve();
  // The window's back buffer holds the frame until the swap, when screenshots are taken.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s->ReadFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.Pixels().data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
