// GlFrameTargets: creation and release of the frame's framebuffers.
#include "engine/platform/sdl/GlFrameTargets.hpp"

#include <algorithm>

namespace engine {
namespace {

// Builds the framebuffers for scene, output and shadows, and rebuilds them only when a request
// differs from what is held. A handle of 0 means nothing is held, which lets the release functions
// run repeatedly and after a half-finished build. Ensure picks one of three layouts (multisampled,
// filtered or direct) and records the new size only after the scene framebuffer proves complete.
// The completeness check looks at whichever framebuffer is bound, so it must follow the
// attachments directly. All of it, the destructor included, needs the GL context to be current.
bool Complete(const char* what, std::string& error) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  error = std::string(what) + " framebuffer incomplete (status " + std::to_string(status) + ")";
  return false;
}

// Leaves the new texture bound. Only level 0 gets storage, so the minifying filter must be one
// without mipmaps, or the texture would be incomplete for sampling.
GLuint ColorTexture(glm::ivec2 size) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

GlFrameTargets::~GlFrameTargets() {
  ReleaseScene();
  ReleaseShadow();
}

void GlFrameTargets::ReleaseScene() {
  // In the direct layout both names are the same framebuffer, which must be deleted only once.
  if (sceneFbo && sceneFbo != outputFbo) glDeleteFramebuffers(1, &sceneFbo);
  if (outputFbo) glDeleteFramebuffers(1, &outputFbo);
  // Frames drawn straight into the window release every frame: nothing held, no GL call.
  if (sceneColor || sceneDepth) {
    // GL ignores the name 0, so a target without a colour renderbuffer needs no case of its own.
    GLuint buffers[] = {sceneColor, sceneDepth};
    glDeleteRenderbuffers(2, buffers);
  }
  if (outputTexture) glDeleteTextures(1, &outputTexture);
  if (sceneTexture) glDeleteTextures(1, &sceneTexture);
  sceneFbo = sceneColor = sceneDepth = outputFbo = outputTexture = sceneTexture = 0;
  size = {0, 0};
  samples = 0;
  filtered = false;
}

// The static map goes too, because it must match the shadow map's size. `staticRefusedSize` is
// kept, so a refusal outlasts the rebuild.
void GlFrameTargets::ReleaseShadow() {
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  if (staticFbo) glDeleteFramebuffers(1, &staticFbo);
  if (staticTexture) glDeleteTextures(1, &staticTexture);
  shadowFbo = shadowTexture = staticFbo = staticTexture = 0;
  shadowSize = 0;
}

bool GlFrameTargets::Ensure(glm::ivec2 wanted, int wantedSamples, bool wantedFiltered, std::string& error) {
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamping comes before the comparison: asking for 16 samples where the driver offers 8 matches
  // the stored 8 and does not rebuild every frame.
  wantedSamples = std::clamp(wantedSamples, 1, std::max(1, static_cast<int>(maxSamples)));
  // Multisampling wins over filtering; a filtered request with more than one sample gets the
  // multisampled layout.
  wantedFiltered = wantedFiltered && wantedSamples == 1;
  if (wanted == size && wantedSamples == samples && wantedFiltered == filtered && sceneFbo) return true;
  ReleaseScene();

  outputTexture = ColorTexture(wanted);
  glGenFramebuffers(1, &outputFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outputTexture, 0);

  const bool multisampled = wantedSamples > 1;
  glGenRenderbuffers(1, &sceneDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  if (multisampled) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantedSamples, GL_DEPTH24_STENCIL8, wanted.x, wanted.y);
    glGenRenderbuffers(1, &sceneColor);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantedSamples, GL_RGBA8, wanted.x, wanted.y);
    // The output is checked while it is still bound. It gets no depth here, since the depth buffer
    // is multisampled and attachments must agree in sample count.
    if (!Complete("output", error)) {
      ReleaseScene();
      return false;
    }
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
  } else if (wantedFiltered) {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, wanted.x, wanted.y);
    // The same depth buffer is attached to the scene framebuffer further down, which is how both
    // come to share it.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (!Complete("output", error)) {
      ReleaseScene();
      return false;
    }
    sceneTexture = ColorTexture(wanted);
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture, 0);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, wanted.x, wanted.y);
    sceneFbo = outputFbo;
  }
  // In each layout the scene framebuffer is the one bound at this point, so a single attach and
  // check serves all three.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  if (!Complete("scene", error)) {
    ReleaseScene();
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  size = wanted;
  samples = wantedSamples;
  filtered = wantedFiltered;
  return true;
}

// A change of size also drops the static map, so EnsureStaticShadowMap has to be called again
// afterwards.
bool GlFrameTargets::EnsureShadowMap(int wanted, std::string& error) {
  if (wanted == shadowSize && shadowFbo) return true;
  ReleaseShadow();
  if (!DepthMap(wanted, shadowFbo, shadowTexture, "shadow", error)) return false;
  // Linear filtering with comparison gives a 2×2 filtered tap for each lookup.
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  shadowSize = wanted;
  return true;
}

bool GlFrameTargets::EnsureStaticShadowMap(std::string& error) {
  if (staticFbo) return true;
  // Without a shadow map there is no size to copy, so the answer is false and `error` stays
  // untouched.
  if (shadowSize == 0 || shadowSize == staticRefusedSize) return false;
  if (DepthMap(shadowSize, staticFbo, staticTexture, "static shadow", error)) return true;
  staticRefusedSize = shadowSize;
  return false;
}

// On failure both handles return to 0, so callers have nothing to release. The nearest filtering
// set here stays for the static map; EnsureShadowMap replaces it for its own.
bool GlFrameTargets::DepthMap(int side, GLuint& fbo, GLuint& texture, const char* what, std::string& error) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  // There is no colour attachment, so drawing and reading colour are switched off for this
  // framebuffer; otherwise it can count as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool ok = Complete(what, error);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
    fbo = texture = 0;
  }
  return ok;
}

}  // namespace engine
