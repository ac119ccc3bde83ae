// The windowed platform in a hidden window: it sets the screen from the drawable, turns
// SDL mouse and touch events into pointer events from the bottom left, focus and
// minimising into pause changes, close and Escape into pause-then-quit, F11 into fullscreen,
// keeps the screen awake only on request, and saves a
// screenshot of a lit scene as a PNG of the window's size. Skipped without a display.
#include "engine/platform/sdl/SdlPlatform.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {
namespace {

// Drives the platform through SDL's own event queue: helpers push made-up events for the hidden
// window, one poll turns them into engine events, and the tests compare the result. Later tests
// attach an engine to the platform and run whole frames to check quitting, screenshots, shader
// warm-up and the silent audio fallback. The fixture opens a new platform for each test, while
// environment variables and the screen-sleep setting are shared by the process and are put back by
// the tests that change them.
constexpr glm::ivec2 kWindow{320, 480};

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
    std::string error;
    // The safe area is deliberately taller than the window, so that clipping has something to cut.
    platform =
        SdlPlatform::Create({.window = {.title = "test", .size = kWindow, .hidden = true, .vsync = false},
                             .safeArea = Rect{0, 40, 320, 1000}},
                            &error);
    ASSERT_NE(platform, nullptr) << error;
    Poll();  // whatever the window system sent on opening
  }

  // Starts from an empty result each time, so it holds only what this poll reported. Events pushed
  // by the helpers below have no effect until it is called or an engine steps.
  PlatformEvents Poll() {
    PlatformEvents events;
    platform->PollEvents(events);
    return events;
  }

  Uint32 WindowId() const { return SDL_GetWindowID(platform->window().Handle()); }

  // Only the message is queued; the real window is not minimised, closed or unfocused by it. The
  // window id marks the event as belonging to the window under test.
  void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&e);
  }

  void PushMouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  void PushMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    // The held left button makes the motion a drag.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }

  // SDL gives finger positions as fractions of the window from 0 to 1, counted from the top left,
  // unlike the mouse helpers, which take window coordinates.
  void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = WindowId();
    SDL_PushEvent(&e);
  }

  void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = WindowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlPlatformTest, ScreenFollowsTheDrawableAndTheSafeAreaIsClippedToIt) {
  const glm::ivec2 drawable = platform->window().DrawableSize();
  EXPECT_FALSE(platform->headless());
  EXPECT_EQ(Screen::width(), drawable.x);
  EXPECT_EQ(Screen::height(), drawable.y);
  EXPECT_EQ(platform->device().OutputSize(), drawable);
  EXPECT_GT(Screen::dpi(), 0.0f);
  // The area starts at 40 and asks for 1000, so the height is cut to what remains: 440 for a
  // drawable 480 high.
  EXPECT_EQ(Screen::safeArea(),
            (Rect{0, 40, static_cast<float>(drawable.x), static_cast<float>(drawable.y) - 40}));
}

TEST_F(SdlPlatformTest, MouseEventsBecomePointerEventsFromTheBottomLeft) {
  // Mouse events use window units while the screen uses drawable pixels, and the two differ on
  // high-density displays.
  const glm::vec2 scale = glm::vec2(platform->window().DrawableSize()) / glm::vec2(platform->window().Size());
  const float height = static_cast<float>(Screen::height());
  PushMouseButton(true, 10, 20);
  PushMouseButton(true, 50, 50, SDL_BUTTON_RIGHT);
  PushMouseButton(true, 60, 60, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a touch's mouse copy
  PushMouseMotion(30, 40);
  PushMouseButton(false, 30, 40);
  const PlatformEvents events = Poll();

  // Five events go in and three come out: the right button and the mouse copy of a touch are
  // dropped.
  ASSERT_EQ(events.pointers.size(), 3u);
  const PointerPhase phases[] = {PointerPhase::Down, PointerPhase::Move, PointerPhase::Up};
  const glm::vec2 at[] = {{10, 20}, {30, 40}, {30, 40}};
  for (std::size_t i = 0; i < 3; ++i) {
    const PointerEvent& p = events.pointers[i];
    EXPECT_EQ(p.phase, phases[i]) << i;
    EXPECT_EQ(p.id, SdlPlatform::MOUSE_POINTER_ID);
    EXPECT_TRUE(p.mouse);
    // The half moves the point to the middle of its pixel. With a scale of 1 and a height of 480,
    // the press at (10, 20) lands at (10.5, 459.5).
    EXPECT_FLOAT_EQ(p.position.x, (at[i].x + 0.5f) * scale.x) << i;
    EXPECT_FLOAT_EQ(p.position.y, height - (at[i].y + 0.5f) * scale.y)
        << i << ": y counts up from the bottom";
  }
}

TEST_F(SdlPlatformTest, FingersKeepTheirIdFromDownToUpAndFreedIdsAreReused) {
  PushFinger(SDL_FINGERDOWN, 101, 0.25f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 202, 0.75f, 0.5f);
  PushFinger(SDL_FINGERUP, 101, 0.25f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 303, 0.5f, 1.0f);
  PushFinger(SDL_FINGERMOTION, 202, 0.5f, 0.0f);
  PushFinger(SDL_FINGERMOTION, 999, 0.5f, 0.5f);  // never seen going down
  const PlatformEvents events = Poll();

  ASSERT_EQ(events.pointers.size(), 5u);
  // Finger 101 takes id 0 and 202 takes id 1. The lift of 101 still reports 0 and then frees it,
  // so finger 303 gets 0 while 202 keeps 1. The motion of 999 yields no event, which leaves five.
  const int ids[] = {0, 1, 0, 0, 1};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(events.pointers[i].id, ids[i]) << i;
    EXPECT_FALSE(events.pointers[i].mouse);
  }
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  EXPECT_EQ(events.pointers[1].position, glm::vec2(0.75f * w, 0.5f * h));
  EXPECT_EQ(events.pointers[3].position, glm::vec2(0.5f * w, 0.0f)) << "the bottom edge is y = 0";
  EXPECT_EQ(events.pointers[4].position, glm::vec2(0.5f * w, h));
}

TEST_F(SdlPlatformTest, FocusAndMinimisingBecomeOnePauseChangePerFrame) {
  struct Step {
    std::vector<SDL_WindowEventID> events;
    // An empty value means that the poll reported no change, which differs from false, a resume.
    std::optional<bool> pause;
  };
  // The steps build on each other, since the platform remembers focus and minimising between
  // polls. Losing both at once gives a single pause, and restoring alone does not resume. Losing
  // and regaining focus within one poll cancels out.
  const Step steps[] = {
      {{SDL_WINDOWEVENT_FOCUS_LOST}, true},
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}, true},
      {{SDL_WINDOWEVENT_RESTORED}, std::nullopt},  // still without focus
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    for (SDL_WindowEventID e : steps[i].events) PushWindowEvent(e);
    EXPECT_EQ(Poll().pause, steps[i].pause) << "step " << i;
  }
}

TEST_F(SdlPlatformTest, TheScreenStaysAwakeOnlyWhenAskedAndF11TogglesFullscreen) {
  for (bool neverSleeps : {true, false, true}) {
    Application::SetScreenNeverSleeps(neverSleeps);
    // The request takes effect during a poll, not at the call that makes it.
    Poll();
    EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, !neverSleeps);
  }
  // The setting is static and would otherwise carry over into later tests.
  Application::SetScreenNeverSleeps(false);

  const bool before = platform->window().IsFullscreen();
  PushKey(SDLK_F11);
  const PlatformEvents events = Poll();
  EXPECT_EQ(platform->window().IsFullscreen(), !before);
  ASSERT_EQ(events.keys.size(), 1u) << "the key still reaches the game";
  EXPECT_EQ(events.keys[0].key, KeyCode::F11);
  PushKey(SDLK_F11);
  Poll();
  EXPECT_EQ(platform->window().IsFullscreen(), before);
}

TEST_F(SdlPlatformTest, WithoutAWindowManagerF11MakesTheWindowCoverTheDisplayAndGivesItBack) {
  SdlWindow& sdlWindow = platform->window();
  SDL_Window* window = sdlWindow.Handle();
  if (sdlWindow.HasWindowManager()) GTEST_SKIP() << "needs X11 without a window manager";
  const glm::ivec2 windowed = sdlWindow.SystemSize();
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display), 0);
  // The window system answers a resize with events of its own some time later, so keep polling for
  // about 100 ms before looking at sizes.
  const auto settle = [&] {
    for (int i = 0; i < 10; ++i) {
      Poll();
      SDL_Delay(10);
    }
  };
  PushKey(SDLK_F11);
  settle();
  EXPECT_TRUE(sdlWindow.IsFullscreen());
  EXPECT_EQ(sdlWindow.SystemSize(), glm::ivec2(display.w, display.h)) << "the window itself covers the display";
  // The screen must follow the new size as well, not just the window.
  EXPECT_EQ(Screen::width(), sdlWindow.DrawableSize().x);
  PushKey(SDLK_F11);
  settle();
  EXPECT_FALSE(sdlWindow.IsFullscreen());
  EXPECT_EQ(sdlWindow.SystemSize(), windowed);
}

// Writes down the pause and quit callbacks in the order they arrive. The list belongs to the test
// and must be set before the first callback, because the pointer is used without a null check.
class Recorder : public Component {
 public:
  std::vector<std::string>* calls = nullptr;
  void OnApplicationPause(bool paused) override { calls->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { calls->push_back("quit"); }
};

TEST_F(SdlPlatformTest, CloseButtonQuitRequestAndEscapeQuitAfterAPause) {
  const std::vector<std::function<void()>> causes = {
      [&] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); },
      [&] { PushKey(SDLK_ESCAPE); },
      [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
      },
  };
  for (std::size_t i = 0; i < causes.size(); ++i) {
    // A quit stops the engine for good, so each cause gets a new one on the same platform.
    Engine engine(*platform);
    std::vector<std::string> calls;
    GameObject::Create("recorder")->AddComponent<Recorder>()->calls = &calls;
    // Run one ordinary step first, to show that the engine was still running before the cause was
    // pushed.
    engine.Step(1.0 / 60);
    ASSERT_TRUE(engine.isRunning());
    causes[i]();
    engine.Step(1.0 / 60);
    EXPECT_FALSE(engine.isRunning()) << "cause " << i;
    // The pause must come before the quit and both within the same step, so a component that
    // reacts to pausing gets its turn before the end.
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "quit"})) << "cause " << i;
  }
}

// A ground plane, three lit boxes and a camera looking down at them.
void BuildLitBoxes() {
  auto* camera = GameObject::Create("camera");
  // The tag marks this camera as the main one.
  camera->SetTag("MainCamera");
  camera->transform().SetPosition({0, 5, -6});
  camera->transform().LookAt({0, 0, 0});
  camera->AddComponent<Camera>()->backgroundColor = Color::FromBytes(200, 228, 214);
  auto* sun = GameObject::Create("sun");
  sun->transform().SetRotation(Euler(50, -30, 0));
  sun->AddComponent<Light>();
  auto add = [](const std::shared_ptr<const Mesh>& mesh, const Color& color, const Vector3& at) {
    auto* go = GameObject::Create("box");
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(std::make_shared<Material>("paint", color));
  };
  // The ground lies at -0.5 and the boxes, 1.2 high, are centred at 0.1, so their undersides rest
  // exactly on it: 0.1 - 0.6 = -0.5.
  add(MeshCache::Instance().Plane({10, 10}), Color::FromBytes(235, 240, 245), {0, -0.5f, 0});
  const Color paints[] = {Color::FromBytes(255, 80, 90), Color::FromBytes(60, 150, 255),
                          Color::FromBytes(255, 200, 40)};
  // The boxes stand at x = -1.8, 0 and 1.8, which leaves gaps of 0.6 between them.
  for (int i = 0; i < 3; ++i)
    add(MeshCache::Instance().RoundedBox({.size = Vector3(1.2f)}), paints[i], {(i - 1) * 1.8f, 0.1f, 0});
}

TEST_F(SdlPlatformTest, ScreenshotOfASceneIsANonBlankPngOfTheWindowSize) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "lotfill_platform_shot.png";
  // A picture left by an earlier run could otherwise pass for the new one.
  std::filesystem::remove(file);
  {
    Engine engine(*platform);
    platform->Attach(engine);
    BuildLitBoxes();
    platform->ScreenshotAt(3, file);
    // The 100 frames are only an upper limit; saving the screenshot must end the run at frame 3.
    engine.Run(100);
    EXPECT_EQ(Time::frameCount(), 3) << "quits after the frame it saved";
    ASSERT_EQ(platform->screenshotState(), SdlPlatform::ScreenshotState::Saved)
        << platform->screenshotError();
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  Texture2D image;
  std::string error;
  ASSERT_TRUE(image.LoadImage(bytes, &error)) << error;
  EXPECT_EQ(image.Width(), platform->window().DrawableSize().x);
  EXPECT_EQ(image.Height(), platform->window().DrawableSize().y);
  // Rows count up from the bottom, so height - 3 is near the top edge, above the scene, where only
  // the clear colour shows.
  const Color32 background = image.GetPixel(2, image.Height() - 3);
  EXPECT_EQ(background, (Color32{200, 228, 214, 255})) << "the camera's clear colour in the top corner";
  std::set<std::uint32_t> colours;
  int scene = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Color32 p = image.GetPixel(x, y);
      // Packs the three channels into one number, so the set counts distinct colours; alpha is
      // left out.
      colours.insert(p.r << 16 | p.g << 8 | p.b);
      scene += !(p == background);
    }
  // For a 320 by 480 picture this asks for more than 30720 pixels that differ from the background.
  EXPECT_GT(scene, image.Width() * image.Height() / 5) << "the ground and boxes cover much of the picture";
  // Flat fills would give about five colours: background, ground and three paints.
  EXPECT_GT(colours.size(), 50u) << "lit, shaded surfaces, not flat fills";
  std::filesystem::remove(file);
}

TEST_F(SdlPlatformTest, AFailedScreenshotIsReportedWithItsFileAndStillQuits) {
  Engine engine(*platform);
  platform->Attach(engine);
  // The folder does not exist, so the file cannot be written, and the error must name the path.
  const std::filesystem::path file = "/nonexistent-lotfill-dir/shot.png";
  platform->ScreenshotAt(2, file);
  engine.Run(100);
  EXPECT_FALSE(engine.isRunning());
  EXPECT_EQ(platform->screenshotState(), SdlPlatform::ScreenshotState::Failed);
  EXPECT_NE(platform->screenshotError().find(file.string()), std::string::npos)
      << platform->screenshotError();
}

// Sets an environment variable for its life, then puts back what was there.
class ScopedVariable {
 public:
  // Keeps the name as a pointer, so the text must outlive the object; the callers pass literals.
  // The old value is copied before setenv, which may invalidate what getenv returned.
  ScopedVariable(const char* name, const std::string& value) : name(name) {
    if (const char* previous = std::getenv(name)) saved = previous;
    setenv(name, value.c_str(), 1);
  }
  // A copy would put the old value back a second time, perhaps after a later change.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() {
    // A variable that was unset before is removed again, not left as an empty string.
    if (saved) {
      setenv(name, saved->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  const char* name;
  std::optional<std::string> saved;
};

TEST_F(SdlPlatformTest, TheFirstFramesShadersAreWarmedUpOnlyWhenTheDriversShaderCacheLacksThem) {
  const bool software = platform->device().SoftwareRenderer();
  // Close the fixture's window before the starts below open their own; the renderer kind was read
  // first because it needs the device.
  platform.reset();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "lotfill_platform_warmup";
  const std::filesystem::path programs = root / "programs";
  // Leftovers from an earlier run would make the first start look like a later one.
  std::filesystem::remove_all(root);
  const std::string cache = (root / "driver-cache").string();
  const std::string elsewhere = (root / "driver-cache-elsewhere").string();
  // The driver's cache, then the program cache, as each start finds them.
  enum class Programs { Kept, Cleared };
  const struct {
    const char* name;
    std::string driverCache;
    bool driverCacheOff;
    Programs programCache;
    const char* logged;
  } starts[] = {
      {"first start", cache, false, Programs::Kept, "shaders are compiled while the level loads"},
      {"a later start", cache, false, Programs::Kept, "no warm-up"},
      {"programs cleared, driver cache kept", cache, false, Programs::Cleared, "no warm-up"},
      {"driver cache elsewhere, programs kept", elsewhere, false, Programs::Kept,
       "shaders are compiled while the level loads"},
      {"driver cache off", cache, true, Programs::Kept, "keeps no shader cache"},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.name);
    // Both variables last for one round of the loop and are put back before the next round sets
    // its own.
    const ScopedVariable directory("MESA_SHADER_CACHE_DIR", start.driverCache);
    const ScopedVariable off("MESA_SHADER_CACHE_DISABLE", start.driverCacheOff ? "true" : "false");
    // Listing a folder that does not exist throws, so a row that clears the programs cannot come
    // first. Files with other extensions stay.
    if (start.programCache == Programs::Cleared)
      for (const auto& entry : std::filesystem::directory_iterator(programs))
        if (entry.path().extension() == ".bin") std::filesystem::remove(entry.path());
    // The driver makes its cache with its first context; this process's may be made already.
    std::filesystem::create_directories(std::filesystem::path(start.driverCache) / "mesa_shader_cache");
    // Append mode creates the file if it is missing and leaves existing contents alone, so
    // repeated starts on the same cache do not wipe it.
    std::ofstream(std::filesystem::path(start.driverCache) / "mesa_shader_cache" / "index", std::ios::app);
    Log::StartCapture();
    std::string error;
    auto started = SdlPlatform::Create(
        {.window = {.title = "test", .size = kWindow, .hidden = true, .vsync = false}, .programCache = programs}, &error);
    ASSERT_NE(started, nullptr) << error;
    {
      // The engine refers to the platform, so the inner block ends it before the platform goes.
      Engine engine(*started);
      started->Attach(engine);
      BuildLitBoxes();
      engine.Run(3);
      // The expected messages apply to software renderers; on other hardware the test only checks
      // that no warm-up was announced.
      if (software) {
        EXPECT_TRUE(Log::Contains(start.logged));
      } else {
        EXPECT_FALSE(Log::Contains("shaders are compiled while the level loads")) << "only software renderers";
      }
    }
    Log::StopCapture();
  }
  std::filesystem::remove_all(root);
}

TEST_F(SdlPlatformTest, WithoutASoundDeviceAudioFallsBackToSilence) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copy the value now, since setenv may invalidate the pointer; afterwards the pointer only tells
  // whether the variable was set.
  const std::string saved = previous ? previous : "";
  // No driver has this name, so opening the sound device has to fail.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::StartCapture();
  {
    Engine engine(*platform);
    platform->Attach(engine);
    // The cast gives null unless the current output really is the silent device, so this checks
    // the type in use as well as the message.
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(&AudioOutput::Instance().device()), nullptr);
    EXPECT_TRUE(Log::Contains("playing silently"));
    // Losing sound must not turn a windowed run into a headless one.
    EXPECT_FALSE(Application::isHeadless());
  }
  Log::StopCapture();
  if (previous) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace engine
