// SdlPlatform: event translation, screen tracking, presenting, pacing and screenshots.
#include "engine/platform/sdl/SdlPlatform.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <thread>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/haptics/HapticsOutput.hpp"
#include "engine/haptics/NullHapticsDevice.hpp"
#include "engine/platform/sdl/DriverShaderCache.hpp"
#include "engine/platform/sdl/FontTextRasterizer.hpp"
#include "engine/platform/sdl/SdlAudioDevice.hpp"
#include "engine/platform/sdl/SdlHapticsDevice.hpp"
#include "engine/platform/sdl/ShaderWarmUpRecord.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/ui/CanvasSystem.hpp"

namespace engine {
namespace {

constexpr int kMinimizedFrameRate = 20;  // frames per second while nothing can be seen
constexpr float kFallbackDpi = 96.0f;    // dots per inch when the display does not say
constexpr const char* kWarmUpRecordName = "ShaderWarmUp.json";  // in the program cache's directory

KeyCode ToKeyCode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  constexpr std::pair<SDL_Keycode, KeyCode> named[] = {
      {SDLK_SPACE, KeyCode::Space},         {SDLK_RETURN, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},       {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_RIGHT, KeyCode::RightArrow},    {SDLK_UP, KeyCode::UpArrow},    {SDLK_DOWN, KeyCode::DownArrow},
      {SDLK_LCTRL, KeyCode::LeftControl},   {SDLK_RCTRL, KeyCode::RightControl},
  };
  for (const auto& [sdl, code] : named)
    if (sdl == key) return code;
  return KeyCode::None;
}

// A software renderer takes and frees megabytes every frame (vertex data, bins). By default
// glibc maps each large block anew and gives freed heap back at once, so every frame
// faults those pages in again; keeping them makes a steady frame touch only warm memory.
void KeepFrameMemory() {
#if defined(__GLIBC__)
  constexpr int kMegabyte = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, 64 * kMegabyte);  // blocks below this come from the heap
  mallopt(M_TRIM_THRESHOLD, 256 * kMegabyte);  // free heap kept before it is returned
  mallopt(M_TOP_PAD, 16 * kMegabyte);          // extra heap taken per growth
#endif
}

std::string DriverName() {
  std::string name;
  for (const GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
    const auto* text = reinterpret_cast<const char*>(glGetString(what));
    name += text != nullptr ? text : "";
    if (what != GL_VERSION) name += '\n';
  }
  return name;
}

}  // namespace

SdlPlatform::VideoSubsystem::~VideoSubsystem() {
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformDef& def, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<SdlPlatform> {
    if (error) *error = why;
    return nullptr;
  };
  KeepFrameMemory();
  std::unique_ptr<SdlPlatform> self(new SdlPlatform());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("cannot start SDL video: ") + SDL_GetError());
  self->video.started = true;
  // Without a window system SDL falls back to drivers that show nothing; only use them
  // when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible =
      driver != nullptr && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
  if (invisible && std::getenv("SDL_VIDEODRIVER") == nullptr)
    return fail(
        "no display found (set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen to draw unseen)");

  std::string why;
  // The window is mapped with its first finished frame (EndFrame): until then a desktop would
  // show an undrawn window, white or garbage.
  SdlWindowDef windowDef = def.window;
  windowDef.hidden = true;
  self->sdlWindow = SdlWindow::Create(windowDef, &why);
  if (!self->sdlWindow) return fail(why);
  self->sdlWindow->MakeCurrent();
  self->glDevice =
      GlRenderDevice::Create({.outputSize = self->sdlWindow->DrawableSize(), .presentToWindow = true,
                              .programCache = def.programCache},
                             &why);
  if (!self->glDevice) return fail("cannot start the OpenGL renderer: " + why);
  self->def = def;
  self->UpdateScreen();
  self->ApplyScreenSaver();
  return self;
}

SdlPlatform::~SdlPlatform() {
  warmUp.reset();
  // The device's GL objects go while the window's context is still there.
  if (sdlWindow) sdlWindow->MakeCurrent();
  glDevice.reset();
}

// The driver's shader cache decides: it keeps the variants a first frame compiles, so a start
// whose record says the cache already holds them for this driver build, these shaders and this
// quality skips the warm-up; the record is kept once a first frame has filled the cache.
void SdlPlatform::DecideWarmUp(const QualityLevel& quality) {
  recordPath = def.programCache / kWarmUpRecordName;
  const StoredShaderWarmUpRecord stored = StoredShaderWarmUpRecord::Load(recordPath);
  const DriverShaderCache cache = DriverShaderCache::Find();
  ShaderWarmUpDecision decision = DecideShaderWarmUp(cache, ShaderWarmUpRecord::For(DriverName(), quality, cache), stored);
  if (decision.warmUp) warmUp = GlWarmUp::Start(quality, def.window, *sdlWindow);
  if (decision.warmUp && !warmUp) decision.log = "Render: no window for the shader warm-up; the first frame compiles its shaders";
  if (stored.state == StoredShaderWarmUpRecord::State::Unreadable) {
    Log::Warning("{}", decision.log);
  } else {
    Log::Info("{}", decision.log);
  }
  if (decision.keepRecord) recordQuality = quality;
  if (!warmUp && !recordQuality) return;
  glDevice->BeforeFirstDraw([this] {
    if (warmUp) warmUp->Wait();
    firstDrawn = true;
  });
}

// Once the first frame is drawn and the warm-up is over, the driver's cache holds the variants.
void SdlPlatform::KeepWarmUpRecord() {
  if (!recordQuality || !firstDrawn || (warmUp && !warmUp->Done())) return;
  const DriverShaderCache cache = DriverShaderCache::Find();
  if (cache.state == DriverShaderCache::State::Present)
    SaveShaderWarmUpRecord(recordPath, ShaderWarmUpRecord::For(DriverName(), *recordQuality, cache));
  recordQuality.reset();
}

void SdlPlatform::Attach(Engine& engine) {
  Application::SetHeadless(false);
  RenderSystem& render = engine.Get<RenderSystem>();
  render.SetDevice(glDevice.get());
  if (!warmUpTried && glDevice->SoftwareRenderer() && !def.programCache.empty()) {
    warmUpTried = true;
    DecideWarmUp(render.quality().Current());
  }

  if (!fontTried) {
    fontTried = true;
    std::string why;
    font = FontRasterizer::OpenDefault(&why);
    if (!font) Log::Warning("Text: no font ({}); labels show as plain boxes", why);
  }
  if (font)
    engine.Get<CanvasSystem>().SetTextRasterizer(std::make_unique<FontTextRasterizer>(*font, render.textures()));

  std::unique_ptr<AudioDevice> audio;
  try {
    audio = std::make_unique<SdlAudioDevice>();
  } catch (const std::exception& e) {
    Log::Warning("Audio: no sound device ({}); playing silently", e.what());
    audio = std::make_unique<NullAudioDevice>();
  }
  engine.Get<AudioOutput>().SetDevice(std::move(audio));

  std::unique_ptr<HapticsDevice> haptics;
  try {
    haptics = std::make_unique<SdlHapticsDevice>();
  } catch (const std::exception& e) {
    Log::Warning("Haptics: no controller support ({}); vibration is off", e.what());
    haptics = std::make_unique<NullHapticsDevice>(false);
  }
  engine.Get<HapticsOutput>().SetDevice(std::move(haptics));
}

void SdlPlatform::ScreenshotAt(std::int64_t frame, std::filesystem::path path) {
  shot = {.state = ScreenshotState::Pending, .frame = frame, .path = std::move(path), .error = {}};
}

// ---- events -----------------------------------------------------------------------------

void SdlPlatform::PollEvents(PlatformEvents& out) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event, out);
  const bool background = minimized || !focused;
  if (background != reportedBackground) {
    reportedBackground = background;
    out.pause = background;
  }
  ApplyScreenSaver();
}

Vector2 SdlPlatform::FromWindow(int x, int y) const {
  return {(static_cast<float>(x) + 0.5f) * windowToDrawable.x,
          static_cast<float>(drawable.y) - (static_cast<float>(y) + 0.5f) * windowToDrawable.y};
}

void SdlPlatform::Handle(const SDL_Event& event, PlatformEvents& out) {
  const Uint32 ownWindow = SDL_GetWindowID(sdlWindow->Handle());
  switch (event.type) {
    case SDL_QUIT:
      out.quitRequested = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == ownWindow) HandleWindowEvent(event, out);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const KeyCode key = ToKeyCode(event.key.keysym.sym);
      if (key != KeyCode::None) out.keys.push_back({key, down});
      if (down && event.key.repeat == 0 && key == KeyCode::F11)
        sdlWindow->SetFullscreen(!sdlWindow->IsFullscreen());
      if (down && key == KeyCode::Escape && def.escapeQuits) out.quitRequested = true;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events too; their mouse copies are dropped.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      out.pointers.push_back(
          {.phase = event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
           .id = MOUSE_POINTER_ID,
           .position = FromWindow(event.button.x, event.button.y),
           .mouse = true});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      out.pointers.push_back({.phase = PointerPhase::Move,
                              .id = MOUSE_POINTER_ID,
                              .position = FromWindow(event.motion.x, event.motion.y),
                              .mouse = true});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleTouch(event, out);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      if (Engine::Exists()) {
        if (auto* rumble = dynamic_cast<SdlHapticsDevice*>(&Engine::Instance().Get<HapticsOutput>().device()))
          rumble->Rescan();
      }
      break;
    default:
      break;
  }
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& event, PlatformEvents& out) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      out.quitRequested = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimized = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      UpdateScreen();
      break;
    default:
      break;
  }
}

void SdlPlatform::HandleTouch(const SDL_Event& event, PlatformEvents& out) {
  const SDL_TouchFingerEvent& f = event.tfinger;
  const std::pair<std::int64_t, std::int64_t> key{f.touchId, f.fingerId};
  auto it = touchIds.find(key);
  if (event.type == SDL_FINGERDOWN && it == touchIds.end()) {
    const auto taken = [this](int id) {
      return std::any_of(touchIds.begin(), touchIds.end(),
                         [id](const auto& entry) { return entry.second == id; });
    };
    int id = 0;
    while (taken(id)) ++id;
    it = touchIds.emplace(key, id).first;
  }
  if (it == touchIds.end()) return;  // a finger that went down before the window saw it
  const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                             : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
  // Finger positions are fractions of the window, top-down.
  const Vector2 position{f.x * static_cast<float>(drawable.x), (1.0f - f.y) * static_cast<float>(drawable.y)};
  out.pointers.push_back({.phase = phase, .id = it->second, .position = position, .mouse = false});
  if (phase == PointerPhase::Up) touchIds.erase(it);
}

// ---- screen -----------------------------------------------------------------------------

void SdlPlatform::UpdateScreen() {
  drawable = glm::max(sdlWindow->DrawableSize(), glm::ivec2(1));
  const glm::ivec2 units = glm::max(sdlWindow->Size(), glm::ivec2(1));
  windowToDrawable = glm::vec2(drawable) / glm::vec2(units);
  glDevice->SetOutputSize(drawable);
  Screen::SetSize(drawable.x, drawable.y);

  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(sdlWindow->Handle());
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f))
    dpi = kFallbackDpi;
  Screen::SetDpi(dpi * windowToDrawable.y);

  if (def.safeArea) {
    const Rect& want = *def.safeArea;
    const float x0 = std::clamp(want.x, 0.0f, static_cast<float>(drawable.x));
    const float y0 = std::clamp(want.y, 0.0f, static_cast<float>(drawable.y));
    const float x1 = std::clamp(want.xMax(), 0.0f, static_cast<float>(drawable.x));
    const float y1 = std::clamp(want.yMax(), 0.0f, static_cast<float>(drawable.y));
    if (x1 > x0 && y1 > y0) {
      Screen::SetSafeArea({x0, y0, x1 - x0, y1 - y0});
    } else {
      Log::Warning("Screen: the safe area {},{},{},{} lies outside the {}x{} window; using the whole window",
                   want.x, want.y, want.width, want.height, drawable.x, drawable.y);
      Screen::ClearSafeArea();
    }
  }
}

void SdlPlatform::ApplyScreenSaver() {
  const bool allowed = !Application::screenNeverSleeps();
  if (screenSaverAllowed == allowed) return;
  screenSaverAllowed = allowed;
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

// ---- frame end --------------------------------------------------------------------------

void SdlPlatform::EndFrame() {
  // A frame the render system held (while the level loads) is neither shown nor paced:
  // the window keeps what it had, and loading runs at full speed. A screenshot due then
  // waits for the first frame drawn.
  const bool held = Engine::Exists() && Engine::Instance().Get<RenderSystem>().holding();
  if (shot.state == ScreenshotState::Pending && Time::frameCount() >= shot.frame && !held) {
    shot.state =
        SaveScreenshot(*glDevice, shot.path, &shot.error) ? ScreenshotState::Saved : ScreenshotState::Failed;
    if (shot.state == ScreenshotState::Saved) {
      Log::Info("Screenshot: saved frame {} to {}", Time::frameCount(), shot.path.string());
    } else {
      Log::Error("Screenshot: {}", shot.error);
    }
    Application::Quit();
  }
  ApplyVSync();
  KeepWarmUpRecord();
  if (held) return;
  if (!shown && !def.window.hidden) {
    sdlWindow->Show();  // returns once the window is mapped, so the swap below lands on it
    shown = true;
  }
  sdlWindow->SwapBuffers();
  if (warmUp && warmUp->Done()) warmUp.reset();
  Pace();
}

void SdlPlatform::ApplyVSync() {
  if (!Engine::Exists()) return;
  const int wanted = Engine::Instance().Get<RenderSystem>().quality().Current().vSyncCount > 0 ? 1 : 0;
  if (wanted == appliedVSync) return;
  appliedVSync = wanted;
  sdlWindow->SetVSync(wanted == 1);
}

void SdlPlatform::Pace() {
  int fps = Application::targetFrameRate();
  if (minimized) fps = fps > 0 ? std::min(fps, kMinimizedFrameRate) : kMinimizedFrameRate;
  const Clock::time_point now = Clock::now();
  if (fps <= 0) {
    deadline = now;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  // A frame that ran late starts the schedule anew instead of rushing the next ones.
  deadline = (deadline + period < now) ? now : deadline + period;
  std::this_thread::sleep_until(deadline);
}

double SdlPlatform::NextFrameDelta() {
  const Clock::time_point now = Clock::now();
  if (lastFrame == Clock::time_point{}) {
    lastFrame = now;
    const int fps = Application::targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
  }
  const double seconds = std::chrono::duration<double>(now - lastFrame).count();
  lastFrame = now;
  return seconds;
}

}  // namespace engine
