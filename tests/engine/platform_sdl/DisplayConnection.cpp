// Holds SDL video, and so the window-system connection, for the whole test program: a bare
// X server (Xvfb) resets whenever its last client leaves, and a window opened during the
// reset fails, so tests that each open and close a window would fail at random.
#include <SDL.h>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class DisplayConnection final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("DISPLAY") != nullptr) held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  void TearDown() override {
    if (held) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

 private:
  bool held = false;
};

[[maybe_unused]] ::testing::Environment* const kDisplay =
    ::testing::AddGlobalTestEnvironment(new DisplayConnection);

}  // namespace
