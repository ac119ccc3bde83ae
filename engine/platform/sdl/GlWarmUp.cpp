// GlWarmUp: the hidden windows, the workers and the draws they make.
#include "engine/platform/sdl/GlWarmUp.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/platform/sdl/GlRenderDevice.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

std::unique_ptr<GlWarmUp> GlWarmUp::Start(const QualityLevel& level, const SdlWindowDef& def, SdlWindow& current) {
  std::unique_ptr<GlWarmUp> self(new GlWarmUp());
  self->started = std::chrono::steady_clock::now();
  // The draw state the variants are made for includes the framebuffer's formats: the windows
  // are made as the game's is, only small and never shown.
  SdlWindowDef hidden = def;
  hidden.title += " warm-up";
  hidden.size = {64, 64};
  hidden.hidden = true;
  hidden.fullscreen = false;
  for (const Pass pass : {Pass::Scene, Pass::Ui}) {
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(hidden);
    if (!window) break;
    SDL_GL_MakeCurrent(window->Handle(), nullptr);
    self->workers.push_back({std::move(window), {}});
    {
      const std::lock_guard lock(self->mutex);
      ++self->running;
    }
    SdlWindow* on = self->workers.back().window.get();
    self->workers.back().thread = std::thread([self = self.get(), on, level, pass] {
      Draw(*on, level, pass);
      const std::lock_guard lock(self->mutex);
      --self->running;
      self->finished.notify_all();
    });
  }
  current.MakeCurrent();
  if (self->workers.empty()) return nullptr;
  return self;
}

bool GlWarmUp::Done() const {
  const std::lock_guard lock(mutex);
  return running == 0;
}

void GlWarmUp::Wait() {
  std::unique_lock lock(mutex);
  finished.wait_until(lock, started + kPatience, [this] { return running == 0; });
}

GlWarmUp::~GlWarmUp() {
  for (Worker& worker : workers)
    if (worker.thread.joinable()) worker.thread.join();
}

void GlWarmUp::Draw(SdlWindow& window, const QualityLevel& level, Pass pass) {
  window.MakeCurrent();
  {
    std::unique_ptr<GlRenderDevice> device =
        GlRenderDevice::Create({.outputSize = window.DrawableSize(), .presentToWindow = true});
    if (device) {
      device->ApplyQuality(level);
      DrawList list;
      list.view = glm::lookAt(glm::vec3(0.0f, 2.0f, -4.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
      list.projection = glm::perspective(glm::radians(50.0f), 1.0f, 0.1f, 20.0f);
      const MeshId cube = pass == Pass::Scene ? device->CreateMesh(Mesh::Cube()) : MeshId::None;
      if (pass == Pass::Scene) list.Add(cube, glm::mat4(1.0f), Material("WarmUp", Color::White()));
      if (pass == Pass::Ui) list.ui.push_back(UiQuadFromRect({.rect = {8.0f, 8.0f, 48.0f, 48.0f}}));
      device->Render(list);
      glFinish();
      device->DestroyMesh(cube);
    }
  }
  SDL_GL_MakeCurrent(window.Handle(), nullptr);
  // SDL keeps the current window and context in thread-local storage that it frees by itself
  // only for its own threads.
  SDL_TLSCleanup();
}

}  // namespace engine
