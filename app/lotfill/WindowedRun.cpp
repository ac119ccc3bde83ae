// The windowed run: platform, engine, content, then the screenshot's outcome.
#include "app/lotfill/WindowedRun.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "content/scenes/ScreenPreview.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"

namespace lotfill {
namespace {

constexpr int SCREENSHOT_GRACE_FRAMES = 240;

}  // namespace

std::optional<int> RunWindowed(const Options& options, const std::function<void()>& loadContent) {
  std::string error;
  auto platform =
      engine::SdlPlatform::Create({.window = {.title = "Lotfill",
                                              .size = options.windowSize,
                                              // A screenshot run draws off-screen: nothing flashes up, and
                                              // no pointer meant for another window lands on it.
                                              .hidden = !options.screenshot.empty()},
                                   .safeArea = options.safeArea,
                                   // The screens close an open pop-up with Escape before they quit.
                                   .escapeQuits = false,
                                   .programCache = engine::Application::persistentDataPath() / "ProgramCache"},
                                  &error);
  if (!platform) {
    if (!options.screenshot.empty()) {
      std::fprintf(stderr, "lotfill: --screenshot needs a window, and none could be opened: %s\n",
                   error.c_str());
      return 1;
    }
    std::fprintf(stderr, "lotfill: cannot open a window (%s); running headless instead\n", error.c_str());
    return std::nullopt;
  }

  engine::Engine engine(*platform);
  platform->Attach(engine);
  if (!options.screenshot.empty() && !options.preview.empty()) {
    // The picture of a previewed screen is taken once the screen is up; --frames caps the run.
    engine::SdlPlatform* window = platform.get();
    content::ScreenPreview::SetOnShown(
        [window, path = options.screenshot] { window->ScreenshotAt(engine::Time::frameCount() + 2, path); });
  } else if (!options.screenshot.empty()) {
    platform->ScreenshotAt(options.frames, options.screenshot);
  }
  loadContent();
  engine.Run(options.frames);
  // Frames held while the level loads are not pictures: the screenshot waits for the first
  // frame drawn, a few frames more at most.
  for (int extra = 0; extra < SCREENSHOT_GRACE_FRAMES && engine.isRunning() &&
                      platform->screenshotState() == engine::SdlPlatform::ScreenshotState::Pending;
       ++extra)
    engine.Step(platform->NextFrameDelta());
  engine::Log::Info("Stopped after {} frames", engine::Time::frameCount());

  switch (platform->screenshotState()) {
    case engine::SdlPlatform::ScreenshotState::Failed:
      return 1;
    case engine::SdlPlatform::ScreenshotState::Pending:
      engine::Log::Error("Screenshot: the game quit at frame {}, before frame {}; nothing was saved to {}",
                         engine::Time::frameCount(), options.frames, options.screenshot);
      return 1;
    case engine::SdlPlatform::ScreenshotState::None:
      if (options.screenshot.empty()) return 0;
      engine::Log::Error("Screenshot: the {} screen was not up by frame {}; nothing was saved to {}", options.preview,
                         options.frames, options.screenshot);
      return 1;
    default:
      return 0;
  }
}

}  // namespace lotfill
