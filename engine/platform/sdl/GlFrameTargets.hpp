// GlFrameTargets: the off-screen framebuffers a frame is drawn through — the scene target,
// the single-sampled output (read back and shown) and the directional light's shadow map.
// With one sample the scene is drawn straight into the output, so there is nothing to
// resolve; with more, a multisampled scene target resolves into it. A filtered target is a
// single-sampled scene texture that a filter pass resolves into the output; the output then
// shares the scene's depth, so what is drawn after the filter is still depth tested. A second
// depth map of the shadow map's size holds the casters at rest, copied in before the moving
// ones are drawn.
// Rebuilt only when size, sample count or filtering change.
#pragma once

#include <string>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace engine {

class GlFrameTargets {
 public:
  GlFrameTargets() = default;
  GlFrameTargets(const GlFrameTargets&) = delete;
  GlFrameTargets& operator=(const GlFrameTargets&) = delete;
  ~GlFrameTargets();

  // Samples are clamped to what the driver offers. False, with `error`, when the driver
  // refuses the framebuffer; a retry with one sample is then the caller's choice.
  bool Ensure(glm::ivec2 size, int samples, bool filtered, std::string& error);
  bool EnsureShadowMap(int size, std::string& error);
  // The static casters' map, of the shadow map's size; made on first use, released with it.
  // A refusal is remembered for that size: later calls answer false without asking the
  // driver again, and only the first one sets `error`.
  bool EnsureStaticShadowMap(std::string& error);
  // Frees the scene and output targets (a frame drawn straight into the window needs none).
  void ReleaseScene();

  GLuint SceneFramebuffer() const { return sceneFbo; }
  // False when the scene target is the output itself.
  bool NeedsResolve() const { return sceneFbo != outputFbo; }
  GLuint OutputFramebuffer() const { return outputFbo; }
  GLuint OutputTexture() const { return outputTexture; }
  // The filtered scene's colour, 0 unless filtered.
  GLuint SceneTexture() const { return sceneTexture; }
  GLuint ShadowFramebuffer() const { return shadowFbo; }
  GLuint ShadowTexture() const { return shadowTexture; }
  GLuint StaticShadowFramebuffer() const { return staticFbo; }
  glm::ivec2 Size() const { return size; }
  int Samples() const { return samples; }
  int ShadowMapSize() const { return shadowSize; }
  // The shadow map size the driver last refused a static map for, 0 if none.
  int StaticShadowMapRefusedSize() const { return staticRefusedSize; }

 private:
  void ReleaseShadow();
  static bool DepthMap(int side, GLuint& fbo, GLuint& texture, const char* what, std::string& error);

  glm::ivec2 size{0};
  int samples = 0;
  bool filtered = false;
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;  // sceneFbo may be outputFbo
  GLuint sceneTexture = 0;
  GLuint outputFbo = 0, outputTexture = 0;
  int shadowSize = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;
  GLuint staticFbo = 0, staticTexture = 0;
  int staticRefusedSize = 0;  // the shadow map size the driver refused a static map for
};

}  // namespace engine
