// SdlWindow: window and GL context creation through SDL2.
#include "engine/platform/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace engine {
namespace {

constexpr int kNoVisualAccumBits = 64;  // bits of red accumulation, more than any GLX visual offers

SDL_Window* OpenWindow(const SdlWindowDef& def, int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          def.size.x, def.size.y, flags);
}

// The window's X11 connection, or false off X11.
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowDef& def, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<SdlWindow> {
    if (error) *error = why;
    return nullptr;
  };
  if (def.size.x <= 0 || def.size.y <= 0)
    return fail("window size " + std::to_string(def.size.x) + "x" + std::to_string(def.size.y) +
                " is not positive");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("cannot start SDL video: ") + SDL_GetError());

  std::unique_ptr<SdlWindow> self(new SdlWindow());
  // EGL first on X11: a software renderer opens its window and context through it in about
  // half the time GLX takes. GLX when EGL gives no window or context (an environment variable
  // still decides). Before SDL turns to EGL it makes and drops a GLX context of its own to
  // list GLX's extensions, unless no GLX visual matches the attributes asked for: an
  // accumulation buffer that no visual has (EGL has none and ignores the attribute) skips
  // that extra start of the driver.
  std::string why;
  for (const bool egl : {true, false}) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, egl ? kNoVisualAccumBits : 0);
    self->samples = def.msaaSamples > 1 ? def.msaaSamples : 0;
    self->window = OpenWindow(def, self->samples);
    if (!self->window && self->samples > 0) {
      self->samples = 0;
      self->window = OpenWindow(def, 0);
    }
    if (!self->window) {
      why = std::string("cannot create a window: ") + SDL_GetError();
      continue;
    }
    self->context = SDL_GL_CreateContext(self->window);
    if (self->context) break;
    why = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(self->window);
    self->window = nullptr;
    SDL_GL_UnloadLibrary();
  }
  if (!self->context) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &self->samples);
  self->SetVSync(def.vsync);
  return self;
}

SdlWindow::~SdlWindow() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void SdlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window, context); }
void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window); }

bool SdlWindow::SetVSync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // Adaptive sync first: it tears rather than stalls when a frame is late.
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

bool SdlWindow::VSync() const { return SDL_GL_GetSwapInterval() != 0; }

bool SdlWindow::SetFullscreen(bool on) {
  if (coversDisplay && !on) {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowedSize.x, windowedSize.y);
    SDL_SetWindowPosition(window, windowedPosition.x, windowedPosition.y);
    coversDisplay = false;
    return true;
  }
  if (!on || HasWindowManager()) {
    return SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  }
  if (coversDisplay) return true;
  SDL_Rect bounds;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return false;
  SDL_GetWindowPosition(window, &windowedPosition.x, &windowedPosition.y);
  SDL_GetWindowSize(window, &windowedSize.x, &windowedSize.y);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
  SDL_SetWindowSize(window, bounds.w, bounds.h);
  coversDisplay = true;
  return true;
}

bool SdlWindow::IsFullscreen() const {
  return coversDisplay ||
         (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::Show() { SDL_ShowWindow(window); }
void SdlWindow::Hide() { SDL_HideWindow(window); }

glm::ivec2 SdlWindow::Size() const {
  glm::ivec2 size;
  SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

bool SdlWindow::HasWindowManager() const {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data);
  const bool found = status == Success && data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

glm::ivec2 SdlWindow::SystemSize() const {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return Size();
  XSync(info.info.x11.display, False);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return Size();
  return {attributes.width, attributes.height};
}

glm::ivec2 SdlWindow::DrawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  return size;
}

}  // namespace engine
