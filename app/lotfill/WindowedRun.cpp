// The windowed run: platform, engine, content, then the screenshot's outcome.
#include "app/lotfill/WindowedRun.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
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
                                   .safeArea = options.safeArea},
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
  if (!options.screenshot.empty()) platform->ScreenshotAt(options.frames, options.screenshot);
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
    default:
      return 0;
  }
}

}  // namespace lotfill
