// SdlWindow: a resizable, high-DPI-aware SDL2 window with an OpenGL 3.3 core context.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

struct SdlWindowDef {
  std::string title = "Lotfill";
  glm::ivec2 size{540, 960};  // window units; the drawable may have more pixels
  bool hidden = false;        // for tests and off-screen work
  bool resizable = true;
  bool fullscreen = false;    // desktop-sized, without changing the display mode
  bool vsync = true;
  // Samples of the window's own framebuffer; dropped when the driver refuses. None by
  // default: the device draws into targets of its own with the quality's samples, and a
  // multisampled window costs a resolve at every swap (a software renderer JIT-compiles it
  // at the first one) and a slower context creation.
  int msaaSamples = 0;
};

class SdlWindow {
 public:
  // Null, with `error` set, when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<SdlWindow> Create(const SdlWindowDef& def, std::string* error = nullptr);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  SDL_Window* Handle() const { return window; }
  void MakeCurrent();
  void SwapBuffers();

  // False when the driver cannot change the swap interval.
  bool SetVSync(bool on);
  bool VSync() const;
  // Desktop fullscreen; without a window manager, a borderless window over the display.
  bool SetFullscreen(bool on);
  bool IsFullscreen() const;
  void Show();
  void Hide();

  glm::ivec2 Size() const;          // window units
  glm::ivec2 DrawableSize() const;  // pixels of the GL drawable
  // The size the window system gives the window (on X11 the window's own geometry, which
  // without a window manager may differ from what SDL was asked for); Size() elsewhere.
  glm::ivec2 SystemSize() const;
  // Whether a window manager places this window (always true off X11).
  bool HasWindowManager() const;
  // Samples per pixel of the window's own framebuffer (0 without multisampling).
  int WindowSamples() const { return samples; }

 private:
  SdlWindow() = default;
  SDL_Window* window = nullptr;
  void* context = nullptr;
  int samples = 0;
  // Without a window manager nothing resizes a window that asks to be fullscreen: the
  // window itself then covers the display, borderless, and goes back to this rectangle.
  bool coversDisplay = false;
  glm::ivec2 windowedPosition{0};
  glm::ivec2 windowedSize{0};
};

}  // namespace engine
