// SdlPlatform: the windowed platform. An SDL2 window with the OpenGL device; SDL events
// become the frame's pointer, key, pause and quit events; EndFrame presents the frame and
// paces to Application::targetFrameRate(); Screen follows the window's drawable. The window
// stays unmapped until the first frame the render system does not hold is presented.
//
//   mouse      left button as pointer MOUSE_POINTER_ID (moves are sent with or without it)
//   touch      each finger gets the lowest free id from 0, kept from down to up
//   positions  drawable pixels at the pixel's centre, origin at the bottom left
//   pause      true on minimising or losing focus, false once back (one change per frame)
//   quit       the window's close button, SDL_QUIT, or Escape
//   F11        toggles desktop fullscreen
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Platform.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/platform/sdl/FontRasterizer.hpp"
#include "engine/platform/sdl/GlRenderDevice.hpp"
#include "engine/platform/sdl/GlWarmUp.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"

union SDL_Event;

namespace engine {

class Engine;

struct SdlPlatformDef {
  SdlWindowDef window{};
  // A simulated notch: the safe area in drawable pixels, origin at the bottom left. It is
  // clipped to the drawable whenever that changes size.
  std::optional<Rect> safeArea{};
  // Escape asks to quit; off when the game gives Escape a meaning of its own first.
  bool escapeQuits = true;
  // Where the OpenGL device keeps program binaries between runs, and the shader warm-up its
  // record of the driver's shader cache; empty keeps none, and no warm-up runs.
  std::filesystem::path programCache{};
};

class SdlPlatform final : public Platform {
 public:
  static constexpr int MOUSE_POINTER_ID = -1;

  // Null, with `error` set, when no window or OpenGL device can be made (no display).
  static std::unique_ptr<SdlPlatform> Create(const SdlPlatformDef& def, std::string* error = nullptr);
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;
  ~SdlPlatform() override;

  // Installs the platform's devices in `engine`: the OpenGL device for rendering, the system
  // font for UI text (the built-in stand-in, with a warning, when no font opens), SDL audio
  // (a silent device, with a warning, when no sound device opens) and controller rumble.
  // Call it once, right after making the engine and before loading content.
  void Attach(Engine& engine);

  // Saves frame `frame` (as Time::frameCount counts), or the first frame drawn after it
  // when the render system holds it, as a PNG at `path`, then quits at the end of that frame.
  void ScreenshotAt(std::int64_t frame, std::filesystem::path path);
  enum class ScreenshotState { None, Pending, Saved, Failed };
  ScreenshotState screenshotState() const { return shot.state; }
  // Why the screenshot failed, naming the file.
  const std::string& screenshotError() const { return shot.error; }

  SdlWindow& window() { return *sdlWindow; }
  GlRenderDevice& device() { return *glDevice; }

  void PollEvents(PlatformEvents& out) override;
  double NextFrameDelta() override;
  void EndFrame() override;
  bool headless() const override { return false; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Screenshot {
    ScreenshotState state = ScreenshotState::None;
    std::int64_t frame = 0;
    std::filesystem::path path;
    std::string error;
  };

  // Keeps SDL video started for the platform's whole life, so the window system
  // connection is not closed and reopened while it starts (a bare X server resets when
  // its last client leaves).
  struct VideoSubsystem {
    bool started = false;
    VideoSubsystem() = default;
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    ~VideoSubsystem();
  };

  SdlPlatform() = default;
  void Handle(const SDL_Event& event, PlatformEvents& out);
  void HandleWindowEvent(const SDL_Event& event, PlatformEvents& out);
  void HandleTouch(const SDL_Event& event, PlatformEvents& out);
  Vector2 FromWindow(int x, int y) const;
  void UpdateScreen();
  void ApplyScreenSaver();
  void DecideWarmUp(const QualityLevel& quality);
  void KeepWarmUpRecord();
  void ApplyVSync();
  void Pace();

  VideoSubsystem video;  // first, so it is released last
  SdlPlatformDef def;
  std::unique_ptr<SdlWindow> sdlWindow;
  std::unique_ptr<GlRenderDevice> glDevice;
  // On a software renderer whose shader cache lacks them: the first frame's shaders, compiled
  // while the level loads; gone once they are.
  std::unique_ptr<GlWarmUp> warmUp;
  bool warmUpTried = false;
  std::filesystem::path recordPath;
  std::optional<QualityLevel> recordQuality;  // set while the warm-up record waits for the first frame
  bool firstDrawn = false;
  std::unique_ptr<FontRasterizer> font;  // opened by the first Attach
  bool fontTried = false;
  glm::ivec2 drawable{0};
  glm::vec2 windowToDrawable{1.0f};

  bool shown = false;  // mapped by the first frame presented
  bool focused = true;
  bool minimized = false;
  bool reportedBackground = false;
  std::map<std::pair<std::int64_t, std::int64_t>, int> touchIds;  // (device, finger) -> id
  std::optional<bool> screenSaverAllowed;
  int appliedVSync = -1;

  Clock::time_point lastFrame{};
  Clock::time_point deadline{};
  Screenshot shot;
};

}  // namespace engine
