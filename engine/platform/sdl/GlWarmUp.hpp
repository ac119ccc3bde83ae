// GlWarmUp: makes the kinds of draw a first frame at a quality makes (a lit mesh, a UI quad
// with a panel's kind of texture) on hidden windows and contexts of its own, one worker thread
// per pass, while the game's main thread loads the level. A software renderer JIT-compiles
// shader variants for the draw state they meet and keeps them in its shader cache, which the
// window's context then reads instead of compiling them again in its first frame. Each pass
// compiles its variants in sequence within one draw, so the passes get a thread each.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/QualitySettings.hpp"

namespace engine {

class GlWarmUp {
 public:
  // Opens the hidden windows on this (the main) thread, with the attributes of `def`, and starts
  // the workers; `current`'s context is current again when this returns. Null when no window
  // could be opened.
  static std::unique_ptr<GlWarmUp> Start(const QualityLevel& level, const SdlWindowDef& def, SdlWindow& current);
  GlWarmUp(const GlWarmUp&) = delete;
  GlWarmUp& operator=(const GlWarmUp&) = delete;
  // Waits for the workers, then closes their windows.
  ~GlWarmUp();

  bool Done() const;
  // Waits until the workers are done, at most until kPatience after the start: a variant
  // being compiled is ready sooner than compiling it again.
  void Wait();
  static constexpr std::chrono::milliseconds kPatience{250};

 private:
  enum class Pass { Scene, Ui };
  struct Worker {
    std::unique_ptr<SdlWindow> window;
    std::thread thread;
  };

  GlWarmUp() = default;
  static void Draw(SdlWindow& window, const QualityLevel& level, Pass pass);

  std::vector<Worker> workers;
  std::chrono::steady_clock::time_point started;
  mutable std::mutex mutex;
  std::condition_variable finished;
  int running = 0;
};

}  // namespace engine
